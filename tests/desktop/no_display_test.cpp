// Without a display the window cannot open: `run` says so and exits 3, which ./play
// takes as its cue to play headless instead.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_game.h"

namespace {

struct Result {
    int exitCode = -1;
    std::string out;
};

// The command with no display server named and no video driver chosen.
Result withoutDisplay(const std::string& arguments) {
    testing_support::TemporaryDirectory directory;
    const std::string said = directory.path() + "/said.txt";
    const int status = std::system(("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(CHORECHAMP_BINARY) +
                                    " " + arguments + " >" + said + " 2>&1").c_str());
    const auto bytes = testing_support::readBytes(said);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(bytes.begin(), bytes.end())};
}

class NoDisplay : public ::testing::TestWithParam<const char*> {};

TEST_P(NoDisplay, RunSaysSoAndExitsThree) {
    const Result r = withoutDisplay(GetParam());
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Table, NoDisplay,
                         ::testing::Values("run --frames 1", "run --window 768x1024 --show-haptics"));

}  // namespace
