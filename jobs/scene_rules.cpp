/*
 * Maps a level's game mode to the function that checks its scene; other modes give nullptr, so
 * test the result before calling it.
 */
#include "jobs/scene_rules.h"

namespace chorechamp {

SceneRules sceneRulesOf(int gameMode) {
    switch (gameMode) {
        case 1: return chopSceneRules;
        case 2: return deliverySceneRules;
        case 3: return feedingSceneRules;
        case 4: return inspectionSceneRules;
        case 5: return paintingSceneRules;
        case 6: return shelvesSceneRules;
        case 7: return mowingSceneRules;
        default: return nullptr;
    }
}

}  // namespace chorechamp
