// The table of job players by game mode, and the helpers they share.
#include "app/autoplay/job_player.h"

#include <cmath>

#include "engine/interface/interface_system.h"
#include "engine/object_tree.h"
#include "engine/physics2d/physics2d_system.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/physics.h"
#include "platform/physics2d.h"

namespace chorechamp {

// Modes count from 1, so mode 1 reads NAMES[0] and mode 7 reads NAMES[6]; 0 or 8 gives "unknown"
// instead of reading past the table. The order of the names has to match the cases in
// makeJobPlayer.
const char* jobName(int mode) {
    static const char* const NAMES[] = {"chop logs", "delivery", "feeding", "inspection",
                                        "painting",  "shelves",  "mowing"};
    return mode >= 1 && mode <= 7 ? NAMES[mode - 1] : "unknown";
}

// A mode without a case gives a null pointer, so the caller has to check before it uses the
// player.
std::unique_ptr<JobPlayer> makeJobPlayer(int mode) {
    switch (mode) {
        // Each job's player adds its line here.
        case 1: return makeChopPlayer();
        case 2: return makeDeliveryPlayer();
        case 3: return makeFeedingPlayer();
        case 4: return makeInspectionPlayer();
        case 5: return makePaintingPlayer();
        case 6: return makeShelvesPlayer();
        case 7: return makeMowingPlayer();
        default: return nullptr;
    }
}

namespace play {

// The touch and the pointer carry the same point, so code reading either one sees the finger in
// the same place.
engine::InputFrame touchAt(platform::Vector2 point) {
    engine::InputFrame input;
    input.touches.push_back({0, point});
    input.pointer = point;
    return input;
}

// The touch list stays empty, which is what lifts the finger, while the pointer rests at the last
// point instead of jumping to a default one.
engine::InputFrame released(platform::Vector2 lastPoint) {
    engine::InputFrame input;
    input.pointer = lastPoint;
    return input;
}

std::optional<platform::Vector2> onScreen(const platform::Vector3& worldPosition) {
    platform::Camera* camera = platform::mainCamera();
    if (camera == nullptr) return std::nullopt;
    const platform::Vector3 p = camera->worldToScreenPoint(worldPosition);
    // A point level with the camera or behind it still projects to some x and y, but they mean
    // nothing on the screen. Points beyond the screen's edges do pass here; groundPoint and
    // pressedAt check the edges themselves.
    if (p.z <= 0.0f) return std::nullopt;
    return platform::Vector2{p.x, p.y};
}

bool onButton(platform::Vector2 point) {
    const auto* interface = engine::World::current().system<engine::InterfaceSystem>();
    return interface != nullptr && interface->buttonAt(point) != nullptr;
}

// The point counts only if the pointer's ray, cast back into the scene, lands within
// GROUND_TOLERANCE of it, measured on x and z alone.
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

// Gives back a point in the world, not on the screen, so holdOn can project it afresh each frame.
// When the middle fails it tries eight points 45 degrees apart at exactly `reach`, starting on the
// +x side: k = 2 lies at z + reach.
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

// Checking activeSelf at each step is enough, because an inactive object ends the walk for its
// whole branch. A match does not end it: its children are tested too, and come after it in the
// list.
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

// The root itself is neither tested against the filter nor checked for being active; only what
// hangs below it is.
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

// A move already waiting on the body wins over the object's position, so steering starts from
// where the vehicle is about to be.
platform::Vector3 vehiclePosition(const platform::Object& vehicle) {
    const auto* body = vehicle.getComponent<platform::RigidBody>();
    return body != nullptr ? body->pendingMove().value_or(vehicle.position()) : vehicle.position();
}

// last_ changes only when the ground point projects; otherwise the finger lifts and the earlier
// point is kept.
engine::InputFrame GroundFinger::holdOn(const platform::Vector3& ground) {
    const auto point = onScreen(ground);
    if (!point) return letGo();
    last_ = *point;
    return touchAt(*point);
}

// Wider than onButton: whatever element the interface finds at the point counts, not just a
// button.
bool overInterface(platform::Vector2 point) {
    const auto* interface = engine::World::current().system<engine::InterfaceSystem>();
    return interface != nullptr && interface->elementAt(point) != nullptr;
}

// What a press at this point would reach: nothing off the screen or under the interface, otherwise
// the nearer of the 3D and the 2D hit. With a 3D hit at 5 and a 2D hit at 4 the 2D object wins; at
// equal distance the 3D one stays.
platform::Object* pressedAt(platform::Vector2 point) {
    const bool onTheScreen = point.x >= 0.0f && point.y >= 0.0f && point.x <= float(platform::screenWidth()) &&
                             point.y <= float(platform::screenHeight());
    if (!onTheScreen || overInterface(point)) return nullptr;
    const auto hit = platform::raycastFromCamera(point);
    platform::Object* nearest = hit ? &hit->object() : nullptr;
    const platform::Camera* camera = platform::mainCamera();
    auto* flat = engine::Physics2DSystem::current();
    if (camera == nullptr || flat == nullptr) return nearest;
    const platform::Ray ray = camera->screenPointToRay(point);
    if (const auto hit2d = flat->objectOnRay(ray.origin, ray.direction);
        hit2d && (!hit || hit2d->distance < hit->distance))
        nearest = hit2d->object;
    return nearest;
}

// The order of the aims is the order of preference. The object hit must be the target itself; a
// hit on a child object does not count.
std::optional<platform::Vector2> pressPoint(const platform::Object& target,
                                            const std::vector<platform::Vector3>& aims) {
    for (const auto& aim : aims)
        if (const auto point = onScreen(aim); point && pressedAt(*point) == &target) return point;
    return std::nullopt;
}

platform::Vector3 worldPoint(const platform::Object& object, const platform::Vector3& local) {
    const platform::Vector3 scale = object.lossyScale();
    // Scale first, then rotation, then position: scaling after the turn would stretch a rotated
    // object along the wrong axes.
    return object.position() + object.rotation().rotate({local.x * scale.x, local.y * scale.y, local.z * scale.z});
}

// Fractions are measured from the box's centre in parts of its size, so 0.5 is an edge: on a box 2
// high, {0, 0.25} lies 0.5 above the centre, before the object's scale. The points sit on the
// local -z face. Without a box the list is empty, and pressPoint then finds nothing.
std::vector<platform::Vector3> boxFacePoints(const platform::Object& object,
                                             const std::vector<platform::Vector2>& fractions) {
    platform::Vector3 centre, size;
    if (const auto* box = object.getComponent<platform::BoxCollider>()) {
        centre = box->center();
        size = box->size();
    } else if (const auto* flat = object.getComponent<platform::BoxCollider2D>()) {
        centre = {flat->offset().x, flat->offset().y, 0.0f};
        // A flat box has no depth, so its points stay in the object's own z = 0 plane.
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
