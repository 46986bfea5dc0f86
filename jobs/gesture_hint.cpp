#include "jobs/gesture_hint.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/singleton.h"
#include "jobs/screen_facing.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/rendering.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace chorechamp {

namespace {

// Share of a round the finger spends coming down and going up again around a press.
constexpr float DOWN = 0.2f;
constexpr float UP = 0.8f;

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// The point `along` (0..1) of the way through the polyline, by length.
platform::Vector3 alongPath(const std::vector<platform::Vector3>& points, float along) {
    float total = 0.0f;
    for (std::size_t i = 1; i < points.size(); ++i) total += (points[i] - points[i - 1]).length();
    if (points.size() < 2 || total <= 0.0f) return points.front();
    float left = std::clamp(along, 0.0f, 1.0f) * total;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const platform::Vector3 step = points[i] - points[i - 1];
        const float length = step.length();
        if (left <= length && length > 0.0f) return points[i - 1] + step * (left / length);
        left -= length;
    }
    return points.back();
}

}  // namespace

void GestureHint::declareFields(platform::FieldDeclarations& fields) {
    fields.field("points", points);
    fields.field("kind", kind);
    fields.field("loop", loop);
    fields.field("size", size);
    fields.field("rise", rise);
    fields.field("lift", lift);
    fields.field("sprite", sprite);
    fields.field("clearOf", clearOf);
}

GestureHint::Pose GestureHint::poseAt(const std::string& kind, const std::vector<platform::Vector3>& points,
                                      float phase) {
    if (points.empty()) return {};
    phase = phase - std::floor(phase);
    if (kind == "tap") {
        // Each point gets an equal share of the round: down, a short press, up.
        const float share = phase * float(points.size());
        const std::size_t i = std::min(points.size() - 1, std::size_t(share));
        const float u = share - float(i);
        const float lifted = u < 0.5f ? 1.0f - smooth((u - 0.15f) / 0.25f) : smooth((u - 0.6f) / 0.25f);
        return {points[i], lifted};
    }
    // Hold and drag: press on the first point, slide through the rest, lift at the last.
    if (phase < DOWN) return {points.front(), 1.0f - smooth(phase / DOWN)};
    if (phase > UP) return {points.back(), smooth((phase - UP) / (1.0f - UP))};
    return {alongPath(points, (phase - DOWN) / (UP - DOWN)), 0.0f};
}

void GestureHint::onFrame() {
    if (gone_) return;
    const Singleton* game = Singleton::Instance();
    if (game == nullptr || !game->gamePaused) {
        // Play has started (or there is no game to wait for): the hint has done its work.
        gone_ = true;
        object().setActive(false);
        return;
    }
    std::vector<platform::Vector3> at;
    for (const std::string& name : points)
        if (const platform::Object* point = platform::findObject(name))
            at.push_back(point->position() + platform::Vector3{0.0f, rise, 0.0f});
    if (at.empty() || loop <= 0.0f) return;
    clock_ += platform::frameTime();
    place(poseAt(kind, at, clock_ / loop));
    // The picture goes on once the hand stands where it belongs, not at the rig's
    // origin for a frame; a scene without the art still loads and shows no hand.
    auto* drawn = object().getComponent<platform::SpriteRenderer>();
    if (drawn == nullptr) return;
    if (!drawn->sprite() && !sprite.empty()) drawn->setSprite(platform::load<platform::Sprite>(sprite));
    drawn->setEnabled(!coversTheKeptClear());
}

bool GestureHint::coversTheKeptClear() const {
    const platform::Object* element = clearOf.empty() ? nullptr : platform::findObject(clearOf);
    const auto* rect = element != nullptr ? element->getComponent<platform::RectTransform>() : nullptr;
    const platform::Camera* camera = platform::mainCamera();
    if (rect == nullptr || camera == nullptr || !element->activeInHierarchy()) return false;
    const auto keep = rect->screenRect();
    const platform::Vector3 scale = object().lossyScale();
    float left = 0, right = 0, bottom = 0, top = 0;
    bool first = true;
    for (const float x : {DRAWN_LEFT, DRAWN_RIGHT})
        for (const float y : {DRAWN_BOTTOM, DRAWN_TOP}) {
            const platform::Vector3 corner =
                object().position() + object().rotation().rotate({x * scale.x, y * scale.y, 0.0f});
            const platform::Vector3 p = camera->worldToScreenPoint(corner);
            if (p.z <= 0.0f) return true;
            left = first ? p.x : std::min(left, p.x);
            right = first ? p.x : std::max(right, p.x);
            bottom = first ? p.y : std::min(bottom, p.y);
            top = first ? p.y : std::max(top, p.y);
            first = false;
        }
    return left < keep.left + keep.width && keep.left < right && bottom < keep.bottom + keep.height &&
           keep.bottom < top;
}

void GestureHint::place(const Pose& pose) {
    platform::Vector3 at = pose.at;
    if (platform::Camera* camera = platform::mainCamera()) {
        // Square to the screen, nearer the camera than the point so it is drawn over
        // it, and raised on the screen while the finger is lifted.
        const platform::Quaternion facing = camera->object().rotation();
        object().setRotation(facing);
        at = at + facing.rotate(platform::Vector3{0.0f, 1.0f, 0.0f}) * (0.25f * size * pose.lifted);
        at = nearerTheCamera(*camera, at, lift);
    }
    object().setPosition(at);
    // The same size under any rig, however the rig is scaled; a little smaller pressed.
    setWorldSize(object(), size * (0.9f + 0.1f * pose.lifted));
}

}  // namespace chorechamp
