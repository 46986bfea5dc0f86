// SceneCheck: what the content check hands a job's (or the HUD's) statement of what it
// expects of its scene. Each job states its rules beside its code (jobs/<job>/
// *_scene_rules.cpp, listed in jobs/scene_rules.h); `chorechamp check-content` starts
// every level, runs the HUD's rules and those of the level's job, and prints each
// problem with its scene and object path. Nothing in the running game calls this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/object.h"

namespace chorechamp {

class SceneCheck {
public:
    virtual ~SceneCheck() = default;

    virtual void problem(std::string where, std::string what) = 0;
    // The roots of the running scene, and those kept across scenes.
    virtual std::vector<platform::Object*> roots() const = 0;
    // The path of an object from its root ("Houses/House2/Stop2").
    virtual std::string pathOf(const platform::Object& object) const = 0;

    // Every component of type T in the running scene, in hierarchy order.
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> found;
        for (platform::Object* root : roots())
            for (T* c : root->getComponentsInChildren<T>()) found.push_back(c);
        return found;
    }

    // Objects a job tells apart by name must be named apart.
    void distinctNames(const std::vector<const platform::Object*>& objects, const std::string& what) {
        std::set<std::string> names;
        for (const auto* o : objects)
            if (!names.insert(o->name()).second) problem(pathOf(*o), what + " names must differ");
    }

    // Dresses a job's tool with every item of its kind the shop sells, then with the
    // chosen one again: a name the dressing loads that no resource answers shows up.
    template <std::size_t N>
    static void dressWithEveryItem(std::int32_t& current, const std::array<std::int32_t, N>& prices,
                                   const std::function<void()>& dress) {
        const std::int32_t chosen = current;
        for (std::size_t item = 0; item < prices.size(); ++item) {
            current = std::int32_t(item);
            dress();
        }
        current = chosen;
        dress();
    }

    // Jobs that shake the camera on a wrong move play the main camera's default clip.
    void cameraHasFailureClip() {
        platform::Camera* camera = platform::mainCamera();
        if (camera == nullptr) return;  // reported for every scene
        auto* shake = camera->object().getComponent<platform::Animation>();
        if (shake == nullptr || shake->defaultClip().empty())
            problem(pathOf(camera->object()), "the main camera needs a failure clip");
    }
};

// A statement of what a scene must hold.
using SceneRules = void (*)(SceneCheck& check);

}  // namespace chorechamp
