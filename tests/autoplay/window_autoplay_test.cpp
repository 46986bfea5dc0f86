// `chorechamp autoplay --in-window`: the autoplayer plays in the game's window, its
// finger turned into mouse moves and left-button presses sent into the window's event
// queue — the way a person's clicks arrive — and read back through the desktop's
// pointer input. Every level is finished that way, and the losable jobs are lost.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save_format.h"
#include "tests/jobs/steering_test_support.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TemporaryDirectory;

// Offscreen whatever the machine has, so no window opens on a developer's desktop and
// the frames go as fast as they render. Mesa keeps allocations for the life of the
// process, which LeakSanitizer would report.
steering_testing::CommandResult inWindow(const std::string& arguments) {
    return steering_testing::runChorechamp(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " +
            std::string(CHORECHAMP_BINARY),
        "autoplay --in-window --window 270x480 " + arguments);
}

// "level 7  mowing     failed        81 frames ..." as level and result.
std::vector<std::pair<int, std::string>> results(const std::string& out) {
    static const std::regex LINE(R"(level (\d+)  .+? +(finished|failed|stuck) +\d+ frames)");
    std::vector<std::pair<int, std::string>> found;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), LINE); it != std::sregex_iterator(); ++it)
        found.emplace_back(std::stoi((*it)[1]), (*it)[2]);
    return found;
}

TEST(AutoplayInWindow, FinishesEveryLevelWithTheMouse) {
    TemporaryDirectory dir;
    const std::string trace = dir.path() + "/trace.jsonl";
    const auto run = inWindow("--data-dir " + dir.path() + " --trace " + trace);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::vector<std::pair<int, std::string>> expected;
    for (int level = 1; level <= 28; ++level) expected.emplace_back(level, "finished");
    EXPECT_EQ(results(run.out), expected) << run.out;

    const auto saved = chorechamp::decodeSave(testing_support::readBytes(dir.path() + "/gamesave.save"));
    ASSERT_TRUE(saved.save) << saved.error;
    EXPECT_EQ(saved.save->currentLevel, 29);
    EXPECT_EQ(saved.save->money, 28 * 50);

    // Only the play button was clicked: the menu's tap and the end screen's, each level.
    std::size_t clicks = 0;
    for (const auto& e : steering_testing::traceFile(trace))
        if (e["event"] == "click") {
            EXPECT_EQ(e["button"], "TapToPlayButton");
            ++clicks;
        }
    EXPECT_EQ(clicks, 2u * 28u);
}

TEST(AutoplayInWindow, LosesEachLosableJobWithTheMouseThenFinishesIt) {
    TemporaryDirectory dir;
    const auto run = inWindow("--levels 3-7 --fail --data-dir " + dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::pair<int, std::string>> expected{{3, "failed"},   {3, "finished"}, {4, "failed"},
                                                            {4, "finished"}, {5, "finished"}, {6, "failed"},
                                                            {6, "finished"}, {7, "failed"},   {7, "finished"}};
    EXPECT_EQ(results(run.out), expected) << run.out;
}

TEST(AutoplayInWindow, HeadlessOnlyOptionsAreRefused) {
    for (const char* option : {"--screen 1080x1920", "--memory"}) {
        const auto run = inWindow(option);
        EXPECT_EQ(run.exitCode, 2) << option << ": " << run.out;
        EXPECT_NE(run.out.find("usage"), std::string::npos) << option;
    }
}

}  // namespace
