// RecordedRun: the chorechamp command run headless on a fresh data directory preset
// to a level, replaying a recorded input file; the tests read its trace and save file
// back. A test binary that uses it defines CHORECHAMP_BINARY (and depends on the
// command) and CHORECHAMP_FIXTURES.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/save_format.h"
#include "tests/support/test_game.h"

namespace job_testing {

// The chorechamp command, run on a fresh data directory preset to a level, replaying
// recorded input; its trace and save are read back.
struct RecordedRun {
    RecordedRun(std::int32_t level, const std::string& inputFile, long frames) {
        ok = command("save set " + directory.path() + "/gamesave.save currentLevel=" + std::to_string(level)) == 0 &&
             command("run --headless --frames " + std::to_string(frames) + " --data-dir " + directory.path() +
                     " --input " + inputFile + " --trace " + directory.path() + "/trace.jsonl") == 0;
        std::ifstream in(directory.path() + "/trace.jsonl");
        for (std::string line; std::getline(in, line);) trace.push_back(nlohmann::json::parse(line));
    }
    std::vector<nlohmann::json> named(std::string_view event) const {
        std::vector<nlohmann::json> found;
        for (const auto& e : trace)
            if (e["event"] == event) found.push_back(e);
        return found;
    }
    chorechamp::Save saved() const {
        return chorechamp::decodeSave(testing_support::readBytes(directory.path() + "/gamesave.save"))
            .save.value_or(chorechamp::Save{});
    }

    testing_support::TemporaryDirectory directory;
    bool ok = false;
    std::string output;
    std::vector<nlohmann::json> trace;

private:
    int command(const std::string& arguments) {
        FILE* pipe = popen((std::string(CHORECHAMP_BINARY) + " " + arguments + " 2>&1").c_str(), "r");
        if (pipe == nullptr) return -1;
        std::array<char, 4096> buffer{};
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// A recorded session of one level, and whether the player's input finishes it.
struct RecordedSession {
    const char* input;  // under tests/fixtures/input
    std::int32_t level;
    bool finishes;
};
inline void PrintTo(const RecordedSession& s, std::ostream* out) { *out << s.input; }

// Plays the session for a number of frames and checks its end: "NEXT JOB", the next
// level and 50 coins for a finish; "TRY AGAIN", the same level and no coins otherwise.
inline void expectRecordedEnd(const RecordedSession& session, long frames) {
    const RecordedRun run(session.level, std::string(CHORECHAMP_FIXTURES "/input/") + session.input, frames);
    ASSERT_TRUE(run.ok) << run.output;
    std::vector<std::string> ends;
    for (const auto& e : run.named("text.set"))
        if (e["object"] == "HUD/TapToPlayText") ends.push_back(e["text"]);
    EXPECT_EQ(ends, std::vector<std::string>{session.finishes ? "NEXT JOB" : "TRY AGAIN"});
    const chorechamp::Save saved = run.saved();
    EXPECT_EQ(saved.currentLevel, session.finishes ? session.level + 1 : session.level);
    EXPECT_EQ(saved.money, session.finishes ? 50 : 0);
}

}  // namespace job_testing
