// Placing a flat picture that the jobs show in the world for the player (the failure
// ring, the gesture hand): nearer the camera than what it marks, so it is drawn over it,
// and at one size whatever its rig is scaled to. Used by FailureMark and GestureHint.
#pragma once

#include "platform/camera.h"
#include "platform/object.h"

namespace chorechamp {

// `at` moved `lift` units along the line to the camera (kept where the camera is nearer).
inline platform::Vector3 nearerTheCamera(const platform::Camera& camera, platform::Vector3 at, float lift) {
    const platform::Vector3 toCamera = camera.object().position() - at;
    if (const float away = toCamera.length(); away > lift) at = at + toCamera * (lift / away);
    return at;
}

// A local scale that makes the object `size` units across in the world under its parent.
inline void setWorldSize(platform::Object& object, float size) {
    const platform::Object* rig = object.parent();
    const platform::Vector3 above = rig != nullptr ? rig->lossyScale() : platform::Vector3{1.0f, 1.0f, 1.0f};
    object.setLocalScale({size / above.x, size / above.y, size / above.z});
}

}  // namespace chorechamp
