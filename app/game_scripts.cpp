#include "app/game_scripts.h"

#include "core/analytics.h"
#include "core/audio_effects.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "jobs/chop/choop.h"
#include "jobs/chop/strength_bar_trigger.h"
#include "jobs/delivery/delivery.h"
#include "jobs/mowing/mow.h"

namespace chorechamp {

void registerGameScripts(platform::ScriptRegistry& registry) {
    registry.add<Singleton>("Singleton");
    registry.add<AudioEffects>("AudioEffects");
    registry.add<Analytics>("Analytics");
    registry.add<HUD>("HUD");
    registry.add<Choop>("Choop");
    registry.add<StrengthBarTrigger>("StrengthBarTrigger");
    registry.add<Delivery>("Delivery");
    registry.add<Mow>("Mow");
}

}  // namespace chorechamp
