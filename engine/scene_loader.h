// SceneLoader: builds object trees from scene and prefab files (JSON). A file lists
// objects with their name, tag, active flag, transform, components and children; an
// object may instead be an instance of a prefab resource. Script fields are filled from
// the file after the whole tree is built, so references may point anywhere in it: an
// object reference is a path from the file's roots (a prefab's own root is ""). Engine
// component types register how they read themselves; scripts come from the registry.
// Every fault is a ContentError naming the file and the place in it.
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
    void fill(const std::vector<PendingFields>& pending, const std::vector<platform::Object*>& roots, bool prefabRoot);

    const platform::ScriptRegistry& scripts_;
    ResourceStore& resources_;
};

}  // namespace engine
