// Playing a job's particles: the particle system in the job's `system` field and every
// particle system on the active objects below it, in hierarchy order. The jobs call it
// at their finish (Delivery's confetti, Mow's success effect).
#pragma once

#include "platform/object.h"
#include "platform/particles.h"

namespace chorechamp {

// With showFirst, each system's object is shown before it plays (the confetti waits
// hidden in the scene until the finish).
inline void playJobParticles(platform::ParticleSystem* system, bool showFirst) {
    if (system == nullptr) return;
    for (platform::ParticleSystem* each : system->object().getComponentsInChildren<platform::ParticleSystem>()) {
        if (showFirst) each->object().setActive(true);
        each->play();
    }
}

}  // namespace chorechamp
