// The chorechamp command as a player's support or a script uses it: headless runs and
// their trace, save files shown and written, clear errors for wrong arguments and bad
// input, and what is left in the file system when a run is cut short.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save_format.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TemporaryDirectory;

// An exitCode of -1 stays when the shell could not be started and is also set when it did not exit
// normally. No test expects -1, so either case fails the check on the exit code.
struct Result {
    int exitCode = -1;
    std::string out;  // standard output and standard error together
};

// A shell command line, its output and exit code.
Result shell(const std::string& command) {
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    // Output is taken in blocks of up to 4096 bytes until fread returns 0. Each append passes the
    // length, so a zero byte in the output does not cut the text short.
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.out.append(buffer.data(), n);
    // pclose waits for the shell to end and gives a wait status, not an exit code: on Linux an
    // exit with 2 arrives as 512, which WEXITSTATUS turns back into 2. The pipe is read to its end
    // first, so the command never loses its reader while it still writes.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The arguments go through the shell as written: a value with a space needs its own quotes (--os
// "Android 14"), and a redirection such as "< file" works. The closing 2>&1 sends error messages
// into the same pipe, which is why tests find them in Result::out.
Result chorechamp(const std::string& arguments) {
    return shell(std::string(CHORECHAMP_BINARY) + " " + arguments + " 2>&1");
}

// The same, stopped after a minute: a hang fails the test (exit 124) instead of stopping it.
Result chorechampWithin(const std::string& arguments) {
    // timeout passes on the command's own exit code when it ends in time, so tests compare codes
    // here just as they do with chorechamp().
    return shell("timeout 60 " + std::string(CHORECHAMP_BINARY) + " " + arguments + " 2>&1");
}

// Expects one JSON value per line. A line that does not parse throws and fails the test, while a
// file that cannot be opened gives an empty list; callers therefore check the size before they
// index.
std::vector<nlohmann::json> traceLines(const std::string& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

// Keeps the order of the trace, so front and back of the result are the first and last such event
// of the run. Every line must have an "event" key, because reading a missing key of a const JSON
// object is not allowed.
std::vector<nlohmann::json> named(const std::vector<nlohmann::json>& lines, const std::string& event) {
    std::vector<nlohmann::json> found;
    for (const auto& l : lines)
        if (l["event"] == event) found.push_back(l);
    return found;
}

// The empty data directory is what makes this a new player: there is no save to continue from, so
// the run has to go through Boot into Level1 by itself.
TEST(RunCommand, ANewPlayerBootsIntoLevelOneWithItsMusicAndBothServices) {
    TemporaryDirectory dir;
    const auto r =
        chorechamp("run --headless --frames 30 --data-dir " + dir.path() + " --trace " + dir.path() + "/t.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto lines = traceLines(dir.path() + "/t.jsonl");
    const auto scenes = named(lines, "scene.loaded");
    // An ASSERT, not an EXPECT: the next lines index the list, which must not happen when it is
    // shorter.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["scene"], "Boot");
    EXPECT_EQ(scenes[1]["scene"], "Level1");
    const auto music = named(lines, "audio.play");
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music[0]["object"], "GameManager");
    EXPECT_EQ(music[0]["clip"], "Sounds/background1");
    // The calls are joined as "service.call" and only looked up, so the test does not fix the
    // order in which the two services start.
    std::vector<std::string> calls;
    for (const auto& e : named(lines, "sdk"))
        calls.push_back(e["sdk"].get<std::string>() + "." + e["call"].get<std::string>());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "analytics.initialise"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "social.initialise"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "social.activateApp"), calls.end());
    for (const auto& l : lines) EXPECT_TRUE(l["frame"].is_number_integer()) << l.dump();
    // The SDK stand-ins log each call in the data directory.
    std::size_t callsMade = 0;
    // "initialised" reports that a service has finished, and is not a call the game made, so it
    // has no line in the log. The comparison adds 1 or 0: initialise, initialised and activateApp
    // together count as 2.
    for (const auto& e : named(lines, "sdk")) callsMade += e["call"] != "initialised";
    EXPECT_EQ(traceLines(dir.path() + "/sdk-calls.jsonl").size(), callsMade);
}

TEST(RunCommand, AnAndroidPhoneAtLevelSevenAsksForTheMowingResolution) {
    TemporaryDirectory dir;
    // The save must be named gamesave.save and lie in the data directory given to the run below;
    // that is where the run picks up level 7.
    ASSERT_EQ(chorechamp("save set " + dir.path() + "/gamesave.save currentLevel=7").exitCode, 0);
    const auto r = chorechamp("run --headless --frames 3 --os \"Android 14\" --screen 1080x2340 --data-dir " +
                              dir.path() + " --trace " + dir.path() + "/t.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const auto lines = traceLines(dir.path() + "/t.jsonl");
    const auto requested = named(lines, "resolution.requested");
    ASSERT_EQ(requested.size(), 1u);
    // Both sides are 0.55 of the screen given above: 1080 x 0.55 = 594 and 2340 x 0.55 = 1287, so
    // the proportions are kept.
    EXPECT_EQ(requested[0]["width"], 594);
    EXPECT_EQ(requested[0]["height"], 1287);
    EXPECT_EQ(requested[0]["fullScreen"], true);
    // The last scene loaded is the one the run ended in; Boot comes before it.
    EXPECT_EQ(named(lines, "scene.loaded").back()["scene"], "Level7");
}

TEST(RunCommand, ReplaysRecordedInputAndRefusesABrokenInputFile) {
    TemporaryDirectory dir;
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before the command opens it. The other input files in these tests are written the same
    // way.
    std::ofstream(dir.path() + "/input.jsonl") << "{\"frame\": 2, \"pause\": true}\n{\"frame\": 3, \"pause\": false}\n";
    const auto r = chorechamp("run --headless --frames 5 --data-dir " + dir.path() + " --input " + dir.path() +
                              "/input.jsonl --trace " + dir.path() + "/t.jsonl");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // An input line says "pause" and the trace event says "paused". Both changes must show up, the
    // first in the very frame its line names.
    const auto pauses = named(traceLines(dir.path() + "/t.jsonl"), "application.pause");
    ASSERT_EQ(pauses.size(), 2u);
    EXPECT_EQ(pauses[0]["frame"], 2);
    EXPECT_EQ(pauses[1]["paused"], false);

    std::ofstream(dir.path() + "/bad.jsonl") << "{\"frame\": 1}\n{\"frame\": 2, \"touches\": [{\"x\": 1}]}\n";
    const auto bad = chorechamp("run --headless --data-dir " + dir.path() + " --input " + dir.path() + "/bad.jsonl");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.out.find("bad.jsonl:2"), std::string::npos) << bad.out;
}

// Plays a recorded pointer script from the fixtures and checks its effects three ways: the clicks
// and texts in the trace, the progression sent to analytics, and the save left behind.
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
    // Only texts set on objects whose traced name ends in TitleText are kept. The expected list
    // has one entry, so a title set twice would fail as well.
    std::vector<std::string> texts;
    for (const auto& e : named(lines, "text.set"))
        if (e["object"].get<std::string>().ends_with("TitleText")) texts.push_back(e["text"]);
    EXPECT_EQ(texts, (std::vector<std::string>{"AXES"}));
    std::vector<std::string> progressions;
    for (const auto& e : named(lines, "sdk"))
        if (e["call"] == "progression")
            progressions.push_back(e["status"].get<std::string>() + " " + e["progression"].get<std::string>());
    EXPECT_EQ(progressions, (std::vector<std::string>{"start Level1"}));
    EXPECT_EQ(named(lines, "audio.stop").size(), 1u) << "the music stops once, when sounds go off";
    // Sounds was pressed twice, off and on again, so the saved flag must be back at false. The
    // save is read through the command itself, after the run has ended.
    const auto shown = chorechamp("save show " + dir.path() + "/gamesave.save");
    EXPECT_NE(shown.out.find("\"disableSound\":false"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("\"money\":0,"), std::string::npos) << shown.out;
}

TEST(CheckContent, NamesEachProblemWithItsSceneAndPlace) {
    // Scenes that hold a HUD but no job, and no generated art at all.
    const auto r =
        chorechamp("check-content --content " CHORECHAMP_FIXTURES "/hud_content --content " CHORECHAMP_SOURCE_CONTENT);
    EXPECT_EQ(r.exitCode, 1);
    // Each expected text is searched for on its own, so neither the order of the problems nor
    // further ones matter. A failure prints just the first 2000 characters of the output.
    for (const char* expected :
         {"Level1: Choop: a chop scene needs a live chop job", "Level7: Mow: a mowing scene needs a live mowing job",
          "Level3: Main Camera: no active camera tagged MainCamera", "resources: Meshes/ax0: missing mesh",
          "resources: UI/mower5: missing sprite",
          "Level2: Job/Head: the delivery job shows no customer where its row in jobs/jobs.cmake names UI/head4"})
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out.substr(0, 2000);
}

// The repeated object sits at the top level in Level1 but one level down in Level2, so the
// comparison has to reach into children. The second search makes sure that a repeated line which
// only places a prefab is not reported.
TEST(CheckContent, FindsAnObjectCopiedFromSceneToSceneButNotALineThatPlacesAPrefab) {
    const auto r = chorechamp("check-content --content " CHORECHAMP_FIXTURES
                              "/copied_content --content " CHORECHAMP_SOURCE_CONTENT);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(
        r.out.find("Level2: objects[2].children[0]: the same object as Level1 objects[1]: make it a prefab both place"),
        std::string::npos)
        << r.out.substr(0, 2000);
    EXPECT_EQ(r.out.find("the same object as Level1 objects[2]"), std::string::npos) << "the tree is only placed";
}

// A scene file beside the 28 that rotate is never opened: refused, with the rotation that
// makes level 29 play scene 1 again.
TEST(CheckContent, RefusesASceneFileTheGameNeverOpens) {
    // The build content is given too, unlike in the two tests above, so that missing art adds no
    // problems of its own and the stray scene is the only one left to count.
    const auto r = chorechamp("check-content --content " CHORECHAMP_FIXTURES "/unloaded_scene --content " CHORECHAMP_BUILD_CONTENT
                              " --content " CHORECHAMP_SOURCE_CONTENT);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("Level29: " CHORECHAMP_FIXTURES "/unloaded_scene/scenes/Level29.json: the game never opens "
                         "this scene: it starts with Boot, and the 28 scenes Level1 … Level28 rotate: level 29 "
                         "plays scene 1, level 30 scene 2"),
              std::string::npos)
        << r.out.substr(0, 2000);
    // The line break in front pins the whole number: without it "11 content problems" would match
    // too.
    EXPECT_NE(r.out.find("\n1 content problems\n"), std::string::npos) << r.out.substr(0, 2000);
}

// Covers the largest 32-bit value, an empty ownership list and both spellings of a flag (true and
// 1), then checks that a later set changes just the field it names.
TEST(SaveCommand, SetThenShowGivesTheTenFieldsAsWritten) {
    TemporaryDirectory dir;
    const std::string file = dir.path() + "/gamesave.save";
    ASSERT_EQ(chorechamp("save set " + file +
                         " currentLevel=12 money=2147483647 disableVib=true currentCar=3 "
                         "axesOwned=1101000 carsOwned=111100011 mowersOwned=")
                  .exitCode,
              0);
    // A second set starts from what the file holds.
    ASSERT_EQ(chorechamp("save set " + file + " disableSound=1").exitCode, 0);
    const auto shown = chorechamp("save show " + file);
    ASSERT_EQ(shown.exitCode, 0) << shown.out;
    // The whole output is compared, so field order and types count too: flags come out as true
    // whether written as true or 1, currentAx and currentMower were never set and show 0, and the
    // empty mowersOwned stays empty instead of falling back to a default.
    EXPECT_EQ(shown.out,
              "{\"currentLevel\":12,\"money\":2147483647,\"disableVib\":true,\"disableSound\":true,\"currentAx\":0,"
              "\"currentCar\":3,\"currentMower\":0,\"axesOwned\":\"1101000\",\"carsOwned\":\"111100011\","
              "\"mowersOwned\":\"\"}\n");
    // What `set` starts from for a new file is a new player's record.
    const std::string fresh = dir.path() + "/fresh.save";
    // A set without any field still writes the file, which makes the starting record visible:
    // level 1, no money and the first of seven axes owned.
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
    // A set starts from the record in the file, so it has to stop when that record cannot be read.
    // Going on with a new player's record would replace whatever the file held, which the byte
    // comparison below rules out.
    EXPECT_EQ(chorechamp("save set " + file + " money=5").exitCode, 1);
    EXPECT_EQ(testing_support::readBytes(file), garbage);
    // A missing file gets a message of its own, different from an unreadable one. It is an error
    // only for show; set creates the file, as the test above relies on.
    const auto missing = chorechamp("save show " + dir.path() + "/none.save");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("no such save file"), std::string::npos);
}

TEST(CommandLine, WrongArgumentsAreUsageErrorsAndHelpIsEverywhere) {
    TemporaryDirectory dir;
    const std::string file = dir.path() + "/x.save";
    // says is a fragment that must occur somewhere in the combined output, not the whole message.
    struct Case {
        std::string arguments;
        int exitCode;
        const char* says;
    };
    // Help exits 0 and a wrong argument exits 2, unlike bad input files, which exit 1 in the tests
    // around this one. The currentLevel row lies just past the range: 2147483648 is one more than
    // the largest 32-bit value.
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
        // Names the row in every failure below; otherwise all rows would fail at the same source
        // line and look alike.
        SCOPED_TRACE(c.arguments);
        const auto r = chorechamp(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(file)) << "no failed set wrote anything";
}

// The search goes on one character after each hit, so overlapping occurrences count separately:
// "aa" is found twice in "aaa". The messages counted here do not overlap themselves. An empty part
// is not meant to be passed.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Each bad input must end with exit 1 and a message that says where it is wrong. The cases run
// under a time limit, since a directory, a device or an endless pipe could otherwise keep the
// command reading.
TEST(RunCommand, InputThatIsNotAScriptIsRefusedNamingTheFileAndLine) {
    TemporaryDirectory dir;
    const std::string input = dir.path() + "/input.jsonl";
    std::filesystem::create_directory(dir.path() + "/recordings");
    std::ofstream(dir.path() + "/held.jsonl")
        << "{\"frame\": 1}\n\n{\"frame\": 3, \"mouse\": {\"held\": 5, \"x\": 1, \"y\": 2}}\n";
    std::ofstream(dir.path() + "/id.jsonl") << "{\"frame\": 1, \"touches\": [{\"id\": \"one\", \"x\": 1, \"y\": 2}]}\n";
    // The JSON itself is valid; the 70000 spaces after it push the line over the bound of 65536
    // bytes. The limit therefore applies to the raw line, before parsing.
    std::ofstream(dir.path() + "/long.jsonl")
        << "{\"frame\": 1}\n{\"frame\": 2, \"pause\": true}" << std::string(70000, ' ') << "\n";
    // Ends with "--input " so that each row only has to add its file.
    const std::string run = "run --headless --frames 2 --data-dir " + dir.path() + " --input ";
    const struct {
        std::string arguments;
        const char* says;
        bool piped;  // standard input is an endless stream of zero bytes
    } cases[] = {
        {run + dir.path() + "/recordings", "recordings is a directory", false},
        {run + "/dev/zero", "/dev/zero is not a regular file or a pipe", false},
        {run + dir.path() + "/held.jsonl", "held.jsonl:3: \"held\" must be true or false", false},
        {run + dir.path() + "/id.jsonl", "id.jsonl:1: a touch's \"id\" must be a whole number", false},
        {run + dir.path() + "/long.jsonl", "long.jsonl:2: the line is longer than 65536 bytes", false},
        // A pipe is read as it comes, and an endless line stops at the bound.
        {run + "/dev/stdin", "/dev/stdin:1: the line is longer than 65536 bytes", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // In the piped case the shell returns the exit code of the last command in the pipeline,
        // which is the game's or timeout's 124. cat would write forever; it ends once its reader
        // is gone.
        const auto r =
            c.piped
                ? shell("cat /dev/zero | timeout 60 " + std::string(CHORECHAMP_BINARY) + " " + c.arguments + " 2>&1")
                : chorechampWithin(c.arguments);
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
        // The JSON library's own error texts contain "json.exception". They must not reach the
        // player in place of a message with file and line.
        EXPECT_EQ(r.out.find("json.exception"), std::string::npos) << r.out;
    }
    // A pipe with a good script plays it.
    std::ofstream(input) << "{\"frame\": 2, \"pause\": true}\n";
    // The redirection is part of the arguments, so the shell opens the script as standard input
    // and the game reads it through /dev/stdin.
    const auto piped = chorechamp(run + "/dev/stdin --trace " + dir.path() + "/t.jsonl < " + input);
    ASSERT_EQ(piped.exitCode, 0) << piped.out;
    EXPECT_EQ(named(traceLines(dir.path() + "/t.jsonl"), "application.pause").size(), 1u);
}

TEST(RunCommand, ATraceCutOffByAFullDiskIsSaidOnceAndTheRunExits1) {
    TemporaryDirectory dir;
    // On Linux every write to /dev/full fails as if the disk were full. Over 120 frames many trace
    // lines are lost, yet the message may appear only once.
    const auto r = chorechamp("run --headless --frames 120 --data-dir " + dir.path() + " --trace /dev/full");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_EQ(occurrences(r.out, "the trace file /dev/full could not be written (No space left on device)"), 1u)
        << r.out;
    EXPECT_NE(r.out.find("ran 120 frames"), std::string::npos) << "the game itself played on: " << r.out;
}

TEST(RunCommand, TheSdkLogNeverFollowsALinkPlantedInTheDataDirectory) {
    TemporaryDirectory dir;
    TemporaryDirectory elsewhere;
    // The target lies in a second temporary directory and has known content, so a write that went
    // through the link would show up there.
    const std::string target = elsewhere.path() + "/someone-elses-file";
    std::ofstream(target) << "kept\n";
    std::filesystem::create_symlink(target, dir.path() + "/sdk-calls.jsonl");
    const auto r = chorechamp("run --headless --frames 30 --data-dir " + dir.path());
    // Losing the SDK log does not fail the run, whereas a trace that was asked for and could not
    // be written makes it exit 1.
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(occurrences(r.out, "the SDK calls are no longer logged"), 1u) << r.out;
    std::ifstream in(target);
    // The default-made iterator marks the end of the stream, so this reads the whole file. Any
    // line added to it, or a truncation, breaks the comparison.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\n");
    // is_symlink looks at the link itself, so this also fails if the game had replaced the link
    // with a file of its own.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/sdk-calls.jsonl"));
}

TEST(SaveCommand, AFifoIsRefusedWithoutWaitingForAWriter) {
    TemporaryDirectory dir;
    const std::string file = dir.path() + "/gamesave.save";
    // Opening a FIFO to read normally blocks until someone opens it to write, and nobody does
    // here. A command that opened it the plain way would hang until the time limit and exit with
    // 124 instead of 1.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    for (const std::string action : {"show", "set"}) {
        SCOPED_TRACE(action);
        const auto r = chorechampWithin("save " + action + " " + file + (action == "set" ? " money=5" : ""));
        EXPECT_EQ(r.exitCode, 1) << r.out;
        EXPECT_NE(r.out.find("is not a regular file"), std::string::npos) << r.out;
        // set must not put a regular file in its place either, although a successful write
        // replaces what is at the path.
        EXPECT_TRUE(std::filesystem::is_fifo(file));
    }
}

TEST(Autoplay, ASignalTakesTheScratchDirectoryWithTheRun) {
    // SIGTERM and SIGINT each get a fresh run and a fresh temporary directory, so what one run
    // leaves cannot count for the other.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        TemporaryDirectory temporary;
        // Points the game's temporary files at a directory only this test uses, so the scratch
        // directory can be counted. The string must outlive the spawn, since the environment list
        // below just holds a pointer to it.
        const std::string tmpdir = "TMPDIR=" + temporary.path();
        std::vector<char*> environment;
        for (char** e = environ; *e != nullptr; ++e)
            if (!std::string_view(*e).starts_with("TMPDIR=")) environment.push_back(*e);
        environment.push_back(const_cast<char*>(tmpdir.c_str()));
        environment.push_back(nullptr);
        const std::string binary = CHORECHAMP_BINARY;
        // autoplay is given all 28 levels so that it is still playing when the signal arrives.
        // posix_spawn takes pointers to non-const characters, hence the casts, and needs the null
        // entry to find the end of the list.
        std::array<char*, 5> argv = {const_cast<char*>(binary.c_str()), const_cast<char*>("autoplay"),
                                     const_cast<char*>("--levels"), const_cast<char*>("1-28"), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // As a player's terminal starts it: neither signal ignored (a background job's SIGINT is).
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // An ignored signal stays ignored in a started program. If the test runner itself was
        // started with SIGINT ignored, the child could inherit that and the signal might never
        // stop it.
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // The set of signals given above has no effect without this flag.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t child = 0;
        // posix_spawn returns an error number directly instead of setting errno, so 0 is the only
        // success.
        ASSERT_EQ(posix_spawn(&child, binary.c_str(), &actions, &attributes, argv.data(), environment.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);

        // Wait until it plays in its scratch directory, then stop it.
        auto scratchDirectories = [&] {
            std::size_t n = 0;
            for (const auto& entry : std::filesystem::directory_iterator(temporary.path()))
                n += entry.path().filename().string().starts_with("chorechamp-autoplay-");
            return n;
        };
        // Polls every 10 ms for at most a minute, so a slow machine just waits longer and a run
        // that never gets going fails at the ASSERT below.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (scratchDirectories() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(scratchDirectories(), 1u);
        // The directory appears before play is under way; the short wait lets the signal arrive in
        // the middle of a run instead of during start-up.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(child, signal);
        int status = 0;
        // Waits for the end of the process before the directory is counted again; otherwise the
        // count could be taken while the game is still removing it.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The process must end by the signal itself, not by a normal exit with some code, so that
        // whoever started it can tell that it was stopped. Cleaning up therefore may not swallow
        // the signal.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_EQ(scratchDirectories(), 0u);
    }
}

// Starts `chorechamp ARGUMENTS...` in a process of its own, its output gone, and
// returns its id.
pid_t spawnChorechamp(std::vector<std::string> arguments, std::vector<std::string> environment = {}) {
    // No shell stands in between, unlike in shell(): the id returned is that of the game, so it
    // can be killed directly and compared with the process number in its messages. The caller has
    // to end the process and wait for it.
    const std::string binary = CHORECHAMP_BINARY;
    // The program name goes in before any pointers are taken, because inserting moves the strings
    // and would leave earlier pointers dangling.
    arguments.insert(arguments.begin(), binary);
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // This process's environment, with `environment`'s NAME=value entries before it.
    std::vector<char*> envp;
    // The given entries come first because a lookup by name normally stops at the first match, so
    // they win over inherited ones of the same name.
    for (auto& e : environment) envp.push_back(e.data());
    for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
    envp.push_back(nullptr);
    pid_t child = 0;
    // An EXPECT, since ASSERT returns without a value and cannot be used in a function that
    // returns one.
    EXPECT_EQ(posix_spawn(&child, binary.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Two copies of the game on one save: the first owns it for as long as it runs; every
// other command that would write it says so and writes nothing (the window plays on
// without saving), while `save show` still reads. A killed owner blocks nothing.
class OneCopyPerSave : public ::testing::TestWithParam<bool> {};

TEST_P(OneCopyPerSave, ASecondCopyIsToldAndWritesNothingAndAKilledOneBlocksNothing) {
    const bool firstInWindow = GetParam();
    TemporaryDirectory dir;
    const std::string save = dir.path() + "/gamesave.save";
    // Level 4 and 150 coins are the values to find again at the end; the second copies try to
    // write other ones.
    ASSERT_EQ(chorechamp("save set " + save + " currentLevel=4 money=150").exitCode, 0);
    // The first copy plays in a window (offscreen) or headless, until it is killed.
    const pid_t first =
        firstInWindow ? spawnChorechamp({"run", "--window", "270x480", "--data-dir", dir.path()},
                                        {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"})
                      : spawnChorechamp({"run", "--headless", "--frames", "100000000", "--data-dir", dir.path()});
    const std::string lockFile = save + ".lock";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The lock file shows that the first copy has got as far as taking the save. Starting a second
    // copy earlier could let that one become the owner.
    while (!std::filesystem::exists(lockFile) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(lockFile));
    const std::string said = "Chore Champ is already running with this save (process " + std::to_string(first) + ")\n";

    // A headless run, a save command and an autoplay on this data directory must all give way:
    // exit 4, and the message as their entire output, so nothing was played or reported before the
    // check.
    for (const std::string& second : {"run --headless --frames 5 --data-dir " + dir.path(),
                                      "save set " + save + " currentLevel=2 money=50",
                                      "autoplay --levels 4-4 --data-dir " + dir.path()}) {
        const Result r = chorechampWithin(second);
        EXPECT_EQ(r.exitCode, 4) << second << ": " << r.out;
        EXPECT_EQ(r.out, said) << second;
    }
    // The window says it on screen and plays on, saving nothing.
    const std::string trace = dir.path() + "/window-trace.jsonl";
    const Result window = shell("SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 timeout 60 " +
                                std::string(CHORECHAMP_BINARY) + " run --frames 120 --data-dir " + dir.path() +
                                " --trace " + trace + " 2>&1");
    EXPECT_EQ(window.exitCode, 0) << window.out;
    EXPECT_NE(window.out.find("Chore Champ is already running with this save (process " + std::to_string(first) +
                              "); this window plays without saving"),
              std::string::npos)
        << window.out;
    const auto lines = traceLines(trace);
    // Set by any matching text; only the start is compared, as the line on screen may go on after
    // the process number.
    bool shown = false;
    for (const auto& l : named(lines, "text.set"))
        shown |= l["text"].get<std::string>().starts_with("Chore Champ is already running with this save (process " +
                                                          std::to_string(first) + ")");
    EXPECT_TRUE(shown) << "the window did not show why it saves nothing";
    // The first check shows that the window did try to save and was turned down, so the absence of
    // written files below is not just because there was nothing to write.
    EXPECT_FALSE(named(lines, "file.writeRefused").empty());
    EXPECT_TRUE(named(lines, "file.written").empty());

    const Result shownSave = chorechamp("save show " + save);
    EXPECT_EQ(shownSave.exitCode, 0) << shownSave.out;
    // Had the save command above gone through, this would read level 2 and 50 coins. The comma
    // after 150 keeps a longer number such as 1500 from matching.
    EXPECT_NE(shownSave.out.find("\"currentLevel\":4,\"money\":150,"), std::string::npos) << shownSave.out;

    ::kill(first, SIGKILL);
    // SIGKILL cannot be caught, so the first copy has no chance to release anything itself.
    // Waiting for it makes sure it is really gone before the next copy tries to take the save.
    ASSERT_EQ(::waitpid(first, nullptr, 0), first);
    const Result next = chorechampWithin("run --headless --frames 5 --data-dir " + dir.path());
    EXPECT_EQ(next.exitCode, 0) << next.out;
    EXPECT_EQ(chorechamp("save set " + save + " money=175").exitCode, 0);
    EXPECT_NE(chorechamp("save show " + save).out.find("\"money\":175,"), std::string::npos);
}

// Runs the test once per kind of first copy. The lambda gives readable endings, Headless and
// InAWindow, in place of the default 0 and 1; such names must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(FirstCopy, OneCopyPerSave, ::testing::Values(false, true),
                         [](const auto& tested) { return tested.param ? "InAWindow" : "Headless"; });

// The NUL-separated entries of a file in /proc/PID.
std::vector<std::string> procEntries(pid_t pid, const char* file) {
    // Splitting at the zero byte keeps line breaks inside an entry. The one that ends the file
    // adds no extra entry: "a", NUL, "b", NUL gives two. For a process that no longer exists the
    // file does not open and the list is empty.
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file, std::ios::binary);
    std::vector<std::string> entries;
    for (std::string entry; std::getline(in, entry, '\0');) entries.push_back(entry);
    return entries;
}

// A window command starts itself once more, as the same process with the same command
// line, with huge pages (and few arenas) asked of the allocator where the kernel has
// them, keeping the tunables it was given; one that was told about huge pages is left
// as it was.
TEST(WindowStart, AsksForHugePagesOnceAndKeepsWhatItWasGiven) {
    // The kernel lists all modes and puts the active one in brackets, as in "always [madvise]
    // never". Without the file the line stays empty, and the test expects the tunables to be left
    // unchanged.
    std::ifstream modeFile("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string mode;
    std::getline(modeFile, mode);
    const bool hugePages = mode.find("[always]") != std::string::npos || mode.find("[madvise]") != std::string::npos;
    struct Case {
        const char* given;
        std::string seen;
    };
    // With huge pages available, only what is missing gets appended: a given arena_max=2 is kept
    // and just hugetlb=1 follows it, while a given hugetlb=0 counts as an answer and nothing at
    // all is added.
    const Case cases[] = {
        {"", hugePages ? "glibc.malloc.hugetlb=1:glibc.malloc.arena_max=4" : ""},
        {"glibc.malloc.perturb=0",
         hugePages ? "glibc.malloc.perturb=0:glibc.malloc.hugetlb=1:glibc.malloc.arena_max=4" : "glibc.malloc.perturb=0"},
        {"glibc.malloc.arena_max=2", hugePages ? "glibc.malloc.arena_max=2:glibc.malloc.hugetlb=1" : "glibc.malloc.arena_max=2"},
        {"glibc.malloc.hugetlb=0", "glibc.malloc.hugetlb=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        TemporaryDirectory dir;
        const std::vector<std::string> arguments = {"run", "--window", "270x480", "--data-dir", dir.path()};
        // Restarting as the same process keeps this id valid, so the same number serves for
        // reading /proc and for the kill afterwards.
        const pid_t game = spawnChorechamp(arguments, {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0",
                                                       std::string("GLIBC_TUNABLES=") + c.given});
        // The window build holds the save once its world is made.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(dir.path() + "/gamesave.save.lock") && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Both lists must be read while the game is alive, as /proc no longer offers them after
        // the kill.
        const std::vector<std::string> environment = procEntries(game, "environ");
        const std::vector<std::string> commandLine = procEntries(game, "cmdline");
        ::kill(game, SIGKILL);
        ASSERT_EQ(::waitpid(game, nullptr, 0), game);
        ASSERT_FALSE(commandLine.empty()) << "the game did not start its window";
        // The program's own path is left out of the comparison; the rest must match exactly, so
        // the restart may neither add an option nor drop one.
        EXPECT_EQ(std::vector<std::string>(commandLine.begin() + 1, commandLine.end()), arguments);
        // The loader parses the list in place, ending each tunable with a NUL: in /proc
        // those after the first follow as entries of their own.
        std::vector<std::string> tunables;
        for (std::size_t i = 0; i < environment.size(); ++i) {
            if (!environment[i].starts_with("GLIBC_TUNABLES=")) continue;
            // 15 is the length of "GLIBC_TUNABLES=". The loop after it joins the split pieces
            // again: an entry ending in perturb=0 followed by "glibc.malloc.hugetlb=1" becomes one
            // list with a colon between, and i moves past the pieces it used.
            std::string list = environment[i].substr(15);
            while (i + 1 < environment.size() && environment[i + 1].starts_with("glibc.")) list += ":" + environment[++i];
            tunables.push_back(list);
        }
        // Comparing with a list of one also checks that the variable occurs exactly once in the
        // environment.
        EXPECT_EQ(tunables, std::vector<std::string>{c.seen});
    }
}

// The headless build never loads the desktop's libraries (SDL and the eighty behind
// it); a window's command it hands over to the window build beside it, which answers.
TEST(HeadlessBuild, RunsWithoutTheDesktopsLibraries) {
    TemporaryDirectory data;
    // The loader names every library it starts.
    const Result run = [&] {
        // The setting goes into this process's environment, which the command inherits, and is
        // removed right after the run so that later tests are not flooded. The loader writes to
        // standard error, which ends up in Result::out.
        setenv("LD_DEBUG", "libs", 1);
        Result result = chorechamp("run --headless --frames 1 --data-dir " + data.path());
        unsetenv("LD_DEBUG");
        return result;
    }();
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("ran 1 frames"), std::string::npos) << run.out;
    // Guards the loop below: if the loader printed nothing, no library name would be found and the
    // test would pass without having shown anything.
    EXPECT_NE(run.out.find("calling init"), std::string::npos) << "the loader said nothing: " << run.out;
    for (const char* library : {"libSDL2", "libGL", "libEGL", "libfreetype"})
        EXPECT_EQ(run.out.find(library), std::string::npos) << library << " was loaded";
}

// Both the output and the exit code have to come back unchanged through the hand-over: 0 for help,
// and 2 with the usage text for an unknown option.
TEST(HeadlessBuild, HandsTheWindowsCommandsToTheWindowBuild) {
    const Result help = chorechamp("screenshot --help");
    EXPECT_EQ(help.exitCode, 0) << help.out;
    EXPECT_NE(help.out.find("--level N"), std::string::npos) << help.out;
    const Result wrong = chorechamp("screenshot --bogus");
    EXPECT_EQ(wrong.exitCode, 2) << wrong.out;
    EXPECT_NE(wrong.out.find("--level N"), std::string::npos) << "the window build's usage: " << wrong.out;
}

}  // namespace
