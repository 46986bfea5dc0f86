// Probe: a test script that writes every engine callback it gets into a shared log,
// declares one field of each kind a scene file can set, and can start a routine.
#pragma once

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/script_registry.h"

namespace testing_support {

class Probe : public platform::Behaviour {
public:
    static std::vector<std::string>& log() {
        static std::vector<std::string> entries;
        return entries;
    }
    static void registerWith(platform::ScriptRegistry& registry) { registry.add<Probe>("Probe"); }

    std::string label;
    int count = 0;
    float speed = 0.0f;
    bool flag = false;
    std::vector<int> numbers;
    std::vector<std::string> names;
    platform::Handle<platform::Object> target;
    std::vector<platform::Handle<platform::Object>> targets;
    platform::Handle<platform::AudioSource> source;
    std::vector<std::string> ownLog;  // what this one instance was told

    void declareFields(platform::FieldDeclarations& f) override {
        f.field("label", label);
        f.field("count", count);
        f.field("speed", speed);
        f.field("flag", flag);
        f.field("numbers", numbers);
        f.field("names", names);
        f.field("target", target);
        f.field("targets", targets);
        f.field("source", source);
    }

    void onCreate() override { note("create"); }
    void onSceneStart() override { note("start"); }
    void onFrame() override { note("frame"); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }

    // Logs "wake" after each wait, with the game time.
    void startWaiting(std::vector<float> waits) { startRoutine(waitInTurn(std::move(waits))); }

private:
    void note(const std::string& what) {
        log().push_back(what + ":" + label);
        ownLog.push_back(what);
    }
    platform::Routine waitInTurn(std::vector<float> waits) {
        note("routine-begins");
        for (float w : waits) {
            co_await platform::seconds(w);
            note("wake@" + std::to_string(int(platform::timeSinceStart() * 60.0 + 0.5)));
        }
    }
};

}  // namespace testing_support
