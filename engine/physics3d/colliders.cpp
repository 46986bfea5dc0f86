// The platform's colliders and rigid bodies: their settings, and the sign-in with the
// running world's physics that every collider makes when it is made.
#include "platform/physics.h"

#include "engine/physics3d/physics_system.h"
#include "platform/object.h"
#include "platform/rendering.h"

namespace platform {

// Runs before the derived part exists, so the physics only stores a handle here and finds out the
// kind of collider in a later sync. A collider made while no world runs is not registered.
Collider::Collider() {
    if (auto* physics = engine::Physics3dSystem::current()) physics->addCollider(*this);
}

// The physics rebuilds a collider's body when revision_ differs from the value it last saw, so
// setting the same value again costs nothing.
void Collider::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    ++revision_;
}

void Collider::setIgnoresRays(bool ignores) {
    if (ignores == ignoresRays_) return;
    ignoresRays_ = ignores;
    ++revision_;
}

// Off and on again between two steps leaves enabled() as it was; the count still differs, and so
// the physics ends the old overlaps and can report them anew.
void Collider::setEnabled(bool enabled) {
    if (enabled == this->enabled()) return;
    Component::setEnabled(enabled);
    ++switches_;
}

void Collider::copyColliderSettings(Collider& to) const {
    to.trigger_ = trigger_;
    to.ignoresRays_ = ignoresRays_;
}

void BoxCollider::setCenter(const Vector3& center) {
    center_ = center;
    shapeChanged();
}

void BoxCollider::setSize(const Vector3& size) {
    size_ = size;
    shapeChanged();
}

std::unique_ptr<Component> BoxCollider::copy() const {
    auto made = std::make_unique<BoxCollider>();
    copyColliderSettings(*made);
    made->center_ = center_;
    made->size_ = size_;
    return made;
}

void SphereCollider::setCenter(const Vector3& center) {
    center_ = center;
    shapeChanged();
}

// The world radius uses the largest axis of the object's scale: 0.5 at scale (1, 3, 2) becomes
// 1.5.
void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

std::unique_ptr<Component> SphereCollider::copy() const {
    auto made = std::make_unique<SphereCollider>();
    copyColliderSettings(*made);
    made->center_ = center_;
    made->radius_ = radius_;
    return made;
}

// The physics compares this result in each sync, so a new mesh in the MeshHolder is noticed
// without a change of revision_.
std::shared_ptr<const Mesh> MeshCollider::mesh() const {
    if (mesh_) return mesh_;
    const auto* holder = object().getComponent<MeshHolder>();
    return holder != nullptr ? holder->mesh() : nullptr;
}

void MeshCollider::setMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    shapeChanged();
}

std::unique_ptr<Component> MeshCollider::copy() const {
    auto made = std::make_unique<MeshCollider>();
    copyColliderSettings(*made);
    // The mesh is shared, not duplicated. An unset one stays unset, so the copy looks to its own
    // object's MeshHolder.
    made->mesh_ = mesh_;
    return made;
}

// The object moves at the start of the next fixed step. Several calls before it queue the body
// once, and the last position wins.
void RigidBody::movePosition(const Vector3& worldPosition) {
    pendingMove_ = worldPosition;
    if (queued_) return;
    if (auto* physics = engine::Physics3dSystem::current()) {
        physics->queueMove(*this);
        queued_ = true;
    }
}

std::unique_ptr<Component> RigidBody::copy() const { return std::make_unique<RigidBody>(); }

std::optional<RaycastHit> raycast(const Ray& ray, std::optional<float> maxDistance) {
    auto* physics = engine::Physics3dSystem::current();
    if (physics == nullptr) return std::nullopt;
    return physics->raycast(ray, maxDistance);
}

std::optional<RaycastHit> raycastFromCamera(Vector2 screenPoint) {
    const Camera* camera = mainCamera();
    if (camera == nullptr) return std::nullopt;
    return raycast(camera->screenPointToRay(screenPoint));
}

}  // namespace platform
