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

// A display number where no X server answers: no socket, no lock file.
std::string absentDisplay() {
    for (int n = 73;; ++n) {
        const std::string number = std::to_string(n);
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + number) &&
            !std::filesystem::exists("/tmp/.X" + number + "-lock"))
            return ":" + number;
    }
}

// The command with no display server named and no video driver chosen, or with the
// display variables given in `display` ("DISPLAY=:73"). Rendering, it keeps Mesa's
// allocations for the life of the process, which LeakSanitizer would report.
Result withoutDisplay(const std::string& arguments, bool renders = false, const std::string& display = "") {
    testing_support::TemporaryDirectory directory;
    const std::string said = directory.path() + "/said.txt";
    const int status = std::system(("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + display + " " +
                                    std::string(renders ? "ASAN_OPTIONS=detect_leaks=0 " : "") + CHORECHAMP_BINARY +
                                    " " + arguments + " >" + said + " 2>&1")
                                       .c_str());
    const auto bytes = testing_support::readBytes(said);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(bytes.begin(), bytes.end())};
}

struct Run {
    const char* arguments;
    bool displayNamed;  // DISPLAY names a display where no server answers
};

class NoDisplay : public ::testing::TestWithParam<Run> {};

// SDL falls back to its offscreen video when the named display is not there; the game
// would then run where no one sees it.
TEST_P(NoDisplay, RunSaysSoAndExitsThree) {
    const std::string display = GetParam().displayNamed ? "DISPLAY=" + absentDisplay() : "";
    const Result r = withoutDisplay(GetParam().arguments, true, display);
    EXPECT_EQ(r.exitCode, 3) << r.out;
    EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
    if (GetParam().displayNamed) {
        EXPECT_NE(r.out.find(display), std::string::npos) << "names where it looked: " << r.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, NoDisplay,
                         ::testing::Values(Run{"run --frames 1", false},
                                           Run{"run --window 768x1024 --show-haptics", false},
                                           // With frames to play, so that a run that does start ends.
                                           Run{"run --frames 1", true},
                                           Run{"run --window 768x1024 --show-haptics --frames 1", true}),
                         [](const auto& tested) { return "case" + std::to_string(tested.index); });

TEST(AbsentDisplay, ABenchmarkAsksForOffscreenAndRunsThere) {
    const Result r = withoutDisplay("run --benchmark-frames 2", true, "DISPLAY=" + absentDisplay());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("2 frames at"), std::string::npos) << r.out;
}

struct Shot {
    const char* options;
    int width, height;
};

class Screenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(Screenshot, IsWrittenAtTheWindowsSize) {
    testing_support::TemporaryDirectory directory;
    const std::string file = directory.path() + "/shot.png";
    const Result r =
        withoutDisplay(std::string("screenshot --level 3 --frames 2 ") + GetParam().options + " " + file, true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::string error;
    const auto picture = desktop::readPng(file, &error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, GetParam().width);
    EXPECT_EQ(picture->height, GetParam().height);
}

// The picture of level 29 reads "JOB 29" over scene 1: the command says which scene it is.
TEST(ScreenshotScene, SaysWhichSceneALevelPastTheLastScenePlays) {
    testing_support::TemporaryDirectory directory;
    const Result r = withoutDisplay("screenshot --level 29 --frames 2 " + directory.path() + "/shot.png", true);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("level 29 plays scene 1 (Level1) again"), std::string::npos) << r.out;
    const Result own = withoutDisplay("screenshot --level 28 --frames 2 " + directory.path() + "/shot.png", true);
    ASSERT_EQ(own.exitCode, 0) << own.out;
    EXPECT_EQ(own.out.find("plays scene"), std::string::npos) << own.out;
}

INSTANTIATE_TEST_SUITE_P(Table, Screenshot,
                         ::testing::Values(Shot{"", 540, 960}, Shot{"--window 300x400 --antialias", 300, 400},
                                           Shot{"--screen 1080x1920 --os 'Android 14'", 540, 960}),
                         [](const auto& tested) { return "case" + std::to_string(tested.index); });

TEST(Screenshot, WrongArgumentsExitTwoAndWriteNothing) {
    testing_support::TemporaryDirectory directory;
    const std::string file = directory.path() + "/shot.png";
    for (const std::string& arguments :
         {"screenshot " + file, "screenshot --level 0 " + file, std::string("screenshot --level 1"),
          "screenshot --level 1 --window 9 " + file}) {
        const Result r = withoutDisplay(arguments);
        EXPECT_EQ(r.exitCode, 2) << arguments << ": " << r.out;
        EXPECT_NE(r.out.find("usage"), std::string::npos) << arguments;
    }
    EXPECT_FALSE(std::filesystem::exists(file));
}

// A window command of the headless build runs in its own process through the window
// build's library beside it, or, where only the program is there, by starting it; with
// neither it says what it could not start.
TEST(HandOver, AWindowCommandRunsThroughTheLibraryOrTheProgramBesideTheHeadlessBuild) {
    const std::filesystem::path built = std::filesystem::path(CHORECHAMP_BINARY).parent_path();
    for (const std::string beside : {"libchorechamp-window.so", "chorechamp-window", ""}) {
        testing_support::TemporaryDirectory folder;
        const std::filesystem::path here = folder.path();
        std::filesystem::copy_file(CHORECHAMP_BINARY, here / "chorechamp");
        // The copies read the build's content as the build's own programs do.
        std::filesystem::copy_file(built / "content-folders", here / "content-folders");
        if (!beside.empty()) std::filesystem::copy_file(built / beside, here / beside);
        const std::string shot = (here / "shot.png").string();
        const int status =
            std::system(("ASAN_OPTIONS=detect_leaks=0 " + (here / "chorechamp").string() +
                         " screenshot --level 1 --frames 3 " + shot + " >" + folder.path() + "/said.txt 2>&1")
                            .c_str());
        const auto said = testing_support::readBytes(folder.path() + "/said.txt");
        const std::string out(said.begin(), said.end());
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (beside.empty()) {
            EXPECT_EQ(code, 1) << out;
            EXPECT_NE(out.find("cannot start"), std::string::npos) << out;
            continue;
        }
        EXPECT_EQ(code, 0) << beside << ": " << out;
        std::string error;
        EXPECT_TRUE(desktop::readPng(shot, &error)) << beside << ": " << error;
    }
}

}  // namespace
