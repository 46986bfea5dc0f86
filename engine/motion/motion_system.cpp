#include "engine/motion/motion_system.h"

#include <filesystem>
#include <utility>

#include "engine/content_error.h"
#include "engine/engine_modules.h"
#include "engine/object_tree.h"
#include "engine/resource_store.h"

namespace engine {

namespace {

// Hidden objects, disabled components and objects on their way out stand still.
bool moves(const platform::Component& c) {
    const platform::Object& o = c.object();
    return c.enabled() && ObjectTree::live(o) && !ObjectTree::pendingDestroy(o) && o.activeInHierarchy();
}

// Advances the tracked components, then drops those with nothing left to do. A step
// may start more (an event handler plays another clip or an effect): they are
// appended and take their first step in this same pass.
template <class Component, class Work>
void advanceAll(std::vector<platform::Handle<Component>>& list, float seconds) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (c != nullptr && Work::busy(*c) && moves(*c)) Work::advance(*c, seconds);
    }
    std::erase_if(list, [](const platform::Handle<Component>& h) {
        Component* c = h.get();
        if (c == nullptr) return true;
        if (Work::busy(*c)) return false;
        Work::tracked(*c) = false;
        return true;
    });
}

}  // namespace

MotionSystem* MotionSystem::current() {
    return World::hasCurrent() ? World::current().system<MotionSystem>() : nullptr;
}

void MotionSystem::animate(float seconds) {
    advanceAll<platform::Animation, AnimationPlayer>(animations_, seconds);
    advanceAll<platform::ParticleSystem, ParticleSimulator>(particleSystems_, seconds);
}

void MotionSystem::track(platform::Animation& animation) {
    if (std::exchange(AnimationPlayer::tracked(animation), true)) return;
    animations_.emplace_back(&animation);
}

void MotionSystem::track(platform::ParticleSystem& system) {
    if (std::exchange(ParticleSimulator::tracked(system), true)) return;
    particleSystems_.emplace_back(&system);
}

std::shared_ptr<const AnimationClip> MotionSystem::clipFile(const std::string& path, const std::string& where) {
    if (auto it = clipFiles_.find(path); it != clipFiles_.end()) return it->second;
    for (const auto& root : World::current().settings().contentRoots) {
        const std::string file = root + "/resources/" + path + ".clip.json";
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        auto clip = std::make_shared<const AnimationClip>(readAnimationClip(readJsonFile(file), file));
        clipFiles_.emplace(path, clip);
        return clip;
    }
    throw ContentError(where + ": no clip file \"" + path + "\" (resources/" + path + ".clip.json)");
}

void installMotion(ModuleInstaller& installer) {
    installer.addSystem(std::make_unique<MotionSystem>());
    installer.addComponentType("Animation", AnimationPlayer::read);
    installer.addComponentType("ParticleSystem", ParticleSimulator::read);
}

}  // namespace engine
