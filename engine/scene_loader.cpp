#include "engine/scene_loader.h"

#include <set>

#include "engine/content_error.h"
#include "engine/object_tree.h"
#include "engine/resource_store.h"

namespace engine {

using nlohmann::json;
using platform::Object;

namespace {

std::map<std::string, SceneLoader::ComponentReader, std::less<>>& componentReaders() {
    static std::map<std::string, SceneLoader::ComponentReader, std::less<>> readers;
    return readers;
}

platform::Vector3 readVector(const json& value, const std::string& where) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() || !value[2].is_number())
        throw ContentError(where + ": expected three numbers [x, y, z]");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// The object at an exact path (inactive objects included) among the file's roots; with
// a prefab, paths start below its root and "" is the root itself.
Object* resolvePath(const std::vector<Object*>& roots, const std::string& path, bool prefabRoot) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    Object* current = nullptr;
    std::size_t index = 0;
    if (prefabRoot) {
        current = roots.front();
        if (path.empty()) return current;
    } else {
        for (Object* r : roots)
            if (r->name() == parts[0]) {
                current = r;
                break;
            }
        if (current == nullptr) return nullptr;
        index = 1;
    }
    for (; index < parts.size(); ++index) {
        Object* next = nullptr;
        for (std::size_t i = 0; i < current->childCount(); ++i)
            if (current->child(i).name() == parts[index]) {
                next = &current->child(i);
                break;
            }
        if (next == nullptr) return nullptr;
        current = next;
    }
    return current;
}

class FieldFiller final : public platform::FieldDeclarations {
public:
    FieldFiller(const json& fields, std::string where, const std::vector<Object*>& roots, bool prefabRoot,
                ResourceStore& resources)
        : fields_(fields), where_(std::move(where)), roots_(roots), prefabRoot_(prefabRoot), resources_(resources) {}

    void field(std::string_view name, int& v) override {
        if (const json* j = take(name)) {
            if (!j->is_number_integer()) fail(name, "expected a whole number");
            const auto wide = j->get<long long>();
            if (wide < INT32_MIN || wide > INT32_MAX) fail(name, "number out of range");
            v = int(wide);
        }
    }
    void field(std::string_view name, float& v) override {
        if (const json* j = take(name)) {
            if (!j->is_number()) fail(name, "expected a number");
            v = j->get<float>();
        }
    }
    void field(std::string_view name, bool& v) override {
        if (const json* j = take(name)) {
            if (!j->is_boolean()) fail(name, "expected true or false");
            v = j->get<bool>();
        }
    }
    void field(std::string_view name, std::string& v) override {
        if (const json* j = take(name)) {
            if (!j->is_string()) fail(name, "expected a string");
            v = j->get<std::string>();
        }
    }
    void field(std::string_view name, std::vector<int>& v) override {
        if (const json* j = take(name)) {
            if (!j->is_array()) fail(name, "expected an array of whole numbers");
            v.clear();
            for (const auto& e : *j) {
                if (!e.is_number_integer()) fail(name, "expected an array of whole numbers");
                v.push_back(e.get<int>());
            }
        }
    }
    void field(std::string_view name, std::vector<std::string>& v) override {
        if (const json* j = take(name)) {
            if (!j->is_array()) fail(name, "expected an array of strings");
            v.clear();
            for (const auto& e : *j) {
                if (!e.is_string()) fail(name, "expected an array of strings");
                v.push_back(e.get<std::string>());
            }
        }
    }
    void field(std::string_view name, platform::Handle<Object>& v) override {
        if (const json* j = take(name)) v = object(name, *j);
    }
    void field(std::string_view name, std::vector<platform::Handle<Object>>& v) override {
        if (const json* j = take(name)) {
            if (!j->is_array()) fail(name, "expected an array of object paths");
            v.clear();
            for (const auto& e : *j) v.emplace_back(object(name, e));
        }
    }
    void componentField(std::string_view name, platform::ComponentSlot& slot) override {
        const json* j = take(name);
        if (j == nullptr) return;
        Object* target = object(name, *j);
        if (target == nullptr) {
            slot.assign(nullptr);
            return;
        }
        for (std::size_t i = 0; i < target->componentCount(); ++i)
            if (slot.assign(&target->component(i))) return;
        fail(name, "object \"" + j->get<std::string>() + "\" has no component of the field's type");
    }
    void resourceField(std::string_view name, platform::ResourceSlot& slot) override {
        const json* j = take(name);
        if (j == nullptr) return;
        if (j->is_null()) {
            slot.assign(nullptr);
            return;
        }
        if (!j->is_string()) fail(name, "expected a resource path");
        auto resource = resources_.load(j->get<std::string>());
        if (!resource) fail(name, "no resource \"" + j->get<std::string>() + "\"");
        if (!slot.assign(resource)) fail(name, "resource \"" + j->get<std::string>() + "\" is of another type");
    }

    void checkAllUsed() const {
        for (const auto& [key, value] : fields_.items())
            if (!used_.contains(key)) throw ContentError(where_ + ": the script has no field \"" + key + "\"");
    }

private:
    const json* take(std::string_view name) {
        used_.emplace(name);
        auto it = fields_.find(std::string(name));
        return it == fields_.end() ? nullptr : &*it;
    }
    Object* object(std::string_view name, const json& j) {
        if (j.is_null()) return nullptr;
        if (!j.is_string()) fail(name, "expected an object path");
        Object* found = resolvePath(roots_, j.get<std::string>(), prefabRoot_);
        if (found == nullptr) fail(name, "no object at \"" + j.get<std::string>() + "\"");
        return found;
    }
    [[noreturn]] void fail(std::string_view name, const std::string& why) const {
        throw ContentError(where_ + "." + std::string(name) + ": " + why);
    }

    const json& fields_;
    std::string where_;
    const std::vector<Object*>& roots_;
    bool prefabRoot_;
    ResourceStore& resources_;
    std::set<std::string, std::less<>> used_;
};

const std::set<std::string, std::less<>> OBJECT_KEYS = {"name",     "tag",        "active",   "position", "rotation",
                                                        "scale",    "components", "children", "prefab"};

}  // namespace

SceneLoader::SceneLoader(const platform::ScriptRegistry& scripts, ResourceStore& resources)
    : scripts_(scripts), resources_(resources) {}

void SceneLoader::addComponentType(std::string type, ComponentReader reader) {
    componentReaders()[std::move(type)] = std::move(reader);
}

std::unique_ptr<Object> SceneLoader::build(const json& spec, const std::string& where,
                                           std::vector<PendingFields>& pending) {
    if (!spec.is_object()) throw ContentError(where + ": expected an object");
    for (const auto& [key, value] : spec.items())
        if (!OBJECT_KEYS.contains(key)) throw ContentError(where + ": unknown key \"" + key + "\"");

    std::unique_ptr<Object> object;
    if (spec.contains("prefab")) {
        const json& ref = spec["prefab"];
        if (!ref.is_string()) throw ContentError(where + ".prefab: expected a resource path");
        auto prefab = std::dynamic_pointer_cast<const PrefabResource>(resources_.load(ref.get<std::string>()));
        if (!prefab) throw ContentError(where + ".prefab: no prefab \"" + ref.get<std::string>() + "\"");
        object = instantiate(prefab->tree(), "prefab " + prefab->path());
        for (const char* key : {"components", "children"})
            if (spec.contains(key))
                throw ContentError(where + ": a prefab instance takes no \"" + std::string(key) + "\"");
    } else {
        const json& name = spec.value("name", json());
        if (!name.is_string()) throw ContentError(where + ".name: every object needs a name");
        object = std::make_unique<Object>(name.get<std::string>());
    }
    const std::string here = where + "(" + object->name() + ")";
    if (spec.contains("name")) {
        if (!spec["name"].is_string()) throw ContentError(here + ".name: expected a string");
        object->setName(spec["name"].get<std::string>());
    }
    if (spec.contains("tag")) {
        if (!spec["tag"].is_string()) throw ContentError(here + ".tag: expected a string");
        object->setTag(spec["tag"].get<std::string>());
    }
    if (spec.contains("active")) {
        if (!spec["active"].is_boolean()) throw ContentError(here + ".active: expected true or false");
        object->setActive(spec["active"].get<bool>());
    }
    if (spec.contains("position")) object->setLocalPosition(readVector(spec["position"], here + ".position"));
    if (spec.contains("rotation"))
        object->setLocalRotation(platform::Quaternion::fromEulerDegrees(readVector(spec["rotation"], here + ".rotation")));
    if (spec.contains("scale")) object->setLocalScale(readVector(spec["scale"], here + ".scale"));

    if (spec.contains("components")) {
        const json& components = spec["components"];
        if (!components.is_array()) throw ContentError(here + ".components: expected an array");
        for (std::size_t i = 0; i < components.size(); ++i) {
            const json& c = components[i];
            const std::string at = here + ".components[" + std::to_string(i) + "]";
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                throw ContentError(at + ": a component needs a \"type\"");
            const std::string type = c["type"].get<std::string>();
            if (type == "Script") {
                const json& scriptName = c.value("script", json());
                if (!scriptName.is_string()) throw ContentError(at + ".script: expected a script type name");
                auto script = scripts_.make(scriptName.get<std::string>());
                if (!script) throw ContentError(at + ": unknown script type \"" + scriptName.get<std::string>() + "\"");
                if (c.contains("enabled")) {
                    if (!c["enabled"].is_boolean()) throw ContentError(at + ".enabled: expected true or false");
                    script->setEnabled(c["enabled"].get<bool>());
                }
                auto& attached = *script;
                ObjectTree::attachComponent(*object, std::move(script));
                if (c.contains("fields")) {
                    if (!c["fields"].is_object()) throw ContentError(at + ".fields: expected an object");
                    pending.push_back({&attached, &c["fields"], at + "(" + scriptName.get<std::string>() + ").fields"});
                }
                for (const auto& [key, value] : c.items())
                    if (key != "type" && key != "script" && key != "fields" && key != "enabled")
                        throw ContentError(at + ": unknown key \"" + key + "\"");
                continue;
            }
            auto reader = componentReaders().find(type);
            if (reader == componentReaders().end()) throw ContentError(at + ": unknown component type \"" + type + "\"");
            reader->second(*object, c, at);
        }
    }
    if (spec.contains("children")) {
        const json& children = spec["children"];
        if (!children.is_array()) throw ContentError(here + ".children: expected an array");
        for (std::size_t i = 0; i < children.size(); ++i)
            ObjectTree::attachChild(*object, build(children[i], here + ".children[" + std::to_string(i) + "]", pending));
    }
    return object;
}

void SceneLoader::fill(const std::vector<PendingFields>& pending, const std::vector<Object*>& roots, bool prefabRoot) {
    for (const auto& p : pending) {
        FieldFiller filler(*p.fields, p.where, roots, prefabRoot, resources_);
        p.script->declareFields(filler);
        filler.checkAllUsed();
    }
}

std::vector<std::unique_ptr<Object>> SceneLoader::loadScene(const std::string& file) {
    const json scene = readJsonFile(file);
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
        throw ContentError(file + ": a scene file holds {\"objects\": [...]}");
    std::vector<std::unique_ptr<Object>> roots;
    std::vector<PendingFields> pending;
    const json& objects = scene["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i)
        roots.push_back(build(objects[i], file + ": objects[" + std::to_string(i) + "]", pending));
    std::vector<Object*> rootPointers;
    for (auto& r : roots) rootPointers.push_back(r.get());
    fill(pending, rootPointers, false);
    return roots;
}

std::unique_ptr<Object> SceneLoader::instantiate(const json& tree, const std::string& where) {
    std::vector<PendingFields> pending;
    auto root = build(tree, where, pending);
    fill(pending, {root.get()}, true);
    return root;
}

}  // namespace engine
