// The HUD as a level scene opens: first texts, the tablet layout, the button wiring,
// the settings icons and the two saves of every scene start.
#include <gtest/gtest.h>

#include "tests/hud/hud_test_support.h"

namespace {

using hud_testing::HudGame;
using hud_testing::shown;
using hud_testing::spriteOf;
using hud_testing::textOf;

// The game runs on HudGame's defaults, which must come out as job 1 with no coins. Both coin
// labels end in two spaces, and the exact comparison fails without them.
TEST(HudSetUp, ANewPlayerSeesTheJobNumberAndTheCoinsOnTheMenu) {
    HudGame game;
    EXPECT_EQ(textOf("Level"), "JOB 1");
    EXPECT_EQ(textOf("MoneyText"), "0  ");
    // Asked of the HUD by name, so the check does not depend on the label being on show.
    EXPECT_EQ(game.hud().label("MoneyPickText")->text(), "0  ") << "the shop's coins, though the shop is hidden";
    EXPECT_EQ(game.hud().flowState(), "Menu");
    for (const char* visible : {"TapToPlayButton", "TapToPlayText", "MenuButtonsL", "MenuButtonsR", "Money", "Level"})
        EXPECT_TRUE(shown(visible)) << visible;
    for (const char* hidden : {"Pick", "CloseButton", "Skip"}) EXPECT_FALSE(shown(hidden)) << hidden;
    // This pause holds the job back while the menu is up.
    EXPECT_TRUE(game.manager().gamePaused);
}

TEST(HudSetUp, EverySceneStartShowsTheSettingsAndSavesTwice) {
    HudGame game({.level = 12, .money = 340, .disableSound = true});
    EXPECT_EQ(textOf("Level"), "JOB 12");
    EXPECT_EQ(textOf("MoneyText"), "340  ");
    EXPECT_EQ(spriteOf("MenuButtonsR/Vibrations"), "UI/VibrationsOff");
    EXPECT_EQ(spriteOf("MenuButtonsR/Sounds"), "UI/SoundOff");
    // Counted before any step or tap, so both writes come from opening the game.
    EXPECT_EQ(game->count("file.written"), 2u);
    const auto saved = game.saved();
    // Saving at the start must keep the loaded progress: a write of fresh defaults would lose the
    // 12.
    EXPECT_EQ(saved.currentLevel, 12);
    EXPECT_TRUE(saved.disableSound);
}

TEST(HudSetUp, TabletShapedScreensGetTheTabletLayoutExceptOnWindows) {
    struct Case {
        const char* system;
        int width, height;
        bool tablet;
    };
    // Height over width decides, with 1.4 still a tablet: 2048/1536 is about 1.33 and 1400/1000
    // exactly 1.4, while 1401/1000 is just past it and 1920/1080 is about 1.78. The Windows row
    // has a tablet's shape, so only its system rules it out.
    const Case cases[] = {
        {"Android 14", 1536, 2048, true}, {"iOS 17.2", 1536, 2048, true},  {"Windows 11", 1536, 2048, false},
        {"iOS 17.2", 1000, 1400, true},   {"iOS 17.2", 1000, 1401, false}, {"Android 14", 1080, 1920, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
        // Built anew for each row because system and screen size are fixed at construction; it
        // ends with the iteration, before the next game starts.
        HudGame game({.operatingSystem = c.system, .screenWidth = c.width, .screenHeight = c.height});
        EXPECT_EQ(game.hud().tabletLayout(), c.tablet);
        const auto* job = platform::findObject("Job")->getComponent<platform::RectTransform>();
        const auto* left = platform::findObject("MenuButtonsL")->getComponent<platform::RectTransform>();
        if (c.tablet) {
            EXPECT_EQ(job->anchoredPosition(), (platform::Vector2{-70.0f, -107.0f}));
            EXPECT_EQ(left->anchoredPosition(), (platform::Vector2{25.0f, -75.0f}));
        } else {
            // Other screens are only required to differ from the tablet position, so the scene's
            // own placement can change without breaking this test.
            EXPECT_NE(job->anchoredPosition(), (platform::Vector2{-70.0f, -107.0f}));
        }
    }
}

TEST(HudSetUp, AndroidHidesTheSettingsButtonButKeepsItWired) {
    {
        HudGame android({.operatingSystem = "Android 14"});
        EXPECT_FALSE(shown("SettingsButton"));
        // An assertion that stops the test, since the next line dereferences the pointer.
        ASSERT_NE(android.hud().button("SettingsButton"), nullptr);
        EXPECT_EQ(android.hud().button("SettingsButton")->clickActionCount(), 2u) << "its action and the tap sound";
    }
    // One game at a time: the game manager is the one of its run.
    HudGame ios;
    EXPECT_TRUE(shown("SettingsButton"));
}

TEST(HudSetUp, EveryButtonTapsAfterItsOwnActionAndOtherNamesOnlyTap) {
    HudGame game;
    const auto& hud = game.hud();
    for (const char* name : {"TapToPlayButton", "Repeat", "Vibrations", "Sounds", "AxPick", "CarPick", "MowerPick"})
        EXPECT_EQ(hud.button(name)->clickActionCount(), 2u) << name;
    // The slot buttons of the shop have no action of their own until the shop opens.
    EXPECT_EQ(hud.button("Button0")->clickActionCount(), 1u);
}

}  // namespace
