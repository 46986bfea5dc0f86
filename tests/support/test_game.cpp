/*
 * Prepares a data directory, the script types and the settings, then builds the World that tests
 * step. Saves pass through the file on disk in both directions: a preset is encoded there before
 * the world exists, and saved() decodes what is there now. Taps are input frames with a step after
 * each, aimed by finding an element's rectangle.
 */
#include "tests/support/test_game.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <gtest/gtest.h>
#include "app/game_scripts.h"
#include "core/analytics.h"
#include "core/save_format.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace testing_support {

// Runs before the base class's destructor, so the directory has its rights back when the removal
// comes. The error_code overload keeps a failure here from throwing.
TemporaryDirectory::~TemporaryDirectory() {
    std::error_code ec;
    std::filesystem::permissions(path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
}

std::vector<std::string> testContentRoots() {
    return {CHORECHAMP_TEST_FIXTURE_CONTENT_DIR, CHORECHAMP_SOURCE_CONTENT_DIR, CHORECHAMP_BUILD_CONTENT_DIR};
}

TestGame::TestGame(TestGameOptions options) {
    if (options.dataDirectory.empty()) {
        ownDirectory_ = std::make_unique<TemporaryDirectory>();
        dataDirectory_ = ownDirectory_->path();
    } else {
        dataDirectory_ = options.dataDirectory;
    }
    // In a directory passed in by the test, this replaces the save already there.
    if (options.save) writeBytes(saveFile(), chorechamp::encodeSave(*options.save));
    chorechamp::registerGameScripts(scripts_);
    if (options.extraScripts) options.extraScripts(scripts_);
    // Each TestGame is a new run of the game.
    chorechamp::Analytics::startNewRun();
    engine::WorldSettings settings;
    settings.contentRoots = options.contentRoots.empty() ? testContentRoots() : options.contentRoots;
    settings.dataDirectory = dataDirectory_;
    settings.operatingSystem = options.operatingSystem;
    settings.screenWidth = options.screenWidth;
    settings.screenHeight = options.screenHeight;
    settings.firstScene = options.firstScene;
    settings.socialInitialiseFrames = options.socialInitialiseFrames;
    settings.writeInBackground = options.writeInBackground;
    // Built last, since it refers to scripts_; as the last member it is also destroyed first,
    // before the scripts and the directory.
    world_ = std::make_unique<engine::World>(settings, scripts_);
}

chorechamp::Save TestGame::saved() const {
    auto decoded = chorechamp::decodeSave(readBytes(saveFile()));
    if (!decoded.save) ADD_FAILURE() << "the save file cannot be read: " << decoded.error;
    // ADD_FAILURE does not end the test, so it goes on with a default save.
    return decoded.save.value_or(chorechamp::Save{});
}

void TestGame::tap(platform::Vector2 point) {
    engine::InputFrame down;
    down.touches.push_back({0, point});
    down.pointer = point;
    world_->setInput(down);
    step();
    // The second frame is the release, and leaves nothing held for the frames that follow.
    engine::InputFrame up;
    up.pointer = point;
    world_->setInput(up);
    step();
}

void TestGame::tapOn(std::string_view nameOrPath) { tap(centreOf(nameOrPath)); }

platform::Vector2 TestGame::centreOf(std::string_view nameOrPath) const {
    platform::Object* object = platform::findObject(nameOrPath);
    const auto* rect = object != nullptr ? object->getComponent<platform::RectTransform>() : nullptr;
    if (rect == nullptr) {
        ADD_FAILURE() << "no interface element \"" << nameOrPath << "\" on screen";
        return {};
    }
    const auto r = rect->screenRect();
    // A left of 440 and a width of 200 give x = 540.
    return {r.left + r.width / 2, r.bottom + r.height / 2};
}

void writeBytes(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<std::uint8_t> readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives no bytes, which saved() then passes to decodeSave.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_support
