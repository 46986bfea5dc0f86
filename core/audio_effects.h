// AudioEffects: the effects player. Every script that confirms an action with a short
// sound calls one of its named operations on AudioEffects::Instance(); all of them play
// through the one audio source on its object and are silenced by the sounds setting.
// The object lives below the game manager, so it is kept across scenes with it; the
// copy a later scene carries removes itself.
#pragma once

#include <string_view>

#include "platform/audio.h"
#include "platform/behaviour.h"

namespace chorechamp {

class AudioEffects : public platform::Behaviour {
public:
    static AudioEffects* Instance();

    void onCreate() override;

    void Success();
    // The falling "womp womp" that the end screen of a failed job also plays.
    void Fail();
    void Tap();
    // "Chop1" and "Chop0" alternately; the alternation is shared with Pin.
    void Chop();
    void Pin();
    void Delivered();
    void Food();
    // A brush swish for every board that takes the paint.
    void Paint();

private:
    void play(std::string_view soundPath);

    platform::Handle<platform::AudioSource> audioSource;
    bool swap = false;
};

}  // namespace chorechamp
