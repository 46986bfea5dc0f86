// Resources: the content that scripts load by path ("UI/head3", "Sounds/Tap",
// "Materials/ax2a", "Meshes/car3", "Prefabs/GrassParticle"). A typed load gives none
// for a missing path or for a resource of another type; it never fails otherwise.
// The engine owns the loaded data; scripts hold shared pointers to it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Object;

class Resource {
public:
    Resource(std::string path, std::string name) : path_(std::move(path)), name_(std::move(name)) {}
    virtual ~Resource() = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    // The path it was loaded by, e.g. "Sprites/EmojiHeart".
    const std::string& path() const { return path_; }
    // Its own name: the last part of the path ("EmojiHeart"). Scripts compare
    // materials and sprites by this name.
    const std::string& name() const { return name_; }

private:
    std::string path_;
    std::string name_;
};

class Sprite : public Resource {
public:
    using Resource::Resource;
};

class AudioClip : public Resource {
public:
    using Resource::Resource;
    virtual float duration() const = 0;
};

class Mesh : public Resource {
public:
    using Resource::Resource;
};

class Material : public Resource {
public:
    using Resource::Resource;
};

// A saved object tree ("Prefabs/GrassParticle") that can be spawned into the scene.
class Prefab : public Resource {
public:
    using Resource::Resource;
};

std::shared_ptr<const Resource> loadResource(std::string_view path);

template <class T>
std::shared_ptr<const T> load(std::string_view path) {
    return std::dynamic_pointer_cast<const T>(loadResource(path));
}

// A new copy of the prefab in the current scene, as a root object; none for a
// missing prefab.
Object* spawn(const Prefab& prefab);

}  // namespace platform
