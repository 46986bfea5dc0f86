#include "app/game_scripts.h"

#include "core/analytics.h"
#include "core/audio_effects.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "jobs/failure_mark.h"
#include "jobs/gesture_hint.h"
#include "jobs/job_hooks.h"
#include "jobs/label_spot.h"
#include "jobs/pipes/pipe.h"
#include "jobs/right_mark.h"

namespace chorechamp {

void registerGameScripts(platform::ScriptRegistry& registry) {
    registry.add<Singleton>("Singleton");
    registry.add<AudioEffects>("AudioEffects");
    registry.add<Analytics>("Analytics");
    registry.add<HUD>("HUD");
    // Each job's own, as the table of jobs lists them; then the pieces jobs share.
    registerJobScripts(registry);
    registry.add<Pipe>("Pipe");
    registry.add<FailureMark>("FailureMark");
    registry.add<RightMark>("RightMark");
    registry.add<GestureHint>("GestureHint");
    registry.add<LabelSpot>("LabelSpot");
}

}  // namespace chorechamp
