#include "jobs/steering.h"

#include "core/singleton.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/resources.h"

namespace chorechamp {

bool steeringInputHeld(bool& once) {
    const Singleton* game = Singleton::Instance();
    if (game == nullptr || game->gamePaused) return false;
    if (once) {
        once = false;
        return false;
    }
    // Level-triggered: a finger held still steers in every frame.
    return platform::touchCount() > 0 || platform::primaryButtonHeld();
}

std::optional<platform::Vector3> pointerHit() {
    const auto hit = platform::raycastFromCamera(platform::pointerPosition());
    if (!hit) return std::nullopt;
    return hit->point;
}

void driveToward(platform::Object& vehicle, const platform::Vector3& target, float step, VehicleFront front) {
    auto* body = vehicle.getComponent<platform::RigidBody>();
    if (body == nullptr) return;
    // Frames (1/60 s) outnumber physics steps (1/50 s); starting from the waiting move
    // keeps the speed the frame time promises instead of dropping every sixth frame.
    const platform::Vector3 from = body->pendingMove().value_or(vehicle.position());
    body->movePosition(platform::moveTowards(from, target, step));

    const platform::Vector3 ahead = target - from;
    // On the target there is no direction to face: the heading stays as it was,
    // rather than the car's half turn flipping it every frame.
    if (ahead.length() < 1e-6f) return;
    const platform::Vector3 up{0.0f, 1.0f, 0.0f};
    platform::Quaternion facing = platform::Quaternion::lookRotation(ahead, up);
    if (front == VehicleFront::MinusZ) facing = facing * platform::Quaternion::fromAxisAngle(up, 180.0f);
    vehicle.setRotation(facing);
}

void dressVehicle(platform::Object& vehicle, const std::optional<std::string>& meshPath,
                  const std::vector<MaterialSlot>& slots) {
    if (meshPath)
        if (auto* holder = vehicle.getComponent<platform::MeshHolder>())
            holder->setMesh(platform::load<platform::Mesh>(*meshPath));
    auto* renderer = vehicle.getComponent<platform::Renderer>();
    if (renderer == nullptr) return;
    auto materials = renderer->materials();
    for (const auto& [slot, path] : slots) {
        // A renderer with fewer slots than the item uses grows to fit.
        if (slot >= materials.size()) materials.resize(slot + 1);
        materials[slot] = platform::load<platform::Material>(path);
    }
    renderer->setMaterials(std::move(materials));
}

}  // namespace chorechamp
