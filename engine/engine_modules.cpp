#include "engine/engine_modules.h"

#include "engine/component_readers.h"
#include "engine/interface/interface_system.h"
#include "engine/motion/motion_system.h"
#include "engine/physics2d/physics2d_system.h"
#include "engine/physics3d/physics_system.h"
#include "engine/press_system.h"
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
    // Presses on scene objects belong to no one module: the physics modules join it with
    // the tests of their colliders.
    installer.addSystem(std::make_unique<PressSystem>(world));
    installPhysics3d(installer);
    installMotion(installer);
    installPhysics2D(installer);
    // Each module adds one line here.

    // A tap on a button is not also a press on the scene behind it.
    if (auto* presses = world.system<PressSystem>())
        if (auto* interface = world.system<InterfaceSystem>())
            presses->pointerOverInterface = [interface](platform::Vector2 point) {
                return interface->elementAt(point) != nullptr;
            };
}

}  // namespace engine
