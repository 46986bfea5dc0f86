// Helpers shared by the game core tests: starting a run on a given save file, and
// reading what one audio source was asked to do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/save_format.h"
#include "core/save_record.h"
#include "engine/world.h"
#include "tests/support/test_game.h"

namespace core_tests {

using testing_support::TemporaryDirectory;
using testing_support::TestGame;
using testing_support::TestGameOptions;

inline const std::string SAVE_NAME = "gamesave.save";
// The music player and the effects player, as the GameManager prefab names them.
inline const std::string MUSIC_PLAYER = "GameManager";
inline const std::string EFFECTS_PLAYER = "GameManager/EffectsPlayer";

// A player's record with every list holding item 0 only, as a base for presets.
inline chorechamp::Save playerSave(std::int32_t level) {
    chorechamp::Save save;
    save.currentLevel = level;
    save.axesOwned = save.carsOwned = save.mowersOwned = {true, false, false, false, false, false, false};
    return save;
}

// Options for a run whose data directory already holds `save` as its save file.
inline TestGameOptions onSave(const TemporaryDirectory& directory, const chorechamp::Save& save,
                              TestGameOptions options = {}) {
    testing_support::writeBytes(directory.path() + "/" + SAVE_NAME, chorechamp::encodeSave(save));
    options.dataDirectory = directory.path();
    return options;
}

// A run of the game started on a save file written beforehand.
struct GameOnSave {
    explicit GameOnSave(const chorechamp::Save& save, TestGameOptions options = {})
        : game(onSave(directory, save, std::move(options))) {}
    TemporaryDirectory directory;
    TestGame game;
};

// What the save file in a data directory holds now (after its run has ended).
inline chorechamp::Save savedRecordIn(const std::string& dataDirectory) {
    const auto decoded = chorechamp::decodeSave(testing_support::readBytes(dataDirectory + "/" + SAVE_NAME));
    EXPECT_EQ(decoded.error, "");
    return decoded.save.value_or(chorechamp::Save{});
}

// What the save file holds now; fails the test when it cannot be read.
inline chorechamp::Save savedRecord(const TestGame& game) { return savedRecordIn(game.dataDirectory()); }

// The audio requests (clip, enabled, play, stop) made of the source on one object, in
// order, each without its frame and object.
inline std::vector<nlohmann::json> audioOn(TestGame& game, std::string_view objectPath) {
    std::vector<nlohmann::json> found;
    for (const auto& event : game.world().trace().events()) {
        if (!event["event"].get<std::string>().starts_with("audio.") || event.value("object", "") != objectPath)
            continue;
        nlohmann::json request = event;
        request.erase("frame");
        request.erase("object");
        found.push_back(std::move(request));
    }
    return found;
}

// The clip field an audio event shows for a clip loaded by path: the path when this
// build has the sound, none when it does not (the sounds are made at build time).
inline nlohmann::json clipField(TestGame& game, std::string_view path) {
    const auto& entries = game.world().resources().entries();
    const auto found = entries.find(path);
    if (found == entries.end() || found->second.kind != engine::ResourceKind::AudioClip) return nullptr;
    return std::string(path);
}

inline nlohmann::json clipSet(TestGame& game, std::string_view path) {
    return {{"event", "audio.clip"}, {"clip", clipField(game, path)}};
}
inline nlohmann::json played(TestGame& game, std::string_view path) {
    return {{"event", "audio.play"}, {"clip", clipField(game, path)}};
}
inline nlohmann::json enabledSet(bool enabled) { return {{"event", "audio.enabled"}, {"enabled", enabled}}; }
inline nlohmann::json stopped() { return {{"event", "audio.stop"}}; }

// The names of the calls made to one SDK ("social" or "analytics"), in order.
inline std::vector<std::string> sdkCalls(const TestGame& game, std::string_view sdk) {
    std::vector<std::string> calls;
    for (const auto& event : game.events("sdk"))
        if (event["sdk"] == sdk) calls.push_back(event["call"].get<std::string>());
    return calls;
}

}  // namespace core_tests
