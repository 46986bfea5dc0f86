// Scene switching. A switch asked for during a frame happens at the next frame
// boundary; objects kept across scenes survive it with everything below them.
#pragma once

#include <string>
#include <string_view>

namespace platform {

void loadScene(std::string_view name);
const std::string& currentSceneName();

}  // namespace platform
