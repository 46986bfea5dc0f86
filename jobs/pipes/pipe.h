// Pipe: a tappable piece of a scene, such as the pipe segment that holds a feeding
// scene's food back. A press while playing plays the parent's animation, gives a light
// haptic cue and the pin sound, and removes the parent, with everything below it, a
// second later. The engine's press detection calls it; nothing else refers to it.
#pragma once

#include "platform/behaviour.h"
#include "platform/routine.h"

namespace chorechamp {

class Pipe : public platform::Behaviour {
public:
    void onPress() override;

    // Removes the parent after 1 s.
    platform::Routine Destroy();
};

}  // namespace chorechamp
