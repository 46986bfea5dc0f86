// JobGame: a run of the game for the tests of the tappable jobs (bottle inspection,
// animal feeding, pipes). It presets the save file (level, settings), boots on a given
// operating system into the level's scene or a fixture scene, and plays through the
// real input path only: a tap on the menu to play, and presses on scene objects at the
// screen points the main camera shows them at. It also reads the feedback a player
// gets (vibrations and haptics) off the trace. The pipes' tests own it because the
// other two jobs build on presses; the level game of the test support does the rest.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/save_format.h"
#include "core/singleton.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "tests/support/level_game.h"

namespace job_testing {

using JobGameOptions = testing_support::LevelGameOptions;

class JobGame : public testing_support::LevelGame {
public:
    explicit JobGame(JobGameOptions options) : LevelGame(std::move(options)) {}

    // A finger goes down on the object's collider, as the camera shows it, for one
    // frame and is lifted in the next. Returns the frame of the press.
    long press(std::string_view nameOrPath) {
        hold(screenPointOf(nameOrPath));
        game().step();
        const long pressed = frame();
        lift();
        game().step();
        return pressed;
    }

    // The middle of the object's 3D box, or its position, on screen.
    static platform::Vector2 screenPointOf(std::string_view nameOrPath) {
        const platform::Object* object = platform::findObject(nameOrPath);
        const platform::Camera* camera = platform::mainCamera();
        if (object == nullptr || camera == nullptr) {
            ADD_FAILURE() << "no \"" << nameOrPath << "\" in view";
            return {};
        }
        platform::Vector3 centre = object->position();
        if (const auto* box = object->getComponent<platform::BoxCollider>()) {
            const platform::Vector3 s = object->lossyScale();
            const platform::Vector3 c = box->center();
            centre = centre + object->rotation().rotate({c.x * s.x, c.y * s.y, c.z * s.z});
        }
        const platform::Vector3 p = camera->worldToScreenPoint(centre);
        return {p.x, p.y};
    }
};

// The touch feedback a player felt, in order: "vibrate 35", "pattern" (the success
// pattern: twelve durations of 25 ms, once) and "haptic ImpactLight" and the like.
inline std::vector<std::string> feedbackOf(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> felt;
    for (const auto& e : events) {
        const std::string kind = e["event"];
        if (kind == "vibrate") {
            felt.push_back("vibrate " + std::to_string(e["milliseconds"].get<long>()));
        } else if (kind == "vibrate.pattern") {
            const bool success = e["durations"] == nlohmann::json(std::vector<long>(12, 25)) && e["repeat"] == -1;
            felt.push_back(success ? "pattern" : "pattern " + e.dump());
        } else if (kind == "haptic") {
            felt.push_back("haptic " + e["type"].get<std::string>());
        }
    }
    return felt;
}
inline std::vector<std::string> feedbackOf(testing_support::TestGame& game) {
    return feedbackOf(game.world().trace().events());
}

// One event's cue by the game's convention: the Android value on a system named
// "Android", else the iOS type unless the system is Windows; nothing with vibrations off.
struct Cue {
    std::string android;  // "vibrate 20", "pattern"; empty: none
    std::string ios;      // "haptic Failure"; empty: none
};
struct System {
    const char* operatingSystem;
    bool disableVib;
};
inline std::vector<std::string> felt(const System& system, const std::vector<Cue>& cues) {
    std::vector<std::string> out;
    if (system.disableVib) return out;
    const std::string os = system.operatingSystem;
    for (const Cue& cue : cues) {
        const std::string& one = os.find("Android") != std::string::npos   ? cue.android
                                 : os.find("Windows") != std::string::npos ? std::string()
                                                                           : cue.ios;
        if (!one.empty()) out.push_back(one);
    }
    return out;
}
inline void PrintTo(const System& s, std::ostream* out) {
    *out << s.operatingSystem << (s.disableVib ? ", vibrations off" : "");
}
inline const System SYSTEMS[] = {
    {"Android 14", false}, {"iOS 17.2", false}, {"Windows 11", false}, {"Android 14", true}};

}  // namespace job_testing
