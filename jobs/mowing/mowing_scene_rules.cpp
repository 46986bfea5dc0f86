// What a mowing level must hold: the live job with grass to mow, and the burst of grass
// bits it spawns where a tuft goes; the camera shakes on a flower. Every mower of the
// shop dresses the mower.
#include "core/singleton.h"
#include "jobs/mowing/mow.h"
#include "jobs/scene_rules.h"
#include "platform/resources.h"

namespace chorechamp {

void mowingSceneRules(SceneCheck& check) {
    check.cameraHasFailureClip();
    failureMarkSceneRules(check);
    Mow* job = Mow::Instance();
    if (job == nullptr) return check.problem("Mow", "a mowing scene needs a live mowing job");
    if (!job->grass) check.problem("Mow.grass", "scene field not set");
    if (job->grassCount < 1) check.problem("Mow.grass", "no grass to mow");
    if (!platform::load<platform::Prefab>(Mow::GRASS_BITS)) check.problem(Mow::GRASS_BITS, "missing prefab");
    if (Singleton* game = Singleton::Instance())
        SceneCheck::dressWithEveryItem(game->currentMower, game->MOWER_PRICES, [job] { job->ChangeMower(); });
}

}  // namespace chorechamp
