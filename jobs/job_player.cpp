// The helpers the job players share: where a finger shows a point of the scene, and
// which pieces a press reaches.
#include "jobs/job_player.h"

#include <cmath>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/physics.h"
#include "platform/physics2d.h"

namespace chorechamp {

namespace play {

platform::PlayerInput touchAt(platform::Vector2 point) {
    platform::PlayerInput input;
    input.touches.push_back({0, point});
    input.pointer = point;
    return input;
}

// The pointer stays at the last point while the touch list is empty, so the finger lifts without
// the pointer jumping.
platform::PlayerInput released(platform::Vector2 lastPoint) {
    platform::PlayerInput input;
    input.pointer = lastPoint;
    return input;
}

std::optional<platform::Vector2> onScreen(const platform::Vector3& worldPosition) {
    platform::Camera* camera = platform::mainCamera();
    if (camera == nullptr) return std::nullopt;
    const platform::Vector3 p = camera->worldToScreenPoint(worldPosition);
    // z is the depth in front of the camera; at or behind it, x and y name no place a finger could
    // touch.
    if (p.z <= 0.0f) return std::nullopt;
    return platform::Vector2{p.x, p.y};
}

// Height is left out of the final comparison: a hit 0.03 off in both x and z is about 0.042 away
// and passes, while 0.04 in both is about 0.057 and fails.
std::optional<platform::Vector2> groundPoint(const platform::Vector3& ground) {
    const auto point = onScreen(ground);
    if (!point || platform::buttonAt(*point)) return std::nullopt;
    if (point->x < 0.0f || point->y < 0.0f || point->x > float(platform::screenWidth()) ||
        point->y > float(platform::screenHeight()))
        return std::nullopt;
    const auto hit = platform::raycastFromCamera(*point);
    if (!hit) return std::nullopt;
    // Something standing above the ground there would take the ray, and the vehicle with it.
    if (std::hypot(hit->point.x - ground.x, hit->point.z - ground.z) > GROUND_TOLERANCE) return std::nullopt;
    return point;
}

// Returns the world point, not the screen point, so it can go straight to GroundFinger::holdOn.
// The ring is tried in 45-degree steps from +x: with reach 0.3, k = 0 adds 0.3 to x and k = 2 adds
// 0.3 to z.
std::optional<platform::Vector3> aimAt(const platform::Vector3& ground, float reach) {
    if (groundPoint(ground)) return ground;
    constexpr int AROUND = 8;
    for (int k = 0; k < AROUND; ++k) {
        const float angle = 6.2831853f * float(k) / float(AROUND);
        const platform::Vector3 p{ground.x + reach * std::cos(angle), ground.y, ground.z + reach * std::sin(angle)};
        if (groundPoint(p)) return p;
    }
    return std::nullopt;
}

bool hasTrigger(const platform::Object& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const auto* collider = dynamic_cast<const platform::Collider*>(&object.component(i));
        if (collider != nullptr && collider->enabled() && collider->isTrigger()) return true;
    }
    return false;
}

// Without a body, or with no move waiting, this is the object's present position.
platform::Vector3 vehiclePosition(const platform::Object& vehicle) {
    const auto* body = vehicle.getComponent<platform::RigidBody>();
    return body != nullptr ? body->pendingMove().value_or(vehicle.position()) : vehicle.position();
}

// Only projects the point; whether a button or an object covers it is for the caller to settle
// first, as with aimAt. If the point can't be projected, the finger lifts at the last one that
// could.
platform::PlayerInput GroundFinger::holdOn(const platform::Vector3& ground) {
    const auto point = onScreen(ground);
    if (!point) return letGo();
    last_ = *point;
    return touchAt(*point);
}

// The order of the aims is the order of preference. The press must land on the target object
// itself; one that reaches a different object, even a child, doesn't count.
std::optional<platform::Vector2> pressPoint(const platform::Object& target,
                                            const std::vector<platform::Vector3>& aims) {
    for (const auto& aim : aims)
        if (const auto point = onScreen(aim); point && platform::pressedAt(*point) == &target) return point;
    return std::nullopt;
}

platform::Vector3 worldPoint(const platform::Object& object, const platform::Vector3& local) {
    const platform::Vector3 scale = object.lossyScale();
    // Scale comes before the turn because it acts along the object's own axes: local {0.5, 0, 0}
    // at scale 2 ends one unit along the object's own x axis, whichever way that points.
    return object.position() + object.rotation().rotate({local.x * scale.x, local.y * scale.y, local.z * scale.z});
}

// A 3D box wins when the object has both kinds. Fractions beyond 0.5 either way fall outside the
// face.
std::vector<platform::Vector3> boxFacePoints(const platform::Object& object,
                                             const std::vector<platform::Vector2>& fractions) {
    platform::Vector3 centre, size;
    if (const auto* box = object.getComponent<platform::BoxCollider>()) {
        centre = box->center();
        size = box->size();
    } else if (const auto* flat = object.getComponent<platform::BoxCollider2D>()) {
        centre = {flat->offset().x, flat->offset().y, 0.0f};
        // Zero depth puts the near face in the collider's own plane, so the sum below serves both
        // kinds.
        size = {flat->size().x, flat->size().y, 0.0f};
    } else {
        return {};
    }
    std::vector<platform::Vector3> points;
    for (const auto& f : fractions)
        points.push_back(worldPoint(object, {centre.x + f.x * size.x, centre.y + f.y * size.y, centre.z - size.z / 2}));
    return points;
}

}  // namespace play

}  // namespace chorechamp
