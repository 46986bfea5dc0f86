// A chop level started for tests: the real scenes, HUD and generated art, and a save
// preset so the game boots straight into the level. It plays the way a player does — taps on the HUD,
// a finger or the mouse button held on the screen — and times its swings like a
// careful player watching the bar, by the job's public zone flag.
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
#include "tests/support/test_game.h"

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

class ChopGame {
public:
    explicit ChopGame(ChopGameOptions options = {}) {
        chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
        save.currentLevel = options.level;
        save.money = options.money;
        save.currentAx = options.currentAx;
        save.disableVib = options.disableVib;
        std::vector<std::string> roots = options.firstContent;
        roots.push_back(CHORECHAMP_SOURCE_CONTENT_DIR);
        roots.push_back(CHORECHAMP_BUILD_CONTENT_DIR);
        game_ = std::make_unique<testing_support::TestGame>(testing_support::TestGameOptions{
            .operatingSystem = options.operatingSystem,
            .screenHeight = options.screenHeight,
            .contentRoots = roots,
            .save = save,
        });
        game_->step(2);  // boot, then the level scene with its HUD and job set up
    }

    testing_support::TestGame& operator*() { return *game_; }
    testing_support::TestGame* operator->() { return game_.get(); }
    chorechamp::Singleton& manager() { return *chorechamp::Singleton::Instance(); }
    chorechamp::HUD& hud() { return *chorechamp::HUD::Instance(); }
    long frame() { return game_->world().frame(); }
    chorechamp::Save saved() const { return game_->saved(); }

    // The menu's tap; the job's first unpaused frame is the one the tap is released in.
    void startPlaying() { game_->tapOn("TapToPlayButton"); }

    void holdTouch(platform::Vector2 at) {
        engine::InputFrame input;
        input.touches.push_back({0, at});
        input.pointer = at;
        game_->world().setInput(input);
    }
    void holdMouse(platform::Vector2 at) {
        engine::InputFrame input;
        input.primaryButtonHeld = true;
        input.pointer = at;
        game_->world().setInput(input);
    }
    void release() { game_->world().setInput(engine::InputFrame{}); }

    // With no finger down, waits until the job will take a swing and the indicator
    // stands inside (or outside) the cutting zone; false if that never comes.
    bool waitForBar(bool inZone) {
        for (int frames = 0; frames < 600; ++frames) {
            const chorechamp::Choop* job = chorechamp::Choop::Instance();
            if (job == nullptr) return false;
            if (!manager().gamePaused && job->strength == inZone) return true;
            game_->step();
        }
        return false;
    }

    // A tap on the log at the right moment: a cut (inZone) or a miss. Returns the
    // frame the axe swung in.
    long swing(bool inZone) {
        EXPECT_TRUE(waitForBar(inZone)) << "the bar never came " << (inZone ? "into" : "out of") << " the zone";
        holdTouch(LOG_SPOT);
        game_->step();
        release();
        const long swungIn = frame();
        game_->step();
        return swungIn;
    }

    // The clips started on an object, from the trace.
    std::vector<ClipPlayed> clipsOn(const std::string& objectPath) const {
        std::vector<ClipPlayed> out;
        for (const auto& e : game_->events("animation.play"))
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
        for (const auto& e : game_->events(event))
            if (e["object"] == objectPath) out.push_back(e["frame"].get<long>());
        return out;
    }

private:
    std::unique_ptr<testing_support::TestGame> game_;
};

inline std::string spriteOf(const char* nameOrPath) {
    platform::Object* o = platform::findObject(nameOrPath);
    auto* image = o != nullptr ? o->getComponent<platform::Image>() : nullptr;
    return image != nullptr && image->sprite() ? image->sprite()->path() : "<none>";
}

}  // namespace chop_testing
