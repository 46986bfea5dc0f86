// ContactLog: a test script that writes the trigger contacts and presses its object
// gets into one shared log, as "label:enter:OtherName@frame" and "label:press@frame".
// With switchOffOnEnter it switches its own collider off at its first contact, as a
// job does that pauses its tool.
#pragma once

#include <string>
#include <vector>

#include "engine/world.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/script_registry.h"

namespace testing_support {

class ContactLog : public platform::Behaviour {
public:
    static std::vector<std::string>& log() {
        static std::vector<std::string> entries;
        return entries;
    }
    static void registerWith(platform::ScriptRegistry& registry) { registry.add<ContactLog>("ContactLog"); }

    std::string label;
    bool switchOffOnEnter = false;

    void declareFields(platform::FieldDeclarations& f) override {
        f.field("label", label);
        f.field("switchOffOnEnter", switchOffOnEnter);
    }

    void onTriggerEnter(platform::Object& other) override {
        note("enter:" + other.name());
        if (switchOffOnEnter) object().getComponent<platform::Collider>()->setEnabled(false);
    }
    void onPress() override { note("press"); }

private:
    void note(const std::string& what) {
        log().push_back(label + ":" + what + "@" + std::to_string(engine::World::current().frame()));
    }
};

}  // namespace testing_support
