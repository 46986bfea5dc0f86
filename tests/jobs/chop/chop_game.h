// A chop level started for tests: the real scenes, HUD and generated art, and a save
// preset so the game boots straight into the level. It plays the way a player does — taps on the HUD,
// a finger or the mouse button held on the screen — and times its swings like a
// careful player watching the bar, by the job's public zone flag. The level game of the
// test support, with the chop's swings and clips.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/save_format.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "jobs/chop/choop.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "tests/support/level_game.h"

namespace chop_testing {

struct ChopGameOptions {
    std::string operatingSystem = "iOS 17.2";
    int screenHeight = 1920;
    std::int32_t level = 1;
    std::int32_t money = 0;
    std::int32_t currentAx = 0;
    bool disableVib = false;
    // Content folders searched before the game's own.
    std::vector<std::string> firstContent;
};

// Below the top fifth on every screen the tests use, and clear of the HUD's buttons.
inline constexpr platform::Vector2 LOG_SPOT{540.0f, 300.0f};

// One clip start seen in the trace.
struct ClipPlayed {
    long frame;
    std::string clip;
    bool operator==(const ClipPlayed&) const = default;
};

class ChopGame : public testing_support::LevelGame {
public:
    explicit ChopGame(ChopGameOptions options = {}) : LevelGame(levelOptions(std::move(options))) {}

    // The menu's tap; the job's first unpaused frame is the one the tap is released in.
    void startPlaying() { play(); }

    void holdTouch(platform::Vector2 at) { hold(at); }
    void holdMouse(platform::Vector2 at) { hold(at, Pointer::Mouse); }
    // Nothing held and the pointer back at the corner, as the chop tests have always let go.
    void release() { game().world().setInput(engine::InputFrame{}); }

    // With no finger down, waits until the job will take a swing and the indicator
    // stands inside (or outside) the cutting zone; false if that never comes.
    bool waitForBar(bool inZone) {
        for (int frames = 0; frames < 600; ++frames) {
            const chorechamp::Choop* job = chorechamp::Choop::Instance();
            if (job == nullptr) return false;
            if (!manager().gamePaused && job->strength == inZone) return true;
            game().step();
        }
        return false;
    }

    // A tap on the log at the right moment: a cut (inZone) or a miss. Returns the
    // frame the axe swung in.
    long swing(bool inZone) {
        EXPECT_TRUE(waitForBar(inZone)) << "the bar never came " << (inZone ? "into" : "out of") << " the zone";
        holdTouch(LOG_SPOT);
        game().step();
        release();
        const long swungIn = frame();
        game().step();
        return swungIn;
    }

    // The clips started on an object, from the trace.
    std::vector<ClipPlayed> clipsOn(const std::string& objectPath) const {
        std::vector<ClipPlayed> out;
        for (const auto& e : game().events("animation.play"))
            if (e["object"] == objectPath) out.push_back({e["frame"].get<long>(), e["clip"].get<std::string>()});
        return out;
    }
    // The axe's swings: "AxCut" or "AxFail" starts on the job's object.
    std::vector<ClipPlayed> swings() const {
        std::vector<ClipPlayed> out;
        for (const auto& c : clipsOn("Chop"))
            if (c.clip == "AxCut" || c.clip == "AxFail") out.push_back(c);
        return out;
    }
    // Frames of one kind of event on one object.
    std::vector<long> framesOf(std::string_view event, const std::string& objectPath) const {
        std::vector<long> out;
        for (const auto& e : game().events(event))
            if (e["object"] == objectPath) out.push_back(e["frame"].get<long>());
        return out;
    }

private:
    static testing_support::LevelGameOptions levelOptions(ChopGameOptions options) {
        std::vector<std::string> roots = std::move(options.firstContent);
        roots.push_back(CHORECHAMP_SOURCE_CONTENT_DIR);
        roots.push_back(CHORECHAMP_BUILD_CONTENT_DIR);
        return {.operatingSystem = options.operatingSystem,
                .screenHeight = options.screenHeight,
                .level = options.level,
                .money = options.money,
                .currentAx = options.currentAx,
                .disableVib = options.disableVib,
                .contentRoots = roots};
    }
};

using testing_support::spriteOf;

}  // namespace chop_testing
