// LabelSpot: where a job's big words stand — "TAP TO PLAY" in the menu, "NEXT JOB" and
// "TRY AGAIN" on the end screens. The HUD lays the label out alike for every job (its
// offset from the bottom, another on tablets), which puts it over the cans, the buttons
// or the animals of some jobs; a job rig that needs it carries a LabelSpot on a point of
// its scene where the words cover nothing the player must see or touch, and the label's
// anchor follows that point as the camera shows it, on every screen shape. The HUD's own
// offsets stay as they are. On an end screen the words also keep clear of the ring
// that marks what failed the job: where they would cover it, they take the first of
// the spot's children (other points of the scene) where they do not. Presentation
// only: it moves the label and nothing else; the level calls nothing.
#pragma once

#include <string>

#include "platform/behaviour.h"

namespace chorechamp {

class LabelSpot : public platform::Behaviour {
public:
    // Scene-set: the HUD's label that stands at this object's point (its middle there).
    std::string label = "TapToPlayText";

    void declareFields(platform::FieldDeclarations& fields) override;
    void onFrame() override;
};

}  // namespace chorechamp
