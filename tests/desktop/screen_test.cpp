// What a player sees, rendered offscreen through the real OpenGL renderer: the menu's
// texts and coins, the job's models where the camera says they are, and the end
// screens. Each element is checked where the interface's layout or the camera's
// projection puts it, by drawing the screen with and without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/save_format.h"
#include "core/singleton.h"
#include "desktop/front_end.h"
#include "desktop/gl_functions.h"
#include "desktop/scene_renderer.h"
#include "desktop/world_renderer.h"
#include "engine/physics3d/render_data.h"
#include "hud/hud.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "tests/support/test_game.h"

// Mesa and SDL keep allocations for the life of the process, which LeakSanitizer
// reports; the pictures are checked here, leaks everywhere else.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using desktop::Picture;
using desktop::Rgba;

// The tests boot a game at a level or a fixture scene, capture a picture, change one thing such as
// an element's visibility, a model's scale or a renderer setting, and capture again. What counts
// is how many pixels differ by more than a tolerance. No frame is stepped between the two
// captures, so the change under test is the only one. LevelOnScreen supplies the booted game,
// Placement turns game coordinates into picture pixels, and differs makes the comparison; both
// count rows from the bottom. A helper that hides something has to show it again, because the same
// world is used for later captures.
constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// Made on the first call and shared by the tests of this process. The games below take their
// screen size from it, so a picture and the game it shows have matching proportions.
desktop::OffscreenView& view() {
    static desktop::OffscreenView made(WIDTH, HEIGHT);
    return made;
}

// A level as a player who has reached it sees it, in a fresh data directory.
class LevelOnScreen {
public:
    LevelOnScreen(std::int32_t level, const std::string& operatingSystem, std::int32_t money = 0) {
        chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
        save.currentLevel = level;
        save.money = money;
        testing_support::writeBytes(directory_.path() + "/gamesave.save", chorechamp::encodeSave(save));
        game_ = std::make_unique<testing_support::TestGame>(testing_support::TestGameOptions{
            .operatingSystem = operatingSystem,
            .screenWidth = view().width(),
            .screenHeight = view().height(),
            .dataDirectory = directory_.path(),
            .contentRoots = {CHORECHAMP_SOURCE_CONTENT_DIR, CHORECHAMP_BUILD_CONTENT_DIR},
        });
        game_->step(3);  // boot, the level scene, its first frame
    }
    testing_support::TestGame& game() { return *game_; }

private:
    // Declared before the game so that it is destroyed after it: the game can still reach its data
    // directory while shutting down.
    testing_support::TemporaryDirectory directory_;
    std::unique_ptr<testing_support::TestGame> game_;
};

// One channel over the tolerance is enough, and alpha is ignored. The limit itself still counts as
// equal: with 24, red 100 against 124 is the same and 100 against 125 differs. A tolerance of 0
// asks for identical colours.
bool differs(Rgba a, Rgba b, int by) {
    return std::abs(a.r - b.r) > by || std::abs(a.g - b.g) > by || std::abs(a.b - b.b) > by;
}

// A point of the game's screen (pixels from the bottom-left) in the picture, which
// shows the game's resolution scaled to the window.
struct Placement {
    float scale = 1, x = 0, y = 0;
    Placement(const engine::World& world, const Picture& picture) {
        // The smaller ratio fits the whole game screen into the picture, and the rest becomes
        // equal bars on two sides. A 1080x2340 game in a 540x960 picture has ratios 0.5 and 0.410,
        // so it is drawn about 443 pixels wide with x near 48.5 and y at 0.
        scale = std::min(float(picture.width) / float(world.resolution().width),
                         float(picture.height) / float(world.resolution().height));
        x = (float(picture.width) - float(world.resolution().width) * scale) / 2;
        y = (float(picture.height) - float(world.resolution().height) * scale) / 2;
    }
    // Truncates to whole pixels. With the scale of 0.410 and x of 48.5 above, the point (100, 200)
    // lands on pixel (89, 82).
    std::pair<int, int> at(float gx, float gy) const { return {int(x + gx * scale), int(y + gy * scale)}; }
};

// The share of an element's rectangle that changes when the element is hidden.
double shareDrawnBy(engine::World& world, const char* name) {
    // The lookup finds active objects only, so an element the game keeps hidden ends here too. The
    // failure is added by hand because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    platform::Object* object = platform::findObject(name);
    if (object == nullptr) {
        ADD_FAILURE() << name << " is not shown";
        return 0;
    }
    const auto rect = object->getComponent<platform::RectTransform>()->screenRect();
    const Picture shown = view().capture(world);
    // Hides the element together with its children, then shows it again so that the caller's world
    // is as it was. The rectangle is read beforehand, while the element is still laid out on
    // screen.
    object->setActive(false);
    const Picture hidden = view().capture(world);
    object->setActive(true);
    const Placement place(world, shown);
    const auto [left, bottom] = place.at(rect.left, rect.bottom);
    const auto [right, top] = place.at(rect.left + rect.width, rect.bottom + rect.height);
    long changed = 0, all = 0;
    // The rectangle is clipped to the picture, so a part hanging off the screen is neither read
    // nor counted. The inner loop's step counts the pixels visited: a 100x20 box gives 2000, and
    // 500 changed pixels make a share of 0.25.
    for (int y = std::max(0, bottom); y < std::min(shown.height, top); ++y)
        for (int x = std::max(0, left); x < std::min(shown.width, right); ++x, ++all)
            changed += differs(shown.at(x, y), hidden.at(x, y), 24);
    EXPECT_GT(all, 100) << name << " has hardly any room on screen";
    // A rectangle wholly off the picture leaves nothing to count; it has already failed the check
    // above and gives 0 instead of a division by zero.
    return all > 0 ? double(changed) / double(all) : 0;
}

// A missing or inactive object, or one without a text, gives a marker string, so a comparison
// fails with a readable message instead of dereferencing null.
std::string textOf(const char* name) {
    platform::Object* o = platform::findObject(name);
    auto* t = o != nullptr ? o->getComponent<platform::Text>() : nullptr;
    return t != nullptr ? t->text() : "<none>";
}

// The lower bound catches an element that is missing or covered. The upper one catches text
// painted as a solid block, which would change nearly its whole box; 1.0 sets no upper limit.
struct MenuElement {
    const char* name;
    const char* operatingSystem;
    double leastShare;  // of its rectangle that it paints
    double mostShare;
};

// Cases of this fixture run as Table/Menu. The plain TEST below that shares the name Menu takes no
// parameter and is not repeated for the table's rows.
class Menu : public ::testing::TestWithParam<MenuElement> {};

TEST_P(Menu, ElementIsDrawnInItsRectangle) {
    const auto& c = GetParam();
    LevelOnScreen level(1, c.operatingSystem);
    const double share = shareDrawnBy(level.game().world(), c.name);
    EXPECT_GE(share, c.leastShare) << c.name;
    EXPECT_LE(share, c.mostShare) << c.name;
}

// Text paints its glyphs, not its whole box; an image fills its box.
INSTANTIATE_TEST_SUITE_P(Table, Menu,
                         ::testing::Values(MenuElement{"TapToPlayText", "iOS 17.2", 0.04, 0.7},
                                           MenuElement{"Coin", "iOS 17.2", 0.5, 1.0},
                                           MenuElement{"MoneyText", "iOS 17.2", 0.01, 0.7},
                                           MenuElement{"Level", "iOS 17.2", 0.02, 0.7},
                                           MenuElement{"TapToPlayText", "Android 14", 0.04, 0.7},
                                           MenuElement{"Coin", "Android 14", 0.5, 1.0}),
                         [](const auto& tested) { return "case" + std::to_string(tested.index); });

TEST(Menu, SaysTapToPlayOverAScreenOfManyColours) {
    LevelOnScreen level(1, "iOS 17.2");
    EXPECT_EQ(textOf("TapToPlayText"), "TAP TO PLAY");
    const Picture picture = view().capture(level.game().world());
    // Counts pixels per colour, to catch a blank or almost blank screen that still carries the
    // right text in its objects.
    std::map<std::uint32_t, long> counts;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgba p = picture.at(x, y);
            // Packs the three channels into one key, alpha left out: (1, 2, 3) becomes 0x010203.
            ++counts[std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b];
        }
    long most = 0;
    for (const auto& [colour, n] : counts) most = std::max(most, n);
    // Both limits are needed: a smooth gradient behind nothing else could pass the second alone,
    // and a flat screen with one small detailed icon could pass the first alone.
    EXPECT_GT(counts.size(), 50u);
    EXPECT_LT(double(most) / double(picture.width * picture.height), 0.9) << "one colour fills the screen";
}

// Points on the surface of everything a job draws in the world: the middle of each
// triangle of its meshes, a few points of each standing sprite.
std::vector<platform::Vector3> surfacePoints(const platform::Object& object) {
    std::vector<platform::Vector3> points;
    // Scales along the object's own axes first, then rotates, then moves. Another order would put
    // the points of an unevenly scaled or turned object off its surface.
    auto toWorld = [&](platform::Vector3 local) {
        const auto s = object.lossyScale();
        return object.position() + object.rotation().rotate({local.x * s.x, local.y * s.y, local.z * s.z});
    };
    const auto* holder = object.getComponent<platform::MeshHolder>();
    const auto* renderer = object.getComponent<platform::Renderer>();
    if (holder != nullptr && holder->mesh() && renderer != nullptr && renderer->enabled() &&
        !renderer->materials().empty()) {
        const engine::MeshData mesh = engine::readMeshData(*holder->mesh());
        // Submesh and material go together by index. A submesh without a material gives no points,
        // so the test expects nothing drawn there.
        for (std::size_t part = 0; part < mesh.submeshes.size() && part < renderer->materials().size(); ++part) {
            if (!renderer->materials()[part]) continue;
            const auto& indices = mesh.submeshes[part];
            // Takes whole triangles only: with 7 indices it reads those at 0 and 3 and leaves the
            // last one. Writing the test as i + 2 also keeps an empty list from wrapping around
            // below zero.
            for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
                const auto& a = mesh.vertices[indices[i]];
                const auto& b = mesh.vertices[indices[i + 1]];
                const auto& c = mesh.vertices[indices[i + 2]];
                // The mean of the corners lies inside the triangle, away from the edges where a
                // rounded pixel could fall on the background.
                points.push_back(toWorld((a + b + c) * (1.0f / 3.0f)));
            }
        }
    }
    // Checked apart from the mesh, so an object with both gives points for both. The three points
    // stay within 0.2 units of the sprite's origin, in its own plane, and are scaled and turned
    // like mesh points.
    if (const auto* sprite = object.getComponent<platform::SpriteRenderer>();
        sprite != nullptr && sprite->enabled() && sprite->sprite())
        for (platform::Vector3 p : {platform::Vector3{0, 0, 0}, {-0.2f, -0.2f, 0}, {0.2f, 0.2f, 0}})
            points.push_back(toWorld(p));
    return points;
}

// An inactive object or a canvas ends the descent, so nothing below either is collected. An object
// counts as a model when it has at least one surface point; the pointers stay owned by the scene
// tree.
void collectModels(platform::Object& object, std::vector<platform::Object*>& out) {
    if (!object.activeSelf() || object.getComponent<platform::Canvas>() != nullptr) return;
    if (!surfacePoints(object).empty()) out.push_back(&object);
    for (std::size_t i = 0; i < object.childCount(); ++i) collectModels(object.child(i), out);
}

// Switches the renderers and not the objects, so the objects stay active in the tree. A hidden
// model gives no surface points, so those have to be gathered before this is called with false.
void showModels(const std::vector<platform::Object*>& models, bool shown) {
    for (auto* m : models) {
        if (auto* r = m->getComponent<platform::Renderer>()) r->setEnabled(shown);
        if (auto* s = m->getComponent<platform::SpriteRenderer>()) s->setEnabled(shown);
    }
}

class JobScene : public ::testing::TestWithParam<int> {};

// Projects the models' surface points through the game camera and looks whether the picture
// changes at those pixels once the models are hidden. A projection that disagrees with the
// renderer's would look at the wrong places.
TEST_P(JobScene, ModelsAreDrawnWhereTheCameraSeesThem) {
    LevelOnScreen level(GetParam(), "iOS 17.2");
    engine::World& world = level.game().world();
    platform::Camera* camera = platform::mainCamera();
    ASSERT_NE(camera, nullptr);
    std::vector<platform::Object*> models;
    // The walk hands out const roots, while hiding the models later needs them mutable.
    world.tree().forEachRoot(
        [&](const platform::Object& root) { collectModels(const_cast<platform::Object&>(root), models); });
    ASSERT_FALSE(models.empty()) << "the job shows no models";

    const Picture with = view().capture(world);
    // The projection and the model lists are read while everything is shown.
    std::vector<std::vector<std::pair<int, int>>> seen(models.size());
    const Placement place(world, with);
    for (std::size_t m = 0; m < models.size(); ++m)
        for (const auto& p : surfacePoints(*models[m])) {
            const auto s = camera->worldToScreenPoint(p);
            const auto [x, y] = place.at(s.x, s.y);
            // Drops points behind the camera or nearer than its near plane, and those in the
            // picture's outermost pixels. Starting at 1 also matters for the truncation: a point
            // at -0.5 becomes pixel 0 although it is off the picture.
            if (s.z > camera->nearClip() && x >= 1 && y >= 1 && x < with.width - 1 && y < with.height - 1)
                seen[m].emplace_back(x, y);
        }
    // All models are hidden at once, so no visibility test is needed: a point on the far side of a
    // model falls on a pixel that a nearer part covers, and that pixel changes as well.
    showModels(models, false);
    const Picture without = view().capture(world);
    showModels(models, true);

    long points = 0, changed = 0;
    std::size_t modelsSeen = 0, modelsDrawn = 0;
    for (const auto& list : seen) {
        // Models wholly out of view count neither for nor against the result.
        if (list.empty()) continue;
        ++modelsSeen;
        long drawnHere = 0;
        for (const auto& [x, y] : list) drawnHere += differs(with.at(x, y), without.at(x, y), 12);
        points += long(list.size());
        changed += drawnHere;
        // Adds one for a model with at least one changed pixel, however many points it has.
        modelsDrawn += drawnHere > 0;
    }
    ASSERT_GT(points, 10) << "the camera sees hardly anything of the job";
    // The interface covers some of the scene; most of what the camera sees shows.
    EXPECT_GE(double(changed) / double(points), 0.6);
    // The share of points alone would be ruled by detailed meshes: 900 drawn points of one model
    // and 10 undrawn points on each of nine others give 0.91, yet only one model in ten is drawn.
    EXPECT_GE(double(modelsDrawn), 0.5 * double(modelsSeen));
}

// Applies to both JobScene tests, including the one defined further down, so each of them runs on
// all seven levels.
INSTANTIATE_TEST_SUITE_P(Levels, JobScene, ::testing::Values(1, 2, 3, 4, 5, 6, 7),
                         [](const auto& tested) { return "Level" + std::to_string(tested.param); });

// The customer's words stay inside the speech bubble, clear of its rounded outline,
// however long the job's line is: what the text paints is found by drawing the screen
// with and without it.
TEST_P(JobScene, CustomersWordsStayInsideTheBubble) {
    LevelOnScreen level(GetParam(), "iOS 17.2");
    engine::World& world = level.game().world();
    platform::Object* words = platform::findObject("GameModeName");
    platform::Object* bubble = platform::findObject("Bubble");
    ASSERT_NE(words, nullptr);
    ASSERT_NE(bubble, nullptr);
    const Picture with = view().capture(world);
    words->setActive(false);
    const Picture without = view().capture(world);
    words->setActive(true);
    // Starts as an inside-out box, so the first changed pixel sets all four sides. If no pixel
    // changes, right stays at -1, which the check after the loop relies on.
    int left = with.width, right = -1, bottom = with.height, top = -1;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x)
            if (differs(with.at(x, y), without.at(x, y), 24)) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            }
    ASSERT_GE(right, 0) << "the words are not drawn";
    const auto r = bubble->getComponent<platform::RectTransform>()->screenRect();
    const Placement place(world, with);
    const auto [bubbleLeft, bubbleBottom] = place.at(r.left, r.bottom);
    const auto [bubbleRight, bubbleTop] = place.at(r.left + r.width, r.bottom + r.height);
    // One margin for all four sides, a twentieth of the bubble's width in whole pixels: a bubble
    // 300 pixels wide keeps 15 clear at the top and bottom as well.
    const int margin = (bubbleRight - bubbleLeft) / 20;
    EXPECT_GE(left, bubbleLeft + margin);
    EXPECT_LE(right, bubbleRight - margin);
    EXPECT_GE(bottom, bubbleBottom + margin);
    EXPECT_LE(top, bubbleTop - margin);
}

// Looks up the pixel where the camera says each cube's centre is. A renderer that flipped an axis
// or projected differently would show another colour or the sky there.
TEST(Scene, CameraConventionsPutEachColourWhereItsCubeIs) {
    testing_support::TestGame game({.screenWidth = view().width(),
                                    .screenHeight = view().height(),
                                    .firstScene = "desktop_cubes",
                                    .contentRoots = {CHORECHAMP_DESKTOP_FIXTURE_CONTENT_DIR}});
    game.step();
    const Picture picture = view().capture(game.world());
    platform::Camera* camera = platform::mainCamera();
    ASSERT_NE(camera, nullptr);
    // Takes screen points as picture pixels without a Placement, which holds only while the game's
    // resolution equals the picture's size.
    auto pixelAt = [&](platform::Vector3 world) {
        const auto s = camera->worldToScreenPoint(world);
        const bool onScreen = s.x >= 0 && s.y >= 0 && s.x < float(picture.width) && s.y < float(picture.height);
        EXPECT_TRUE(onScreen) << world.x << " " << world.y << " " << world.z << " is off the screen";
        // A point off the screen has already failed the test; the default colour is returned so
        // that the picture is not read outside its bounds.
        return onScreen ? picture.at(int(s.x), int(s.y)) : Rgba{};
    };
    const Rgba red = pixelAt(platform::findObject("RedCube")->position());
    // Compares channels with each other and not with a fixed colour, so lighting may darken the
    // face as long as its hue stays clear.
    EXPECT_GT(red.r, red.g + 60);
    EXPECT_GT(red.r, red.b + 60);
    const Rgba blue = pixelAt(platform::findObject("BlueCube")->position());
    EXPECT_GT(blue.b, blue.r + 60);
    EXPECT_GT(blue.b, blue.g + 40);
    // Adding 0.5 before the cast rounds to the nearest byte: a channel of 0.25 is 63.75 and
    // becomes 64, where plain truncation would give 63.
    const Rgba sky{std::uint8_t(desktop::SKY_COLOUR[0] * 255 + 0.5f), std::uint8_t(desktop::SKY_COLOUR[1] * 255 + 0.5f),
                   std::uint8_t(desktop::SKY_COLOUR[2] * 255 + 0.5f), 255};
    // Spots where no cube may reach. A cube drawn displaced, mirrored or too large could cover one
    // of them while still covering its own centre.
    for (platform::Vector3 empty :
         {platform::Vector3{0, 2.0f, 0}, {1.1f, 0.9f, 0}, {-0.7f, 0.2f, 0.5f}, {0.6f, -1.4f, 0}})
        EXPECT_FALSE(differs(pixelAt(empty), sky, 2)) << empty.x << " " << empty.y << " " << empty.z;
}

// The renderer leaves out the inner side of a closed mesh and lights each face from
// its own normal. Whatever the mesh's winding and the object's scale — mirroring or
// uneven — a model looks as the same model wound both ways (never culled) or with
// the scale baked into its corners: at most a few edge pixels apart.
struct SameLook {
    // Subject and reference are names of objects in the fixture scene, each with the local scale
    // it is given for its picture.
    const char* subject;
    platform::Vector3 subjectScale;
    const char* reference;
    platform::Vector3 referenceScale;
};

class Sides : public ::testing::TestWithParam<SameLook> {};

// The pictures are compared pixel by pixel, so subject and reference have to stand at the same
// place in the scene, and only one model may be visible at a time.
TEST_P(Sides, ModelLooksAsItsReference) {
    const SameLook& c = GetParam();
    testing_support::TestGame game({.screenWidth = view().width(),
                                    .screenHeight = view().height(),
                                    .firstScene = "desktop_sides",
                                    .contentRoots = {CHORECHAMP_DESKTOP_FIXTURE_CONTENT_DIR}});
    game.step();
    std::vector<platform::Object*> models;
    // All six are looked up before any is hidden, because a lookup by name does not find inactive
    // objects.
    for (const char* name : {"Outward", "Inward", "BothWays", "Stretched", "Card", "CardReversed"}) {
        models.push_back(platform::findObject(name));
        ASSERT_NE(models.back(), nullptr) << name;
    }
    auto pictureOf = [&](const char* name, platform::Vector3 scale) {
        // Leaves only the named model active. This has to come before the next line, whose lookup
        // would otherwise return null for a model hidden by the previous picture.
        for (auto* model : models) model->setActive(model->name() == name);
        platform::findObject(name)->setLocalScale(scale);
        return view().capture(game.world());
    };
    const Picture subject = pictureOf(c.subject, c.subjectScale);
    const Picture reference = pictureOf(c.reference, c.referenceScale);
    const Rgba sky{std::uint8_t(desktop::SKY_COLOUR[0] * 255 + 0.5f), std::uint8_t(desktop::SKY_COLOUR[1] * 255 + 0.5f),
                   std::uint8_t(desktop::SKY_COLOUR[2] * 255 + 0.5f), 255};
    long covered = 0, apart = 0;
    for (int y = 0; y < subject.height; ++y)
        for (int x = 0; x < subject.width; ++x) {
            // Counts the pixels where the reference stands out from the sky. Without this, two
            // empty pictures would agree perfectly and pass.
            covered += differs(reference.at(x, y), sky, 2);
            apart += differs(subject.at(x, y), reference.at(x, y), 8);
        }
    EXPECT_GT(covered, 5000) << c.reference << " is hardly on screen";
    EXPECT_LE(apart, 40) << c.subject << " and " << c.reference << " differ in " << apart << " pixels";
}

constexpr platform::Vector3 EVEN{0.8f, 0.8f, 0.8f};
// One negative axis turns the model into its mirror image, which reverses the winding of its
// triangles on screen. A renderer that culls by winding alone would then drop the outer faces.
constexpr platform::Vector3 MIRRORED{-0.8f, 0.8f, 0.8f};
// The uneven rows test the normals: a slanted normal multiplied by (1.2, 0.5, 0.8) like a corner
// point would lean the wrong way and shade the face differently from the model with the stretch
// baked in. The mirrored row gives the reference a plain -1, as its corners already hold the
// sizes.
INSTANTIATE_TEST_SUITE_P(Table, Sides,
                         ::testing::Values(SameLook{"Outward", EVEN, "BothWays", EVEN},
                                           SameLook{"Outward", MIRRORED, "BothWays", MIRRORED},
                                           SameLook{"Inward", EVEN, "BothWays", EVEN},
                                           SameLook{"Inward", MIRRORED, "BothWays", MIRRORED},
                                           SameLook{"Outward", {1.2f, 0.5f, 0.8f}, "Stretched", {1, 1, 1}},
                                           SameLook{"Outward", {-1.2f, 0.5f, 0.8f}, "Stretched", {-1, 1, 1}},
                                           SameLook{"Card", EVEN, "CardReversed", EVEN}));

// Without anti-aliasing a picture the size of the window is drawn straight into it;
// with it, through a framebuffer of several samples a pixel. Both show the same
// screen, the smooth one differing only along edges.
TEST(Scene, SmoothAndPlainPicturesDifferOnlyAlongEdges) {
    LevelOnScreen level(1, "iOS 17.2");
    engine::World& world = level.game().world();
    // The window and the view have the same size here, which is the condition for drawing straight
    // into the window when anti-aliasing is off.
    desktop::ViewMapping mapping{
        WIDTH, HEIGHT, view().width(), view().height(), world.resolution().width, world.resolution().height};
    // Each picture gets a renderer of its own, and present has to come before the presented
    // picture is read. Checking drewIntoWindow makes sure that two different paths are compared
    // and not the same one twice.
    auto draw = [&](desktop::Antialiasing antialiasing, bool intoWindow) {
        desktop::WorldRenderer renderer(antialiasing);
        renderer.render(world, mapping);
        renderer.present();
        EXPECT_EQ(renderer.drewIntoWindow(), intoWindow);
        return renderer.readPresented(view().width(), view().height());
    };
    const Picture plain = draw(desktop::Antialiasing::Off, true);
    const Picture smooth = draw(desktop::Antialiasing::On, false);
    long alike = 0, apart = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            // Two limits leave a gap: up to 8 counts as alike, over 40 as apart, and a pixel
            // between them as neither.
            alike += !differs(plain.at(x, y), smooth.at(x, y), 8);
            apart += differs(plain.at(x, y), smooth.at(x, y), 40);
        }
    const double all = double(plain.width) * double(plain.height);
    EXPECT_GT(double(alike) / all, 0.95);
    // Shows that smoothing took place at all; if the setting were ignored, the two pictures would
    // be alike everywhere and the first check would pass.
    EXPECT_GT(apart, 100) << "anti-aliasing changed no edge";
}

// A game window's start warms its renderer up before the first picture (compiling what
// the first frames draw with, on a thread of its own): the pictures stay the same.
TEST(Scene, AWarmedUpRendererDrawsTheSamePicture) {
    for (int level : {1, 2, 5}) {
        LevelOnScreen onScreen(level, "Android 14");
        engine::World& world = onScreen.game().world();
        desktop::ViewMapping mapping{
            WIDTH, HEIGHT, view().width(), view().height(), world.resolution().width, world.resolution().height};
        // A new renderer for each picture, so the plain one does not leave anything prepared in
        // the object that draws the warmed-up one. Rendering follows the warm-up with no wait in
        // between.
        auto draw = [&](bool warmedUp) {
            desktop::WorldRenderer renderer(desktop::Antialiasing::Off);
            if (warmedUp) renderer.warmUp();
            renderer.render(world, mapping);
            renderer.present();
            return renderer.readPresented(view().width(), view().height());
        };
        const Picture plain = draw(false);
        const Picture warmed = draw(true);
        long apart = 0;
        // With a tolerance of 0, a single pixel off by one step fails the level.
        for (int y = 0; y < plain.height; ++y)
            for (int x = 0; x < plain.width; ++x) apart += differs(plain.at(x, y), warmed.at(x, y), 0);
        EXPECT_EQ(apart, 0) << "level " << level;
    }
}

// What a renderer shows of the world in the test's window, and how many pixels of two
// such pictures differ at all.
Picture shownBy(desktop::WorldRenderer& renderer, engine::World& world) {
    const desktop::ViewMapping mapping{
        WIDTH, HEIGHT, view().width(), view().height(), world.resolution().width, world.resolution().height};
    renderer.render(world, mapping);
    renderer.present();
    return renderer.readPresented(view().width(), view().height());
}

long pixelsApart(const Picture& a, const Picture& b) {
    long apart = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) apart += differs(a.at(x, y), b.at(x, y), 0);
    return apart;
}

// A scene that stands still (a paused menu) in the game's own framebuffer (the lowered
// picture of Android) is drawn once more, kept, and then copied in under whatever
// moves; a scene that stands still but for a marker, with the interface drawn over it,
// is kept as a backdrop in which only the marker's box is drawn again (the shop's
// window over its dimmed menu). Frame after frame the picture stays the one a renderer
// that draws everything anew shows, with a marker moving in delivery's menu and nothing
// moving in mowing's, in the menu and in the shop, and straight into the window.
TEST(Scene, AStillSceneShownAgainLooksAsIfDrawnAnew) {
    int shops = 0;
    for (const char* system : {"Android 14", "Linux"})
        for (int level : {2, 7})
            for (const bool shop : {false, true}) {
                LevelOnScreen onScreen(level, system);
                if (shop) {
                    const char* pick = nullptr;
                    for (const char* name : {"AxPick", "CarPick", "MowerPick"})
                        if (const auto* found = platform::findObject(name); found != nullptr && found->activeInHierarchy())
                            pick = name;
                    if (pick == nullptr) continue;
                    onScreen.game().tapOn(pick);
                    onScreen.game().step(2);
                    ++shops;
                }
                engine::World& world = onScreen.game().world();
                desktop::WorldRenderer kept(desktop::Antialiasing::Off);
                for (int frame = 1; frame <= 7; ++frame) {
                    onScreen.game().step(1);
                    const Picture shown = shownBy(kept, world);
                    desktop::WorldRenderer anew(desktop::Antialiasing::Off);
                    EXPECT_EQ(pixelsApart(shownBy(anew, world), shown), 0) << system << ", level " << level << (shop ? ", shop" : ", menu") << ", frame "
                                        << frame;
                }
            }
    EXPECT_GT(shops, 0) << "no level opened its shop";
}

// A still scene kept as a backdrop, in which a model goes away and one drawn a few
// draws after it moves: the draws between them are the same draws one place along, so
// the frame is drawn again only in the box around the two, and it looks as a renderer
// that draws everything anew shows it.
TEST(Scene, AModelThatGoesRedrawsOnlyItsBoxOverTheBackdrop) {
    for (const char* system : {"Linux", "Android 14"}) {
        SCOPED_TRACE(system);
        LevelOnScreen onScreen(7, system);  // mowing's menu, where nothing moves
        engine::World& world = onScreen.game().world();
        desktop::WorldRenderer kept(desktop::Antialiasing::Off);
        for (int frame = 0; frame < 7; ++frame) shownBy(kept, world);
        std::vector<platform::Object*> models;
        world.tree().forEachRoot(
            [&](const platform::Object& root) { collectModels(const_cast<platform::Object&>(root), models); });
        ASSERT_GE(models.size(), 8u);
        platform::Object& gone = *models[models.size() / 2];
        platform::Object& moved = *models[models.size() / 2 + 3];
        gone.setActive(false);
        const platform::Vector3 at = moved.position();
        moved.setPosition({at.x + 0.05f, at.y, at.z});

        const Picture shown = shownBy(kept, world);
        const auto box = kept.redrawnBox();
        ASSERT_TRUE(box) << "drawn whole";
        EXPECT_GT(std::int64_t(box->width) * box->height, 0);
        EXPECT_LT(std::int64_t(box->width) * box->height * 4, std::int64_t(world.resolution().width) * world.resolution().height)
            << "box " << box->x << "," << box->y << " " << box->width << "x" << box->height;
        desktop::WorldRenderer anew(desktop::Antialiasing::Off);
        EXPECT_EQ(pixelsApart(shownBy(anew, world), shown), 0);
    }
}

// Where the ground fills the whole view, the sky is not cleared first; wherever it
// does not, it is. The window is painted a colour no scene has before each frame, so a
// pixel left uncleared and undrawn shows it: none may, on any level's menu and first
// steps of play, nor with the camera turned to the horizon, where the sky must show.
TEST(Scene, TheSkyIsLeftUnclearedOnlyWhereTheGroundFillsTheView) {
    const Rgba stale{255, 0, 255, 255};
    int spared = 0, horizons = 0;
    for (int level = 1; level <= chorechamp::Singleton::LEVELS_COUNT; ++level) {
        LevelOnScreen onScreen(level, "Linux");
        engine::World& world = onScreen.game().world();
        desktop::WorldRenderer renderer(desktop::Antialiasing::Off);
        const desktop::ViewMapping mapping{WIDTH, HEIGHT, view().width(), view().height(), world.resolution().width,
                                           world.resolution().height};
        auto shown = [&] {
            desktop::gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            desktop::gl.ClearColor(1, 0, 1, 1);
            desktop::gl.Clear(GL_COLOR_BUFFER_BIT);
            renderer.render(world, mapping);
            renderer.present();
            return renderer.readPresented(view().width(), view().height());
        };
        auto staleShown = [&](const Picture& picture) {
            long count = 0;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) count += picture.at(x, y) == stale;
            return count;
        };
        for (int frame = 0; frame < 3; ++frame) {
            const Picture picture = shown();
            EXPECT_EQ(staleShown(picture), 0) << "level " << level << ", frame " << frame;
            spared += renderer.skyCleared() ? 0 : 1;
            onScreen.game().step(1);
        }
        if (platform::Camera* camera = platform::mainCamera()) {
            camera->object().setRotation({});  // level, looking along +z: half of it sky
            const Picture picture = shown();
            EXPECT_TRUE(renderer.skyCleared()) << "level " << level;
            EXPECT_EQ(staleShown(picture), 0) << "level " << level << " at the horizon";
            ++horizons;
        }
    }
    EXPECT_GT(spared, 0) << "no frame left the sky uncleared";
    EXPECT_GT(horizons, 0);
}

// Captures the same world twice, the second time with the glow at strength 1. The edge columns
// have to change by more than 8 while the centre column stays exactly as it was.
TEST(Haptics, GlowLightsTheEdgesAndLeavesTheMiddle) {
    LevelOnScreen level(1, "Android 14");
    const Picture plain = view().capture(level.game().world());
    desktop::EdgeGlow glow;
    glow.strength = 1;
    const Picture glowing = view().capture(level.game().world(), glow);
    // Rows 240, 480 and 720, so a glow that covers only part of the height is noticed.
    for (int y : {HEIGHT / 4, HEIGHT / 2, 3 * HEIGHT / 4}) {
        EXPECT_TRUE(differs(plain.at(0, y), glowing.at(0, y), 8)) << "left edge at " << y;
        EXPECT_TRUE(differs(plain.at(WIDTH - 1, y), glowing.at(WIDTH - 1, y), 8)) << "right edge at " << y;
        EXPECT_FALSE(differs(plain.at(WIDTH / 2, y), glowing.at(WIDTH / 2, y), 0)) << "middle at " << y;
    }
}

struct EndScreen {
    const char* what;
    // A pointer to the HUD method that reports the job's outcome, called on the HUD instance of
    // the running game.
    void (chorechamp::HUD::*report)();
    const char* says;
    const char* alsoShown;  // an image the screen shows besides its text, if any
};

class End : public ::testing::TestWithParam<EndScreen> {};

TEST_P(End, ScreenSaysWhatCameOfTheJob) {
    const auto& c = GetParam();
    LevelOnScreen level(5, "iOS 17.2");
    // Leaves the menu and starts the job, so that the outcome is reported while a job is under
    // way.
    level.game().tapOn("TapToPlayButton");
    (chorechamp::HUD::Instance()->*c.report)();
    level.game().step(61);  // the end screen comes a second later
    // The end screens reuse the menu's text object, so its words tell which screen is up.
    EXPECT_EQ(textOf("TapToPlayText"), c.says) << c.what;
    EXPECT_GE(shareDrawnBy(level.game().world(), "TapToPlayText"), 0.04) << c.what;
    if (c.alsoShown != nullptr) {
        EXPECT_GE(shareDrawnBy(level.game().world(), c.alsoShown), 0.4) << c.what;
    }
}

// The first field is also the test's name, which gtest wants unique and made of letters, digits
// and underscores; a new row has to keep to that.
INSTANTIATE_TEST_SUITE_P(Table, End,
                         ::testing::Values(EndScreen{"finish", &chorechamp::HUD::LevelFinished, "NEXT JOB", "Reward"},
                                           EndScreen{"failure", &chorechamp::HUD::GameOver, "TRY AGAIN", nullptr}),
                         [](const auto& tested) { return std::string(tested.param.what); });

// The shop as a player sees it: the main screen's coin counter does not show through
// beside the shop's own, and a tap on an item the coins do not reach shakes its padlock
// in the pictures that follow, back to where it rests.
TEST(Shop, ShowsItsOwnCoinsOnlyAndALockedItemsPadlockShakesOnScreen) {
    LevelOnScreen level(1, "iOS 17.2", 450);
    testing_support::TestGame& game = level.game();
    game.tapOn("AxPick");
    EXPECT_EQ(platform::findObject("Money"), nullptr) << "the main counter is hidden while the shop is open";
    EXPECT_GE(shareDrawnBy(game.world(), "MoneyPickText"), 0.04);

    platform::Object* slot = platform::findObject("Pick/PickBackground")->getComponentsInChildren<platform::Button>()[4]
                                 ->object()
                                 .parent();
    platform::Object* lock = slot->find("Lock");
    ASSERT_NE(lock, nullptr);
    // The padlock's pixels: what changes in its neighbourhood when it alone is hidden.
    const auto rect = lock->getComponent<platform::RectTransform>()->screenRect();
    const auto middleOfLock = [&](const Picture& with) {
        lock->setActive(false);
        const Picture without = view().capture(game.world());
        lock->setActive(true);
        const Placement place(game.world(), with);
        const auto [left, bottom] = place.at(rect.left - 40, rect.bottom);
        const auto [right, top] = place.at(rect.left + rect.width + 40, rect.bottom + rect.height);
        double sum = 0;
        long count = 0;
        for (int y = std::max(0, bottom); y < std::min(with.height, top); ++y)
            for (int x = std::max(0, left); x < std::min(with.width, right); ++x)
                if (differs(with.at(x, y), without.at(x, y), 24)) sum += x, ++count;
        EXPECT_GT(count, 200) << "the padlock is drawn";
        return count > 0 ? sum / double(count) : 0.0;
    };
    const double rest = middleOfLock(view().capture(game.world()));
    const auto r = slot->getComponent<platform::RectTransform>()->screenRect();
    game.tap({r.left + r.width / 2, r.bottom + r.height / 2});
    double farthest = 0;
    for (int frame = 0; frame < 12; ++frame) {
        farthest = std::max(farthest, std::abs(middleOfLock(view().capture(game.world())) - rest));
        game.step();
    }
    // A fifth of the padlock's own width, in the pictures: plain to see.
    const Placement place(game.world(), view().capture(game.world()));
    EXPECT_GE(farthest, double(rect.width * place.scale) / 5.0) << "the shake is seen";
    game.step(30);
    EXPECT_NEAR(middleOfLock(view().capture(game.world())), rest, 0.5) << "and it comes back to rest";
}

// The settings panel says what the game records and sends, gives the credits and offers
// "Start over", whose question then stands alone over the panel.
TEST(Settings, ThePanelShowsWhatIsRecordedTheCreditsAndStartOver) {
    LevelOnScreen level(3, "iOS 17.2");
    testing_support::TestGame& game = level.game();
    game.tapOn("SettingsButton");
    EXPECT_NE(textOf("SettingsPanel/RecordsText").find("Nothing leaves this device"), std::string::npos);
    for (const char* part : {"SettingsPanel/RecordsTitle", "SettingsPanel/RecordsText", "SettingsPanel/CreditsText"})
        EXPECT_GE(shareDrawnBy(game.world(), part), 0.03) << part;
    EXPECT_GE(shareDrawnBy(game.world(), "SettingsPanel/StartOverButton"), 0.5);
    game.tapOn("SettingsPanel/StartOverButton");
    for (const char* part : {"SettingsPanel/StartOverConfirm/StartOverYes", "SettingsPanel/StartOverConfirm/StartOverNo"})
        EXPECT_GE(shareDrawnBy(game.world(), part), 0.5) << part;
    EXPECT_LT(shareDrawnBy(game.world(), "SettingsPanel/RecordsText"), 0.01) << "hidden behind the question";
}

}  // namespace
