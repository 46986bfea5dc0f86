/*
 * Owns object trees as two lists of roots and drives their scripts through creation and scene
 * start with depth-first walks. Objects enter through addRoot or copy, are marked live, and then
 * have creation run on their active parts. Destroying takes two steps: destroyLater flags a
 * subtree and queues a handle, and flushDestroys later marks it dead and frees it. In between,
 * lookups, creation and scene start pass over the flagged objects, though they still sit in the
 * tree. Walks that call scripts go by index or over a snapshot of handles, because a script may
 * change the lists under them.
 */
#include "engine/object_tree.h"

#include <algorithm>

#include "engine/world.h"

namespace engine {

using platform::Behaviour;
using platform::Object;

namespace {

// Splits "A/B/C" into its names; a leading '/' anchors the path at a root.
std::vector<std::string_view> splitPath(std::string_view path) {
    // The result has at least one entry, so callers may read parts[0] unchecked. Empty names are
    // kept: "A//B" gives "A", "", "B".
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The test is <= so that a trailing slash yields a last empty name: for "A/" start becomes 2,
    // equal to the size, and "" is added.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// The active object reached from `from` through the active children named by parts.
Object* descend(const Object& from, const std::vector<std::string_view>& parts, std::size_t index) {
    // Past the last name the whole path has matched. The cast lets const lookups hand back an
    // object the caller may change.
    if (index == parts.size()) return const_cast<Object*>(&from);
    for (std::size_t i = 0; i < from.childCount(); ++i) {
        Object& child = from.child(i);
        if (!child.activeSelf() || ObjectTree::pendingDestroy(child) || child.name() != parts[index]) continue;
        // A same-named child that lacks the rest of the path does not end the search; the next
        // sibling of that name is tried.
        if (Object* found = descend(child, parts, index + 1)) return found;
    }
    return nullptr;
}

// Depth-first over active objects: the first whose name is parts[0] and from which
// the rest of the path can be followed.
Object* searchActive(const Object& object, const std::vector<std::string_view>& parts) {
    // Returning here prunes the whole subtree, so nothing below an inactive object can be found.
    if (!object.activeSelf() || ObjectTree::pendingDestroy(object)) return nullptr;
    // When the name fits but the rest cannot be followed, the search goes on among the children,
    // which may hold another object of that name.
    if (object.name() == parts[0])
        if (Object* found = descend(object, parts, 1)) return found;
    for (std::size_t i = 0; i < object.childCount(); ++i)
        if (Object* found = searchActive(object.child(i), parts)) return found;
    return nullptr;
}

}  // namespace

ObjectTree::~ObjectTree() {
    // Every object is marked before any is freed: the two lists release their trees only after
    // this body ends.
    for (auto& r : sceneRoots_) markDead(*r);
    for (auto& r : keptRoots_) markDead(*r);
}

// The root must not be null. The returned reference stays good as the list grows, since the list
// holds pointers and not the objects themselves.
Object& ObjectTree::addRoot(std::unique_ptr<Object> root, bool creation) {
    Object& ref = *root;
    sceneRoots_.push_back(std::move(root));
    // Live comes before creation: activated ignores objects that are not live, so a child switched
    // on by a creation call would otherwise miss its own.
    markLive(ref);
    if (creation) runCreation(ref);
    return ref;
}

void ObjectTree::createAndStartScene() {
    // A creation may move its root to the kept ones or add roots of its own (which run
    // their creation themselves), so walk a snapshot.
    std::vector<platform::Handle<Object>> scene;
    // Handles, because a root may be gone by the time its turn comes; the loop below tests each
    // one.
    for (const auto& r : sceneRoots_) scene.emplace_back(r.get());
    for (auto& r : scene)
        if (r) runCreation(*r);
    // A second snapshot, taken after the creations, takes in the kept roots and those the
    // creations added. Scene start waits for this second pass, so a script can count on the
    // creation of the other active scripts in the scene. Scripts started earlier are skipped by
    // their started_ flag.
    std::vector<platform::Handle<Object>> all;
    forEachRoot([&](Object& r) { all.emplace_back(&r); });
    for (auto& r : all)
        if (r) runSceneStart(*r);
}

void ObjectTree::clearScene() {
    // All roots are marked before the first is freed. Handles still queued in pendingDestroys_ for
    // these objects are passed over by flushDestroys.
    for (auto& r : sceneRoots_) markDead(*r);
    sceneRoots_.clear();
}

Object* ObjectTree::find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    // "/A/B" needs a root named A, while "A/B" matches an A at any depth, such as X/A/B.
    const bool anchored = nameOrPath.front() == '/';
    const auto parts = splitPath(anchored ? nameOrPath.substr(1) : nameOrPath);
    Object* found = nullptr;
    auto visit = [&](const Object& root) {
        // After the first hit the remaining visits do nothing, so the scene's roots win over the
        // kept ones; forEachRoot goes the other way round.
        if (found != nullptr || pendingDestroy(root)) return;
        if (anchored) {
            if (root.activeSelf() && root.name() == parts[0]) found = descend(root, parts, 1);
        } else {
            found = searchActive(root, parts);
        }
    };
    for (const auto& r : sceneRoots_) visit(*r);
    for (const auto& r : keptRoots_) visit(*r);
    // A script's lookup that finds nothing is a fault of the scene content; the content
    // check reads these.
    if (found == nullptr) world_.trace().add(TraceEvent::LookupMissed, {{"query", nameOrPath}});
    return found;
}

// Searches strictly below `from`, whose own name and active state are not looked at. A leading
// slash has no anchoring role here: it only makes an empty first name.
Object* ObjectTree::findBelow(const Object& from, std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    const auto parts = splitPath(nameOrPath);
    for (std::size_t i = 0; i < from.childCount(); ++i)
        if (Object* found = searchActive(from.child(i), parts)) return found;
    return nullptr;
}

bool ObjectTree::pendingDestroy(const Object& object) { return object.pendingDestroy_; }

void ObjectTree::destroyLater(Object& object) {
    // Covers a repeated destroy and also a child of an object already flagged, since the flag is
    // set on the whole subtree. Neither is queued twice.
    if (object.pendingDestroy_) return;
    // The whole subtree stops taking callbacks now; memory goes at the frame's end.
    struct Mark {
        static void run(Object& o) {
            o.pendingDestroy_ = true;
            for (auto& c : o.children_) run(*c);
        }
    };
    Mark::run(object);
    // A child destroyed before its parent leaves both in the queue; the handles let flushDestroys
    // cope if one goes with the other.
    pendingDestroys_.emplace_back(&object);
    world_.trace().add(TraceEvent::ObjectDestroyed, {{"object", pathOf(object)}});
}

void ObjectTree::flushDestroys() {
    // Destroying an object may queue more (nothing here runs scripts), so swap first.
    auto pending = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    for (auto& handle : pending) {
        Object* object = handle.get();
        if (object == nullptr) continue;  // already gone with an ancestor or its scene
        // Marked while the tree is still whole; the erase below frees the object together with
        // everything under it.
        markDead(*object);
        if (Object* parent = object->parent_) {
            auto& siblings = parent->children_;
            siblings.erase(
                std::remove_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == object; }),
                siblings.end());
        } else if (auto* roots = rootListOf(*object)) {
            roots->erase(std::remove_if(roots->begin(), roots->end(), [&](const auto& c) { return c.get() == object; }),
                         roots->end());
        }
    }
}

// Null for an object that is not a root. Both lists are searched because keep may have moved the
// root since it was added.
std::vector<std::unique_ptr<Object>>* ObjectTree::rootListOf(const Object& root) {
    for (auto* list : {&sceneRoots_, &keptRoots_})
        for (const auto& r : *list)
            if (r.get() == &root) return list;
    return nullptr;
}

void ObjectTree::keep(Object& object) {
    // Only whole trees can be kept, so keeping a child keeps its topmost ancestor and everything
    // under that.
    Object* root = &object;
    while (root->parent_ != nullptr) root = root->parent_;
    if (root->keepAcrossScenes_) return;
    root->keepAcrossScenes_ = true;
    auto it = std::find_if(sceneRoots_.begin(), sceneRoots_.end(), [&](const auto& r) { return r.get() == root; });
    // A root not yet in the scene's list only gets the flag. Otherwise ownership moves to the
    // other list while the object's address stays the same.
    if (it != sceneRoots_.end()) {
        keptRoots_.push_back(std::move(*it));
        sceneRoots_.erase(it);
    }
}

// Only links the child: marking it live and running its creation is left to the caller, as copy
// does.
void ObjectTree::attachChild(Object& parent, std::unique_ptr<Object> child) {
    child->parent_ = &parent;
    parent.children_.push_back(std::move(child));
}

// Inactive objects are marked too, so that activated accepts them when they are switched on later.
void ObjectTree::markLive(Object& object) {
    object.live_ = true;
    for (auto& c : object.children_) markLive(*c);
}

// Marks the object, its components and then its children, but frees nothing; the callers release
// the memory afterwards.
void ObjectTree::markDead(Object& object) {
    object.markDestroyed();
    object.live_ = false;
    for (auto& c : object.components_) c->markDestroyed();
    for (auto& c : object.children_) markDead(*c);
}

// Testing the object's own destroy flag is enough, as destroyLater sets it on every descendant,
// whereas being active depends on the ancestors too.
bool ObjectTree::runsCallbacks(const Behaviour& script) {
    const Object& o = script.object();
    return script.alive() && script.enabled() && !o.pendingDestroy_ && o.activeInHierarchy();
}

void ObjectTree::runCreation(Object& object) {
    // An inactive subtree is left uncreated until activated reaches it. Only activeSelf_ is
    // tested, so the caller has to start from an object whose ancestors are active.
    if (!object.activeSelf_ || object.pendingDestroy_) return;
    // Indexes, not iterators: a creation may add components or children.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto* script = dynamic_cast<Behaviour*>(object.components_[i].get());
        // The destroy flag is read again for each component, because an earlier creation may have
        // destroyed this object. Being disabled does not hold a script's creation back.
        if (script == nullptr || script->created_ || object.pendingDestroy_) continue;
        // Set before the call, so that a creation which leads back here through activated does not
        // run twice.
        script->created_ = true;
        script->onCreate();
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) runCreation(*object.children_[i]);
}

void ObjectTree::runSceneStart(Object& object) {
    if (!object.activeSelf_ || object.pendingDestroy_) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        auto* script = dynamic_cast<Behaviour*>(object.components_[i].get());
        // Unlike creation, scene start needs an enabled script. One that is disabled keeps
        // started_ false, so it can still be started later.
        if (script == nullptr || !script->created_ || script->started_ || !runsCallbacks(*script)) continue;
        script->started_ = true;
        script->onSceneStart();
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) runSceneStart(*object.children_[i]);
}

void ObjectTree::activated(Object& object) {
    // Trees still being built are not live and wait for addRoot or copy. An object switched on
    // below an inactive ancestor waits as well.
    if (object.live_ && object.activeInHierarchy()) runCreation(object);
}

void ObjectTree::collectFrom(const Object& object, std::vector<Behaviour*>& out) {
    if (!object.activeSelf_) return;
    // The count spares objects without scripts the casts below, so it must be above zero wherever
    // a script is attached.
    if (object.scriptCount_ > 0)
        for (const auto& c : object.components_)
            if (auto* script = dynamic_cast<Behaviour*>(c.get()))
                if (script->enabled()) out.push_back(script);
    for (const auto& child : object.children_) collectFrom(*child, out);
}

void ObjectTree::collectBehaviours(std::vector<Behaviour*>& out) const {
    // The list is replaced, not added to. Its raw pointers hold only until the objects are freed.
    out.clear();
    for (const auto& r : keptRoots_)
        if (!r->pendingDestroy_) collectFrom(*r, out);
    for (const auto& r : sceneRoots_)
        if (!r->pendingDestroy_) collectFrom(*r, out);
}

std::string ObjectTree::pathOf(const Object& object) {
    // Built from the object upwards: for C under B under A it goes "C", "B/C", "A/B/C". There is
    // no leading slash, so find would treat the result as unanchored.
    std::string path = object.name();
    for (const Object* p = object.parent_; p != nullptr; p = p->parent_) path = p->name() + "/" + path;
    return path;
}

namespace {

// Copies a script's declared fields: first records the source's fields in order, then
// the copy declares the same fields and takes each value.
class FieldRecorder final : public platform::FieldDeclarations {
public:
    // One entry per declared field, in order. Component and resource fields put null here to keep
    // the count in step: an int, a component and a float give the int's address, null and the
    // float's address.
    std::vector<void*> pointers;
    std::vector<platform::ComponentSlot*> components;  // valid only during recording
    void field(std::string_view, int& v) override { pointers.push_back(&v); }
    void field(std::string_view, float& v) override { pointers.push_back(&v); }
    void field(std::string_view, bool& v) override { pointers.push_back(&v); }
    void field(std::string_view, std::string& v) override { pointers.push_back(&v); }
    void field(std::string_view, std::vector<int>& v) override { pointers.push_back(&v); }
    void field(std::string_view, std::vector<std::string>& v) override { pointers.push_back(&v); }
    void field(std::string_view, platform::Handle<Object>& v) override { pointers.push_back(&v); }
    void field(std::string_view, std::vector<platform::Handle<Object>>& v) override { pointers.push_back(&v); }
    void componentField(std::string_view, platform::ComponentSlot& slot) override {
        componentValues.push_back(slot.current());
        pointers.push_back(nullptr);
    }
    void resourceField(std::string_view, platform::ResourceSlot& slot) override {
        resourceValues.push_back(slot.current());
        pointers.push_back(nullptr);
    }
    std::vector<platform::Component*> componentValues;
    std::vector<std::shared_ptr<const platform::Resource>> resourceValues;
};

// Replays the recorded order, so declareFields must name the same fields with the same types on
// both scripts; the cast from void* in take rests on that. The recorded addresses lie inside the
// source script, which must stay alive meanwhile.
class FieldCopier final : public platform::FieldDeclarations {
public:
    explicit FieldCopier(const FieldRecorder& from) : from_(from) {}
    template <class T>
    void take(T& v) {
        v = *static_cast<T*>(from_.pointers[index_++]);
    }
    void field(std::string_view, int& v) override { take(v); }
    void field(std::string_view, float& v) override { take(v); }
    void field(std::string_view, bool& v) override { take(v); }
    void field(std::string_view, std::string& v) override { take(v); }
    void field(std::string_view, std::vector<int>& v) override { take(v); }
    void field(std::string_view, std::vector<std::string>& v) override { take(v); }
    void field(std::string_view, platform::Handle<Object>& v) override { take(v); }
    void field(std::string_view, std::vector<platform::Handle<Object>>& v) override { take(v); }
    void componentField(std::string_view, platform::ComponentSlot& slot) override {
        // Steps over the null entry, so the next plain field finds its own address.
        ++index_;
        slot.assign(from_.componentValues[component_++]);
    }
    void resourceField(std::string_view, platform::ResourceSlot& slot) override {
        ++index_;
        slot.assign(from_.resourceValues[resource_++]);
    }

private:
    const FieldRecorder& from_;
    std::size_t index_ = 0;
    std::size_t component_ = 0;
    std::size_t resource_ = 0;
};

std::unique_ptr<Object> copyTree(const Object& original) {
    auto copy = std::make_unique<Object>(original.name());
    copy->setTag(original.tag());
    copy->setLocalPosition(original.localPosition());
    copy->setLocalRotation(original.localRotation());
    copy->setLocalScale(original.localScale());
    if (!original.activeSelf()) copy->setActive(false);
    for (std::size_t i = 0; i < original.componentCount(); ++i) {
        const platform::Component& c = original.component(i);
        auto component = c.copy();
        // A component that yields no copy is left out of the new object.
        if (!component) continue;
        component->setEnabled(c.enabled());
        if (auto* script = dynamic_cast<const Behaviour*>(&c)) {
            FieldRecorder recorder;
            // declareFields is not const, but the recorder only notes addresses and current
            // values, so the original is unchanged.
            const_cast<Behaviour*>(script)->declareFields(recorder);
            FieldCopier copier(recorder);
            static_cast<Behaviour&>(*component).declareFields(copier);
        }
        ObjectTree::attachComponent(*copy, std::move(component));
    }
    for (std::size_t i = 0; i < original.childCount(); ++i) ObjectTree::attachChild(*copy, copyTree(original.child(i)));
    return copy;
}

}  // namespace

Object& ObjectTree::copy(const Object& original, Object* parent) {
    auto made = copyTree(original);
    Object& ref = *made;
    if (parent != nullptr) {
        attachChild(*parent, std::move(made));
        // Under a parent that is not live the copy is only attached, and creation waits until that
        // tree joins the world. Under a live one, activated still checks that the ancestors are
        // active.
        if (parent->live_) {
            markLive(ref);
            activated(ref);
        }
    } else {
        addRoot(std::move(made), true);
    }
    world_.trace().add(TraceEvent::ObjectCopied, {{"object", pathOf(ref)}});
    return ref;
}

}  // namespace engine
