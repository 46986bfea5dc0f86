// EventLog: a test script that writes every animation event it hears, with its own
// label and the frame, into a shared log. It has the method "Mark" and no other.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.h"
#include "platform/device.h"
#include "platform/script_registry.h"

namespace motion_test {

class EventLog : public platform::Behaviour {
public:
    static std::vector<std::string>& log() {
        static std::vector<std::string> entries;
        return entries;
    }
    static void registerWith(platform::ScriptRegistry& registry) { registry.add<EventLog>("EventLog"); }

    std::string label;
    void declareFields(platform::FieldDeclarations& f) override { f.field("label", label); }

    bool onAnimationEvent(std::string_view method, int argument) override {
        if (method != "Mark") return false;
        const int frame = int(platform::timeSinceStart() * 60.0 + 0.5) + 1;
        log().push_back(label + ":" + std::to_string(argument) + "@" + std::to_string(frame));
        return true;
    }
};

}  // namespace motion_test
