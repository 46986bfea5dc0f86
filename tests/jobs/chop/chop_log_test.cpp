// What each blow does to the log, as a player sees it: a cut throws wood chips and leaves
// a new notch as the blade lands, and a miss does neither; the last cut replaces the log with its two split
// pieces, which spring apart. In every chop scene, however many cuts it asks for.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/jobs/chop/chop_game.h"

namespace {

using chop_testing::ChopGame;
using chorechamp::Choop;

// The notches on show, in the order they came.
std::vector<std::string> notchesShown(ChopGame& game) {
    std::vector<std::string> out;
    for (const auto& e : game->events("object.shown")) {
        const std::string path = e["object"];
        if (path.rfind("Chop/Log/", 0) == 0) out.push_back(path.substr(9));
    }
    return out;
}

bool shownNow(const char* path) { return platform::findObject(path) != nullptr; }

TEST(ChopLog, EachCutNotchesTheLogAndTheLastOneSplitsIt) {
    for (const int level : {1, 8, 15, 22}) {
        SCOPED_TRACE(level);
        ChopGame game({.level = level});
        game.startPlaying();
        game->clearTrace();
        const int cuts = Choop::Instance()->choopsCount;
        std::vector<std::string> expected;
        for (int cut = 1; cut < cuts; ++cut) {
            SCOPED_TRACE(cut);
            game.swing(false);
            game.waitForBar(false);
            EXPECT_EQ(notchesShown(game), expected) << "a miss leaves the log as it was";
            const long swung = game.swing(true);
            game.waitForBar(false);
            expected.push_back("Notch" + std::to_string(cut));
            EXPECT_EQ(notchesShown(game), expected);
            // The notch comes as the blade meets the log, not before the swing starts.
            const auto at = game.framesOf("object.shown", "Chop/Log/" + expected.back());
            ASSERT_EQ(at.size(), 1u);
            EXPECT_GT(at.front(), swung);
            EXPECT_LE(at.front(), swung + 10);
            // Wood chips fly as the blade lands, once per cut; the miss before threw none.
            EXPECT_EQ(game.framesOf("particles.play", "Chop/HitChips").back(), at.front());
            EXPECT_EQ(game.framesOf("particles.play", "Chop/HitChips").size(), std::size_t(cut));
            EXPECT_TRUE(shownNow("Chop/Log")) << "the log stays whole until the last cut";
            EXPECT_FALSE(shownNow("Chop/SplitLog"));
        }
        const long last = game.swing(true);
        game->step(30);
        EXPECT_EQ(game.hud().flowState(), "Finish");
        EXPECT_FALSE(shownNow("Chop/Log")) << "the whole log is gone at the last cut";
        EXPECT_TRUE(shownNow("Chop/SplitLog/LeftPiece"));
        EXPECT_TRUE(shownNow("Chop/SplitLog/RightPiece"));
        const auto apart = game.clipsOn("Chop/SplitLog");
        ASSERT_EQ(apart.size(), 1u);
        EXPECT_EQ(apart.front().clip, "Apart");
        EXPECT_GT(apart.front().frame, last);
        EXPECT_EQ(game.framesOf("object.hidden", "Chop/Log"), std::vector<long>{apart.front().frame});
        EXPECT_EQ(game.framesOf("particles.play", "Chop/HitChips").back(), apart.front().frame);
        EXPECT_EQ(game.framesOf("particles.play", "Chop/HitChips").size(), std::size_t(cuts));
    }
}

}  // namespace
