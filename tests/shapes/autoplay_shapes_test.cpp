// Every level is finished on every screen shape: `chorechamp autoplay` plays all 28
// levels of a new player, through taps and drags on the screen, on each shape from a 4:3
// tablet to a 21:9 phone with the Android and the iOS description. Each level ends
// finished and pays its coins, and the only HUD button the players press is the play
// button. One test per shape and system, so that they run side by side.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save_format.h"
#include "tests/jobs/steering_test_support.h"
#include "tests/shapes/screen_shapes.h"
#include "tests/support/test_game.h"

namespace {

using shapes_testing::ScreenShape;

constexpr int LEVELS = 28;
constexpr int COINS_PER_FINISH = 50;

struct Case {
    ScreenShape shape;
    const char* system;
};

void PrintTo(const Case& c, std::ostream* out) {
    shapes_testing::PrintTo(c.shape, out);
    *out << " " << c.system;
}

std::vector<Case> everyShapeAndSystem() {
    std::vector<Case> cases;
    for (const auto& shape : shapes_testing::SCREEN_SHAPES)
        for (const char* system : shapes_testing::PHONE_SYSTEMS) cases.push_back({shape, system});
    return cases;
}

struct Line {
    int level;
    std::string ending;
    int coins;
};

// "level 10  feeding    finished     219 frames     3.65 s  coins 500"
std::vector<Line> progressOf(const std::string& out) {
    static const std::regex LINE(R"(level (\d+)  .+? +(finished|failed|stuck) +\d+ frames +[0-9.]+ s  coins (\d+))");
    std::vector<Line> lines;
    for (auto m = std::sregex_iterator(out.begin(), out.end(), LINE); m != std::sregex_iterator(); ++m)
        lines.push_back({std::stoi((*m)[1]), (*m)[2], std::stoi((*m)[3])});
    return lines;
}

class AutoplayOnShape : public testing::TestWithParam<Case> {};

TEST_P(AutoplayOnShape, FinishesEveryLevelThroughTheScreen) {
    const Case& c = GetParam();
    testing_support::TemporaryDirectory dir;
    const std::string trace = dir.path() + "/trace.jsonl";
    const auto run = steering_testing::runChorechamp(
        CHORECHAMP_BINARY, "autoplay --levels 1-" + std::to_string(LEVELS) + " --os \"" + c.system + "\" --screen " +
                               shapes_testing::sizeText(c.shape) + " --data-dir " + dir.path() + " --trace " + trace);
    ASSERT_EQ(run.exitCode, 0) << run.out;

    const auto lines = progressOf(run.out);
    ASSERT_EQ(lines.size(), std::size_t(LEVELS)) << run.out;
    for (int i = 0; i < LEVELS; ++i) {
        SCOPED_TRACE(run.out);
        EXPECT_EQ(lines[i].level, i + 1);
        EXPECT_EQ(lines[i].ending, "finished");
        EXPECT_EQ(lines[i].coins, COINS_PER_FINISH * (i + 1));
    }
    const auto saved = chorechamp::decodeSave(testing_support::readBytes(dir.path() + "/gamesave.save"));
    ASSERT_TRUE(saved.save) << saved.error;
    EXPECT_EQ(saved.save->currentLevel, LEVELS + 1);

    // The menu's tap and the end screen's tap of each level, and no other button.
    std::size_t clicks = 0;
    for (const auto& e : steering_testing::traceFile(trace)) {
        if (e["event"] != "click") continue;
        EXPECT_EQ(e["button"], "TapToPlayButton") << e.dump();
        ++clicks;
    }
    EXPECT_EQ(clicks, 2u * LEVELS);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AutoplayOnShape, testing::ValuesIn(everyShapeAndSystem()), [](const auto& row) {
    std::string system = row.param.system;
    return shapes_testing::sizeText(row.param.shape) + "_" + system.substr(0, system.find(' '));
});

}  // namespace
