// PressSystem: presses on scene objects, in frame step 4. When the pointer goes down
// this frame — a touch whose id was not there in the frame before or, with no touch
// on the screen, the primary mouse button that was not held before — the system
// finds the nearest object under the point and calls Behaviour::onPress() on its
// enabled scripts. Holding, dragging and releasing give nothing.
//
// Who is under the point: each physics module joins with addPressTest — the 3D module
// with the main camera's ray against the enabled 3D colliders of active objects that do
// not ignore rays, the 2D module with its colliders — and the nearest answer of all
// wins, by distance from the camera. installModules makes the system, before the
// modules that join it.
//
// Interface elements over the point take the press away from the world: the press
// asks pointerOverInterface first, which answers no until the interface module sets
// it (installPhysics3d leaves it so).
//
// Trace: "press" {object} for each press that reaches an object.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/world.h"
#include "platform/math.h"
#include "platform/object.h"

namespace engine {

class PressSystem final : public WorldSystem {
public:
    explicit PressSystem(World& world) : world_(world) {}

    void handlePresses() override;

    struct PressHit {
        platform::Object* object;
        float distance;  // from the camera, to choose the nearest of several tests
    };
    // Answers which object of one kind is under a screen point, if any.
    using PressTest = std::function<std::optional<PressHit>(platform::Vector2 screenPoint)>;
    void addPressTest(PressTest test) { tests_.push_back(std::move(test)); }

    // True when an interface element under the screen point catches the pointer.
    std::function<bool(platform::Vector2 screenPoint)> pointerOverInterface = [](platform::Vector2) { return false; };

private:
    void press(platform::Vector2 screenPoint);

    World& world_;
    std::vector<PressTest> tests_;
    std::vector<int> touchesBefore_;
    bool buttonBefore_ = false;
};

}  // namespace engine
