#include "engine/engine_modules.h"

#include "engine/component_readers.h"
#include "engine/interface/interface_system.h"
#include "engine/motion/motion_system.h"
#include "engine/physics2d/physics2d_system.h"
#include "engine/physics3d/physics_system.h"
#include "engine/world.h"

namespace engine {

void ModuleInstaller::addComponentType(std::string type, SceneLoader::ComponentReader reader) {
    SceneLoader::addComponentType(std::move(type), std::move(reader));
}

void ModuleInstaller::addSystem(std::unique_ptr<WorldSystem> system) { world_.adoptSystem(std::move(system)); }

void installModules(World& world) {
    ModuleInstaller installer(world);
    installer.addComponentType("AudioSource", readAudioSource);
    installInterface(installer);
    installPhysics3d(installer);
    installMotion(installer);
    installPhysics2D(installer);
    // Each module adds one line here.
}

}  // namespace engine
