// The table of job players by game mode, and the helpers they share.
#include "app/autoplay/job_player.h"

#include "platform/camera.h"

namespace chorechamp {


const char* jobName(int mode) {
    static const char* const NAMES[] = {"chop logs", "delivery", "feeding", "inspection", "painting", "shelves", "mowing"};
    return mode >= 1 && mode <= 7 ? NAMES[mode - 1] : "unknown";
}

std::unique_ptr<JobPlayer> makeJobPlayer(int mode) {
    switch (mode) {
        // Each job's player adds its line here.
        default: return nullptr;
    }
}

namespace play {

engine::InputFrame touchAt(platform::Vector2 point) {
    engine::InputFrame input;
    input.touches.push_back({0, point});
    input.pointer = point;
    return input;
}

engine::InputFrame released(platform::Vector2 lastPoint) {
    engine::InputFrame input;
    input.pointer = lastPoint;
    return input;
}

std::optional<platform::Vector2> onScreen(const platform::Vector3& worldPosition) {
    platform::Camera* camera = platform::mainCamera();
    if (camera == nullptr) return std::nullopt;
    const platform::Vector3 p = camera->worldToScreenPoint(worldPosition);
    if (p.z <= 0.0f) return std::nullopt;
    return platform::Vector2{p.x, p.y};
}

}  // namespace play

}  // namespace chorechamp
