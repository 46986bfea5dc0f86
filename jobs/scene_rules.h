// Each job's statement of what its level scenes must hold, defined beside the job
// (jobs/<job>/<job>_scene_rules.cpp). `chorechamp check-content` runs the rules of a
// level's game mode once the level has started; nothing in the running game calls them.
// A job that dresses its tool from the shop re-dresses it with every item there, so a
// name the job loads that no resource answers shows up in the check.
#pragma once

#include "core/scene_check.h"

namespace chorechamp {

void chopSceneRules(SceneCheck& check);
void deliverySceneRules(SceneCheck& check);
void feedingSceneRules(SceneCheck& check);
void inspectionSceneRules(SceneCheck& check);
void paintingSceneRules(SceneCheck& check);
void shelvesSceneRules(SceneCheck& check);
void mowingSceneRules(SceneCheck& check);
// Shared by the jobs that can fail (failure_mark_scene_rules.cpp).
void failureMarkSceneRules(SceneCheck& check);

// The rules of game mode 1..7, or none.
SceneRules sceneRulesOf(int gameMode);

}  // namespace chorechamp
