// The answers to what a player sees, from the current world: its interface, its 3D and
// 2D colliders and its object tree.
#include "platform/player_view.h"

#include "engine/interface/interface_system.h"
#include "engine/physics2d/physics2d_system.h"
#include "engine/world.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/physics.h"

namespace platform {

bool buttonAt(Vector2 screenPoint) {
    const auto* interface = engine::World::current().system<engine::InterfaceSystem>();
    // A world without the interface system has no buttons, so the answer is no.
    return interface != nullptr && interface->buttonAt(screenPoint) != nullptr;
}

bool interfaceAt(Vector2 screenPoint) {
    const auto* interface = engine::World::current().system<engine::InterfaceSystem>();
    // Asks for any element, not just a button, so plain interface parts also cover the world in
    // pressedAt.
    return interface != nullptr && interface->elementAt(screenPoint) != nullptr;
}

Object* pressedAt(Vector2 screenPoint) {
    // The edges count as on the screen: at width 800, x = 800 passes and 800.5 does not.
    const bool onTheScreen = screenPoint.x >= 0.0f && screenPoint.y >= 0.0f &&
                             screenPoint.x <= float(screenWidth()) && screenPoint.y <= float(screenHeight());
    if (!onTheScreen || interfaceAt(screenPoint)) return nullptr;
    const auto hit = raycastFromCamera(screenPoint);
    Object* nearest = hit ? &hit->object() : nullptr;
    const Camera* camera = mainCamera();
    auto* flat = engine::Physics2DSystem::current();
    // Without a camera there is no ray for the 2D test, and without the 2D system nothing to test,
    // so the 3D answer stands.
    if (camera == nullptr || flat == nullptr) return nearest;
    const Ray ray = camera->screenPointToRay(screenPoint);
    if (const auto hit2d = flat->objectOnRay(ray.origin, ray.direction);
        hit2d && (!hit || hit2d->distance < hit->distance))
        nearest = hit2d->object;
    return nearest;
}

Object* object2DAt(Vector2 worldPoint) {
    auto* flat = engine::Physics2DSystem::current();
    return flat != nullptr ? flat->objectAt(worldPoint) : nullptr;
}

namespace {

void collectObjects(Object& object, const ObjectFilter& wanted, std::vector<Object*>& found) {
    // Returning here skips the whole subtree, so an active child of an inactive parent is not
    // found. Otherwise a parent is listed before its children, and children in index order.
    if (!object.activeSelf()) return;
    if (wanted(object)) found.push_back(&object);
    for (std::size_t i = 0; i < object.childCount(); ++i) collectObjects(object.child(i), wanted, found);
}

}  // namespace

std::vector<Object*> activeObjects(const ObjectFilter& wanted) {
    std::vector<Object*> found;
    engine::World::current().tree().forEachRoot([&](Object& root) { collectObjects(root, wanted, found); });
    return found;
}

std::vector<Object*> activeObjectsBelow(const Object& root, const ObjectFilter& wanted) {
    std::vector<Object*> found;
    // Starts at the children, so the root is never listed and its own active flag is not checked:
    // active children of an inactive root are still found.
    for (std::size_t i = 0; i < root.childCount(); ++i) collectObjects(root.child(i), wanted, found);
    return found;
}

}  // namespace platform
