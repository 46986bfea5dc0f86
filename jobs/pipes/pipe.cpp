#include "jobs/pipes/pipe.h"

#include "core/audio_effects.h"
#include "core/haptic_cue.h"
#include "core/singleton.h"
#include "hud/scene_lookup.h"
#include "platform/animation.h"
#include "platform/object.h"

namespace chorechamp {

void Pipe::onPress() {
    const Singleton* game = Singleton::Instance();
    if (game != nullptr && game->gamePaused) return;
    if (auto* animation = componentOf<platform::Animation>(object().parent())) animation->play();
    // A second press starts a second wait; the first one's removal takes this script
    // with it, so the parent goes 1 s after the first press and only once.
    startRoutine(Destroy());
    hapticCue(AndroidVibration::pulse(35), platform::HapticFeedback::ImpactLight);
    if (AudioEffects* effects = AudioEffects::Instance()) effects->Pin();
}

platform::Routine Pipe::Destroy() {
    co_await platform::seconds(1.0f);
    if (platform::Object* parent = object().parent()) platform::destroy(*parent);
}

}  // namespace chorechamp
