// The scene-file readers of the engine's own component types, one per type; the scene
// loader starts with these in its table of component types.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "platform/object.h"

namespace engine {

void readAudioSource(platform::Object& object, const nlohmann::json& spec, const std::string& where);

}  // namespace engine
