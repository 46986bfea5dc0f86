// The built art as the game meets it: every sprite, mesh and material path the game
// loads is there and loads through the engine's own resource store; every picture
// is a real, anti-aliased RGBA image; every material file is well formed; and the
// tool gives the same bytes again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "art_test_support.h"
#include "catalog.h"
#include "core/job_table.h"
#include "engine/physics3d/render_data.h"
#include "engine/resource_store.h"

namespace chorechamp::art {
namespace {

using namespace checks;

// Checks the built art against two lists: a handwritten one of the paths and sizes the game
// expects, and the generator's own catalog. Entries of the first are loaded through the resource
// store, so a wrong path or type shows up, and sprites are also decoded straight from their PNG to
// compare sizes. The catalog drives the other tests, which redraw each file and compare bytes,
// pair bad sprites with good ones, and inspect pixels and material JSON. The files must be built
// before the tests run, since redrawn bytes are only compared and not written.
enum class Kind { Sprite, Mesh, Material };

// One expected resource, its path given without an extension. The sizes matter only for sprites,
// and a width of 0 turns off the height check as well.
struct Needed {
    std::string path;
    Kind kind;
    int width = 0;  // 0: any size
    int height = 0;
};

// What the game's code loads by path, with the picture sizes its layouts are made for.
std::vector<Needed> neededByTheGame() {
    // Written out by hand rather than taken from the catalog, so a picture dropped from the
    // generator still fails here. A new path loaded by the game has to be added by hand too.
    std::vector<Needed> out;
    auto sprite = [&](const std::string& path, int w = 0, int h = 0) { out.push_back({path, Kind::Sprite, w, h}); };
    for (const JobRow& job : JOBS) sprite("UI/head" + std::to_string(job.head), 256, 256);
    sprite("UI/bubble0", 640, 256);
    sprite("UI/bubble1", 640, 256);
    for (const char* name : {"EmojiLike", "EmojiAngry", "EmojiHeart"}) sprite(std::string("Sprites/") + name, 128, 128);
    for (const char* name :
         {"VibrationsOn", "VibrationsOff", "SoundOn", "SoundOff", "UndefinedIcon", "Coin", "Repeat", "Close",
          "Settings", "TapHand", "Wrong", "Reward", "ProgressFrame", "ProgressFill", "Panel", "MenuButton", "Lock"})
        sprite(std::string("UI/") + name);
    for (const char* name : {"PickButton", "WatchButton", "PriceButton"}) sprite(std::string("UI/") + name, 290, 120);
    // Both ends count, so n runs over six variants, 0 to 5. The sizes repeat the generator's: 256
    // for item icons and 900 by 90 for strength bars. Change them together.
    for (int n = 0; n <= 5; ++n) {
        for (const char* kind : {"ax", "car", "mower"}) sprite("UI/" + std::string(kind) + std::to_string(n), 256, 256);
        sprite("UI/ChoopBar" + std::to_string(n), 900, 90);
    }
    // Each food needs both names, such as Sprites/Apple and Sprites/AppleBad, because one is
    // derived from the other by dropping "Bad".
    for (const char* food : {"Apple", "Carrot", "Corn", "Fish"}) {
        sprite(std::string("Sprites/") + food);
        sprite(std::string("Sprites/") + food + "Bad");
    }
    sprite("Sprites/Animals", 1024, 256);
    for (const char* name : {"FeedStation", "Pipe", "Ground2D"}) sprite(std::string("Sprites/") + name);

    for (const char* mesh : {"ax0", "ax1", "van", "car2", "car3", "car4", "car5", "car7", "Mower0", "Mower1"})
        out.push_back({std::string("Meshes/") + mesh, Kind::Mesh});

    auto material = [&](const std::string& name) { out.push_back({"Materials/" + name, Kind::Material}); };
    // Each axe has three lettered materials and each mower one, so n = 0 asks for ax0a, ax0b, ax0c
    // and mower0.
    for (int n = 0; n <= 5; ++n) {
        for (const char part : {'a', 'b', 'c'}) material("ax" + std::to_string(n) + part);
        material("mower" + std::to_string(n));
    }
    for (int n = 0; n <= 2; ++n) material("mowerWheels" + std::to_string(n));
    for (const char* name :
         {"vanRed", "tires", "tiresInside", "wheels1", "wheels2", "wheels3", "wheels5", "windows", "lights",
          "backLights0", "car2pink", "car2blue", "car3orange", "car4a", "car4b", "car5red", "car7blue"})
        material(name);
    return out;
}

// The ASSERT checks end the whole test at the first resource that is missing or has the wrong
// type, so later entries go unchecked until it is fixed. The EXPECT checks let the loop go on.
TEST(ArtFiles, EveryResourceTheGameLoadsLoadsThroughTheEngine) {
    engine::ResourceStore store({CHORECHAMP_CONTENT_DIR});
    for (const Needed& needed : neededByTheGame()) {
        SCOPED_TRACE(needed.path);
        const auto resource = store.load(needed.path);
        ASSERT_NE(resource, nullptr);
        switch (needed.kind) {
            case Kind::Sprite: {
                // The store hands back a general resource, so the cast proves that the path
                // yielded a sprite and not some other type.
                EXPECT_NE(std::dynamic_pointer_cast<const platform::Sprite>(resource), nullptr);
                const Picture picture = readPicture(needed.path);
                ASSERT_FALSE(picture.rgba.empty());
                if (needed.width != 0) {
                    EXPECT_EQ(picture.width, needed.width);
                    EXPECT_EQ(picture.height, needed.height);
                }
                break;
            }
            case Kind::Mesh: {
                const auto mesh = std::dynamic_pointer_cast<const platform::Mesh>(resource);
                ASSERT_NE(mesh, nullptr);
                EXPECT_FALSE(engine::readMeshData(*mesh).submeshes.empty());
                break;
            }
            case Kind::Material: {
                const auto material = std::dynamic_pointer_cast<const platform::Material>(resource);
                ASSERT_NE(material, nullptr);
                EXPECT_NO_THROW(engine::readMaterialData(*material));
                // The name must equal the last part of the path: Materials/ax0a has to hold the
                // name ax0a.
                EXPECT_EQ(material->name(), resource->path().substr(resource->path().rfind('/') + 1));
                break;
            }
        }
    }
}

// The feeding job turns a bad piece good by loading its sprite name without "Bad".
TEST(ArtFiles, EveryBadSpriteHasItsGoodTwin) {
    // Counted so that the test cannot pass on an empty selection; the four foods alone account for
    // the minimum of 4 below.
    int bad = 0;
    for (const ArtEntry& entry : artCatalog()) {
        if (entry.kind != ArtKind::Sprite || entry.path.find("Bad") == std::string::npos) continue;
        ++bad;
        std::string good = entry.path;
        // Removes every "Bad", searching again from the start after each cut, so Sprites/AppleBad
        // becomes Sprites/Apple. The match is case-sensitive.
        for (auto at = good.find("Bad"); at != std::string::npos; at = good.find("Bad")) good.erase(at, 3);
        EXPECT_TRUE(std::filesystem::exists(resourceFile(good + ".png"))) << entry.path;
    }
    EXPECT_GE(bad, 4);
}

// Redrawn in a few threads: the same bytes as the build's files, every time.
TEST(ArtFiles, TheToolReproducesEveryFileByteForByte) {
    // Shared by reference among the tasks, so make() has to tolerate running for different entries
    // at once. The futures are declared after it, and their destructors wait for the tasks, so the
    // reference stays valid even if a get() throws.
    const auto& catalog = artCatalog();
    std::vector<std::future<std::string>> differing;
    for (std::size_t part = 0; part < 8; ++part)
        differing.push_back(std::async(std::launch::async, [&catalog, part] {
            std::string files;
            // Part 3 takes entries 3, 11, 19 and so on. The step must equal the number of parts,
            // or entries would be skipped or drawn twice. A file that cannot be opened reads as no
            // bytes and is listed as differing.
            for (std::size_t i = part; i < catalog.size(); i += 8)
                if (catalog[i].make() != readBytes(resourceFile(catalog[i].file()))) files += catalog[i].file() + " ";
            return files;
        }));
    // get() waits for each part and rethrows what its task threw. The expectation runs on the
    // test's thread, and its message lists the differing files.
    for (auto& files : differing) EXPECT_EQ(files.get(), "");
}

// Picks by kind from the catalog, so the tests using it also cover art that the handwritten list
// leaves out.
std::vector<std::string> cataloguedPaths(ArtKind kind) {
    std::vector<std::string> out;
    for (const ArtEntry& entry : artCatalog())
        if (entry.kind == kind) out.push_back(entry.path);
    return out;
}

// A sprite is a real picture: both see-through and solid parts, soft (partly
// transparent) edges where they meet, and more than a couple of colours.
TEST(ArtFiles, SpritesAreAntiAliasedPicturesWithContent) {
    for (const std::string& path : cataloguedPaths(ArtKind::Sprite)) {
        SCOPED_TRACE(path);
        const Picture picture = readPicture(path);
        ASSERT_FALSE(picture.rgba.empty());
        std::size_t clear = 0, solid = 0, soft = 0;
        std::set<std::uint32_t> colours;
        // Four bytes to a pixel, with alpha last. Each comparison adds 0 or 1, and every pixel
        // falls into exactly one of the three counts.
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
            const std::uint8_t a = picture.rgba[i + 3];
            clear += a == 0;
            solid += a == 255;
            soft += a > 0 && a < 255;
            // Only opaque pixels give colours, packed as 0xRRGGBB, so blended edges cannot make up
            // the required three by their alpha alone.
            if (a == 255)
                colours.insert(std::uint32_t(picture.rgba[i]) << 16 | std::uint32_t(picture.rgba[i + 1]) << 8 |
                               picture.rgba[i + 2]);
        }
        EXPECT_GT(clear, 0u);
        // More than a tenth of the pixels must be opaque: at 128 by 128 that is 65536 bytes, 16384
        // pixels, and so at least 1639 solid ones.
        EXPECT_GT(solid, picture.rgba.size() / 4 / 10);
        // Smoothed edges: a picture drawn without coverage would have none at all.
        EXPECT_GE(soft, 32u);
        EXPECT_GE(colours.size(), 3u);
    }
}

TEST(ArtFiles, MaterialsHoldTheirOwnNameAndAColourInRange) {
    for (const std::string& path : cataloguedPaths(ArtKind::Material)) {
        SCOPED_TRACE(path);
        const nlohmann::json data = readJson(resourceFile(path + ".material.json"));
        // readJson does not throw on malformed text but returns a discarded value, which is not an
        // object and so fails here.
        ASSERT_TRUE(data.is_object());
        ASSERT_TRUE(data.contains("color"));
        const auto& color = data["color"];
        ASSERT_TRUE(color.is_array());
        EXPECT_TRUE(color.size() == 3 || color.size() == 4);
        for (const auto& part : color) {
            ASSERT_TRUE(part.is_number());
            EXPECT_GE(part.get<double>(), 0.0);
            EXPECT_LE(part.get<double>(), 1.0);
        }
        // A missing name falls back to the empty string, which fails the comparison instead of
        // throwing.
        EXPECT_EQ(data.value("name", std::string()), path.substr(path.rfind('/') + 1));
    }
}

}  // namespace
}  // namespace chorechamp::art
