// `chorechamp autoplay` on the feeding, inspection, painting and shelves levels, the
// real command from a player's save: each level ends as asked and says so in its
// progress line; with --fail the jobs that can be lost are lost once, with no coins and
// no level for it, and then finished. The trace shows what the player touched: only
// the job's own pieces in the scene, and of the HUD only the play button.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save_format.h"
#include "core/singleton.h"
#include "tests/jobs/steering_test_support.h"
#include "tests/support/test_game.h"

namespace {

// Coins the player has before the run, so that a finish shows as 50 more.
constexpr std::int32_t COINS_BEFORE = 120;
constexpr std::int32_t COINS_PER_FINISH = 50;

struct Case {
    std::int32_t level;
    const char* job;
    bool fail;
    bool losable;         // the job can be lost at all
    const char* pressed;  // every press on the scene lands on an object whose path holds this
};

void PrintTo(const Case& c, std::ostream* out) { *out << "level " << c.level << (c.fail ? " --fail" : ""); }

struct Line {
    std::int32_t level;
    std::string job;
    std::string ending;
    std::int32_t coins;
};

// "level 24  feeding    failed       152 frames     2.53 s  coins 0"
std::vector<Line> progressOf(const std::string& out) {
    static const std::regex LINE(R"(level (\d+)  (\S+) +(finished|failed|stuck) +\d+ frames +[0-9.]+ s  coins (\d+))");
    std::vector<Line> lines;
    for (auto m = std::sregex_iterator(out.begin(), out.end(), LINE); m != std::sregex_iterator(); ++m)
        lines.push_back({std::stoi((*m)[1]), (*m)[2], (*m)[3], std::stoi((*m)[4])});
    return lines;
}

class AutoplayJob : public testing::TestWithParam<Case> {};

TEST_P(AutoplayJob, PlaysTheLevelToTheEndAskedForThroughTheScreen) {
    const Case& c = GetParam();
    testing_support::TemporaryDirectory dir;
    chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
    save.currentLevel = c.level;
    save.money = COINS_BEFORE;
    testing_support::writeBytes(dir.path() + "/gamesave.save", chorechamp::encodeSave(save));
    const std::string trace = dir.path() + "/trace.jsonl";
    const std::string levels = std::to_string(c.level) + "-" + std::to_string(c.level);

    const auto run =
        steering_testing::runChorechamp(CHORECHAMP_BINARY, "autoplay --levels " + levels + (c.fail ? " --fail" : "") +
                                                               " --data-dir " + dir.path() + " --trace " + trace);
    ASSERT_EQ(run.exitCode, 0) << run.out;

    const bool loses = c.fail && c.losable;
    const std::vector<std::string> endings =
        loses ? std::vector<std::string>{"failed", "finished"} : std::vector<std::string>{"finished"};
    const auto lines = progressOf(run.out);
    ASSERT_EQ(lines.size(), endings.size()) << run.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(run.out);
        EXPECT_EQ(lines[i].level, c.level);
        EXPECT_EQ(lines[i].job, c.job);
        EXPECT_EQ(lines[i].ending, endings[i]);
        // A lost attempt pays nothing; the finish pays once.
        EXPECT_EQ(lines[i].coins, COINS_BEFORE + (endings[i] == "finished" ? COINS_PER_FINISH : 0));
    }

    const auto saved = chorechamp::decodeSave(testing_support::readBytes(dir.path() + "/gamesave.save"));
    ASSERT_TRUE(saved.save) << saved.error;
    EXPECT_EQ(saved.save->currentLevel, c.level + 1);
    EXPECT_EQ(saved.save->money, COINS_BEFORE + COINS_PER_FINISH);

    std::vector<std::string> endScreens;
    std::size_t presses = 0;
    for (const auto& e : steering_testing::traceFile(trace)) {
        if (e["event"] == "text.set" && e["object"] == "HUD/TapToPlayText") endScreens.push_back(e["text"]);
        if (e["event"] == "click") {
            EXPECT_EQ(e["button"], "TapToPlayButton") << "a HUD button was touched while playing";
        }
        if (e["event"] == "press") {
            ++presses;
            EXPECT_NE(e["object"].get<std::string>().find(c.pressed), std::string::npos) << e.dump();
        }
    }
    const std::vector<std::string> shown =
        loses ? std::vector<std::string>{"TRY AGAIN", "NEXT JOB"} : std::vector<std::string>{"NEXT JOB"};
    EXPECT_EQ(endScreens, shown);
    EXPECT_GT(presses, 0u) << "the player never touched the scene";
}

// The first level of each job and its hardest: the trough that freshens, the rotated
// gate with two pieces on it, a dozen bottles, ten boards a side, two rows of cans on
// split shelves.
INSTANTIATE_TEST_SUITE_P(
    Jobs, AutoplayJob,
    testing::Values(Case{3, "feeding", false, true, "Pipe"}, Case{24, "feeding", false, true, "Pipe"},
                    Case{3, "feeding", true, true, "Pipe"}, Case{24, "feeding", true, true, "Pipe"},
                    Case{4, "inspection", false, true, "button"}, Case{25, "inspection", false, true, "button"},
                    Case{4, "inspection", true, true, "button"}, Case{25, "inspection", true, true, "button"},
                    Case{5, "painting", false, false, "Plane"}, Case{26, "painting", false, false, "Plane"},
                    Case{5, "painting", true, false, "Plane"}, Case{6, "shelves", false, true, "can"},
                    Case{27, "shelves", false, true, "can"}, Case{6, "shelves", true, true, "can"},
                    Case{27, "shelves", true, true, "can"}),
    [](const auto& row) { return "Level" + std::to_string(row.param.level) + (row.param.fail ? "Fail" : ""); });

}  // namespace
