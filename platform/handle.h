// Handle<T>: a reference to a scene object or component that reads as none once its
// target is destroyed (which includes leaving the target's scene). Scripts keep every
// cross-script reference, and every static Instance, in a Handle so nothing dangles.
// Lifetime is the base of everything a handle can point at; the engine marks it dead
// when it destroys the target.
#pragma once

#include <cstddef>
#include <memory>

namespace engine {
class ObjectTree;
}

namespace platform {

class Lifetime {
public:
    Lifetime() : alive_(std::make_shared<bool>(true)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() { *alive_ = false; }

    // False from the moment the engine destroys this, before the memory goes.
    bool alive() const { return *alive_; }

private:
    friend class engine::ObjectTree;
    template <class T>
    friend class Handle;
    void markDestroyed() { *alive_ = false; }
    std::shared_ptr<bool> alive_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target != nullptr) {
            target_ = target;
            alive_ = static_cast<const Lifetime*>(target)->alive_;
        }
    }

    T* get() const { return alive_ && *alive_ ? target_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Handle(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

private:
    T* target_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

}  // namespace platform
