// InterfaceSystem: the event system of the interface toolkit. In frame step 4 it turns
// the pointer going down and coming up over the same interactable button into a
// click, and it answers whether a point is over an interface element. Buttons are
// found by the topmost element that catches the pointer (later in hierarchy order is
// drawn on top), then up its parents to the first button.
#pragma once

#include <optional>

#include "engine/world.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace engine {

class InterfaceSystem final : public WorldSystem {
public:
    explicit InterfaceSystem(World& world) : world_(world) {}

    void handlePresses() override;
    void sceneChanged() override { pressed_.reset(); }

    // The topmost active element that catches the pointer at this screen point.
    platform::Graphic* elementAt(platform::Vector2 screenPoint) const;
    platform::Button* buttonAt(platform::Vector2 screenPoint) const;

private:
    // The pointer's position this frame, if it is down (first touch, else the mouse).
    std::optional<platform::Vector2> pointerDown(const InputFrame& input) const;

    World& world_;
    bool wasDown_ = false;
    platform::Vector2 lastPosition_;
    platform::Handle<platform::Button> pressed_;
};

void installInterface(class ModuleInstaller& installer);

}  // namespace engine
