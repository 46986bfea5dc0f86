// The physics3d module's place in the engine: its two frame systems and the
// scene-file readers of its component types. Every setting is checked; a wrong one,
// or a resource that is not there, is a ContentError naming the place in the file.
//
//   {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [1, 1, 2],
//    "isTrigger": true, "ignoresRays": false, "enabled": true}
//   {"type": "SphereCollider", "center": [0, 0, 0], "radius": 0.5, ...the same flags}
//   {"type": "MeshCollider", "mesh": "Meshes/fence", ...the same flags}
//        (without "mesh": the mesh of the object's MeshHolder)
//   {"type": "RigidBody"}
//   {"type": "Camera", "fieldOfView": 60, "near": 0.3, "far": 1000,
//    "viewport": [0, 0, 1, 1], "enabled": true}
//   {"type": "MeshHolder", "mesh": "Meshes/ax0"}
//   {"type": "Renderer", "materials": ["Materials/ax0a", null, ...], "enabled": true}
//   {"type": "SpriteRenderer", "sprite": "Sprites/EmojiLike", "enabled": true}
#include <string>

#include "engine/component_settings.h"
#include "engine/content_error.h"
#include "engine/engine_modules.h"
#include "engine/physics3d/physics_system.h"
#include "engine/physics3d/render_data.h"
#include "engine/press_system.h"
#include "engine/resource_store.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/rendering.h"

namespace engine {

namespace {

using nlohmann::json;
using platform::Object;

// The shape is checked before v[0] to v[2] are read, so a short list or a plain number is reported
// under its key.
platform::Vector3 vector3(const ComponentSettings& settings, const json& v, const std::string& key) {
    if (!v.is_array() || v.size() != 3) settings.fail(key, "[x, y, z]");
    return {settings.number(v[0], key), settings.number(v[1], key), settings.number(v[2], key)};
}

// Zero is allowed: a box of size [1, 0, 2] loads, but the physics gives it no shape and keeps it
// out of the world.
platform::Vector3 sizes(const ComponentSettings& settings, const json& v, const std::string& key) {
    const platform::Vector3 made = vector3(settings, v, key);
    if (made.x < 0.0f || made.y < 0.0f || made.z < 0.0f) settings.fail(key, "sizes not below 0");
    return made;
}

// A resource of type T by path; null gives none.
template <class T>
std::shared_ptr<const T> resource(const ComponentSettings& settings, const json& v, const std::string& key,
                                  const char* kind) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) settings.fail(key, std::string("a ") + kind + " path or null");
    // The cast makes a path that holds another kind of resource fail just like a missing one, with
    // the same message.
    auto loaded = std::dynamic_pointer_cast<const T>(World::current().resources().load(v.get<std::string>()));
    if (!loaded)
        throw ContentError(settings.where() + "." + key + ": no " + kind + " \"" + v.get<std::string>() + "\"");
    return loaded;
}

// Null passes through unread. For a MeshCollider that means the same as leaving the key out: the
// mesh comes from the object's MeshHolder.
std::shared_ptr<const platform::Mesh> mesh(const ComponentSettings& settings, const json& v, const std::string& key) {
    auto loaded = resource<platform::Mesh>(settings, v, key, "mesh");
    if (loaded) readMeshData(*loaded);  // a broken file fails where the scene names it
    return loaded;
}

// The settings every collider has; false for any other key.
bool colliderSetting(platform::Collider& collider, const ComponentSettings& settings, const std::string& key,
                     const json& v) {
    // The collider readers try their own keys first and hand the rest to this function, so its
    // false means that nobody knows the key.
    if (key == "isTrigger")
        collider.setTrigger(settings.boolean(v, key));
    else if (key == "ignoresRays")
        collider.setIgnoresRays(settings.boolean(v, key));
    else if (key == "enabled")
        collider.setEnabled(settings.boolean(v, key));
    else
        return false;
    return true;
}

// The component is added before its settings are read, so a key left out of the file keeps the
// component's own default. The other readers work the same way.
void readBoxCollider(Object& object, const json& spec, const std::string& where) {
    auto& box = object.addComponent<platform::BoxCollider>();
    const ComponentSettings settings(spec, where, "BoxCollider");
    settings.each([&](const std::string& key, const json& v) {
        if (key == "center")
            box.setCenter(vector3(settings, v, key));
        else if (key == "size")
            box.setSize(sizes(settings, v, key));
        else
            return colliderSetting(box, settings, key, v);
        return true;
    });
}

// A radius of 0 is accepted and, like a flat box, leaves the sphere without a shape in the
// physics.
void readSphereCollider(Object& object, const json& spec, const std::string& where) {
    auto& sphere = object.addComponent<platform::SphereCollider>();
    const ComponentSettings settings(spec, where, "SphereCollider");
    settings.each([&](const std::string& key, const json& v) {
        if (key == "center")
            sphere.setCenter(vector3(settings, v, key));
        else if (key == "radius")
            sphere.setRadius(settings.notNegative(v, key));
        else
            return colliderSetting(sphere, settings, key, v);
        return true;
    });
}

void readMeshCollider(Object& object, const json& spec, const std::string& where) {
    auto& collider = object.addComponent<platform::MeshCollider>();
    const ComponentSettings settings(spec, where, "MeshCollider");
    settings.each([&](const std::string& key, const json& v) {
        if (key == "mesh")
            collider.setMesh(mesh(settings, v, key));
        else
            return colliderSetting(collider, settings, key, v);
        return true;
    });
}

void readRigidBody(Object& object, const json& spec, const std::string& where) {
    object.addComponent<platform::RigidBody>();
    // A RigidBody has no settings, so the callback refuses whatever key it is given.
    ComponentSettings(spec, where, "RigidBody").each([](const std::string&, const json&) { return false; });
}

void readCamera(Object& object, const json& spec, const std::string& where) {
    auto& camera = object.addComponent<platform::Camera>();
    const ComponentSettings settings(spec, where, "Camera");
    settings.each([&](const std::string& key, const json& v) {
        if (key == "fieldOfView") {
            const float degrees = settings.number(v, key);
            // Both ends are excluded because the view's half height is the tangent of half the
            // angle: 60 degrees give tan 30, about 0.58, while 0 would give no height and 180 has
            // no usable tangent. The negated form also turns down a value that is not a number.
            if (!(degrees > 0.0f && degrees < 180.0f)) settings.fail(key, "degrees between 0 and 180");
            camera.setFieldOfView(degrees);
        } else if (key == "near") {
            camera.setNearClip(settings.positive(v, key));
        } else if (key == "far") {
            // Only checked to be a number here, because near may not have been read yet; the two
            // are compared once all keys are in.
            camera.setFarClip(settings.number(v, key));
        } else if (key == "viewport") {
            if (!v.is_array() || v.size() != 4) settings.fail(key, "[x, y, width, height]");
            // x and y may be any number, even outside 0 to 1, but width and height must be above
            // 0, as a viewport without area has no aspect and no way to map a screen point across
            // it.
            const platform::ViewportRect rect{settings.number(v[0], key), settings.number(v[1], key),
                                              settings.positive(v[2], key), settings.positive(v[3], key)};
            camera.setViewport(rect);
        } else if (key == "enabled") {
            camera.setEnabled(settings.boolean(v, key));
        } else {
            return false;
        }
        return true;
    });
    // Compares the final values, so it also catches a file that sets only near and puts it past
    // the default far. Equal distances fail too: near 5 with far 5 is an error.
    if (!(camera.farClip() > camera.nearClip())) settings.fail("far", "a distance beyond near");
}

void readMeshHolder(Object& object, const json& spec, const std::string& where) {
    auto& holder = object.addComponent<platform::MeshHolder>();
    const ComponentSettings settings(spec, where, "MeshHolder");
    settings.each([&](const std::string& key, const json& v) {
        // A MeshHolder has no enabled setting, so "enabled" is refused here although the renderers
        // take it.
        if (key != "mesh") return false;
        holder.setMesh(mesh(settings, v, key));
        return true;
    });
}

void readRenderer(Object& object, const json& spec, const std::string& where) {
    auto& renderer = object.addComponent<platform::Renderer>();
    const ComponentSettings settings(spec, where, "Renderer");
    settings.each([&](const std::string& key, const json& v) {
        if (key == "materials") {
            if (!v.is_array()) settings.fail(key, "a list of material paths or nulls");
            std::vector<std::shared_ptr<const platform::Material>> materials;
            // Each entry keeps its place: ["a", null, "b"] gives three slots with the middle one
            // empty. Skipping the null would move "b" to slot 1.
            for (std::size_t i = 0; i < v.size(); ++i) {
                // The slot goes into the key, so an error names the exact entry, such as
                // materials[1].
                const std::string slot = key + "[" + std::to_string(i) + "]";
                auto material = resource<platform::Material>(settings, v[i], slot, "material");
                // The result is dropped; the read is made here so that material data that cannot
                // be read shows up while the scene loads, as with meshes.
                if (material) readMaterialData(*material);
                materials.push_back(std::move(material));
            }
            renderer.setMaterials(std::move(materials));
        } else if (key == "enabled") {
            renderer.setEnabled(settings.boolean(v, key));
        } else {
            return false;
        }
        return true;
    });
}

// A null sprite is accepted and sets none. Unlike meshes and materials, a sprite is only checked
// for its kind, and its data is not read here.
void readSpriteRenderer(Object& object, const json& spec, const std::string& where) {
    auto& sprite = object.addComponent<platform::SpriteRenderer>();
    const ComponentSettings settings(spec, where, "SpriteRenderer");
    settings.each([&](const std::string& key, const json& v) {
        if (key == "sprite")
            sprite.setSprite(resource<platform::Sprite>(settings, v, key, "sprite"));
        else if (key == "enabled")
            sprite.setEnabled(settings.boolean(v, key));
        else
            return false;
        return true;
    });
}

}  // namespace

void installPhysics3d(ModuleInstaller& installer) {
    // The physics system goes in before any component type is registered, because colliders and
    // cameras sign in with it from their constructors. The press test below is added only if the
    // world already has a PressSystem, so that system must be installed before this module for 3D
    // colliders to receive presses.
    installer.addSystem(std::make_unique<Physics3dSystem>(installer.world()));
    // The 3D colliders take part in presses: the main camera's ray, nearest hit.
    if (auto* presses = installer.world().system<PressSystem>())
        presses->addPressTest([](platform::Vector2 point) -> std::optional<PressSystem::PressHit> {
            // Triggers can be hit as well; a collider that ignores rays lets the press through to
            // what lies behind it. With no main camera there is no hit.
            auto hit = platform::raycastFromCamera(point);
            if (!hit) return std::nullopt;
            // The distance is counted from the start of the ray, which lies on the camera's near
            // plane and not at the camera itself.
            return PressSystem::PressHit{&hit->object(), hit->distance};
        });
    // These names are the "type" values of the scene file. Each should match the name its reader
    // gives to ComponentSettings.
    installer.addComponentType("BoxCollider", readBoxCollider);
    installer.addComponentType("SphereCollider", readSphereCollider);
    installer.addComponentType("MeshCollider", readMeshCollider);
    installer.addComponentType("RigidBody", readRigidBody);
    installer.addComponentType("Camera", readCamera);
    installer.addComponentType("MeshHolder", readMeshHolder);
    installer.addComponentType("Renderer", readRenderer);
    installer.addComponentType("SpriteRenderer", readSpriteRenderer);
}

}  // namespace engine
