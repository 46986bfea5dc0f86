#include "jobs/gesture_hint.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/singleton.h"
#include "jobs/feeding/food_sprite.h"
#include "jobs/screen_facing.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/physics2d.h"
#include "platform/rendering.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace chorechamp {

namespace {

// Share of a round the finger spends coming down and going up again around a press.
constexpr float DOWN = 0.2f;
constexpr float UP = 0.8f;
// The wash: the share of it the copy takes to drop onto the ramp (it turns good at the
// half), how far it rolls down the ramp after, and the speed below which a piece of
// food counts as standing still.
constexpr float DROP = 0.35f;
constexpr float ROLL = 0.8f;
constexpr float RESTING_SPEED = 0.05f;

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
    fields.field("washPiece", washPiece);
    fields.field("washOnto", washOnto);
    fields.field("pointAt", pointAt);
    fields.field("during", during);
    fields.field("watch", watch);
    fields.field("stillFor", stillFor);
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

platform::Vector3 GestureHint::washPath(const platform::Vector3& piece, const platform::Object& ramp, float radius,
                                        float along) {
    // The ramp's top face straight below the piece, and the way down it.
    const platform::Vector3 centre = ramp.position();
    const platform::Vector3 scale = ramp.lossyScale();
    const platform::Vector3 across = ramp.rotation().rotate({1.0f, 0.0f, 0.0f});
    const platform::Vector3 up = ramp.rotation().rotate({0.0f, 1.0f, 0.0f});
    const platform::Vector3 face = centre + up * (0.5f * scale.y);
    const float k = std::abs(across.x) > 1e-3f ? (piece.x - face.x) / across.x : 0.0f;
    const platform::Vector3 landed = face + across * k + up * radius;
    // It rolls no further than the ramp's lower end.
    const float lowerEnd = 0.5f * scale.x - radius;
    const float roll = std::clamp(across.y > 0.0f ? lowerEnd + k : lowerEnd - k, 0.0f, ROLL);
    const platform::Vector3 downhill = across.y > 0.0f ? across * -1.0f : across;
    platform::Vector3 at = along < 0.5f ? piece + (landed - piece) * smooth(along / DROP)
                                        : landed + downhill * (roll * smooth((along - 0.5f) / 0.5f));
    at.z = piece.z;
    return at;
}

std::vector<platform::Vector3> GestureHint::pointsInScene() const {
    std::vector<platform::Vector3> at;
    for (const std::string& name : points)
        if (const platform::Object* point = platform::findObject(name))
            at.push_back(point->position() + platform::Vector3{0.0f, rise, 0.0f});
    return at;
}

void GestureHint::onFrame() {
    if (gone_) return;
    if (during == "play")
        playFrame();
    else
        menuFrame();
}

void GestureHint::menuFrame() {
    const Singleton* game = Singleton::Instance();
    if (game == nullptr || !game->gamePaused) {
        // Play has started (or there is no game to wait for): the hint has done its work.
        gone_ = true;
        object().setActive(false);
        return;
    }
    const std::vector<platform::Vector3> at = pointsInScene();
    if (at.empty() || loop <= 0.0f) return;
    clock_ += platform::frameTime();
    Pose pose = poseAt(kind, at, clock_ / loop);
    // The taps take a share of the round each; a point to look at comes first with a
    // share of its own, a wash after them with two (the drop onto the ramp, then the
    // piece good and rolling).
    const platform::Object* first = pointAt.empty() ? nullptr : platform::findObject(pointAt);
    const float lead = first != nullptr ? 1.0f : 0.0f;
    const float tail = washPiece.empty() ? 0.0f : 2.0f;
    if (lead + tail > 0.0f) {
        const float taps = float(at.size());
        const float share = (clock_ / loop - std::floor(clock_ / loop)) * (lead + taps + tail);
        if (share < lead)
            pose = {first->position() + platform::Vector3{0.0f, rise, 0.0f}, 1.0f};
        else if (share < lead + taps)
            pose = poseAt(kind, at, (share - lead) / taps);
        if (tail > 0.0f) showWash(share < lead + taps ? -1.0f : (share - lead - taps) / tail, pose);
    }
    draw(&pose);
}

void GestureHint::playFrame() {
    const Singleton* game = Singleton::Instance();
    const bool playing = game != nullptr && !game->gamePaused;
    if (playing && !found_) {
        found_ = true;
        for (const std::string& name : points) targets_.emplace_back(platform::findObject(name));
    }
    if (!playing || anythingMoves()) {
        still_ = 0.0f;
        showing_ = false;
        draw(nullptr);
        return;
    }
    if (!showing_) {
        still_ += platform::frameTime();
        if (still_ < stillFor || loop <= 0.0f) return draw(nullptr);
        showing_ = true;
        clock_ = 0.0f;
    }
    // One round over the first point still there; then it waits again.
    const platform::Object* first = nullptr;
    for (const auto& target : targets_)
        if ((first = target.get()) != nullptr) break;
    clock_ += platform::frameTime();
    if (first == nullptr || clock_ >= loop) {
        showing_ = false;
        still_ = 0.0f;
        return draw(nullptr);
    }
    const Pose pose = poseAt("tap", {first->position() + platform::Vector3{0.0f, rise, 0.0f}}, clock_ / loop);
    draw(&pose);
}

bool GestureHint::anythingMoves() const {
    const platform::Object* pieces = watch.empty() ? nullptr : platform::findObject(watch);
    if (pieces == nullptr) return false;
    for (std::size_t i = 0; i < pieces->childCount(); ++i) {
        const platform::Object& piece = pieces->child(i);
        const auto* body = piece.getComponent<platform::RigidBody2D>();
        if (piece.activeInHierarchy() && body != nullptr && std::hypot(body->velocity().x, body->velocity().y) > RESTING_SPEED) return true;
    }
    return false;
}

bool GestureHint::showWash(float along, Pose& pose) {
    platform::Object* picture = nullptr;
    for (std::size_t i = 0; i < object().childCount() && picture == nullptr; ++i)
        if (object().child(i).name() == "Picture") picture = &object().child(i);
    const platform::Object* piece = platform::findObject(washPiece);
    const platform::Object* ramp = washOnto.empty() ? nullptr : platform::findObject(washOnto);
    auto* drawn = picture != nullptr ? picture->getComponent<platform::SpriteRenderer>() : nullptr;
    const auto* looks = piece != nullptr ? piece->getComponent<platform::SpriteRenderer>() : nullptr;
    if (drawn == nullptr || ramp == nullptr || looks == nullptr || !looks->sprite() || along < 0.0f) {
        if (picture != nullptr && picture->activeSelf()) picture->setActive(false);
        return false;
    }
    const auto* circle = piece->getComponent<platform::CircleCollider2D>();
    const platform::Vector3 scale = piece->lossyScale();
    const float radius = circle != nullptr ? circle->radius() * std::max(std::abs(scale.x), std::abs(scale.y)) : 0.0f;
    const platform::Vector3 at = washPath(piece->position(), *ramp, radius, along);
    // Spoiled as it drops, good from the moment it lies on the ramp.
    const std::string shows = along < 0.5f ? "Sprites/" + spriteNameOf(*piece) : goodVariantPath(spriteNameOf(*piece));
    if (!drawn->sprite() || "Sprites/" + drawn->sprite()->name() != shows)
        drawn->setSprite(platform::load<platform::Sprite>(shows));
    // The finger points up at the piece from just below it.
    pose = {at - platform::Vector3{0.0f, radius + 0.3f * size, 0.0f}, 1.0f};
    place(pose);
    platform::Vector3 front = at;
    if (const platform::Camera* camera = platform::mainCamera()) front = nearerTheCamera(*camera, at, 0.3f);
    picture->setPosition(front);
    const platform::Vector3 here = object().lossyScale();
    picture->setLocalScale({scale.x / here.x, scale.y / here.y, 1.0f});
    if (!picture->activeSelf()) picture->setActive(true);
    return true;
}

void GestureHint::draw(const Pose* pose) {
    auto* drawn = object().getComponent<platform::SpriteRenderer>();
    if (pose == nullptr) {
        if (drawn != nullptr && drawn->enabled()) drawn->setEnabled(false);
        return;
    }
    place(*pose);
    // The picture goes on once the hand stands where it belongs, not at the rig's
    // origin for a frame; a scene without the art still loads and shows no hand.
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
