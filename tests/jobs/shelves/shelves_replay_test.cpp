// Recorded sessions of the first shelves level, replayed by the chorechamp command from
// the menu's tap: one that fills the rack, one that puts a can on a wrong colour. What
// the player is shown at the end and what is saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/jobs/painting/level_runs.h"

namespace {

TEST(ShelvesReplay, ARecordedLevelSixFillsTheRackToTheNextJob) {
    const auto run = level_runs::replay("shelves_level6.jsonl", 6);
    EXPECT_EQ(run.endTexts, std::vector<std::string>{"NEXT JOB"});
    EXPECT_EQ(run.save.currentLevel, 7);
    EXPECT_EQ(run.save.money, 50);
}

TEST(ShelvesReplay, ARecordedCanOnTheWrongColourEndsInTryAgain) {
    const auto run = level_runs::replay("shelves_level6_wrong.jsonl", 6);
    EXPECT_EQ(run.endTexts, std::vector<std::string>{"TRY AGAIN"});
    EXPECT_EQ(run.save.currentLevel, 6);
    EXPECT_EQ(run.save.money, 0);
}

}  // namespace
