/*
 * Turns one cue into the vibration or feedback call that suits the running system, after checking
 * the player's vibration setting; without a Singleton vibrations count as on.
 */
#include "core/haptic_cue.h"

#include <array>
#include <string>

#include "core/singleton.h"

namespace chorechamp {

void hapticCue(AndroidVibration android, IosHaptic ios) {
    const Singleton* game = Singleton::Instance();
    if (game != nullptr && game->disableVib) return;
    // Tested at every cue, Android first: a description naming both is Android.
    const std::string& system = platform::operatingSystem();
    if (system.find("Android") != std::string::npos) {
        // The pattern wins over the pulse: milliseconds is not looked at when successPattern is
        // set.
        if (android.successPattern) {
            static constexpr std::array<long, 12> SUCCESS_PATTERN{25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25};
            platform::vibratePattern(SUCCESS_PATTERN, -1);
        } else {
            platform::vibrate(android.milliseconds);
        }
    } else if (system.find("Windows") == std::string::npos && ios) {
        platform::hapticFeedback(*ios);
    }
}

}  // namespace chorechamp
