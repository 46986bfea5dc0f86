// The table of job players by game mode, and the helpers they share.
#include "app/autoplay/job_player.h"

#include <cmath>

#include "engine/interface/interface_system.h"
#include "engine/object_tree.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/physics.h"

namespace chorechamp {


const char* jobName(int mode) {
    static const char* const NAMES[] = {"chop logs", "delivery", "feeding", "inspection", "painting", "shelves", "mowing"};
    return mode >= 1 && mode <= 7 ? NAMES[mode - 1] : "unknown";
}

std::unique_ptr<JobPlayer> makeJobPlayer(int mode) {
    switch (mode) {
        // Each job's player adds its line here.
        case 1: return makeChopPlayer();
        case 2: return makeDeliveryPlayer();
        case 7: return makeMowingPlayer();
        default: return nullptr;
    }
}

namespace play {

engine::InputFrame touchAt(platform::Vector2 point) {
    engine::InputFrame input;
    input.touches.push_back({0, point});
    input.pointer = point;
    return input;
}

engine::InputFrame released(platform::Vector2 lastPoint) {
    engine::InputFrame input;
    input.pointer = lastPoint;
    return input;
}

std::optional<platform::Vector2> onScreen(const platform::Vector3& worldPosition) {
    platform::Camera* camera = platform::mainCamera();
    if (camera == nullptr) return std::nullopt;
    const platform::Vector3 p = camera->worldToScreenPoint(worldPosition);
    if (p.z <= 0.0f) return std::nullopt;
    return platform::Vector2{p.x, p.y};
}

bool onButton(platform::Vector2 point) {
    const auto* interface = engine::World::current().system<engine::InterfaceSystem>();
    return interface != nullptr && interface->buttonAt(point) != nullptr;
}

std::optional<platform::Vector2> groundPoint(const platform::Vector3& ground) {
    const auto point = onScreen(ground);
    if (!point || onButton(*point)) return std::nullopt;
    if (point->x < 0.0f || point->y < 0.0f || point->x > float(platform::screenWidth()) ||
        point->y > float(platform::screenHeight()))
        return std::nullopt;
    const auto hit = platform::raycastFromCamera(*point);
    if (!hit) return std::nullopt;
    // Something standing above the ground there would take the ray, and the vehicle with it.
    if (std::hypot(hit->point.x - ground.x, hit->point.z - ground.z) > GROUND_TOLERANCE) return std::nullopt;
    return point;
}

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

namespace {

void collectObjects(platform::Object& object, const ObjectFilter& wanted, std::vector<platform::Object*>& found) {
    if (!object.activeSelf()) return;
    if (wanted(object)) found.push_back(&object);
    for (std::size_t i = 0; i < object.childCount(); ++i) collectObjects(object.child(i), wanted, found);
}

}  // namespace

std::vector<platform::Object*> sceneObjects(engine::World& world, const ObjectFilter& wanted) {
    std::vector<platform::Object*> found;
    world.tree().forEachRoot([&](platform::Object& root) { collectObjects(root, wanted, found); });
    return found;
}

std::vector<platform::Object*> objectsBelow(const platform::Object& root, const ObjectFilter& wanted) {
    std::vector<platform::Object*> found;
    for (std::size_t i = 0; i < root.childCount(); ++i) collectObjects(root.child(i), wanted, found);
    return found;
}

bool hasTrigger(const platform::Object& object) {
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        const auto* collider = dynamic_cast<const platform::Collider*>(&object.component(i));
        if (collider != nullptr && collider->enabled() && collider->isTrigger()) return true;
    }
    return false;
}

platform::Vector3 vehiclePosition(const platform::Object& vehicle) {
    const auto* body = vehicle.getComponent<platform::RigidBody>();
    return body != nullptr ? body->pendingMove().value_or(vehicle.position()) : vehicle.position();
}

engine::InputFrame GroundFinger::holdOn(const platform::Vector3& ground) {
    const auto point = onScreen(ground);
    if (!point) return letGo();
    last_ = *point;
    return touchAt(*point);
}

}  // namespace play

}  // namespace chorechamp
