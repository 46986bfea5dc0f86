// Choop: the chop-logs job, on the job's object in each chop scene. Every touch below
// the top fifth of the screen (or the mouse button held anywhere) swings the axe: a
// swing while the strength bar's indicator stands in the cutting zone cuts the log and
// counts, any other swing misses and gets the HUD's wrong-move feedback. After
// choopsCount cuts the level is finished. It also dresses the axe model in the chosen
// axe (ChangeAx), which it hands to the HUD's shop at scene start to call again while
// the job is live.
// The engine calls it; StrengthBarTrigger tells it where the indicator stands.
#pragma once

#include <vector>

#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/particles.h"

namespace chorechamp {

class Choop : public platform::Behaviour {
public:
    // The live chop job, or none: set when the scene starts, cleared at the final cut.
    static Choop* Instance();

    // True while the indicator stands in the cutting zone; StrengthBarTrigger writes it.
    bool strength = false;
    // Scene-set: the success effect, the axe model, the cuts needed and the bar
    // variant shown while cut k+1 is awaited.
    platform::Handle<platform::ParticleSystem> system;
    platform::Handle<platform::Object> ax;
    int choopsCount = 5;
    std::vector<int> strengthBarIndexes;

    void declareFields(platform::FieldDeclarations& fields) override;
    void onSceneStart() override;
    void onFrame() override;

    // Applies Singleton::currentAx to the axe model.
    void ChangeAx();

private:
    void swing();
    void Hit();
    platform::Routine ReInit(float time);
    platform::Routine DestroyAx(platform::Handle<platform::Object> axe);
    void playParticles();
    void showStrengthBar(int cut);

    bool once = true;
    int choops = 0;
    platform::Handle<platform::Animation> anim;
};

}  // namespace chorechamp
