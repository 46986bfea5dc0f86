#include "app/game_scripts.h"

#include "core/analytics.h"
#include "core/audio_effects.h"
#include "core/singleton.h"

namespace chorechamp {

void registerGameScripts(platform::ScriptRegistry& registry) {
    registry.add<Singleton>("Singleton");
    registry.add<AudioEffects>("AudioEffects");
    registry.add<Analytics>("Analytics");
}

}  // namespace chorechamp
