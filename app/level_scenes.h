// Which scene a level plays, said in words for the tools: the game has LEVELS_COUNT
// scenes and plays them in turn, so level 29 plays scene 1 again. check-content says it
// of a scene file the game never opens, autoplay and screenshot of a level past the
// last scene, so nobody takes a repeated scene for a new one.
#pragma once

#include <string>

namespace chorechamp {

// "the 28 scenes Level1 … Level28 rotate: level 29 plays scene 1, level 30 scene 2, …,
// level N scene ((N − 1) mod 28) + 1"
std::string sceneRotation();
// For a level past the last scene: "level 29 plays scene 1 (Level1) again: the 28
// scenes rotate, …"; empty for a level that plays its own scene.
std::string repeatedSceneNote(long level);
// For a scene file name the game never opens ("Level29", "Level07", "Bonus"): why not,
// with the rotation; empty for the boot scene and the level scenes.
std::string unloadedSceneReason(const std::string& sceneName);

}  // namespace chorechamp
