// Without a display the window cannot open: `run` says so and exits 3, which ./play
// takes as its cue to play headless instead. Screenshots need no display at all.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "desktop/image_file.h"
#include "tests/support/test_game.h"

namespace {

struct Result {
    int exitCode = -1;
    std::string out;
};

// The command with no display server named and no video driver chosen. Rendering, it
// keeps Mesa's allocations for the life of the process, which LeakSanitizer would report.
Result withoutDisplay(const std::string& arguments, bool renders = false) {
    testing_support::TemporaryDirectory directory;
    const std::string said = directory.path() + "/said.txt";
    const int status = std::system(("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                    std::string(renders ? "ASAN_OPTIONS=detect_leaks=0 " : "") + CHORECHAMP_BINARY +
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

struct Shot {
    const char* options;
    int width, height;
};

class Screenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(Screenshot, IsWrittenAtTheWindowsSize) {
    testing_support::TemporaryDirectory directory;
    const std::string file = directory.path() + "/shot.png";
    const Result r = withoutDisplay(std::string("screenshot --level 3 --frames 2 ") + GetParam().options + " " + file, true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::string error;
    const auto picture = desktop::readPng(file, &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, GetParam().width);
    EXPECT_EQ(picture->height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Table, Screenshot,
                         ::testing::Values(Shot{"", 540, 960}, Shot{"--window 300x400 --antialias", 300, 400},
                                           Shot{"--screen 1080x1920 --os 'Android 14'", 540, 960}),
                         [](const auto& tested) { return "case" + std::to_string(tested.index); });

TEST(Screenshot, WrongArgumentsExitTwoAndWriteNothing) {
    testing_support::TemporaryDirectory directory;
    const std::string file = directory.path() + "/shot.png";
    for (const std::string& arguments : {"screenshot " + file, "screenshot --level 0 " + file, std::string("screenshot --level 1"),
                                        "screenshot --level 1 --window 9 " + file}) {
        const Result r = withoutDisplay(arguments);
        EXPECT_EQ(r.exitCode, 2) << arguments << ": " << r.out;
        EXPECT_NE(r.out.find("usage"), std::string::npos) << arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
