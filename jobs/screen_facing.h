// Placing a flat picture that the jobs show in the world for the player (the failure
// ring, the tick of a right answer, the gesture hand): nearer the camera than what it
// marks, so it is drawn over it, and at one size whatever its rig is scaled to. Used by
// FailureMark, RightMark and GestureHint.
#pragma once

#include <string>

#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/rendering.h"
#include "platform/resources.h"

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

// Stands `mark` at `at`, square to the screen and `lift` units nearer the camera, `size`
// units across.
inline void standFacingTheScreen(platform::Object& mark, platform::Vector3 at, float lift, float size) {
    if (platform::Camera* camera = platform::mainCamera()) {
        mark.setRotation(camera->object().rotation());
        at = nearerTheCamera(*camera, at, lift);
    }
    mark.setPosition(at);
    setWorldSize(mark, size);
}

// Shows `picture` wearing the sprite at `spritePath` and plays its default clip (the pop).
inline void popIn(platform::Object& picture, const std::string& spritePath) {
    if (auto* drawn = picture.getComponent<platform::SpriteRenderer>())
        drawn->setSprite(platform::load<platform::Sprite>(spritePath));
    picture.setActive(true);
    if (auto* pop = picture.getComponent<platform::Animation>()) pop->play();
}

}  // namespace chorechamp
