// Mow: the lawn-mowing job, the script on the mower of a mowing scene. While the player
// holds a finger on the lawn the mower drives toward the point under it, keeping its own
// height; every grass object it touches is cut (it goes, a burst of grass bits plays
// where it stood and a patch of short lawn stays there, the progress bar moves on) and the last counted one finishes the job
// at once; the first flower it touches fails the job. It also dresses the mower as the
// player's chosen one (ChangeMower): at scene start, and when the shop picks another
// mower while the job is live — the job hands ChangeMower to the HUD's shop at scene start.
#pragma once

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/particles.h"

namespace chorechamp {

class Mow : public platform::Behaviour {
public:
    // The live mowing job, or none (from the finish on; a failure keeps it).
    static Mow* Instance();

    // The burst of grass bits spawned where a tuft goes.
    static constexpr const char* GRASS_BITS = "Prefabs/GrassParticle";

    // Set in the scene: the lawn searched for grass at start, the success effect, and
    // the patch of short lawn (kept hidden) whose copy stays where a tuft was cut, so
    // the way mown shows behind the mower.
    platform::Handle<platform::Object> grass;
    platform::Handle<platform::ParticleSystem> system;
    platform::Handle<platform::Object> mowedPatch;

    // The job's state, for anyone to read.
    int grassCuted = 0;
    int grassCount = -1;            // counted at start, from −1
    platform::Vector3 newPosition;  // the last steering target, at the mower's height
    float SPEED = 90.0f;
    bool once = true;     // the first playing frame is still to come
    bool failed = false;  // a flower was touched

    void declareFields(platform::FieldDeclarations& fields) override;
    void onCreate() override;
    void onSceneStart() override;
    void onFrame() override;
    void onTriggerEnter(platform::Object& other) override;

    // Applies Singleton's currentMower to the mower's mesh and materials.
    void ChangeMower();
    // Removes a spawned grass effect a second after its burst.
    platform::Routine DestroyParticle(platform::Handle<platform::ParticleSystem> particleSys);

private:
    void cutGrass(platform::Object& tuft);
};

}  // namespace chorechamp
