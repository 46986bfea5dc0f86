// The Camera component's geometry and mainCamera(), on the current world's screen.
#include "platform/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/physics3d/physics_system.h"
#include "platform/device.h"
#include "platform/object.h"

namespace platform {

namespace {

struct PixelRect {
    float left, bottom, width, height;
};

PixelRect pixels(const ViewportRect& v) {
    const auto w = float(screenWidth());
    const auto h = float(screenHeight());
    return {v.x * w, v.y * h, v.width * w, v.height * h};
}

constexpr float DEGREES = 180.0f / 3.14159265358979f;

// How much taller than on the 9:16 screen the view must be to keep the scene's width:
// 1 on that screen and wider ones. It goes by the screen's shape, not the viewport's,
// so a camera given a part of the screen keeps the share of the scene it was given.
float narrowScreenStretch() {
    const auto w = float(screenWidth());
    const auto h = float(screenHeight());
    if (w <= 0.0f || h <= 0.0f) return 1.0f;
    return std::max(1.0f, Camera::DESIGN_ASPECT / (w / h));
}

// Half the view's height one unit in front of the camera, on this screen.
float halfHeightAtUnitDistance(float fieldOfView) {
    return std::tan(fieldOfView * 0.5f / DEGREES) * narrowScreenStretch();
}

Quaternion inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

}  // namespace

Camera::Camera() {
    if (auto* physics = engine::Physics3dSystem::current()) physics->addCamera(*this);
}

float Camera::aspect() const {
    const PixelRect rect = pixels(viewport_);
    return rect.height > 0.0f ? rect.width / rect.height : 1.0f;
}

float Camera::verticalFieldOfView() const { return 2.0f * std::atan(halfHeightAtUnitDistance(fieldOfView_)) * DEGREES; }

Ray Camera::screenPointToRay(Vector2 screenPoint) const {
    const PixelRect rect = pixels(viewport_);
    // -1 .. 1 across the viewport.
    const float nx = rect.width > 0.0f ? (screenPoint.x - rect.left) / rect.width * 2.0f - 1.0f : 0.0f;
    const float ny = rect.height > 0.0f ? (screenPoint.y - rect.bottom) / rect.height * 2.0f - 1.0f : 0.0f;
    const float up = halfHeightAtUnitDistance(fieldOfView_);
    // The point on the plane one unit in front of the camera, in the camera's space.
    const Vector3 local{nx * up * aspect(), ny * up, 1.0f};
    const Quaternion rotation = object().rotation();
    const Vector3 through = rotation.rotate(local);
    return {object().position() + through * near_, through * (1.0f / through.length())};
}

Vector3 Camera::worldToScreenPoint(const Vector3& worldPosition) const {
    const Vector3 local = inverse(object().rotation()).rotate(worldPosition - object().position());
    const PixelRect rect = pixels(viewport_);
    if (local.z == 0.0f) return {rect.left + rect.width * 0.5f, rect.bottom + rect.height * 0.5f, 0.0f};
    const float up = halfHeightAtUnitDistance(fieldOfView_);
    const float nx = local.x / (local.z * up * aspect());
    const float ny = local.y / (local.z * up);
    return {rect.left + (nx + 1.0f) * 0.5f * rect.width, rect.bottom + (ny + 1.0f) * 0.5f * rect.height, local.z};
}

std::unique_ptr<Component> Camera::copy() const {
    auto made = std::make_unique<Camera>();
    made->fieldOfView_ = fieldOfView_;
    made->near_ = near_;
    made->far_ = far_;
    made->viewport_ = viewport_;
    return made;
}

Camera* mainCamera() {
    auto* physics = engine::Physics3dSystem::current();
    return physics != nullptr ? physics->mainCamera() : nullptr;
}

}  // namespace platform
