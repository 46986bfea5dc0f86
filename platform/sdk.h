// The two outside services the game reports to: a social-network SDK (initialise,
// is-initialised, app activation) and a game-analytics SDK (initialise, progression
// events). The engine provides stand-ins that log each call.
#pragma once

#include <functional>
#include <string_view>

namespace platform {

namespace social {
// Starts initialising; onInitialised runs on the main thread when it has finished.
void initialise(std::function<void()> onInitialised);
bool isInitialised();
void activateApp();
}  // namespace social

namespace analytics {
enum class ProgressionStatus { Start, Complete, Fail };
void initialise();
void progressionEvent(ProgressionStatus status, std::string_view progression);
}  // namespace analytics

}  // namespace platform
