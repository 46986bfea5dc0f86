// What a painting level must hold: the painting tool with its paint material and a fence
// of at least one plane.
#include "jobs/painting/paint.h"
#include "jobs/scene_rules.h"

namespace chorechamp {

void paintingSceneRules(SceneCheck& check) {
    const auto jobs = check.all<Paint>();
    if (jobs.empty()) return check.problem("Paint", "a painting scene needs a painting tool");
    if (!jobs.front()->material) check.problem("Paint.material", "scene field not set");
    if (!jobs.front()->fence) check.problem("Paint.fence", "scene field not set");
    if (jobs.front()->planesCount < 1) check.problem("Paint.fence", "the fence has no planes");
}

}  // namespace chorechamp
