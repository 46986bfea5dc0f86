// FailureMark: the mark a failed job puts on what failed it — the flower the mower
// hit, the can on the wrong shelf, the bottle judged wrongly, the bad food an animal
// ate. One per job rig (Prefabs/FailureMark); the job calls ShowOn with the culprit
// as it reports the failure, or ShowInPlaceOf when it removes the culprit (the mower
// cuts the flower, the animal eats the food): then a picture of the culprit, a copy of
// its mesh or sprite with nothing else of it, stays inside the ring. The ring stands
// between the culprit and the camera, turned to face the screen. It only shows
// objects: nothing is counted or timed, and the copy has no collider to meet.
#pragma once

#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"

namespace chorechamp {

class FailureMark : public platform::Behaviour {
public:
    // Scene-set: the mark's width in world units; how far above the culprit's origin
    // its middle is (origins sit at the feet of flowers, cans and bottles; a picture
    // left of a removed culprit rises with it); how far toward the camera the ring
    // stands in front of the culprit, enough to clear it.
    float size = 1.0f;
    float rise = 0.0f;
    float lift = 0.5f;
    // The ring's sprite, put on when the mark is shown (a scene without the art still loads).
    std::string ringSprite;

    void declareFields(platform::FieldDeclarations& fields) override;
    void onCreate() override;

    // The scene's mark, or none (check-content looks at it).
    static FailureMark* Live();
    // Marks `culprit` on the live job's mark; nothing when the scene has none.
    static void ShowOn(const platform::Object& culprit);
    // The same, for a culprit about to go: its picture stays inside the ring.
    static void ShowInPlaceOf(const platform::Object& culprit);

private:
    void show(const platform::Object& culprit, bool leavePicture);
    void leavePictureOf(const platform::Object& culprit);
};

}  // namespace chorechamp
