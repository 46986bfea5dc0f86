// Physics2DSystem: the 2D physics module behind platform/physics2d.h. It keeps a Box2D
// world in step with the RigidBody2D and Collider2D components of the running world,
// steps it in the fixed physics step (frame step 3), moves the objects after their
// bodies, and then tells the scripts of the contacts the step made. It also answers
// which object's 2D collider lies under a point, and takes part in presses (frame step
// 4): the main camera's ray meets a 2D collider where it crosses the plane z = the
// collider's object's z, and the nearest of the 2D and 3D hits wins (see
// engine/press_system.h).
//
// Keeping in step, at the start of every fixed step (and of every query):
//   - components sign themselves in when they are made; the system holds Handles and
//     forgets what is gone, so nothing reaches it, or Box2D, from a destructor;
//   - a body or collider of an object that is hidden (or on its way out), or a disabled
//     component, is taken out of the simulation (a Box2D body disabled, the fixtures of
//     a collider removed) and comes back when shown or enabled again;
//   - an object whose position or rotation about z is not what the last step left
//     takes its body there;
//   - a collider whose settings or object scale changed gets new fixtures.
// Contacts are counted per pair of colliders while Box2D steps (its contact listener)
// and told to the scripts only after b2World::Step has returned, since scripts may
// hide or destroy objects; see platform/physics2d.h for the rules.
//
// Trace: "collision2d.begin" {object, other} once per beginning touch, object being
// the collider made first.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/world.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/physics2d.h"

class b2World;

namespace engine {

class ModuleInstaller;

class Physics2DSystem final : public WorldSystem {
public:
    explicit Physics2DSystem(World& world);
    ~Physics2DSystem() override;
    Physics2DSystem(const Physics2DSystem&) = delete;
    Physics2DSystem& operator=(const Physics2DSystem&) = delete;

    // The system of the current world; none in a world without this module.
    static Physics2DSystem* current();

    void fixedStep(float seconds) override;
    void sceneChanged() override;

    // Sign-ins, from the components' constructors.
    void addBody(platform::RigidBody2D& body);
    void addCollider(platform::Collider2D& collider);

    // The object of an enabled 2D collider that contains the point (x, y in world
    // units), on an active object; none when there is none. Of several, the nearest a
    // camera looking along +z (the smallest z), then the collider made last.
    platform::Object* objectAt(platform::Vector2 worldPoint);

    // For presses through a camera: the 2D collider met first by a ray, each collider
    // lying in the plane z = its object's z; with the distance along the ray.
    struct RayHit {
        platform::Object* object;
        float distance;
    };
    std::optional<RayHit> objectOnRay(const platform::Vector3& origin, const platform::Vector3& direction);

    // Colliders now in the simulation (with fixtures, on an active object).
    std::size_t collidersInWorld() const;

private:
    struct Body;
    struct Collider;
    struct Touch;
    class Listener;

    void sync();
    void adoptNew();
    void syncBody(Body& body);
    void syncCollider(Collider& collider);
    Body* ownerFor(const platform::Collider2D& component);
    Body& bodyFor(platform::Object& object, platform::RigidBody2D* rigidBody);
    void removeBody(Body& body);
    void buildFixtures(Collider& collider);
    void removeFixtures(Collider& collider);
    void followBodies();
    void tellContacts();

    void touchBegan(Collider* a, Collider* b);
    void touchEnded(Collider* a, Collider* b);

    World& world_;
    std::unique_ptr<b2World> physics_;
    std::unique_ptr<Listener> listener_;
    std::vector<platform::Handle<platform::RigidBody2D>> newBodies_;
    std::vector<platform::Handle<platform::Collider2D>> newColliders_;
    std::vector<std::unique_ptr<Body>> bodies_;
    std::vector<std::unique_ptr<Collider>> colliders_;
    std::vector<Touch> touches_;  // in the order the pairs began to touch
    std::uint64_t nextColliderId_ = 0;
    bool joinedPresses_ = false;
};

// What presses ask: the object under a world point, as Physics2DSystem::objectAt; none
// in a world without 2D physics.
platform::Object* pressedObject2D(World& world, platform::Vector2 worldPoint);

void installPhysics2D(ModuleInstaller& installer);

}  // namespace engine
