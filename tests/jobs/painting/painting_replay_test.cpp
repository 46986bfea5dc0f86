// A recorded session of the first painting level, replayed by the chorechamp command
// from the menu's tap to the finish: what the player is shown and what is saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/jobs/painting/level_runs.h"

namespace {

TEST(PaintingReplay, ARecordedLevelFivePaintsBothSidesToTheNextJob) {
    const auto run = level_runs::replay("painting_level5.jsonl", 5);
    EXPECT_EQ(run.endTexts, std::vector<std::string>{"NEXT JOB"});
    int boardsPainted = 0;
    for (const auto& e : run.trace)
        boardsPainted += e["event"] == "materials.set" && e["object"].get<std::string>().starts_with("Fence/");
    EXPECT_EQ(boardsPainted, 8);
    EXPECT_EQ(run.save.currentLevel, 6);
    EXPECT_EQ(run.save.money, 50);
}

}  // namespace
