// Camera: the perspective view the 3D world is seen through, and the geometry that
// links screen points to the world — the ray through a pointer position (steering,
// dragging and presses use it) and the screen point of a world position (the
// autoplayer uses it to know where to tap). The engine's renderer draws through the
// main camera; the game asks for it with mainCamera().
//
// The fit: scenes are made for a portrait screen of 9:16 (the interface's reference
// screen). On a narrower screen (a 19.5:9 or 21:9 phone) the view keeps the scene's
// width and shows more above and below; on a wider one (a 4:3 tablet) it keeps the
// scene's height and shows more at the sides. So whatever the scene shows on 9:16 is on
// every screen, at the same place relative to the screen's middle. The renderer draws
// with verticalFieldOfView(), the rays and screen points below use the same.
//
// Conventions: a camera looks along its object's local +z with local +y up, so screen
// right is local +x. Screen points are pixels from the bottom-left corner of the
// screen, as platform/input.h gives them; the screen size is screenWidth() x
// screenHeight() from platform/device.h.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 pointAt(float distance) const { return origin + direction * distance; }
};

// A part of the screen in fractions of its width and height, from the bottom-left.
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    bool operator==(const ViewportRect&) const = default;
};

class Camera : public Component {
public:
    // Width over height of the screen the scenes are made for.
    static constexpr float DESIGN_ASPECT = 1080.0f / 1920.0f;

    Camera();

    // Vertical field of view on the 9:16 screen the scene is made for, in degrees, as
    // the scene file sets it.
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClip() const { return near_; }
    void setNearClip(float distance) { near_ = distance; }
    float farClip() const { return far_; }
    void setFarClip(float distance) { far_ = distance; }
    const ViewportRect& viewport() const { return viewport_; }
    void setViewport(const ViewportRect& rect) { viewport_ = rect; }

    // Width over height of the camera's part of the screen, in pixels.
    float aspect() const;
    // The vertical field of view the camera sees with on this screen, in degrees: the
    // scene's own on 9:16 and wider screens, widened on narrower ones so that the
    // scene's width stays in view.
    float verticalFieldOfView() const;

    // The ray from the near clip plane through the screen point, away from the camera.
    // Points outside the viewport give rays outside the view, as on a phone.
    Ray screenPointToRay(Vector2 screenPoint) const;
    // The screen point (x, y in pixels) where a world position is seen, and in z its
    // distance in front of the camera along its forward axis (negative: behind).
    Vector3 worldToScreenPoint(const Vector3& worldPosition) const;

    std::unique_ptr<Component> copy() const override;

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    ViewportRect viewport_;
};

// The enabled camera on an active object tagged "MainCamera" that was made first (for
// the objects of one scene file: the first in hierarchy order); none when there is no
// such camera.
Camera* mainCamera();

}  // namespace platform
