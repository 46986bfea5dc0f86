// LevelGame: a TestGame booted the way a player's run starts — a preset save (level,
// coins, axe, settings) written before the boot, the boot scene and then the level's,
// a fixture scene opened over it if a test asks, and the menu's tap to play. It plays
// through the real input path only (taps, a finger or the mouse held) and reads back the
// manager, the HUD, the save and the trace. The HUD, core and job tests build their own
// games on it, each adding only what its job needs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save_record.h"
#include "platform/math.h"
#include "tests/support/test_game.h"

namespace chorechamp {
class HUD;
class Singleton;
}  // namespace chorechamp

namespace testing_support {

struct LevelGameOptions {
    std::string operatingSystem = "iOS 17.2";
    int screenWidth = 1080;
    int screenHeight = 1920;
    // What the new player's save holds before the run.
    std::int32_t level = 1;
    std::int32_t money = 0;
    std::int32_t currentAx = 0;
    bool disableSound = false;
    bool disableVib = false;
    // Content folders in place of testContentRoots().
    std::vector<std::string> contentRoots;
    // A fixture scene opened once the level's scene is up; empty: stay in the level.
    std::string scene;
    // Taps the menu to play once the scene is up.
    bool play = false;
};

class LevelGame {
public:
    explicit LevelGame(LevelGameOptions options = {});

    TestGame& game() { return *game_; }
    const TestGame& game() const { return *game_; }
    TestGame& operator*() { return *game_; }
    TestGame* operator->() { return game_.get(); }
    chorechamp::Singleton& manager();
    chorechamp::HUD& hud();
    long frame() const { return game_->world().frame(); }
    // The save file as it is on disk now.
    chorechamp::Save saved() const { return game_->saved(); }
    // Runs the frames of that many seconds at 60 a second.
    void wait(float seconds) { game_->step(static_cast<long>(seconds * 60.0f + 0.5f)); }

    // Taps "TapToPlayButton": the menu gives way to play, and the job's first unpaused
    // frame is the one the tap is released in.
    void play() { game_->tapOn("TapToPlayButton"); }

    // A finger (or the mouse button) down at a point from the next frame on, until the
    // input changes; no frame is run.
    enum class Pointer { Finger, Mouse };
    void hold(platform::Vector2 at, Pointer pointer = Pointer::Finger);
    // Nothing held from the next frame on, the pointer left where it was.
    void lift();

    // The events of one kind from a frame on.
    std::vector<nlohmann::json> eventsFrom(long fromFrame, std::string_view name) const;

private:
    std::unique_ptr<TestGame> game_;
};

// What a named interface element shows: its text, its picture's resource path ("<none>"
// when there is no such element), and whether it is on screen at all.
std::string textOf(const char* name);
std::string spriteOf(const char* nameOrPath);
bool shown(const char* nameOrPath);

}  // namespace testing_support
