// The menu's strip of the seven jobs: from the level number alone it lights the
// level's job and names it with the round (levels 1-7 are round 1, 8-14 round 2, ...);
// a tap on it starts play as a tap anywhere in the menu does, and then it goes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/hud/hud_test_support.h"

namespace {

using hud_testing::HudGame;
using hud_testing::shown;
using hud_testing::textOf;

struct StripCase {
    std::int32_t level;
    const char* says;
    int lit;  // the badge, 1 (chop) .. 7 (mowing)
};

TEST(JobStrip, NamesTheJobAndTheRoundOfTheLevel) {
    const StripCase cases[] = {
        {1, "ROUND 1 \u00b7 CHOP", 1},  {7, "ROUND 1 \u00b7 MOW", 7},   {8, "ROUND 2 \u00b7 CHOP", 1},
        {28, "ROUND 4 \u00b7 MOW", 7}, {29, "ROUND 5 \u00b7 CHOP", 1}, {12, "ROUND 2 \u00b7 PAINT", 5},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(chorechamp::HUD::jobStripText(c.level), c.says);
        HudGame game({.level = c.level});
        ASSERT_TRUE(shown("JobStrip"));
        EXPECT_EQ(textOf("JobStrip/JobStripLabel"), c.says);
        for (int k = 1; k <= 7; ++k) {
            const platform::Object* badge = platform::findObject("JobStrip/Job" + std::to_string(k));
            ASSERT_NE(badge, nullptr);
            const auto* image = badge->getComponent<platform::Image>();
            EXPECT_EQ(image->sprite()->path(), "UI/Job" + std::to_string(k));
            EXPECT_EQ(image->color[3] == 1.0f, k == c.lit) << "badge " << k;
            EXPECT_EQ(badge->localScale().x > 1.0f, k == c.lit) << "badge " << k;
            EXPECT_FALSE(image->raycastTarget);
        }
    }
}

TEST(JobStrip, CatchesNoTapAndGoesWhenPlayStarts) {
    HudGame game({.level = 12});
    const auto r = platform::findObject("JobStrip/Job5")->getComponent<platform::RectTransform>()->screenRect();
    game->tap({r.left + r.width / 2, r.bottom + r.height / 2});
    EXPECT_NE(game.hud().flowState(), "Menu") << "the tap went through to the menu's tap to play";
    game->step();
    EXPECT_FALSE(shown("JobStrip"));
}

// The strip stands where it stands beside "JOB n" on a phone on every shape, the tablet
// layout's included, which moves the job's label toward the middle of a wider screen.
TEST(JobStrip, KeepsItsPlaceBesideTheJobLabelOnEveryShape) {
    struct Shape {
        int width;
        int height;
    };
    std::optional<float> phoneGap;
    for (const Shape shape : {Shape{1080, 1920}, Shape{1536, 2048}, Shape{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        HudGame game({.screenWidth = shape.width, .screenHeight = shape.height, .level = 12});
        const auto strip = platform::findObject("JobStrip")->getComponent<platform::RectTransform>()->screenRect();
        const auto label = platform::findObject("Header/Level")->getComponent<platform::RectTransform>()->screenRect();
        // In the canvas's units, so that a bigger screen's scale does not count.
        const float gap = (strip.left - label.left) / platform::Canvas::currentScale();
        if (!phoneGap) phoneGap = gap;
        EXPECT_NEAR(gap, *phoneGap, 1.0f);
    }
}

}  // namespace
