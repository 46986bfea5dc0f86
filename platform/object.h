// Object: one node of the scene tree — a name, a tag, an own active flag, a transform
// (position, rotation and scale relative to its parent), its components and the
// objects below it. The engine owns every object; scripts reach them through lookups
// and keep them in Handles. Lookups find an object only while it is active in the
// hierarchy, and "X and its active descendants" always means depth-first pre-order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace platform {

class Object : public Lifetime {
public:
    explicit Object(std::string name);
    ~Object() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every object above it active.
    bool activeInHierarchy() const;
    // Shows (true) or hides (false) the object and, with it, everything below it.
    void setActive(bool active);

    Object* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    Object& child(std::size_t index) const { return *children_[index]; }
    // Moves this object to the end of newParent's children (none: a root of its scene).
    // The local transform is kept.
    void setParent(Object* newParent);

    // The first active object below this one, at any depth, with the given name; or
    // with "A/B" the active child B of an active child A, and so on.
    Object* find(std::string_view nameOrPath) const;

    // Transform.
    const Vector3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p) { localPosition_ = p; }
    const Quaternion& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& r) { localRotation_ = r; }
    const Vector3& localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s) { localScale_ = s; }
    Vector3 position() const;
    // The scale of this object and all above it, multiplied.
    Vector3 lossyScale() const;
    void setPosition(const Vector3& worldPosition);
    Quaternion rotation() const;
    void setRotation(const Quaternion& worldRotation);
    // Turns the object so that its forward axis (local +z) points at target.
    void lookAt(const Vector3& target, const Vector3& up = {0.0f, 1.0f, 0.0f});

    // Components, in the order they were added.
    std::size_t componentCount() const { return components_.size(); }
    Component& component(std::size_t index) const { return *components_[index]; }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        return nullptr;
    }

    // Components of type T on this object and its active descendants (this object is
    // included whatever its own state), in hierarchy order.
    template <class T>
    std::vector<T*> getComponentsInChildren() const {
        std::vector<T*> found;
        collect<T>(*this, found, true);
        return found;
    }

    // The first component of type T on an active object among this one and those below.
    template <class T>
    T* getComponentInChildren() const {
        for (T* c : getComponentsInChildren<T>())
            if (c->object().activeInHierarchy()) return c;
        return nullptr;
    }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }

private:
    friend class engine::ObjectTree;

    template <class T>
    static void collect(const Object& object, std::vector<T*>& found, bool isRoot) {
        if (!isRoot && !object.activeSelf_) return;
        for (const auto& c : object.components_)
            if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        for (const auto& child : object.children_) collect<T>(*child, found, false);
    }

    void attach(std::unique_ptr<Component> component);

    std::string name_;
    std::string tag_;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    bool keepAcrossScenes_ = false;
    bool live_ = false;  // part of the running world, not still being built
    // Scripts among the components: the frame's walk skips objects without any.
    std::size_t scriptCount_ = 0;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
};

// The first active object of the current scene (or of those kept across scenes) with
// this name, or the object at this "A/B" path from a root; none when nothing matches.
Object* findObject(std::string_view nameOrPath);

// Removes the object with everything below it at the end of the frame; from then on
// it gets no more callbacks and every Handle to it reads as none.
void destroy(Object& object);

// Keeps the object, and everything below it, when the scene changes.
void keepAcrossScenes(Object& object);

// A copy of original with everything below it in its present state (active flags,
// transforms, component settings), made the last child of parent (none: a root).
// Scripts on the copy are new instances of their types with the same field values.
Object& copyObject(const Object& original, Object* parent);

}  // namespace platform
