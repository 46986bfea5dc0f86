// ScreenBox: a rectangle on the screen, in pixels from the bottom-left, grown point by
// point from what the camera shows of an object; the screen-shape and gesture tests
// compare what is drawn with the HUD through it.
#pragma once

#include <algorithm>
#include <limits>

#include "platform/camera.h"
#include "platform/math.h"

namespace testing_support {

struct ScreenBox {
    float left = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float top = std::numeric_limits<float>::lowest();

    bool empty() const { return left > right || bottom > top; }
    void add(platform::Vector2 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    void addBox(const ScreenBox& b) {
        if (b.empty()) return;
        add(platform::Vector2{b.left, b.bottom});
        add(platform::Vector2{b.right, b.top});
    }
    bool contains(platform::Vector2 p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
    bool overlaps(const ScreenBox& b) const {
        return left < b.right && b.left < right && bottom < b.top && b.bottom < top;
    }
    float area() const { return empty() ? 0.0f : (right - left) * (top - bottom); }
    ScreenBox clippedTo(float width, float height) const {
        ScreenBox c{std::max(left, 0.0f), std::max(bottom, 0.0f), std::min(right, width), std::min(top, height)};
        return c.empty() ? ScreenBox{} : c;
    }
};

// Where the main camera shows a world point, in the same pixels.
inline platform::Vector2 onScreen(const platform::Vector3& world) {
    const platform::Vector3 p = platform::mainCamera()->worldToScreenPoint(world);
    return {p.x, p.y};
}

}  // namespace testing_support
