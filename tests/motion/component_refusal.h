// refusal: what the scene loader says of one engine component's settings — the
// ContentError's message, or empty when it takes them. The tests of the motion and 2D
// physics readers use it to check that broken settings are refused with their place.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/content_error.h"
#include "engine/scene_loader.h"
#include "engine/world.h"

namespace motion_test {

inline std::string refusal(engine::World& world, const char* componentJson) {
    engine::SceneLoader loader(world.scripts(), world.resources());
    const auto tree = nlohmann::json{{"name", "X"}, {"components", {nlohmann::json::parse(componentJson)}}};
    try {
        loader.instantiate(tree, "test");
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return {};
}

}  // namespace motion_test
