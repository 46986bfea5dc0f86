// FieldDeclarations: how a script names the fields that a scene file may set. Every
// script overrides Behaviour::declareFields once and lists its fields there; the scene
// loader fills them from the scene file, and copying an object copies them. Object and
// component references are given in scene files by path from the scene's root and
// resolved after the whole scene is made.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"

namespace platform {

class Object;
class Component;
class Resource;

// Type-erased slot for a reference to a component of one script-chosen type.
class ComponentSlot {
public:
    virtual ~ComponentSlot() = default;
    // Stores the component if it has the slot's type; false otherwise.
    virtual bool assign(Component* component) = 0;
    virtual Component* current() const = 0;
};

// Type-erased slot for a resource of one script-chosen type.
class ResourceSlot {
public:
    virtual ~ResourceSlot() = default;
    virtual bool assign(std::shared_ptr<const Resource> resource) = 0;
    virtual std::shared_ptr<const Resource> current() const = 0;
};

class FieldDeclarations {
public:
    virtual ~FieldDeclarations() = default;

    virtual void field(std::string_view name, int& value) = 0;
    virtual void field(std::string_view name, float& value) = 0;
    virtual void field(std::string_view name, bool& value) = 0;
    virtual void field(std::string_view name, std::string& value) = 0;
    virtual void field(std::string_view name, std::vector<int>& value) = 0;
    virtual void field(std::string_view name, std::vector<std::string>& value) = 0;
    virtual void field(std::string_view name, Handle<Object>& value) = 0;
    virtual void field(std::string_view name, std::vector<Handle<Object>>& value) = 0;
    virtual void componentField(std::string_view name, ComponentSlot& slot) = 0;
    virtual void resourceField(std::string_view name, ResourceSlot& slot) = 0;

    // A reference to a component of type T (a particle system, an audio source ...).
    template <class T>
    void field(std::string_view name, Handle<T>& value) {
        struct Slot final : ComponentSlot {
            explicit Slot(Handle<T>& h) : handle(h) {}
            bool assign(Component* c) override {
                if (c == nullptr) {
                    handle.reset();
                    return true;
                }
                T* typed = dynamic_cast<T*>(c);
                if (typed == nullptr) return false;
                handle = Handle<T>(typed);
                return true;
            }
            Component* current() const override { return handle.get(); }
            Handle<T>& handle;
        } slot(value);
        componentField(name, slot);
    }

    // A resource of type T (a material ...), given in scene files by its path.
    template <class T>
    void field(std::string_view name, std::shared_ptr<const T>& value) {
        struct Slot final : ResourceSlot {
            explicit Slot(std::shared_ptr<const T>& r) : resource(r) {}
            bool assign(std::shared_ptr<const Resource> r) override {
                if (!r) {
                    resource.reset();
                    return true;
                }
                auto typed = std::dynamic_pointer_cast<const T>(r);
                if (!typed) return false;
                resource = std::move(typed);
                return true;
            }
            std::shared_ptr<const Resource> current() const override { return resource; }
            std::shared_ptr<const T>& resource;
        } slot(value);
        resourceField(name, slot);
    }
};

}  // namespace platform
