// The engine's modules — physics, interface, animation, particles — each with the
// scene-file readers of its component types and, where it takes part in the frame, a
// WorldSystem. installModules is the one place that lists them; every World calls it
// when it is made.
#pragma once

#include <memory>
#include <string>

#include "engine/scene_loader.h"

namespace engine {

class World;
class WorldSystem;

// What a module is given to plug itself in.
class ModuleInstaller {
public:
    explicit ModuleInstaller(World& world) : world_(world) {}
    World& world() { return world_; }
    void addComponentType(std::string type, SceneLoader::ComponentReader reader);
    // The world keeps the system for its whole life and runs it in every frame.
    void addSystem(std::unique_ptr<WorldSystem> system);

private:
    World& world_;
};

void installModules(World& world);

}  // namespace engine
