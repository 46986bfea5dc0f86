/*
 * Maps each named action to a sound path and passes it to play(), which loads that clip onto the
 * source found in onCreate and starts it.
 */
#include "core/audio_effects.h"

#include <string>

#include "core/singleton.h"
#include "platform/object.h"
#include "platform/resources.h"

namespace chorechamp {

namespace {
platform::Handle<AudioEffects> instance;
}

AudioEffects* AudioEffects::Instance() { return instance.get(); }

void AudioEffects::onCreate() {
    // A duplicate returns before the assignment below, so the live instance stays the one callers
    // reach.
    if (AudioEffects* live = Instance(); live != nullptr && live != this) {
        platform::destroy(object());
        return;
    }
    instance = this;
    audioSource = object().getComponent<platform::AudioSource>();
}

void AudioEffects::play(std::string_view soundPath) {
    const Singleton* game = Singleton::Instance();
    // The setting is read on every call, so a change applies from the next sound; with no game
    // manager, sounds still play.
    if ((game != nullptr && game->disableSound) || !audioSource) return;
    audioSource->setClip(platform::load<platform::AudioClip>(soundPath));
    audioSource->play();
}

void AudioEffects::Success() { play("Sounds/Success"); }
void AudioEffects::Fail() { play("Sounds/Fail"); }
void AudioEffects::Tap() { play("Sounds/Tap"); }

void AudioEffects::Chop() {
    // The flag flips even when sounds are off.
    play(swap ? "Sounds/Chop0" : "Sounds/Chop1");
    swap = !swap;
}

// From a fresh start, Chop, Pin, Chop plays Chop1, Pin0, Chop1: the Pin between flips the flag
// back.
void AudioEffects::Pin() {
    play(swap ? "Sounds/Pin0" : "Sounds/Pin1");
    swap = !swap;
}

void AudioEffects::Delivered() { play("Sounds/Delivered"); }
void AudioEffects::Food() { play("Sounds/Food"); }
void AudioEffects::Paint() { play("Sounds/Paint"); }

}  // namespace chorechamp
