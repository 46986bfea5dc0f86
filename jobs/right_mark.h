// RightMark: the tick a right answer puts over what was judged — the bottle the player
// called rightly in the inspection job. One per rig (Prefabs/RightMark); the job calls
// ShowOver with the judged object as it counts the answer. The tick pops in over the
// object, square to the screen, and goes again after `showFor` seconds (the next right
// answer shows it anew). It only shows objects: nothing is counted or timed for the job.
#pragma once

#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace chorechamp {

class RightMark : public platform::Behaviour {
public:
    // Scene-set: the tick's width in world units, how far above the judged object's
    // origin its middle is, how far toward the camera it stands, how long it shows,
    // and its sprite (put on when it is shown, so a scene without the art still loads).
    float size = 1.0f;
    float rise = 0.0f;
    float lift = 0.5f;
    float showFor = 0.7f;
    std::string tickSprite;

    void declareFields(platform::FieldDeclarations& fields) override;
    void onCreate() override;

    // Ticks `judged` on the scene's mark; nothing when the scene has none.
    static void ShowOver(const platform::Object& judged);

private:
    void show(const platform::Object& judged);
    platform::Routine hideLater(int shown);

    int shows_ = 0;  // a later answer's tick is not hidden by an earlier one's wait
};

}  // namespace chorechamp
