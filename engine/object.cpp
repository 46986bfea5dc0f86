// The platform's Object and the object functions the game calls, on the current World.
#include "platform/object.h"

#include <algorithm>

#include "platform/behaviour.h"

#include "engine/world.h"

namespace platform {

// Keeps objects in a tree where a parent owns its children, and works out world transforms from
// local ones. Nothing is cached: position, rotation, scale and activity climb the parent chain on
// each call, so a change to a parent shows below it at once. Moving an object hands its ownership
// from one child list to another or to the world's roots. Finding by name from the top, destroying
// and copying go through the current World's tree.
Object::Object(std::string name) : name_(std::move(name)) {}
Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o != nullptr; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    // Must be read before the flag changes, since activated() is for objects that really become
    // active. Showing an object under a hidden parent is traced but does not call it.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    if (!live_) return;
    auto& world = engine::World::current();
    world.trace().add(active ? engine::TraceEvent::ObjectShown : engine::TraceEvent::ObjectHidden, {{"object", engine::ObjectTree::pathOf(*this)}});
    if (!wasActive && activeInHierarchy()) world.tree().activated(*this);
}

void Object::setParent(Object* newParent) {
    if (newParent == parent_ && newParent != nullptr) {
        // Already below it: just move to the end.
        auto it = std::find_if(parent_->children_.begin(), parent_->children_.end(),
                               [&](const auto& c) { return c.get() == this; });
        // Moves this object behind its siblings while ownership stays in the list: A, B, C becomes
        // B, C, A.
        std::rotate(it, it + 1, parent_->children_.end());
        return;
    }
    // Checked before anything is detached, so a refused move leaves the tree as it was.
    for (const Object* p = newParent; p != nullptr; p = p->parent_)
        if (p == this) return;  // never below itself
    std::unique_ptr<Object> self;
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
        // Ownership is taken out before the erase; otherwise erasing the entry would destroy this
        // object.
        self = std::move(*it);
        siblings.erase(it);
    }
    if (!self) return;  // re-rooting a root is not needed by the game
    parent_ = nullptr;
    if (newParent != nullptr) {
        engine::ObjectTree::attachChild(*newParent, std::move(self));
    } else {
        engine::World::current().tree().addRoot(std::move(self), false);
    }
}

Object* Object::find(std::string_view nameOrPath) const { return engine::ObjectTree::findBelow(*this, nameOrPath); }

Vector3 Object::position() const {
    if (parent_ == nullptr) return localPosition_;
    // Scale first, then the parent's rotation, then its position: under an unrotated parent at x 1
    // with scale 2, a local x of 3 ends at 7.
    const Vector3 scaled{localPosition_.x * parent_->lossyScale().x, localPosition_.y * parent_->lossyScale().y,
                         localPosition_.z * parent_->lossyScale().z};
    return parent_->position() + parent_->rotation().rotate(scaled);
}

Vector3 Object::lossyScale() const {
    Vector3 s = localScale_;
    for (const Object* p = parent_; p != nullptr; p = p->parent_)
        s = {s.x * p->localScale_.x, s.y * p->localScale_.y, s.z * p->localScale_.z};
    return s;
}

void Object::setPosition(const Vector3& worldPosition) {
    if (parent_ == nullptr) {
        localPosition_ = worldPosition;
        return;
    }
    const Quaternion r = parent_->rotation();
    // Negating x, y and z inverts a rotation only for a unit quaternion, so the parent's rotation
    // must be normalised.
    const Quaternion inverse{-r.x, -r.y, -r.z, r.w};
    // Undoes position() in reverse order: subtract, rotate back, then divide by scale. An axis
    // with scale 0 cannot be undone and gets 0.
    const Vector3 local = inverse.rotate(worldPosition - parent_->position());
    const Vector3 s = parent_->lossyScale();
    localPosition_ = {s.x != 0 ? local.x / s.x : 0.0f, s.y != 0 ? local.y / s.y : 0.0f,
                      s.z != 0 ? local.z / s.z : 0.0f};
}

Quaternion Object::rotation() const {
    return parent_ == nullptr ? localRotation_ : parent_->rotation() * localRotation_;
}

void Object::setRotation(const Quaternion& worldRotation) {
    if (parent_ == nullptr) {
        localRotation_ = worldRotation;
        return;
    }
    const Quaternion r = parent_->rotation();
    // The inverse goes on the left because rotation() puts the parent's on the left, and the two
    // then cancel.
    localRotation_ = Quaternion{-r.x, -r.y, -r.z, r.w} * worldRotation;
}

void Object::lookAt(const Vector3& target, const Vector3& up) {
    const Vector3 forward = target - position();
    // A target at the object's own place gives no direction, so the rotation stays as it is.
    if (forward.length() < 1e-6f) return;
    setRotation(Quaternion::lookRotation(forward, up));
}

// Takes ownership and sets the back pointer that object() relies on; scripts are also counted.
void Object::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    if (dynamic_cast<Behaviour*>(component.get()) != nullptr) ++scriptCount_;
    components_.push_back(std::move(component));
}

Object* findObject(std::string_view nameOrPath) { return engine::World::current().tree().find(nameOrPath); }

void destroy(Object& object) { engine::World::current().tree().destroyLater(object); }

void keepAcrossScenes(Object& object) { engine::World::current().tree().keep(object); }

Object& copyObject(const Object& original, Object* parent) {
    return engine::World::current().tree().copy(original, parent);
}

}  // namespace platform
