#include "core/analytics.h"

#include "platform/sdk.h"

namespace chorechamp {

bool Analytics::once = true;

void Analytics::startNewRun() { once = true; }

void Analytics::onCreate() {
    if (!once) return;
    platform::social::initialise(&Analytics::onSocialInitialised);
    once = false;
}

// Static: the scene whose object asked may be gone when the SDK answers.
void Analytics::onSocialInitialised() {
    if (platform::social::isInitialised()) platform::social::activateApp();
}

void Analytics::onApplicationPause(bool paused) {
    if (!paused && platform::social::isInitialised()) platform::social::activateApp();
}

}  // namespace chorechamp
