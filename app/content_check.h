// The content check: every scene and the resource set against what the scripts
// expect — scenes that load, the objects, labels, buttons and clips the HUD and the
// jobs look up, scene fields set and in range, and every resource the game loads
// present with the right type. `chorechamp check-content` prints each problem with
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
