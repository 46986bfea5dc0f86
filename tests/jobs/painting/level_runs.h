// A level of the game's own content (scenes and generated art) for the painting and
// shelves tests: booted in-process from a preset save, or replayed from a recorded
// input file by the chorechamp command, with what the player was shown at the end
// and what was saved.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/save_format.h"
#include "core/singleton.h"
#include "tests/jobs/steering_test_support.h"
#include "tests/support/level_game.h"
#include "tests/support/test_game.h"

namespace level_runs {

// Everything Level5 names, for games on stand-ins (steering_testing::JobGame): the
// painting and shelves fixture games boot through Level5 before they open their scene.
inline const std::vector<std::string> LEVEL_FIVE_STANDINS{
    "Materials/Paint",   "Materials/FenceRaw", "Materials/Wood",   "Materials/Metal",    "Materials/Ground",
    "Meshes/FencePlane", "Meshes/FenceRail",   "Meshes/FencePost", "Meshes/PaintRoller", "Meshes/Ground"};

// A new player at `level`, booted into its scene and past the menu's tap to play.
class LevelGame : public testing_support::LevelGame {
public:
    explicit LevelGame(std::int32_t level) : testing_support::LevelGame({.level = level}) {
        EXPECT_EQ(game().world().sceneName(), "Level" + std::to_string(level));
        play();
    }
};

struct Replayed {
    std::vector<nlohmann::json> trace;
    std::vector<std::string> endTexts;  // what the end screen's label said, in order
    chorechamp::Save save;
};

// Plays a recording (a file under tests/fixtures/input) from a new player at `level`
// to a second and a half past its last line.
inline Replayed replay(const std::string& recording, std::int32_t level) {
    Replayed result;
    const std::string file = std::string(CHORECHAMP_FIXTURES) + "/input/" + recording;
    testing_support::TemporaryDirectory dir;
    const std::string save = dir.path() + "/gamesave.save";
    const auto set = steering_testing::runChorechamp(CHORECHAMP_BINARY,
                                                     "save set " + save + " currentLevel=" + std::to_string(level));
    EXPECT_EQ(set.exitCode, 0) << set.out;
    long last = 0;
    for (const auto& line : steering_testing::traceFile(file)) last = line["frame"].get<long>();
    const auto run = steering_testing::runChorechamp(
        CHORECHAMP_BINARY, "run --headless --frames " + std::to_string(last + 90) + " --data-dir " + dir.path() +
                               " --input " + file + " --trace " + dir.path() + "/trace.jsonl");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    result.trace = steering_testing::traceFile(dir.path() + "/trace.jsonl");
    for (const auto& e : result.trace)
        if (e["event"] == "text.set" && e["object"] == "HUD/TapToPlayText") result.endTexts.push_back(e["text"]);
    const auto loaded = chorechamp::decodeSave(testing_support::readBytes(save));
    EXPECT_TRUE(loaded.save.has_value()) << loaded.error;
    if (loaded.save) result.save = *loaded.save;
    return result;
}

}  // namespace level_runs
