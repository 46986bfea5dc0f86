// The content check: every scene and the resource set against what the scripts
// expect. It opens each level as the game would and runs the HUD's statement of what a
// level must hold (hud/hud_scene_rules.h) and that of the level's job, stated beside the
// job (jobs/scene_rules.h); every file the generators' catalogues name must load with
// its kind, every prefab must read, and no object may be written out again in a second
// scene (it belongs in a prefab). `chorechamp check-content` prints each problem with
// its scene and object path; ctest runs it over the game's own content.
#pragma once

#include <string>
#include <vector>

namespace chorechamp {

struct ContentProblem {
    std::string scene;  // "Level3", or "resources"
    std::string where;  // object path, field or resource path
    std::string what;
};

std::vector<ContentProblem> checkContent(const std::vector<std::string>& contentRoots);

}  // namespace chorechamp
