// ContactLog2D: a test script that writes the 2D contacts and presses its object gets
// into one shared log, as "label:begin:OtherName@frame", "label:stay:OtherName@frame"
// and "label:press:ObjectName@frame". With
// hideOther or destroyOther it does that to what it begins to touch, as the feeding
// job does with the food it eats.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/script_registry.h"

namespace physics2d_test {

class ContactLog2D : public platform::Behaviour {
public:
    static std::vector<std::string>& log() {
        static std::vector<std::string> entries;
        return entries;
    }
    static void registerWith(platform::ScriptRegistry& registry) { registry.add<ContactLog2D>("ContactLog2D"); }

    std::string label;
    bool hideOther = false;
    bool destroyOther = false;

    void declareFields(platform::FieldDeclarations& f) override {
        f.field("label", label);
        f.field("hideOther", hideOther);
        f.field("destroyOther", destroyOther);
    }

    void onCollisionBegin2D(platform::Object& other) override {
        note("begin", other);
        if (hideOther) other.setActive(false);
        if (destroyOther) platform::destroy(other);
    }
    void onCollisionStay2D(platform::Object& other) override { note("stay", other); }
    void onPress() override { note("press", object()); }

private:
    void note(const char* what, const platform::Object& other) {
        const int frame = int(platform::timeSinceStart() * 60.0 + 0.5) + 1;
        log().push_back(label + ":" + what + ":" + other.name() + "@" + std::to_string(frame));
    }
};

}  // namespace physics2d_test
