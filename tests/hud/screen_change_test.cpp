// The HUD on a screen that changes mid-level (a phone turned, a window resized) and on
// a screen with notches: the phone or tablet layout follows the new shape at once, the
// labels and buttons stay inside the safe area, and what fills the screen still does.
#include <gtest/gtest.h>

#include "core/singleton.h"
#include "hud/hud.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "tests/hud/hud_test_support.h"

namespace {

using hud_testing::HudGame;

platform::Vector2 positionOf(const char* name) {
    return platform::findObject(name)->getComponent<platform::RectTransform>()->anchoredPosition();
}

platform::RectTransform::ScreenRect rectOf(const char* name) {
    return platform::findObject(name)->getComponent<platform::RectTransform>()->screenRect();
}

TEST(HudScreenChange, TheLayoutFollowsTheScreensShapeMidLevelAndBack) {
    HudGame game({.screenWidth = 1080, .screenHeight = 1920});
    const platform::Vector2 phoneJob = positionOf("Job");
    const platform::Vector2 phoneLeft = positionOf("MenuButtonsL");
    game.play();
    ASSERT_EQ(game.hud().flowState(), "IG");
    ASSERT_FALSE(game.hud().tabletLayout());
    game->clearTrace();

    struct Step {
        int width, height;
        bool tablet;
    };
    // Tablet, phone, a window wider than any tablet, phone again.
    for (const Step step : {Step{1536, 2048, true}, Step{1080, 2340, false}, Step{1920, 1080, true},
                            Step{1080, 1920, false}}) {
        SCOPED_TRACE(std::to_string(step.width) + "x" + std::to_string(step.height));
        game->world().setScreen(step.width, step.height);
        game.wait(0.1f);
        EXPECT_EQ(platform::screenWidth(), step.width);
        EXPECT_EQ(game.hud().tabletLayout(), step.tablet);
        // "Job" is on screen during play, the menu buttons are hidden: both move.
        EXPECT_EQ(positionOf("Job"), step.tablet ? (platform::Vector2{-70.0f, -107.0f}) : phoneJob);
        if (auto* left = game.hud().button("AxPick")) {
            const auto* group = left->object().parent()->getComponent<platform::RectTransform>();
            EXPECT_EQ(group->anchoredPosition(), step.tablet ? (platform::Vector2{25.0f, -75.0f}) : phoneLeft);
        }
    }
    EXPECT_EQ(game.hud().flowState(), "IG") << "the level plays on";
    EXPECT_EQ(game->count("scene.loaded"), 0u) << "no scene was loaded again";
}

TEST(HudScreenChange, LabelsAndButtonsStayInsideTheNotchesWhileBackdropsFillTheScreen) {
    HudGame game({.screenWidth = 1170, .screenHeight = 2532});
    const auto before = rectOf("Level");
    // An upright phone's notch band and home indicator, and a sideways one's.
    struct Case {
        engine::World::ScreenInsets insets;
    };
    for (const Case c : {Case{{0.0f, 0.0f, 0.047f, 0.034f}}, Case{{0.06f, 0.06f, 0.0f, 0.05f}}}) {
        game->world().setScreenInsets(c.insets);
        game.wait(0.05f);
        const platform::SafeArea safe = platform::safeArea();
        const float top = safe.bottom + safe.height;
        const float right = safe.left + safe.width;
        for (const char* name : {"Level", "MoneyText", "TapToPlayText", "MenuButtonsL", "MenuButtonsR", "Job"}) {
            SCOPED_TRACE(name);
            const auto r = rectOf(name);
            EXPECT_GE(r.left, safe.left - 0.5f);
            EXPECT_LE(r.left + r.width, right + 0.5f);
            EXPECT_GE(r.bottom, safe.bottom - 0.5f);
            EXPECT_LE(r.bottom + r.height, top + 0.5f);
        }
        // The tap-to-play area covers everything, notch included.
        const auto all = rectOf("TapToPlayButton");
        EXPECT_EQ(all.left, 0.0f);
        EXPECT_EQ(all.bottom, 0.0f);
        EXPECT_EQ(all.width, float(platform::screenWidth()));
        EXPECT_EQ(all.height, float(platform::screenHeight()));
    }
    game->world().setScreenInsets({});
    const auto after = rectOf("Level");
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.bottom, before.bottom) << "without insets the layout is as it was";
}

TEST(WorldScreen, ANewScreenSizeCarriesTheResolutionAtItsScaleAndIsTraced) {
    struct Case {
        int width, height;        // the screen at start
        int loweredW, loweredH;   // a resolution the game asked for, or 0
        int newWidth, newHeight;  // the screen after the change
        int expectW, expectH;     // the resolution then
    };
    const Case cases[] = {
        {1080, 1920, 0, 0, 1920, 1080, 1920, 1080},
        {1080, 2340, 756, 1638, 2340, 1080, 1638, 756},
        {1080, 2340, 594, 1287, 1536, 2048, 844, 1126},
        {540, 960, 0, 0, 0, -5, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.newWidth) + "x" + std::to_string(c.newHeight));
        HudGame game({.screenWidth = c.width, .screenHeight = c.height});
        if (c.loweredW > 0) game->world().setResolution(c.loweredW, c.loweredH, true);
        game->clearTrace();
        game->world().setScreen(c.newWidth, c.newHeight);
        EXPECT_EQ(game->world().resolution().width, c.expectW);
        EXPECT_EQ(game->world().resolution().height, c.expectH);
        EXPECT_EQ(game->count("screen.changed"), 1u);
        game->world().setScreen(c.newWidth, c.newHeight);
        EXPECT_EQ(game->count("screen.changed"), 1u) << "the same size again changes nothing";
    }
}

}  // namespace
