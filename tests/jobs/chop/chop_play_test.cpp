// Chopping logs as a player does it: the bar coming up, which touches swing, the axe
// re-armed after a miss and after a cut, the bar variants and the progress through
// every chop scene, the final cut, and the touch feedback on each system.
#include <cmath>

#include <gtest/gtest.h>

#include "jobs/chop/strength_bar_trigger.h"
#include "platform/animation.h"
#include "tests/jobs/chop/chop_game.h"

namespace {

using chop_testing::ChopGame;
using chop_testing::ClipPlayed;
using chop_testing::LOG_SPOT;
using chorechamp::Choop;

constexpr const char* INDICATOR = "HUD/StrengthBar/Indicator";

long framesIn(double seconds) { return std::lround(seconds * 60.0); }

TEST(ChopStart, TheFirstUnpausedFrameOnlyBringsUpTheBar) {
    ChopGame game;
    EXPECT_EQ(platform::findObject("StrengthBar"), nullptr) << "the bar waits for play";
    game.holdTouch(LOG_SPOT);
    game->step(10);
    EXPECT_TRUE(game.swings().empty()) << "the menu holds the job";

    // The tap-to-play button clicks on release, so no finger is down in the frame it
    // lifts the pause; the test lifts it itself to keep a finger down through that frame.
    game.manager().gamePaused = false;
    game->step();
    EXPECT_TRUE(game.swings().empty());
    EXPECT_NE(platform::findObject("StrengthBar"), nullptr) << "the bar is shown";
    const int firstVariant = Choop::Instance()->strengthBarIndexes.at(0);
    EXPECT_EQ(game.clipsOn(INDICATOR),
              (std::vector<ClipPlayed>{{game.frame(), "StrengthIndicator" + std::to_string(firstVariant)}}));
    EXPECT_EQ(chop_testing::spriteOf("StrengthBar"), "UI/ChoopBar" + std::to_string(firstVariant));
    EXPECT_EQ(platform::findObject(INDICATOR)->getComponent<platform::Animation>()->wrapMode(),
              platform::WrapMode::Loop);

    game->step();
    EXPECT_EQ(game.swings().size(), 1u) << "the finger still down swings in the next frame";
}

TEST(ChopInput, TouchesBelowTheTopFifthAndTheMouseAnywhereSwing) {
    struct Case {
        int screenHeight;
        bool mouse;
        float y;
        bool swings;
    };
    // The limit is the whole part of 0.8 x the height: 1536, 1872 and 800 (of 800.8).
    const Case cases[] = {
        {1920, false, 1536.0f, true}, {1920, false, 1537.0f, false}, {1920, true, 1919.0f, true},
        {2340, false, 1872.0f, true}, {2340, false, 1873.0f, false}, {1001, false, 800.0f, true},
        {1001, false, 801.0f, false}, {1001, false, 800.5f, false},  {1001, true, 1000.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenHeight << (c.mouse ? " mouse at " : " touch at ") << c.y);
        ChopGame game({.screenHeight = c.screenHeight});
        game.startPlaying();
        if (c.mouse)
            game.holdMouse({540.0f, c.y});
        else
            game.holdTouch({540.0f, c.y});
        game->step(3);
        EXPECT_EQ(game.swings().size(), c.swings ? 1u : 0u);
    }
}

TEST(ChopSwing, AHeldFingerSwingsAgainWhenTheJobIsReArmed) {
    struct Case {
        bool inZone;
        const char* clip;
        double reArmSeconds;
    };
    for (const Case c : {Case{false, "AxFail", 0.5}, Case{true, "AxCut", 1.0}}) {
        SCOPED_TRACE(c.clip);
        ChopGame game;
        game.startPlaying();
        ASSERT_TRUE(game.waitForBar(c.inZone));
        game->clearTrace();
        game.holdTouch(LOG_SPOT);
        const long swung = game.frame() + 1;
        game->step(framesIn(c.reArmSeconds) + 5);

        const long reArmed = swung + framesIn(c.reArmSeconds);
        // The re-arming comes after the frame's updates, so the finger's next swing is
        // the frame after; the bar starts again from its left end, outside the zone.
        EXPECT_EQ(game.clipsOn("Chop"),
                  (std::vector<ClipPlayed>{{swung, c.clip}, {reArmed, "AxDefault"}, {reArmed + 1, "AxFail"}}));
        EXPECT_EQ(game.framesOf("animation.stop", INDICATOR), (std::vector<long>{swung, reArmed + 1}));
        std::vector<std::string> chops;
        for (const auto& e : game->events("audio.play"))
            if (e["object"] == "GameManager/EffectsPlayer") chops.push_back(e["clip"]);
        EXPECT_EQ(chops, (std::vector<std::string>{"Sounds/Chop1", "Sounds/Chop0"}));

        // Only a miss shakes the camera and shows the HUD's wrong-move feedback.
        const auto shakes = game.framesOf("animation.play", "Main Camera");
        const auto wrongs = game.framesOf("animation.play", "HUD/Wrong");
        EXPECT_EQ(wrongs.size(), c.inZone ? 1u : 2u);
        ASSERT_EQ(shakes.size(), c.inZone ? 1u : 2u);
        EXPECT_EQ(shakes.front(), c.inZone ? reArmed + 1 : swung);
    }
}

// What a player sees on the bar after each swing: the variant shown (its picture and
// its indicator clip) and the progress bar's fill.
struct BarSeen {
    std::string sprite;
    std::string clip;
    bool operator==(const BarSeen&) const = default;
};

BarSeen barAfterReArm(ChopGame& game) {
    game.waitForBar(false);
    return {chop_testing::spriteOf("StrengthBar"), game.clipsOn(INDICATOR).back().clip};
}

BarSeen variant(int v) { return {"UI/ChoopBar" + std::to_string(v), "StrengthIndicator" + std::to_string(v)}; }

std::vector<float> fills(ChopGame& game) {
    std::vector<float> out;
    for (const auto& e : game->events("image.fill"))
        if (e["object"] == "HUD/Progress/ProgressBar/Fill") out.push_back(e["amount"].get<float>());
    return out;
}

TEST(ChopLevels, ACarefulPlayerFinishesEveryChopSceneMissOrNot) {
    struct Case {
        int level;
        int cuts;
    };
    // The later chop scenes ask for more cuts.
    for (const Case c : {Case{1, 5}, Case{8, 6}, Case{15, 7}, Case{22, 8}}) {
        SCOPED_TRACE(c.level);
        ChopGame game({.level = c.level, .money = 30});
        game.startPlaying();
        game->clearTrace();
        const std::vector<int> variants = Choop::Instance()->strengthBarIndexes;
        ASSERT_EQ(Choop::Instance()->choopsCount, c.cuts);
        ASSERT_GE(variants.size(), std::size_t(c.cuts));
        for (int cut = 0; cut < c.cuts; ++cut) {
            SCOPED_TRACE(cut);
            game.swing(false);
            EXPECT_EQ(barAfterReArm(game), variant(variants[std::size_t(cut)])) << "a miss shows the same bar again";
            EXPECT_EQ(fills(game).size(), std::size_t(cut)) << "a miss leaves the progress alone";
            game.swing(true);
            if (cut + 1 < c.cuts) {
                EXPECT_EQ(barAfterReArm(game), variant(variants[std::size_t(cut) + 1]));
            }
            ASSERT_EQ(fills(game).size(), std::size_t(cut) + 1);
            EXPECT_FLOAT_EQ(fills(game).back(), float(cut + 1) / float(c.cuts));
        }
        EXPECT_EQ(game.manager().currentLevel, c.level + 1);
        EXPECT_EQ(game.manager().money, 80);
        EXPECT_EQ(game.hud().flowState(), "Finish");
    }
}

TEST(ChopLevels, FiveCutsFillTheProgressBarInFifths) {
    ChopGame game;
    game.startPlaying();
    for (int cut = 0; cut < 5; ++cut) game.swing(true);
    const std::vector<float> expected{0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    ASSERT_EQ(fills(game).size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(fills(game)[i], expected[i]);
}

TEST(ChopFinish, TheFinalCutEndsTheLevelAtOnceAndTheAxeGoesASecondLater) {
    ChopGame game({.money = 100});
    game.startPlaying();
    for (int cut = 0; cut < 4; ++cut) game.swing(true);
    ASSERT_TRUE(game.waitForBar(true));
    game->clearTrace();
    game.holdTouch(LOG_SPOT);  // and kept down: a finished job takes no more swings
    game->step();
    const long finalCut = game.frame();

    EXPECT_EQ(Choop::Instance(), nullptr);
    EXPECT_EQ(game.hud().flowState(), "Finish");
    EXPECT_EQ(game.manager().money, 150);
    EXPECT_EQ(game.saved().currentLevel, 2);
    EXPECT_EQ(platform::findObject("StrengthBar"), nullptr) << "the bar is hidden";
    const std::vector<long> twice{finalCut, finalCut + framesIn(1.0)};
    std::vector<std::pair<long, std::string>> texts;
    for (const auto& e : game->events("text.set"))
        if (e["object"] == "HUD/TapToPlayText")
            texts.emplace_back(e["frame"].get<long>(), e["text"].get<std::string>());
    EXPECT_EQ(texts, (std::vector<std::pair<long, std::string>>{{finalCut, "NEXT JOB"}}))
        << "the end screen starts at once";

    game->step(framesIn(1.5));
    EXPECT_EQ(game.framesOf("object.hidden", "Chop/ax"), std::vector<long>{finalCut + framesIn(1.0)});
    for (const char* effect : {"Chop/Confetti", "Chop/Confetti/Chips", "Chop/Confetti/Sparks"})
        EXPECT_EQ(game.framesOf("particles.play", effect), twice) << effect;
    EXPECT_EQ(game.swings(), (std::vector<ClipPlayed>{{finalCut, "AxCut"}}));
}

// The feedback of each swing in one line: "vibrate 55", "pattern 25,25,... once",
// "haptic Failure", or "" for none.
// The line is appended to piece by piece: g++ 12 at -O2 and above takes a literal
// added to a temporary string for an overlapping copy (a false -Wrestrict).
std::string cueIn(ChopGame& game, long frame) {
    std::string cue;
    for (const auto& e : game->world().trace().events()) {
        if (e["frame"] != frame) continue;
        if (e["event"] == "vibrate") cue.append("vibrate ").append(std::to_string(e["milliseconds"].get<long>()));
        if (e["event"] == "haptic") cue.append("haptic ").append(e["type"].get<std::string>());
        if (e["event"] == "vibrate.pattern") {
            cue += "pattern";
            for (const auto& d : e["durations"]) cue.append(" ").append(std::to_string(d.get<long>()));
            cue += e["repeat"] == -1 ? " once" : " repeated";
        }
    }
    return cue;
}

TEST(ChopFeedback, EachSwingGivesItsTouchCueOnItsSystem) {
    // Twelve 25 ms durations played once.
    std::string success = "pattern";
    for (int i = 0; i < 12; ++i) success += " 25";
    success += " once";
    struct Case {
        const char* system;
        bool vibrationsOff;
        std::string miss, cut, finalCut;
    };
    const Case cases[] = {
        {"Android 14", false, "vibrate 55", "vibrate 35", success},
        {"iOS 17.2", false, "haptic Failure", "haptic ImpactLight", "haptic Success"},
        {"Windows 11", false, "", "", ""},
        {"Android 14", true, "", "", ""},
        {"iOS 17.2", true, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << (c.vibrationsOff ? ", vibrations off" : ""));
        ChopGame game({.operatingSystem = c.system, .disableVib = c.vibrationsOff});
        game.startPlaying();
        std::vector<std::string> seen;
        seen.push_back(cueIn(game, game.swing(false)));
        for (int cut = 0; cut < 5; ++cut) seen.push_back(cueIn(game, game.swing(true)));
        EXPECT_EQ(seen, (std::vector<std::string>{c.miss, c.cut, c.cut, c.cut, c.cut, c.finalCut}));
    }
}

// "Repeat" gives the level a second before it reopens. Whatever lifts the pause in that
// second — the job re-arming after a cut or a miss, or a tap on "TAP TO PLAY" — the
// level stays locked and reopens paused in its menu, where the axe takes no swing.
TEST(ChopRepeat, TheLevelReopensPausedWhateverHappensInTheSecondBefore) {
    enum class Way { ReArmAfterCut, ReArmAfterMiss, TapToPlay };
    const std::pair<Way, const char*> ways[] = {
        {Way::ReArmAfterCut, "re-armed after a cut"},
        {Way::ReArmAfterMiss, "re-armed after a miss"},
        {Way::TapToPlay, "a tap to play"},
    };
    for (const auto& [way, what] : ways) {
        SCOPED_TRACE(what);
        ChopGame game;
        if (way == Way::TapToPlay) {
            game->tapOn("Repeat");
            game->clearTrace();
            game.startPlaying();
        } else {
            game.startPlaying();
            game.swing(way == Way::ReArmAfterCut);  // re-arms 1 s or 0.5 s later
            game->tapOn("Repeat");
            game->clearTrace();
        }
        int unlockedFrames = 0;
        for (int frame = 0; frame < 70; ++frame) {
            game->step();
            unlockedFrames += !game.manager().gamePaused;
        }
        EXPECT_EQ(unlockedFrames, 0) << "the lock holds through the wait and after";
        ASSERT_EQ(game->count("scene.loaded"), 1u) << "the level reopened";
        EXPECT_EQ(game.hud().flowState(), "Menu");
        for (const auto& e : game->events("sdk")) EXPECT_NE(e["call"], "progression") << "no job was started";

        // In the reopened menu a finger on the log, or on the vibrations button, swings nothing.
        game.holdTouch(LOG_SPOT);
        game->step(30);
        game.release();
        game->tapOn("Vibrations");
        game->step(10);
        EXPECT_TRUE(game.swings().empty());
        EXPECT_EQ(platform::findObject("StrengthBar"), nullptr) << "the bar waits for play";

        // The player's tap starts it as on any first visit.
        game.startPlaying();
        EXPECT_NE(platform::findObject("StrengthBar"), nullptr);
        game.swing(true);
        EXPECT_EQ(game.swings().size(), 1u);
    }
}

TEST(ChopTrigger, OnlyAOneFromTheIndicatorMakesTheNextSwingACut) {
    for (const auto& [value, clip] : {std::pair{1, "AxCut"}, std::pair{0, "AxFail"}, std::pair{2, "AxFail"}}) {
        SCOPED_TRACE(value);
        ChopGame game;
        game.startPlaying();
        // Set between frames, after the indicator's events of the frame and before the swing.
        ASSERT_TRUE(game.waitForBar(value != 1));
        platform::findObject(INDICATOR)->getComponent<chorechamp::StrengthBarTrigger>()->SetStrength(value);
        game.holdTouch(LOG_SPOT);
        game->step();
        ASSERT_EQ(game.swings().size(), 1u);
        EXPECT_EQ(game.swings().front().clip, clip);
    }
}

}  // namespace
