// A recorded session of the first chop level, replayed by the chorechamp command from
// the menu's tap to the finish: what the player is shown at the end and what is saved.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/save_format.h"
#include "tests/support/test_game.h"

namespace {

constexpr const char* RECORDING = CHORECHAMP_FIXTURES "/input/chop_level1.jsonl";

// The frame of the recording's last line.
long lastRecordedFrame() {
    std::ifstream in(RECORDING);
    long last = 0;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) last = nlohmann::json::parse(line)["frame"].get<long>();
    return last;
}

TEST(ChopReplay, ARecordedFirstLevelPlaysFromTheMenuToTheNextJob) {
    testing_support::TemporaryDirectory dir;
    const long frames = lastRecordedFrame() + 90;  // and the end screen's second
    const std::string command = std::string(CHORECHAMP_BINARY) + " run --headless --frames " + std::to_string(frames) +
                                " --data-dir " + dir.path() + " --input " + RECORDING + " --trace " + dir.path() +
                                "/trace.jsonl >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    std::vector<std::string> endTexts;
    std::ifstream trace(dir.path() + "/trace.jsonl");
    for (std::string line; std::getline(trace, line);) {
        const auto e = nlohmann::json::parse(line);
        if (e["event"] == "text.set" && e["object"] == "HUD/TapToPlayText") endTexts.push_back(e["text"]);
    }
    EXPECT_EQ(endTexts, std::vector<std::string>{"NEXT JOB"});

    const auto loaded = chorechamp::decodeSave(testing_support::readBytes(dir.path() + "/gamesave.save"));
    ASSERT_TRUE(loaded.save.has_value());
    EXPECT_EQ(loaded.save->currentLevel, 2);
    EXPECT_EQ(loaded.save->money, 50);
}

}  // namespace
