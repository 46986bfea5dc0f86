// What an inspection level must hold: the live job with at least two bottles on the
// conveyor; the camera shakes on a wrong answer; the arrow that marks the judged bottle.
#include "jobs/inspection/inspection.h"
#include "jobs/inspection/judged_mark.h"
#include "jobs/scene_rules.h"

namespace chorechamp {

void inspectionSceneRules(SceneCheck& check) {
    check.cameraHasFailureClip();
    failureMarkSceneRules(check);
    JudgedMark::sceneRules(check);
    Inspection* job = Inspection::Instance();
    if (job == nullptr) return check.problem("Inspection", "an inspection scene needs a live inspection job");
    if (job->bottles.size() < 2) check.problem("Inspection.bottles", "needs at least two bottles");
}

}  // namespace chorechamp
