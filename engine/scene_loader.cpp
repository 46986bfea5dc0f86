/*
 * Turns JSON into live object trees in two passes: build creates objects and components from the
 * top down and queues each script's fields, then fill writes those fields once the tree stands.
 * loadScene and instantiate run both passes. buildInstance runs them for one prefab on a patched
 * copy of its tree, then applies the placing file's changes and queues that file's script fields
 * with its caller. Queue entries are raw pointers to a script and to its JSON, so both must stay
 * alive and unmoved until fill has run. The component readers are shared by all loaders, while the
 * stack of open prefabs belongs to one loader.
 */
#include "engine/scene_loader.h"

#include <set>

#include "engine/component_settings.h"
#include "engine/content_error.h"
#include "engine/object_tree.h"
#include "engine/resource_store.h"

namespace engine {

using nlohmann::json;
using platform::Object;

namespace {

// The map is a function-local static, so it is built on first use and a registration that runs
// during static initialisation already finds it. Every SceneLoader reads this one table.
std::map<std::string, SceneLoader::ComponentReader, std::less<>>& componentReaders() {
    static std::map<std::string, SceneLoader::ComponentReader, std::less<>> readers;
    return readers;
}

// Splits at every slash and keeps empty parts: "Log/Top" gives {"Log", "Top"} and "Log/" gives
// {"Log", ""}. Only the empty path gives no parts, which is how callers recognise the root.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    if (path.empty()) return parts;
    std::size_t start = 0;
    while (true) {
        const auto slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

// Undoes splitPath from a given part on: {"Log", "Knot", "Top"} from 1 gives "Knot/Top". With from
// at or past the end the result is "".
std::string joinPath(const std::vector<std::string>& parts, std::size_t from) {
    std::string path;
    for (std::size_t i = from; i < parts.size(); ++i) path += (i == from ? "" : "/") + parts[i];
    return path;
}

std::string inQuotes(const std::string& text) { return "\"" + text + "\""; }

// The object at an exact path (inactive objects included) among the file's roots; with
// a prefab, paths start below its root and "" is the root itself.
Object* resolvePath(const std::vector<Object*>& roots, const std::string& path, bool prefabRoot) {
    // Among siblings of the same name the first one wins at each level, without backtracking: if
    // the first "Log" has no "Top", the path "Log/Top" finds nothing even when a second "Log" has
    // one.
    const std::vector<std::string> parts = splitPath(path);
    Object* current = nullptr;
    std::size_t index = 0;
    if (prefabRoot) {
        // A prefab has a single root whose name is not part of any path, so index stays 0 and the
        // first part is sought among its children. The caller must pass at least one root here.
        current = roots.front();
        if (path.empty()) return current;
    } else {
        // A scene has no single root that "" could mean, so the empty path finds nothing.
        if (parts.empty()) return nullptr;
        for (Object* r : roots)
            if (r->name() == parts[0]) {
                current = r;
                break;
            }
        if (current == nullptr) return nullptr;
        // The first part was spent on choosing the root; the walk below goes on with the second.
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

// Receives a script's field declarations and writes the file's values into them. A key that is
// absent leaves the field at the value it had, while JSON null is a value of its own that clears
// an object, component or resource reference. One filler serves one script and one "fields"
// object, and holds references to the JSON and the roots, so it must not outlive them.
class FieldFiller final : public platform::FieldDeclarations {
public:
    FieldFiller(const json& fields, std::string where, const std::vector<Object*>& roots, bool prefabRoot,
                ResourceStore& resources)
        : fields_(fields),
          where_(std::move(where)),
          settings_(fields, where_, "script"),
          roots_(roots),
          prefabRoot_(prefabRoot),
          resources_(resources) {}

    void field(std::string_view name, int& v) override {
        if (const json* j = take(name)) v = settings_.integer(*j, std::string(name));
    }
    void field(std::string_view name, float& v) override {
        if (const json* j = take(name)) v = settings_.number(*j, std::string(name));
    }
    void field(std::string_view name, bool& v) override {
        if (const json* j = take(name)) v = settings_.boolean(*j, std::string(name));
    }
    void field(std::string_view name, std::string& v) override {
        if (const json* j = take(name)) v = settings_.text(*j, std::string(name));
    }
    void field(std::string_view name, std::vector<int>& v) override {
        if (const json* j = take(name)) {
            // The whole array replaces the script's default contents; nothing is appended to them.
            // The element check goes by how the number is written, so 2 is accepted and 2.0 is
            // refused.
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
            // A null element keeps its place in the list as an empty handle, so the indexes of the
            // other elements match the file.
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
        // The file names only the object. The slot decides which component fits by accepting or
        // refusing each in turn, so with two of the same type the first one attached is taken.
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
        // A resource that exists can still be of the wrong kind for the field, such as a sprite
        // path in an audio field; the slot's refusal is what reveals it.
        if (!slot.assign(resource)) fail(name, "resource \"" + j->get<std::string>() + "\" is of another type");
    }

    // Call this after declareFields: only then does used_ hold every name the script declared. A
    // key left over is reported, so a misspelt field name cannot pass unnoticed while the default
    // stays in force.
    void checkAllUsed() const {
        for (const auto& [key, value] : fields_.items())
            if (!used_.contains(key)) throw ContentError(where_ + ": the script has no field \"" + key + "\"");
    }

private:
    const json* take(std::string_view name) {
        // The name is noted even when the file has no such key, because used_ records what the
        // script declares. The result is nullptr for an absent key and a pointer to a null value
        // for an explicit null; callers rely on that difference.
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
    // Members are initialised in the order declared here, and settings_ is constructed from
    // where_, so where_ must stay above it.
    std::string where_;
    ComponentSettings settings_;
    const std::vector<Object*>& roots_;
    bool prefabRoot_;
    ResourceStore& resources_;
    std::set<std::string, std::less<>> used_;
};

// The keys of plain objects and of instances together. build refuses the instance-only ones on a
// plain object, and buildInstance refuses "components" on an instance.
const std::set<std::string, std::less<>> OBJECT_KEYS = {"name",     "tag",        "active",   "position", "rotation",
                                                        "scale",    "components", "children", "prefab",   "fields",
                                                        "settings", "remove",     "overrides"};
// What an instance may change of an object below its root, by path.
const std::set<std::string, std::less<>> OVERRIDE_KEYS = {"name",  "tag",    "active",   "position", "rotation",
                                                          "scale", "fields", "settings", "remove",   "children"};

}  // namespace

SceneLoader::SceneLoader(const platform::ScriptRegistry& scripts, ResourceStore& resources)
    : scripts_(scripts), resources_(resources) {}

// Registering a type again replaces its reader for every loader. The name "Script" is handled in
// build before the table is searched, so a reader under that name would not be called.
void SceneLoader::addComponentType(std::string type, ComponentReader reader) {
    componentReaders()[std::move(type)] = std::move(reader);
}

// Builds one object with everything below it and returns it unattached; the caller attaches it or
// keeps it as a root. Script fields are only queued in pending, since the objects they refer to
// may not exist yet. A throw discards the partly built tree through its unique_ptr.
std::unique_ptr<Object> SceneLoader::build(const json& spec, const std::string& where,
                                           std::vector<PendingFields>& pending) {
    if (!spec.is_object()) throw ContentError(where + ": expected an object");
    for (const auto& [key, value] : spec.items())
        if (!OBJECT_KEYS.contains(key)) throw ContentError(where + ": unknown key " + inQuotes(key));
    if (spec.contains("prefab")) return buildInstance(spec, where, pending);
    for (const char* key : {"fields", "settings", "remove", "overrides"})
        if (spec.contains(key))
            throw ContentError(where + ": only a prefab instance takes " + inQuotes(key) +
                               " (an object's own scripts and components hold their settings)");

    // value() returns the null default when the key is absent, so a single is_string test covers
    // both a missing name and one of the wrong type. Binding the returned temporary to a const
    // reference keeps it alive.
    const json& name = spec.value("name", json());
    if (!name.is_string()) throw ContentError(where + ".name: every object needs a name");
    auto object = std::make_unique<Object>(name.get<std::string>());
    const std::string here = where + "(" + object->name() + ")";
    applyFlags(*object, spec, here);

    if (spec.contains("components")) {
        const json& components = spec["components"];
        if (!components.is_array()) throw ContentError(here + ".components: expected an array");
        for (std::size_t i = 0; i < components.size(); ++i) {
            const json& c = components[i];
            const std::string at = here + ".components[" + std::to_string(i) + "]";
            // The order of these tests matters: contains must have answered before the const
            // operator[] is used, because that operator requires the key to exist.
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
                // The reference is taken before the move, because script no longer owns the
                // component afterwards and the queue entry still needs its address.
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
            if (reader == componentReaders().end())
                throw ContentError(at + ": unknown component type \"" + type + "\"");
            // A reader runs at once, while the object has neither parent nor children, so it can
            // rely only on the object itself and the components listed before its own.
            reader->second(*object, c, at);
        }
    }
    addChildren(*object, spec, here, pending);
    return object;
}

// Changes only what the keys present ask for. That lets it serve a new object and also an
// instance's overrides, where an absent key must leave the prefab's value alone. Rotation is given
// as Euler angles in degrees and stored as a quaternion.
void SceneLoader::applyFlags(Object& object, const json& spec, const std::string& here) {
    const ComponentSettings settings(spec, here, "object");
    if (spec.contains("name")) object.setName(settings.text(spec["name"], "name"));
    if (spec.contains("tag")) object.setTag(settings.text(spec["tag"], "tag"));
    if (spec.contains("active")) object.setActive(settings.boolean(spec["active"], "active"));
    if (spec.contains("position")) object.setLocalPosition(settings.vector3(spec["position"], "position"));
    if (spec.contains("rotation"))
        object.setLocalRotation(platform::Quaternion::fromEulerDegrees(settings.vector3(spec["rotation"], "rotation")));
    if (spec.contains("scale")) object.setLocalScale(settings.vector3(spec["scale"], "scale"));
}

// Appends to whatever children the object already has, so an instance's additions come after the
// prefab's own. Each child is built whole before it is attached.
void SceneLoader::addChildren(Object& object, const json& spec, const std::string& here,
                              std::vector<PendingFields>& pending) {
    if (!spec.contains("children")) return;
    const json& children = spec["children"];
    if (!children.is_array()) throw ContentError(here + ".children: expected an array");
    for (std::size_t i = 0; i < children.size(); ++i)
        ObjectTree::attachChild(object, build(children[i], here + ".children[" + std::to_string(i) + "]", pending));
}

// The caller must have checked that "prefab" is present. A path that names nothing and a path to
// another kind of resource both end as a null pointer after the cast, and so give the same error.
const PrefabResource& SceneLoader::prefabOf(const json& spec, const std::string& where) {
    const json& ref = spec["prefab"];
    if (!ref.is_string()) throw ContentError(where + ".prefab: expected a resource path");
    auto prefab = std::dynamic_pointer_cast<const PrefabResource>(resources_.load(ref.get<std::string>()));
    if (!prefab) throw ContentError(where + ".prefab: no prefab \"" + ref.get<std::string>() + "\"");
    // The store keeps what it loaded, so the reference outlives this call.
    return *prefab;
}

std::string SceneLoader::nameIn(const json& node, const std::string& where, int depth) {
    if (!node.is_object()) return "";
    // A name on the instance itself wins over the one in its prefab, just as it does once the
    // instance is built.
    if (node.contains("name") && node["name"].is_string()) return node["name"].get<std::string>();
    // A prefab's root may itself be an instance, so the name can lie several prefabs down. The
    // depth limit ends the search when such a chain runs in a circle; buildInstance reports the
    // circle itself.
    if (!node.contains("prefab") || depth > 32) return "";
    return nameIn(prefabOf(node, where).tree(), where, depth + 1);
}

// Follows a path through unbuilt JSON and advances at by each part it uses up. It stops early at a
// nested instance, whose objects are not in this tree. For "Log/Knot/Top" with Knot an instance,
// it returns Knot with at = 2, and "Top" is left for the caller to hand on. The reference points
// into the tree and is good only until the tree changes around it.
json& SceneLoader::walk(json& node, const std::vector<std::string>& parts, std::size_t& at, const std::string& where) {
    json* current = &node;
    while (at < parts.size()) {
        // A nested instance takes the rest of the path into its own prefab.
        if (current->contains("prefab")) return *current;
        json* next = nullptr;
        if (current->contains("children") && (*current)["children"].is_array())
            for (json& child : (*current)["children"])
                if (nameIn(child, where) == parts[at]) {
                    next = &child;
                    break;
                }
        if (next == nullptr)
            throw ContentError(where + ": no object " + inQuotes(parts[at]) +
                               (at == 0
                                    ? std::string(" below the instance's root")
                                    : " below " + inQuotes(joinPath({parts.begin(), parts.begin() + long(at)}, 0))));
        current = next;
        ++at;
    }
    return *current;
}

// Writes component settings into the tree copy before anything is built, so the component readers
// see the final values and need no way to change a finished component.
void SceneLoader::patchSettings(json& tree, const std::string& path, const json& settings, const std::string& where) {
    if (!settings.is_object()) throw ContentError(where + ": expected {\"ComponentType\": {...}}");
    const auto parts = splitPath(path);
    std::size_t at = 0;
    json& node = walk(tree, parts, at, where);
    if (node.contains("prefab")) {
        // If the path ends on the nested instance, the settings go on the instance itself;
        // otherwise they go in its overrides under the rest of the path. Its own buildInstance
        // call then applies them, so a path can cross several prefabs one level at a time.
        json& entry = at == parts.size() ? node : node["overrides"][joinPath(parts, at)];
        for (const auto& [type, values] : settings.items()) {
            if (!values.is_object()) throw ContentError(where + "." + type + ": expected an object");
            // Merges key by key over settings the nested instance already has: with {"volume":
            // 0.5} there, handing on {"loop": true} keeps the volume, and a key in both takes the
            // outer file's value.
            entry["settings"][type].update(values);
        }
        return;
    }
    for (const auto& [type, values] : settings.items()) {
        const std::string place = where + "." + type;
        if (!values.is_object()) throw ContentError(place + ": expected an object");
        json* match = nullptr;
        int count = 0;
        if (node.contains("components") && node["components"].is_array())
            for (json& c : node["components"])
                if (c.is_object() && (c.value("type", json()) == type ||
                                      (c.value("type", json()) == "Script" && c.value("script", json()) == type))) {
                    match = &c;
                    ++count;
                }
        if (count == 0) throw ContentError(place + ": the object has no " + type);
        if (count > 1)
            throw ContentError(place + ": the object has " + std::to_string(count) +
                               " of them; an override cannot tell them apart");
        for (const auto& [key, value] : values.items()) {
            if (key == "type" || key == "script")
                throw ContentError(place + "." + key + ": an override cannot change a component's type");
            if (key == "fields")
                throw ContentError(place + ".fields: a script's fields go in the instance's \"fields\"");
            (*match)[key] = value;
        }
    }
}

// Works on the parent, since removing an object means erasing it from its parent's list. If the
// walk stops at a nested instance, the rest of the path joins that instance's own "remove" list
// and is carried out when it is built.
void SceneLoader::patchRemoval(json& tree, const std::string& path, const std::string& where) {
    const auto parts = splitPath(path);
    if (parts.empty()) throw ContentError(where + ": an instance cannot remove its own root (leave the instance out)");
    std::size_t at = 0;
    const std::vector<std::string> parentParts(parts.begin(), parts.end() - 1);
    json& parent = walk(tree, parentParts, at, where);
    if (parent.contains("prefab")) {
        parent["remove"].push_back(joinPath(parts, at));
        return;
    }
    json& children = parent["children"];
    if (children.is_array())
        for (std::size_t i = 0; i < children.size(); ++i)
            if (nameIn(children[i], where) == parts.back()) {
                children.erase(i);
                return;
            }
    // Reached when no child matches, and also when the parent has no list at all: operator[] then
    // added a null, which is not an array.
    throw ContentError(where + ": no object " + inQuotes(path) + " to remove");
}

// Builds a prefab as the placing file changes it. Settings and removals are made in a copy of the
// JSON, then the tree is built and its own fields filled, and last come names, flags, transforms,
// script fields and added children on the live objects.
std::unique_ptr<Object> SceneLoader::buildInstance(const json& spec, const std::string& where,
                                                   std::vector<PendingFields>& pending) {
    const PrefabResource& prefab = prefabOf(spec, where);
    if (spec.contains("components"))
        throw ContentError(where + ": a prefab instance takes no \"components\" (set them with \"settings\")");
    // The list holds the prefabs now open around this one, not all those placed so far. A inside B
    // inside A is refused, while two copies of A side by side are fine because the first is closed
    // before the second starts.
    for (const auto& open : prefabsBeingBuilt_)
        if (open == prefab.path())
            throw ContentError(where + ".prefab: " + inQuotes(open) + " places itself inside itself");
    const std::string here = where + "(" + nameIn(prefab.tree(), where) + ")";

    // The root's own changes, then those of objects below it by path.
    std::vector<std::pair<std::string, const json*>> entries{{"", &spec}};
    // Runs parallel to entries: places[i] is the error location of entries[i], so both must grow
    // together.
    std::vector<std::string> places{here};
    if (spec.contains("overrides")) {
        const json& overrides = spec["overrides"];
        if (!overrides.is_object()) throw ContentError(here + ".overrides: expected {\"Path/To/Object\": {...}}");
        for (const auto& [path, entry] : overrides.items()) {
            const std::string at = here + ".overrides[" + inQuotes(path) + "]";
            if (path.empty()) throw ContentError(at + ": the root's changes go on the instance itself");
            if (!entry.is_object()) throw ContentError(at + ": expected an object");
            for (const auto& [key, value] : entry.items())
                if (!OVERRIDE_KEYS.contains(key)) throw ContentError(at + ": unknown key " + inQuotes(key));
            // Points into spec, which belongs to the caller and outlives this call.
            entries.emplace_back(path, &entry);
            places.push_back(at);
        }
    }

    // Settings and removals change the prefab's tree before it is built; through a
    // nested instance they are handed on to it.
    json tree = prefab.tree();
    // tree is a copy, so the shared prefab stays as loaded for other instances. Each entry's
    // settings go before its removals, and the root's entry comes first. An object removed here
    // can no longer be overridden: "remove": ["Log/Knot"] together with an override for "Log/Knot"
    // ends in an error.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [path, entry] = entries[i];
        if (entry->contains("settings")) patchSettings(tree, path, (*entry)["settings"], places[i] + ".settings");
        if (entry->contains("remove")) {
            const json& removals = (*entry)["remove"];
            if (!removals.is_array()) throw ContentError(places[i] + ".remove: expected an array of object paths");
            for (const json& r : removals) {
                if (!r.is_string()) throw ContentError(places[i] + ".remove: expected an array of object paths");
                // Removals in an override are relative to its object: "Knot" under the override
                // "Log" becomes "Log/Knot".
                patchRemoval(tree, path.empty() ? r.get<std::string>() : path + "/" + r.get<std::string>(),
                             places[i] + ".remove");
            }
        }
    }

    // The prefab's own references run inside the prefab; the instance's run in the file
    // that places it.
    prefabsBeingBuilt_.push_back(prefab.path());
    // The destructor takes the prefab off the list on a throw as well as on return; otherwise a
    // failed load would leave it open and later instances of it would be refused.
    struct Close {
        std::vector<std::string>& open;
        ~Close() { open.pop_back(); }
    } close{prefabsBeingBuilt_};
    std::vector<PendingFields> own;
    auto root = build(tree, here + " > prefab " + prefab.path(), own);
    // This has to happen here for three reasons: the queue points into tree, which ends with this
    // call; the prefab's paths use its own names, which the entries below may change; and the
    // instance's fields, filled later, must win over the prefab's.
    fill(own, {root.get()}, true);

    // Every target is found before any is renamed, so one entry's new name cannot hide
    // another's path.
    std::vector<Object*> targets;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Object* target = resolvePath({root.get()}, entries[i].first, true);
        if (target == nullptr)
            throw ContentError(places[i] + ": no object at " + inQuotes(entries[i].first) + " in the instance");
        targets.push_back(target);
    }
    // Children are added only after all targets are known, so an entry's path cannot lead to an
    // object that this same instance adds.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const json& entry = *entries[i].second;
        applyFlags(*targets[i], entry, places[i]);
        if (entry.contains("fields")) {
            const json& fields = entry["fields"];
            if (!fields.is_object()) throw ContentError(places[i] + ".fields: expected {\"ScriptType\": {...}}");
            for (const auto& [type, values] : fields.items()) {
                const std::string at = places[i] + ".fields." + type;
                if (!values.is_object()) throw ContentError(at + ": expected an object");
                platform::Behaviour* script = nullptr;
                int count = 0;
                // Only scripts are counted, by the type name they report. Other components are
                // changed through "settings" before the build.
                for (std::size_t c = 0; c < targets[i]->componentCount(); ++c)
                    if (auto* b = dynamic_cast<platform::Behaviour*>(&targets[i]->component(c));
                        b != nullptr && b->typeName() == type) {
                        script = b;
                        ++count;
                    }
                if (count == 0) throw ContentError(at + ": the object has no " + type + " script");
                if (count > 1)
                    throw ContentError(at + ": the object has " + std::to_string(count) + " " + type +
                                       " scripts; an override cannot tell them apart");
                // Goes into the caller's queue rather than own, so object paths in these values
                // are resolved from the roots of the file that places the instance.
                pending.push_back({script, &values, at});
            }
        }
        addChildren(*targets[i], entry, places[i], pending);
    }
    return root;
}

// Each script declares its fields to a filler, which writes the values during that call. A script
// can be filled more than once, first from its prefab and later from each file around it; every
// pass touches only the keys it has, so the outermost file has the last word.
void SceneLoader::fill(const std::vector<PendingFields>& pending, const std::vector<Object*>& roots, bool prefabRoot) {
    for (const auto& p : pending) {
        FieldFiller filler(*p.fields, p.where, roots, prefabRoot, resources_);
        p.script->declareFields(filler);
        filler.checkAllUsed();
    }
}

// All roots are built before any field is filled, so a script under the first root may refer to an
// object under the last. scene is a local that must live until fill returns, because pending
// points into it.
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
    // With false, the first part of an object path names one of the scene's roots.
    fill(pending, rootPointers, false);
    return roots;
}

// The tree's root is built like any other object and then serves as "" for the paths inside it.
// The caller must keep tree unchanged for the length of the call; the result holds no link to the
// queue.
std::unique_ptr<Object> SceneLoader::instantiate(const json& tree, const std::string& where) {
    std::vector<PendingFields> pending;
    auto root = build(tree, where, pending);
    fill(pending, {root.get()}, true);
    return root;
}

}  // namespace engine
