// The haptic cue: the one convention by which every job gives touch feedback. Nothing
// while vibrations are off; on Android a vibration (a pulse of some milliseconds, or
// the success pattern); elsewhere, unless the system is Windows, the event's iOS
// feedback type, if it has one. Called by the jobs and the level flow at each event.
#pragma once

#include <optional>

#include "platform/device.h"

namespace chorechamp {

struct AndroidVibration {
    long milliseconds = 0;
    bool successPattern = false;

    static AndroidVibration pulse(long ms) { return {ms, false}; }
    // Twelve durations of 25 ms (wait, then six pulses with pauses): 300 ms, once.
    static AndroidVibration success() { return {0, true}; }
};

using IosHaptic = std::optional<platform::HapticFeedback>;

void hapticCue(AndroidVibration android, IosHaptic ios);

}  // namespace chorechamp
