// A level end to end as a player goes through it: the menu's tap, play, the finish or
// the failure, the end screen a second later, and the next tap.
#include <gtest/gtest.h>

#include "tests/hud/hud_test_support.h"

namespace {

using hud_testing::HudGame;
using hud_testing::shown;
using hud_testing::textOf;

// Drives levels through the HUD from the menu to the end screen and reads the outcome from the
// manager, the saved file, the flow state and the game's event trace. The helper keeps the sdk
// events that are progression calls and joins status and name, as in "start Level3", so a test can
// compare the full sequence. Tests that care only about what follows a step clear the trace first.
// Play has to be started with a tap before a finish or a failure is reported, and scene changes
// take effect in a later step.
std::vector<std::string> progressions(testing_support::TestGame& game) {
    std::vector<std::string> out;
    for (const auto& e : game.events("sdk"))
        if (e["call"] == "progression")
            out.push_back(e["status"].get<std::string>() + " " + e["progression"].get<std::string>());
    return out;
}

// Adds each comparison as 0 or 1. The total includes plays from before, so tests take a count
// ahead of the tap and compare the difference.
std::size_t musicStarts(testing_support::TestGame& game) {
    std::size_t n = 0;
    for (const auto& e : game.events("audio.play")) n += e["object"] == "GameManager";
    return n;
}

TEST(LevelFlow, TapToPlayStartsTheJobAndHidesTheMenu) {
    HudGame game({.level = 3});
    game->tapOn("TapToPlayButton");
    EXPECT_EQ(game.hud().flowState(), "IG");
    EXPECT_FALSE(game.manager().gamePaused);
    for (const char* hidden : {"TapToPlayButton", "TapToPlayText", "Money", "MenuButtonsL", "MenuButtonsR"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_TRUE(shown("Progress"));
    // The trace was not cleared, so this also shows that opening the menu sent no progression
    // event.
    EXPECT_EQ(progressions(*game), (std::vector<std::string>{"start Level3"}));
}

TEST(LevelFlow, AFinishPaysMovesOnSavesAndShowsNextJobASecondLater) {
    HudGame game({.level = 5, .money = 120});
    game->tapOn("TapToPlayButton");
    // Drops the "start Level5" event, so the list below can hold the finish alone.
    game->clearTrace();
    game.hud().LevelFinished();
    // 120 coins plus a reward of 50.
    EXPECT_EQ(game.manager().money, 170);
    EXPECT_EQ(game.manager().currentLevel, 6);
    EXPECT_EQ(game.saved().currentLevel, 6);
    EXPECT_EQ(game.saved().money, 170);
    EXPECT_TRUE(game.manager().gamePaused);
    EXPECT_EQ(game.hud().flowState(), "Finish");
    // Still names level 5, although the manager has already moved on to 6.
    EXPECT_EQ(progressions(*game), (std::vector<std::string>{"complete Level5"}));
    EXPECT_FALSE(shown("Job/Bubble"));

    // The delay is 60 frames long: after 59 the button must still be hidden, and the one step
    // after that brings it up.
    game->step(59);
    EXPECT_FALSE(shown("TapToPlayButton")) << "not before the second is over";
    game->step(1);
    EXPECT_TRUE(shown("TapToPlayButton"));
    EXPECT_EQ(textOf("TapToPlayText"), "NEXT JOB");
    EXPECT_TRUE(shown("Reward"));

    // A second report of the finish is refused.
    game.hud().LevelFinished();
    // A second payment of 50 would show as 220.
    EXPECT_EQ(game.manager().money, 170);

    const auto musicBefore = musicStarts(*game);
    game->tapOn("TapToPlayButton");
    // The tap asks for the next level; the new scene is there only after this step.
    game->step();
    EXPECT_EQ(platform::currentSceneName(), "Level6");
    EXPECT_EQ(game.hud().flowState(), "Menu") << "a fresh HUD";
    EXPECT_EQ(textOf("Level"), "JOB 6");
    EXPECT_EQ(musicStarts(*game), musicBefore + 1) << "the next mode's track";
}

TEST(LevelFlow, AFailureOffersTheSameLevelAgainWithoutRestartingTheMusic) {
    // The system matters here: a failure vibrates on Android but not on iOS, as the table in the
    // next test shows.
    HudGame game({.operatingSystem = "Android 14", .level = 5, .money = 120});
    game->tapOn("TapToPlayButton");
    game->clearTrace();
    game.hud().GameOver();
    EXPECT_EQ(game->count("vibrate"), 1u);
    EXPECT_EQ(game->events("vibrate")[0]["milliseconds"], 55);
    EXPECT_EQ(game.manager().currentLevel, 5);
    EXPECT_EQ(game.manager().money, 120);
    // A failure saves once even though neither the level nor the coins have changed.
    EXPECT_EQ(game->count("file.written"), 1u);
    EXPECT_EQ(progressions(*game), (std::vector<std::string>{"fail Level5"}));
    EXPECT_TRUE(shown("Wrong"));
    game->step(60);
    EXPECT_EQ(textOf("TapToPlayText"), "TRY AGAIN");
    EXPECT_FALSE(shown("Reward"));
    const auto musicBefore = musicStarts(*game);
    game->tapOn("TapToPlayButton");
    game->step();
    EXPECT_EQ(platform::currentSceneName(), "Level5");
    EXPECT_EQ(musicStarts(*game), musicBefore);
    // The first tap only reopened the level in its menu. This second one starts play, and "start
    // Level5" comes from it.
    game->tapOn("TapToPlayButton");
    EXPECT_EQ(progressions(*game), (std::vector<std::string>{"fail Level5", "start Level5"}));
}

TEST(LevelFlow, FailureFeedbackFollowsTheSystemAndTheSettings) {
    struct Case {
        const char* system;
        bool disableVib;
        bool disableSound;
        std::size_t vibrations;
        std::size_t failSounds;
    };
    // The second row turns vibration off and must keep the sound; the last turns the sound off.
    // The iOS rows expect no vibration although the setting allows it.
    const Case cases[] = {
        {"Android 14", false, false, 1, 1},
        {"Android 14", true, false, 0, 1},
        {"iOS 17.2", false, false, 0, 1},
        {"iOS 17.2", false, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        HudGame game({.operatingSystem = c.system, .disableSound = c.disableSound, .disableVib = c.disableVib});
        game->tapOn("TapToPlayButton");
        // Clears away what the start of play left in the trace, so the counts belong to the
        // failure.
        game->clearTrace();
        game.hud().GameOver();
        EXPECT_EQ(game->count("vibrate"), c.vibrations);
        EXPECT_EQ(game->count("haptic"), 0u) << "no iOS feedback for a failure";
        std::size_t failSounds = 0;
        for (const auto& e : game->events("audio.play")) failSounds += e["clip"] == "Sounds/Fail";
        EXPECT_EQ(failSounds, c.failSounds);
        EXPECT_EQ(game.hud().flowState(), "GameOver") << "everything else happens";
    }
}

TEST(LevelFlow, RepeatReopensTheLevelAndTheSkipCannotFinishItMeanwhile) {
    HudGame game({.level = 4, .money = 10});
    game->tapOn("TapToPlayButton");
    game.hud().button("Skip")->object().setActive(true);  // as if the scene showed it
    game->tapOn("Repeat");
    EXPECT_TRUE(game.manager().gamePaused);
    game->clearTrace();
    game->tapOn("Skip");
    // The click does arrive, so it is the flow that refuses the finish, not a button that failed
    // to react.
    EXPECT_EQ(game->count("click"), 1u);
    EXPECT_EQ(game->count("audio.play"), 0u) << "neither the finish nor a tap sound";
    EXPECT_EQ(game.manager().money, 10);
    // The level reopens within these 60 frames, and a finish slipping through would have shown as
    // level 5.
    game->step(60);
    EXPECT_EQ(platform::currentSceneName(), "Level4");
    EXPECT_EQ(game.manager().currentLevel, 4);
}

TEST(LevelFlow, ALevelOpensPausedInItsMenuEvenIfTheLastOneLeftThePauseOff) {
    HudGame game({.level = 4});
    game->tapOn("TapToPlayButton");
    // If play had not lifted the pause, the last check would pass without proving that opening a
    // level sets it.
    ASSERT_FALSE(game.manager().gamePaused);
    game->clearTrace();
    game.manager().OpenLevel();  // straight from play, with nothing setting the pause
    game->step();
    EXPECT_EQ(game->count("scene.loaded"), 1u) << "the level again";
    EXPECT_EQ(game.hud().flowState(), "Menu");
    EXPECT_TRUE(game.manager().gamePaused);
}

// The reward handler is called with no tap to play, so it must neither finish level 1 nor leave
// the menu.
TEST(LevelFlow, SkipInTheMenuOnlyHidesTheStrengthBar) {
    HudGame game;
    game.hud().RewardedAdSuccess();
    EXPECT_EQ(game.manager().currentLevel, 1);
    EXPECT_EQ(game.hud().flowState(), "Menu");
}

TEST(LevelFlow, WindowsSendsNoProgressionEvents) {
    HudGame game({.operatingSystem = "Windows 11"});
    game->tapOn("TapToPlayButton");
    game.hud().LevelFinished();
    // The trace still covers the whole run, so both the start and the finish must have stayed
    // silent.
    EXPECT_TRUE(progressions(*game).empty());
}

TEST(LevelFlow, CoinsAndLevelsStopAtTheTopOfTheirRange) {
    // The level is at the top of the 32-bit range and the coins are 47 below it, so a larger
    // reward has to stop at 2147483647 instead of overflowing.
    HudGame game({.level = 2147483647, .money = 2147483600});
    game->tapOn("TapToPlayButton");
    game.hud().LevelFinished();
    EXPECT_EQ(game.manager().money, 2147483647);
    EXPECT_EQ(game.manager().currentLevel, 2147483647);
    EXPECT_EQ(game.saved().money, 2147483647);
}

TEST(LevelFlow, TheCompleteEventNamesTheLevelJustFinishedUpToTheTopOfTheRange) {
    // From 2147483646 the level moves up by one; from 2147483647 it stays. Taking one off the new
    // level would therefore name 2147483646 in the last case, which this test rules out.
    for (const std::int32_t level : {1, 2147483646, 2147483647}) {
        SCOPED_TRACE(level);
        HudGame game({.level = level});
        game->tapOn("TapToPlayButton");
        game->clearTrace();
        game.hud().LevelFinished();
        EXPECT_EQ(progressions(*game), (std::vector<std::string>{"complete Level" + std::to_string(level)}));
    }
}

TEST(LevelFlow, TheCustomerIsShownWithTheJobsSentence) {
    struct Case {
        int head;
        bool likes;
    };
    // 7 is the last head with a picture, 8 and -1 lie outside the range, and 4 has a picture but
    // does not give the like emoji.
    for (const Case c :
         {Case{7, true}, Case{2, true}, Case{5, true}, Case{4, false}, Case{8, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.head);
        HudGame game;
        // Read before SetHead, to tell an emoji left alone from one that was changed.
        const std::string before = hud_testing::spriteOf("Emoji0");
        game.hud().SetHead(c.head, 1, "Mow the grass and avoid flowers.");
        EXPECT_EQ(hud_testing::spriteOf("Job/Head"),
                  c.head >= 1 && c.head <= 7 ? "UI/head" + std::to_string(c.head) : "<none>");
        // Expected for heads 8 and -1 too: a head without a picture holds back neither the bubble
        // nor the sentence.
        EXPECT_EQ(hud_testing::spriteOf("Job/Bubble"), "UI/bubble1");
        EXPECT_EQ(textOf("GameModeName"), "Mow the grass and avoid flowers.");
        EXPECT_EQ(hud_testing::spriteOf("Emoji0"), c.likes ? "Sprites/EmojiLike" : before)
            << "other heads leave the emojis alone";
    }
}

}  // namespace
