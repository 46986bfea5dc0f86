// Analytics: asks the social-network SDK to initialise once per run, however many
// scenes carry an Analytics object, and reports app activation when it is ready and at
// every return to the foreground. The game-analytics SDK is started by the game
// manager and its level events are sent by the level flow.
#pragma once

#include "platform/behaviour.h"

namespace chorechamp {

class Analytics : public platform::Behaviour {
public:
    void onCreate() override;
    void onApplicationPause(bool paused) override;

    // A new run of the game starts (the tests start many in one process).
    static void startNewRun();

private:
    static void onSocialInitialised();
    static bool once;
};

}  // namespace chorechamp
