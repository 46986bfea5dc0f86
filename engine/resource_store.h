// ResourceStore: every resource under the content folders' "resources/" trees, by
// path without extension ("Sounds/Tap" is resources/Sounds/Tap.wav). The extension
// gives the type: .wav or .ogg audio clip, .png sprite, .mesh.json mesh, .material.json
// material, .prefab.json prefab. Resources are read on first load and then shared.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/resources.h"

namespace engine {

enum class ResourceKind { AudioClip, Sprite, Mesh, Material, Prefab };

// What the engine keeps of each kind beyond the platform's view.
class ClipResource final : public platform::AudioClip {
public:
    ClipResource(std::string path, std::string name, std::string file, float duration)
        : AudioClip(std::move(path), std::move(name)), file_(std::move(file)), duration_(duration) {}
    float duration() const override { return duration_; }
    const std::string& file() const { return file_; }

private:
    std::string file_;
    float duration_;
};

class SpriteResource final : public platform::Sprite {
public:
    SpriteResource(std::string path, std::string name, std::string file)
        : Sprite(std::move(path), std::move(name)), file_(std::move(file)) {}
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

class MeshResource final : public platform::Mesh {
public:
    MeshResource(std::string path, std::string name, nlohmann::json data)
        : Mesh(std::move(path), std::move(name)), data_(std::move(data)) {}
    const nlohmann::json& data() const { return data_; }

private:
    nlohmann::json data_;
};

class MaterialResource final : public platform::Material {
public:
    MaterialResource(std::string path, std::string name, nlohmann::json data)
        : Material(std::move(path), std::move(name)), data_(std::move(data)) {}
    const nlohmann::json& data() const { return data_; }

private:
    nlohmann::json data_;
};

class PrefabResource final : public platform::Prefab {
public:
    PrefabResource(std::string path, std::string name, nlohmann::json tree)
        : Prefab(std::move(path), std::move(name)), tree_(std::move(tree)) {}
    const nlohmann::json& tree() const { return tree_; }

private:
    nlohmann::json tree_;
};

class ResourceStore {
public:
    explicit ResourceStore(const std::vector<std::string>& contentRoots);

    // None for a path that names nothing; throws ContentError for a file that is there
    // but cannot be read.
    std::shared_ptr<const platform::Resource> load(std::string_view path);

    struct Entry {
        ResourceKind kind;
        std::string file;
    };
    const std::map<std::string, Entry, std::less<>>& entries() const { return entries_; }

    // The file of a scene ("scenes/NAME.json") in the first content folder that has it.
    std::string sceneFile(std::string_view sceneName) const;

private:
    std::vector<std::string> roots_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::map<std::string, std::shared_ptr<const platform::Resource>, std::less<>> loaded_;
};

// Reads a whole JSON file; throws ContentError with the file name and the parser's
// reason.
nlohmann::json readJsonFile(const std::string& file);

}  // namespace engine
