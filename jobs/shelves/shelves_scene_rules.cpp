// What a shelves level must hold: the shelf job with at least three colours, and every
// can set, its name holding "can" and its index; the camera shakes on a wrong place.
#include <cstddef>
#include <string>

#include "jobs/scene_rules.h"
#include "jobs/shelves/regal.h"

namespace chorechamp {

void shelvesSceneRules(SceneCheck& check) {
    check.cameraHasFailureClip();
    failureMarkSceneRules(check);
    const auto jobs = check.all<Regal>();
    if (jobs.empty()) return check.problem("Regal", "a shelves scene needs the shelf job");
    const Regal& job = *jobs.front();
    if (job.canColors.size() < 3) check.problem("Regal.canColors", "needs at least three colours");
    for (std::size_t i = 0; i < job.cans.size(); ++i) {
        if (!job.cans[i]) {
            check.problem("Regal.cans", "can " + std::to_string(i) + " is not set");
            continue;
        }
        const std::string& name = job.cans[i]->name();
        if (name.find("can") == std::string::npos || name.find(std::to_string(i)) == std::string::npos)
            check.problem(check.pathOf(*job.cans[i]), "a can's name holds \"can\" and its index");
    }
}

}  // namespace chorechamp
