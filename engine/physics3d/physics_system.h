// Physics3dSystem: the 3D collision world behind platform/physics.h and
// platform/camera.h. It keeps a Bullet collision world (broadphase and narrow phase
// only, no dynamics) in step with the colliders of the running world, applies
// rigid-body moves and reports trigger contacts in the fixed physics step (frame
// step 3), answers ray casts, and knows the cameras for mainCamera().
//
// Colliders and cameras sign themselves in when they are made; the system holds
// Handles and forgets what is gone, so nothing reaches it from a destructor. To keep
// the step cheap the system never rebuilds its world: each step (and each ray cast)
// it compares every collider's world pose with the one it last gave Bullet and moves
// only what moved, and only colliders that moved, were switched on or changed shape
// are tested for new overlaps; a pair of colliders that both stand still cannot
// begin or end an overlap.
//
// Trace: "trigger.enter" {object, other} once per beginning overlap with a trigger
// that a script on either object hears of; object is the one that moved into the
// other (the first made when both did).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "engine/world.h"
#include "platform/camera.h"
#include "platform/physics.h"

namespace engine {

class ModuleInstaller;

class Physics3dSystem final : public WorldSystem {
public:
    explicit Physics3dSystem(World& world);
    ~Physics3dSystem() override;
    Physics3dSystem(const Physics3dSystem&) = delete;
    Physics3dSystem& operator=(const Physics3dSystem&) = delete;

    // The system of the current world; none in a world without this module.
    static Physics3dSystem* current();

    void fixedStep(float seconds) override;

    // Sign-ins, from the components.
    void addCollider(platform::Collider& collider);
    void addCamera(platform::Camera& camera);
    void queueMove(platform::RigidBody& body);

    std::optional<platform::RaycastHit> raycast(const platform::Ray& ray, std::optional<float> maxDistance);
    platform::Camera* mainCamera();

    // Colliders now in the collision world (enabled, on active objects, with a shape).
    std::size_t collidersInWorld() const;

private:
    struct State;
    void applyMoves();
    void sync();
    void findContacts();
    std::unique_ptr<State> state_;
};

void installPhysics3d(ModuleInstaller& installer);

}  // namespace engine
