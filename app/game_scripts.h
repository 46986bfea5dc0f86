// The table of the game's script types by the names scene files use. The command
// line, the desktop front end and the tests register them once before making a World.
#pragma once

#include "platform/script_registry.h"

namespace chorechamp {

void registerGameScripts(platform::ScriptRegistry& registry);

}  // namespace chorechamp
