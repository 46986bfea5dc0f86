// SceneLoader: builds object trees from scene and prefab files (JSON). A file lists
// objects with their name, tag, active flag, transform, components and children; an
// object may instead be an instance of a prefab resource, which changes what it places:
//   {"prefab": "Prefabs/ChopRig", "position": [...],            the root's name, tag, flag, transform
//    "fields": {"Choop": {"choopsCount": 6}},                   script fields, by script type
//    "settings": {"AudioSource": {"volume": 0.5}},              component settings, by component type
//    "children": [...], "remove": ["Log/Knot"],                 objects added, objects left out
//    "overrides": {"Log/Top": {"active": false, ...}}}          the same, for objects below by path
// Prefabs may place prefabs; an override's path runs on into them. Script fields are
// filled after the whole tree is built, so references may point anywhere in it: an
// object reference is a path from the roots of the file that wrote it (a prefab's own
// root is ""). Engine component types register how they read themselves; scripts come
// from the registry. Every fault is a ContentError naming the file, the instance and the
// place in it. The World loads scenes through this; the resource store's prefabs are
// instantiated through it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/object.h"
#include "platform/script_registry.h"

namespace engine {

class PrefabResource;
class ResourceStore;

class SceneLoader {
public:
    SceneLoader(const platform::ScriptRegistry& scripts, ResourceStore& resources);

    // Reads a component's settings from its JSON; `where` names the place for errors.
    using ComponentReader =
        std::function<void(platform::Object& object, const nlohmann::json& spec, const std::string& where)>;
    // Engine component types ("AudioSource", "Image", ...) add their reader here.
    static void addComponentType(std::string type, ComponentReader reader);

    // The root objects of a scene file.
    std::vector<std::unique_ptr<platform::Object>> loadScene(const std::string& file);
    // A new object tree from a prefab's tree.
    std::unique_ptr<platform::Object> instantiate(const nlohmann::json& tree, const std::string& where);

private:
    struct PendingFields {
        platform::Behaviour* script;
        const nlohmann::json* fields;
        std::string where;
    };
    std::unique_ptr<platform::Object> build(const nlohmann::json& spec, const std::string& where,
                                            std::vector<PendingFields>& pending);
    std::unique_ptr<platform::Object> buildInstance(const nlohmann::json& spec, const std::string& where,
                                                    std::vector<PendingFields>& pending);
    void applyFlags(platform::Object& object, const nlohmann::json& spec, const std::string& here);
    void addChildren(platform::Object& object, const nlohmann::json& spec, const std::string& here,
                     std::vector<PendingFields>& pending);
    const PrefabResource& prefabOf(const nlohmann::json& spec, const std::string& where);
    // An object's name in a tree not yet built (a nested instance's is its prefab's).
    std::string nameIn(const nlohmann::json& node, const std::string& where, int depth = 0);
    nlohmann::json& walk(nlohmann::json& node, const std::vector<std::string>& parts, std::size_t& at,
                         const std::string& where);
    void patchSettings(nlohmann::json& tree, const std::string& path, const nlohmann::json& settings,
                       const std::string& where);
    void patchRemoval(nlohmann::json& tree, const std::string& path, const std::string& where);
    void fill(const std::vector<PendingFields>& pending, const std::vector<platform::Object*>& roots, bool prefabRoot);

    const platform::ScriptRegistry& scripts_;
    ResourceStore& resources_;
    std::vector<std::string> prefabsBeingBuilt_;  // instances nest; none may hold itself
};

}  // namespace engine
