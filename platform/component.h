// Component: the base of everything attached to an Object — scripts, audio sources,
// interface elements, colliders, renderers. It knows its object and carries the
// enabled flag that the engine and scripts switch.
#pragma once

#include <memory>

#include "platform/handle.h"

namespace platform {

class Object;

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override = default;

    Object& object() const { return *object_; }
    bool enabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }

    // A copy of this component's settings for a copied object; the copy is attached to
    // its object afterwards. Script state is copied through declared fields instead.
    virtual std::unique_ptr<Component> copy() const = 0;

private:
    friend class Object;
    Object* object_ = nullptr;
    bool enabled_ = true;
};

}  // namespace platform
