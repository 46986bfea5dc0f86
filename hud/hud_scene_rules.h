// The HUD's statement of what every level scene must hold for it: its scene fields, the
// labels and buttons it finds by name, the clips it plays, the shop panel's rows and the
// shop's pictures of every item. `chorechamp check-content` runs it once a level has
// started; nothing in the running game calls it.
#pragma once

#include "core/scene_check.h"

namespace chorechamp {

void hudSceneRules(SceneCheck& check);

}  // namespace chorechamp
