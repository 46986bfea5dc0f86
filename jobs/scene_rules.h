// Each job's statement of what its level scenes must hold, defined beside the job
// (jobs/<job>/<job>_scene_rules.cpp) and named in its row of the table of jobs
// (jobs/jobs.cmake). `chorechamp check-content` runs the rules of a level's game mode
// (sceneRulesOf, jobs/job_hooks.h) once the level has started; nothing in the running
// game calls them.
// A job that dresses its tool from the shop re-dresses it with every item there, so a
// name the job loads that no resource answers shows up in the check.
#pragma once

#include "core/scene_check.h"

namespace chorechamp {

// Shared by the jobs that can fail (failure_mark_scene_rules.cpp).
void failureMarkSceneRules(SceneCheck& check);

}  // namespace chorechamp
