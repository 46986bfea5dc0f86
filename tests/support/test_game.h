// TestGame: a headless World for tests — a fresh temporary data directory, the game's
// script types (plus any a test adds), the real content and the tests' fixture
// scenes, driven frame by frame. Helpers read what the trace recorded.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scratch_directory.h"
#include "core/save_record.h"
#include "engine/world.h"
#include "platform/math.h"
#include "platform/script_registry.h"

namespace testing_support {

// A directory under /tmp that is removed with everything in it: the commands' scratch
// directory, which also gives back the rights a test took away (to make a write fail)
// before it goes.
class TemporaryDirectory : public chorechamp::ScratchDirectory {
public:
    TemporaryDirectory() : ScratchDirectory("test") {}
    ~TemporaryDirectory();
};

struct TestGameOptions {
    std::string operatingSystem = "iOS 17.2";
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::string firstScene = "Boot";
    // Existing data directory to use instead of a fresh one (e.g. to start a second run
    // on the same save file).
    std::string dataDirectory;
    // Registers extra script types (test scripts) beside the game's.
    std::function<void(platform::ScriptRegistry&)> extraScripts;
    int socialInitialiseFrames = 1;
    // Saves on the writer thread, as the game makes them in its window.
    bool writeInBackground = false;
    // Content folders in place of testContentRoots().
    std::vector<std::string> contentRoots;
    // A save file the player already has when the game starts (a preset level, coins,
    // settings); none: a new player.
    std::optional<chorechamp::Save> save;
};

class TestGame {
public:
    explicit TestGame(TestGameOptions options = {});
    // The world refers to the scripts table inside, so a TestGame stays where it is made.
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    engine::World& world() { return *world_; }
    const std::string& dataDirectory() const { return dataDirectory_; }
    std::string saveFile() const { return dataDirectory_ + "/gamesave.save"; }
    // The save file as it is on disk now.
    chorechamp::Save saved() const;

    void step(long frames = 1) { world_->run(frames); }

    // A finger on the screen at a point for one frame, lifted the next: a tap.
    void tap(platform::Vector2 point);
    // Taps the middle of a named interface element (an object name or "A/B" path).
    void tapOn(std::string_view nameOrPath);
    // The middle of a named interface element on screen; fails the test if not found.
    platform::Vector2 centreOf(std::string_view nameOrPath) const;

    // Events of one kind, and the number of them.
    std::vector<nlohmann::json> events(std::string_view name) const { return world_->trace().named(name); }
    std::size_t count(std::string_view name) const { return events(name).size(); }
    // Forgets what was recorded so far, to look at what comes next.
    void clearTrace() { world_->trace().clear(); }

private:
    std::unique_ptr<TemporaryDirectory> ownDirectory_;
    std::string dataDirectory_;
    platform::ScriptRegistry scripts_;
    std::unique_ptr<engine::World> world_;
};

// The content folders tests read: the fixtures, then the game's own.
std::vector<std::string> testContentRoots();

// Writes a file (binary) and reads one back.
void writeBytes(const std::string& file, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> readBytes(const std::string& file);

}  // namespace testing_support
