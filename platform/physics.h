// 3D collisions: colliders on scene objects, kinematic rigid bodies moved to
// positions, trigger contacts and ray casts. The jobs steer cars and mowers with
// rigid-body moves, count what they touch through Behaviour::onTriggerEnter, switch
// a tool's collider off for a while, and cast rays from the main camera through the
// pointer. The engine's physics module (Bullet's collision detection, no dynamics)
// answers them; scripts never see it.
//
// Contacts. In every fixed physics step (0.02 s, frame step 3) the engine looks for
// pairs of colliders that began to overlap since the step before. When at least one
// of the two is a trigger, both objects are told: Behaviour::onTriggerEnter(other) on
// every enabled script of each, first on the object that moved into the other.
//   - No rigid body is needed: any two colliders count, whether they are moved by a
//     rigid body, by setting the object's position, or not at all. (Scenes need a
//     RigidBody only where a script calls movePosition.)
//   - An overlap that goes on gives nothing more. Once the two have parted — or one
//     was switched off, hidden or destroyed — meeting again is a new beginning; a
//     collider switched on where it already overlaps another begins an overlap then.
//   - A collider switched off, or on a hidden or destroyed object, gives no contact
//     from that moment on, also none still due later in the same step.
//   - Two colliders on the same object never touch each other; neither do two mesh
//     colliders (a mesh collider is for ground, walls and fences: give moving things
//     a box or a sphere).
//   - Colliders that only stand still next to each other from the scene's start
//     begin their overlap in the first physics step.
//
// Rays meet every enabled collider of an active object, triggers included, except
// those that ignore rays; the nearest hit wins.
#pragma once

#include <memory>
#include <optional>

#include "platform/camera.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/resources.h"

namespace engine {
class Physics3dSystem;
}

namespace platform {

class Object;

// What every collider has: the trigger flag, the ray flag and the enabled switch.
class Collider : public Component {
public:
    // A trigger is a volume that reports overlaps; two colliders of which neither is a
    // trigger give no callback when they overlap.
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);

    // Objects in the way that the pointer must see through (a glass pane, an effect)
    // ignore rays: ray casts and presses pass them by. Contacts are not affected.
    bool ignoresRays() const { return ignoresRays_; }
    void setIgnoresRays(bool ignores);

    // Off: no contacts and no ray hits from this moment on.
    void setEnabled(bool enabled) override;

protected:
    // Every collider made while a world runs takes part in its physics.
    Collider();
    // A shape setting changed; the engine rebuilds the shape at the next step or ray.
    void shapeChanged() { ++revision_; }
    void copyColliderSettings(Collider& to) const;

private:
    friend class engine::Physics3dSystem;
    bool trigger_ = false;
    bool ignoresRays_ = false;
    unsigned revision_ = 0;  // any setting
    unsigned switches_ = 0;  // times switched off or on
};

// A box around center (in the object's own space), size along the object's axes;
// the object's scale scales it.
class BoxCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void setCenter(const Vector3& center);
    const Vector3& size() const { return size_; }
    void setSize(const Vector3& size);

    std::unique_ptr<Component> copy() const override;

private:
    Vector3 center_;
    Vector3 size_{1.0f, 1.0f, 1.0f};
};

// A ball around center; the largest of the object's scale factors scales the radius.
class SphereCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void setCenter(const Vector3& center);
    float radius() const { return radius_; }
    void setRadius(float radius);

    std::unique_ptr<Component> copy() const override;

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

// The triangles of a mesh: its own mesh when one is set, else the mesh of the
// object's MeshHolder at each step (so a job that swaps the mesh swaps the shape).
class MeshCollider : public Collider {
public:
    // The mesh the collider has this moment; none when there is none (then it touches
    // nothing and no ray meets it).
    std::shared_ptr<const Mesh> mesh() const;
    const std::shared_ptr<const Mesh>& ownMesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const Mesh> mesh);

    std::unique_ptr<Component> copy() const override;

private:
    std::shared_ptr<const Mesh> mesh_;
};

// A kinematic body: it moves only where a script sends it, never by forces. Moves
// happen in the fixed physics step, as on a phone: movePosition stores the target,
// the next step puts the object there and then finds the contacts it made. Of
// several moves before one step, the last counts.
class RigidBody : public Component {
public:
    void movePosition(const Vector3& worldPosition);
    // The target waiting for the next physics step, if any.
    const std::optional<Vector3>& pendingMove() const { return pendingMove_; }

    std::unique_ptr<Component> copy() const override;

private:
    friend class engine::Physics3dSystem;
    std::optional<Vector3> pendingMove_;
    bool queued_ = false;
};

struct RaycastHit {
    Vector3 point;
    Vector3 normal;  // of the surface hit, unit length
    float distance;  // from the ray's origin
    Collider* collider;
    Object& object() const { return collider->object(); }
};

// The nearest collider the ray meets within maxDistance (none: without limit).
std::optional<RaycastHit> raycast(const Ray& ray, std::optional<float> maxDistance = std::nullopt);

// The nearest collider met by the main camera's ray through a screen point (pixels
// from the bottom-left), without length limit; none without a main camera or a hit.
std::optional<RaycastHit> raycastFromCamera(Vector2 screenPoint);

}  // namespace platform
