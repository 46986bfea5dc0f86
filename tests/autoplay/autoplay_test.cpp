// `chorechamp autoplay` on the chop, delivery and mowing levels, run as a player's
// support runs it: each level ends as asked, says so in its progress line, and leaves
// the save a finished level leaves; with --fail a mowing level is lost on a flower
// first and then finished. The trace shows that only the play button was pressed and
// which flowers the mower touched.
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

using testing_support::TemporaryDirectory;

using steering_testing::traceFile;

steering_testing::CommandResult chorechamp(const std::string& arguments) {
    return steering_testing::runChorechamp(CHORECHAMP_BINARY, arguments);
}

// One progress line: "level 7  mowing     failed        81 frames     1.35 s  coins 0".
struct Progress {
    int level;
    std::string job;
    std::string result;
    long frames;
    double seconds;
    int coins;
};

std::vector<Progress> progressLines(const std::string& out) {
    static const std::regex LINE(
        R"(level (\d+)  (.+?) +(finished|failed|stuck) +(\d+) frames +([0-9.]+) s  coins (\d+))");
    std::vector<Progress> lines;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), LINE); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        lines.push_back({std::stoi(m[1]), m[2], m[3], std::stol(m[4]), std::stod(m[5]), std::stoi(m[6])});
    }
    return lines;
}

struct Case {
    std::int32_t level;
    const char* job;
    bool fail;
};

std::string describe(const testing::TestParamInfo<Case>& info) {
    return "Level" + std::to_string(info.param.level) + (info.param.fail ? "Failed" : "");
}

class AutoplayLevel : public testing::TestWithParam<Case> {};

TEST_P(AutoplayLevel, EndsAsAskedThroughTheRealInputAndSavesTheFinish) {
    const Case c = GetParam();
    TemporaryDirectory dir;
    chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
    save.currentLevel = c.level;
    testing_support::writeBytes(dir.path() + "/gamesave.save", chorechamp::encodeSave(save));
    const std::string trace = dir.path() + "/trace.jsonl";
    const std::string level = std::to_string(c.level);

    const auto run = chorechamp("autoplay --levels " + level + "-" + level + (c.fail ? " --fail" : "") +
                                " --data-dir " + dir.path() + " --trace " + trace);
    ASSERT_EQ(run.exitCode, 0) << run.out;

    // A lost attempt first when asked for one, then the finish; only a finish pays.
    const std::vector<std::string> results =
        c.fail ? std::vector<std::string>{"failed", "finished"} : std::vector<std::string>{"finished"};
    const auto lines = progressLines(run.out);
    ASSERT_EQ(lines.size(), results.size()) << run.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].level, c.level);
        EXPECT_EQ(lines[i].job, c.job);
        EXPECT_EQ(lines[i].result, results[i]);
        EXPECT_GT(lines[i].frames, 0);
        EXPECT_NEAR(lines[i].seconds, double(lines[i].frames) / 60.0, 0.005);
        EXPECT_EQ(lines[i].coins, results[i] == "finished" ? 50 : 0);
    }

    const auto saved = chorechamp::decodeSave(testing_support::readBytes(dir.path() + "/gamesave.save"));
    ASSERT_TRUE(saved.save) << saved.error;
    EXPECT_EQ(saved.save->currentLevel, c.level + 1);
    EXPECT_EQ(saved.save->money, 50);

    // The players never pressed a HUD button: only the play button's taps, two for
    // each attempt (the menu and the end screen).
    std::size_t clicks = 0;
    std::vector<std::string> flowersTouched;
    for (const auto& e : traceFile(trace)) {
        if (e["event"] == "click") {
            EXPECT_EQ(e["button"], "TapToPlayButton");
            ++clicks;
        }
        if (e["event"] == "trigger.enter" && e["other"].get<std::string>().find("flower") != std::string::npos)
            flowersTouched.push_back(e["other"]);
    }
    EXPECT_EQ(clicks, 2 * results.size());
    // Lost on exactly one flower, and the attempt after it kept clear of them all.
    EXPECT_EQ(flowersTouched.size(), c.fail ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Jobs, AutoplayLevel,
                         testing::Values(Case{1, "chop logs", false}, Case{22, "chop logs", false},
                                         Case{2, "delivery", false}, Case{23, "delivery", false},
                                         Case{7, "mowing", false}, Case{28, "mowing", false}, Case{7, "mowing", true},
                                         Case{28, "mowing", true}),
                         describe);

// Without --fail, or on a job that cannot be lost, nothing is lost on purpose.
TEST(Autoplay, FailLeavesTheJobsThatCannotBeLostToBeFinished) {
    TemporaryDirectory dir;
    const auto run = chorechamp("autoplay --levels 1-2 --fail --data-dir " + dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const auto lines = progressLines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[0].result, "finished");
    EXPECT_EQ(lines[1].result, "finished");
    EXPECT_EQ(lines[1].coins, 100);
}

// Level 29 plays scene 1 again, and autoplay says so before the level's line.
TEST(Autoplay, SaysWhichSceneALevelPastTheLastScenePlays) {
    TemporaryDirectory dir;
    const auto run = chorechamp("autoplay --levels 29-29 --data-dir " + dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("level 29 plays scene 1 (Level1) again: the 28 scenes rotate"), std::string::npos)
        << run.out;
    const auto lines = progressLines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_EQ(lines[0].level, 29);
    EXPECT_EQ(lines[0].job, "chop logs");
    EXPECT_EQ(lines[0].result, "finished");
}

}  // namespace
