// The chorechamp command as a player's support or a script uses it: headless runs and
// their trace, save files shown and written, and clear errors for wrong arguments.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/save_format.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TemporaryDirectory;

struct Result {
    int exitCode = -1;
    std::string out;  // standard output and standard error together
};

Result chorechamp(const std::string& arguments) {
    const std::string command = std::string(CHORECHAMP_BINARY) + " " + arguments + " 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<nlohmann::json> traceLines(const std::string& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

std::vector<nlohmann::json> named(const std::vector<nlohmann::json>& lines, const std::string& event) {
    std::vector<nlohmann::json> found;
    for (const auto& l : lines)
        if (l["event"] == event) found.push_back(l);
    return found;
}

TEST(RunCommand, ANewPlayerBootsIntoLevelOneWithItsMusicAndBothServices) {
    TemporaryDirectory dir;
    const auto r = chorechamp("run --headless --frames 30 --data-dir " + dir.path() + " --trace " + dir.path() + "/t.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto lines = traceLines(dir.path() + "/t.jsonl");
    const auto scenes = named(lines, "scene.loaded");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["scene"], "Boot");
    EXPECT_EQ(scenes[1]["scene"], "Level1");
    const auto music = named(lines, "audio.play");
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music[0]["object"], "GameManager");
    EXPECT_EQ(music[0]["clip"], "Sounds/background1");
    std::vector<std::string> calls;
    for (const auto& e : named(lines, "sdk")) calls.push_back(e["sdk"].get<std::string>() + "." + e["call"].get<std::string>());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "analytics.initialise"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "social.initialise"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "social.activateApp"), calls.end());
    for (const auto& l : lines) EXPECT_TRUE(l["frame"].is_number_integer()) << l.dump();
    // The SDK stand-ins log each call in the data directory.
    std::size_t callsMade = 0;
    for (const auto& e : named(lines, "sdk")) callsMade += e["call"] != "initialised";
    EXPECT_EQ(traceLines(dir.path() + "/sdk-calls.jsonl").size(), callsMade);
}

TEST(RunCommand, AnAndroidPhoneAtLevelSevenAsksForTheMowingResolution) {
    TemporaryDirectory dir;
    ASSERT_EQ(chorechamp("save set " + dir.path() + "/gamesave.save currentLevel=7").exitCode, 0);
    const auto r = chorechamp("run --headless --frames 3 --os \"Android 14\" --screen 1080x2340 --data-dir " +
                              dir.path() + " --trace " + dir.path() + "/t.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto lines = traceLines(dir.path() + "/t.jsonl");
    const auto requested = named(lines, "resolution.requested");
    ASSERT_EQ(requested.size(), 1u);
    EXPECT_EQ(requested[0]["width"], 594);
    EXPECT_EQ(requested[0]["height"], 1287);
    EXPECT_EQ(requested[0]["fullScreen"], true);
    EXPECT_EQ(named(lines, "scene.loaded").back()["scene"], "Level7");
}

TEST(RunCommand, ReplaysRecordedInputAndRefusesABrokenInputFile) {
    TemporaryDirectory dir;
    std::ofstream(dir.path() + "/input.jsonl") << "{\"frame\": 2, \"pause\": true}\n{\"frame\": 3, \"pause\": false}\n";
    const auto r = chorechamp("run --headless --frames 5 --data-dir " + dir.path() + " --input " + dir.path() +
                              "/input.jsonl --trace " + dir.path() + "/t.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto pauses = named(traceLines(dir.path() + "/t.jsonl"), "application.pause");
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0]["frame"], 2);
    EXPECT_EQ(pauses[1]["paused"], false);

    std::ofstream(dir.path() + "/bad.jsonl") << "{\"frame\": 1}\n{\"frame\": 2, \"touches\": [{\"x\": 1}]}\n";
    const auto bad = chorechamp("run --headless --data-dir " + dir.path() + " --input " + dir.path() + "/bad.jsonl");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.out.find("bad.jsonl:2"), std::string::npos) << bad.out;
}

TEST(RunCommand, ARecordedMenuSessionOpensTheShopTogglesSoundsAndStartsPlay) {
    TemporaryDirectory dir;
    const auto r = chorechamp("run --headless --frames 130 --data-dir " + dir.path() + " --input " +
                              CHORECHAMP_FIXTURES "/input/level1_menu.jsonl --trace " + dir.path() + "/t.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto lines = traceLines(dir.path() + "/t.jsonl");
    std::vector<std::string> clicks;
    for (const auto& e : named(lines, "click")) clicks.push_back(e["button"]);
    // The 800-coin axe cannot be bought with no coins: its press is no click.
    EXPECT_EQ(clicks, (std::vector<std::string>{"AxPick", "CloseButton", "Sounds", "Sounds", "TapToPlayButton"}));
    std::vector<std::string> texts;
    for (const auto& e : named(lines, "text.set"))
        if (e["object"].get<std::string>().ends_with("TitleText")) texts.push_back(e["text"]);
    EXPECT_EQ(texts, (std::vector<std::string>{"AXES"}));
    std::vector<std::string> progressions;
    for (const auto& e : named(lines, "sdk"))
        if (e["call"] == "progression") progressions.push_back(e["status"].get<std::string>() + " " + e["progression"].get<std::string>());
    EXPECT_EQ(progressions, (std::vector<std::string>{"start Level1"}));
    EXPECT_EQ(named(lines, "audio.stop").size(), 1u) << "the music stops once, when sounds go off";
    const auto shown = chorechamp("save show " + dir.path() + "/gamesave.save");
    EXPECT_NE(shown.out.find("\"disableSound\":false"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\"money\":0,"), std::string::npos) << shown.out;
}

TEST(CheckContent, NamesEachProblemWithItsSceneAndPlace) {
    // Scenes that hold a HUD but no job, and no generated art at all.
    const auto r = chorechamp("check-content --content " CHORECHAMP_FIXTURES "/hud_content --content " CHORECHAMP_SOURCE_CONTENT);
    EXPECT_EQ(r.exitCode, 1);
    for (const char* expected : {"Level1: Choop: a chop scene needs a live chop job",
                                 "Level7: Mow: a mowing scene needs a live mowing job",
                                 "Level3: Main Camera: no active camera tagged MainCamera",
                                 "resources: Meshes/ax0: missing mesh", "resources: UI/mower5: missing sprite"})
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out.substr(0, 2000);
}

TEST(SaveCommand, SetThenShowGivesTheTenFieldsAsWritten) {
    TemporaryDirectory dir;
    const std::string file = dir.path() + "/gamesave.save";
    ASSERT_EQ(chorechamp("save set " + file + " currentLevel=12 money=2147483647 disableVib=true currentCar=3 "
                                              "axesOwned=1101000 carsOwned=111100011 mowersOwned=")
                  .exitCode,
              0);
    // A second set starts from what the file holds.
    ASSERT_EQ(chorechamp("save set " + file + " disableSound=1").exitCode, 0);
    const auto shown = chorechamp("save show " + file);
    ASSERT_EQ(shown.exitCode, 0) << shown.out;
    EXPECT_EQ(shown.out,
              "{\"currentLevel\":12,\"money\":2147483647,\"disableVib\":true,\"disableSound\":true,\"currentAx\":0,"
              "\"currentCar\":3,\"currentMower\":0,\"axesOwned\":\"1101000\",\"carsOwned\":\"111100011\","
              "\"mowersOwned\":\"\"}\n");
    // What `set` starts from for a new file is a new player's record.
    const std::string fresh = dir.path() + "/fresh.save";
    ASSERT_EQ(chorechamp("save set " + fresh).exitCode, 0);
    EXPECT_NE(chorechamp("save show " + fresh).out.find("\"currentLevel\":1,\"money\":0,"), std::string::npos);
    EXPECT_NE(chorechamp("save show " + fresh).out.find("\"axesOwned\":\"1000000\""), std::string::npos);
}

TEST(SaveCommand, AnUnreadableFileGivesAReasonAndIsNeverOverwritten) {
    TemporaryDirectory dir;
    const std::string file = dir.path() + "/gamesave.save";
    const std::vector<std::uint8_t> garbage = {0x00, 0x01, 0x00, 0x00, 0x00, 0xff};
    testing_support::writeBytes(file, garbage);
    const auto shown = chorechamp("save show " + file);
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_NE(shown.out.find("not a readable save file"), std::string::npos) << shown.out;
    EXPECT_EQ(chorechamp("save set " + file + " money=5").exitCode, 1);
    EXPECT_EQ(testing_support::readBytes(file), garbage);
    const auto missing = chorechamp("save show " + dir.path() + "/none.save");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("no such save file"), std::string::npos);
}

TEST(CommandLine, WrongArgumentsAreUsageErrorsAndHelpIsEverywhere) {
    TemporaryDirectory dir;
    const std::string file = dir.path() + "/x.save";
    struct Case {
        std::string arguments;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"", 2, "usage: chorechamp COMMAND"},
        {"--help", 0, "usage: chorechamp COMMAND"},
        {"fly", 2, "unknown command \"fly\""},
        {"run --help", 0, "usage: chorechamp run"},
        {"run --headless --speed 3", 2, "unknown option \"--speed\""},
        {"run --headless --frames", 2, "--frames needs a value"},
        {"run --headless --frames -4", 2, "whole number"},
        {"run --headless --screen 1080", 2, "WIDTHxHEIGHT"},
        {"run --window 540", 2, "WIDTHxHEIGHT"},
        {"run --screen 1080x1920", 2, "--screen is for --headless"},
        {"run --headless --record x.jsonl", 2, "--record is for the window"},
        {"save --help", 0, "usage: chorechamp save"},
        {"save set --help", 0, "usage: chorechamp save"},
        {"save", 2, "save needs show or set"},
        {"save erase " + file, 2, "unknown save action"},
        {"save set " + file + " level=3", 2, "unknown field \"level\""},
        {"save set " + file + " money=lots", 2, "32-bit whole number"},
        {"save set " + file + " currentLevel=2147483648", 2, "32-bit whole number"},
        {"save set " + file + " disableVib=maybe", 2, "true or false"},
        {"save set " + file + " axesOwned=10x", 2, "0s and 1s"},
        {"save set " + file + " money", 2, "field=value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto r = chorechamp(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << "no failed set wrote anything";
}

// The headless build never loads the desktop's libraries (SDL and the eighty behind
// it); a window's command it hands over to the window build beside it, which answers.
TEST(HeadlessBuild, RunsWithoutTheDesktopsLibraries) {
    TemporaryDirectory data;
    // The loader names every library it starts.
    const Result run = [&] {
        setenv("LD_DEBUG", "libs", 1);
        Result result = chorechamp("run --headless --frames 1 --data-dir " + data.path());
        unsetenv("LD_DEBUG");
        return result;
    }();
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("ran 1 frames"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("calling init"), std::string::npos) << "the loader said nothing: " << run.out;
    for (const char* library : {"libSDL2", "libGL", "libEGL", "libfreetype"})
        EXPECT_EQ(run.out.find(library), std::string::npos) << library << " was loaded";
}

TEST(HeadlessBuild, HandsTheWindowsCommandsToTheWindowBuild) {
    const Result help = chorechamp("screenshot --help");
    EXPECT_EQ(help.exitCode, 0) << help.out;
    EXPECT_NE(help.out.find("--level N"), std::string::npos) << help.out;
    const Result wrong = chorechamp("screenshot --bogus");
    EXPECT_EQ(wrong.exitCode, 2) << wrong.out;
    EXPECT_NE(wrong.out.find("--level N"), std::string::npos) << "the window build's usage: " << wrong.out;
}

}  // namespace
