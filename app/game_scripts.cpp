#include "app/game_scripts.h"

#include "core/analytics.h"
#include "core/audio_effects.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "jobs/chop/choop.h"
#include "jobs/chop/log_cuts.h"
#include "jobs/chop/strength_bar_trigger.h"
#include "jobs/delivery/delivery.h"
#include "jobs/failure_mark.h"
#include "jobs/feeding/feed.h"
#include "jobs/feeding/fruit.h"
#include "jobs/gesture_hint.h"
#include "jobs/inspection/button_ig.h"
#include "jobs/inspection/inspection.h"
#include "jobs/mowing/mow.h"
#include "jobs/painting/paint.h"
#include "jobs/pipes/pipe.h"
#include "jobs/right_mark.h"
#include "jobs/shelves/regal.h"

namespace chorechamp {

void registerGameScripts(platform::ScriptRegistry& registry) {
    registry.add<Singleton>("Singleton");
    registry.add<AudioEffects>("AudioEffects");
    registry.add<Analytics>("Analytics");
    registry.add<HUD>("HUD");
    registry.add<Choop>("Choop");
    registry.add<StrengthBarTrigger>("StrengthBarTrigger");
    registry.add<LogCuts>("LogCuts");
    registry.add<Delivery>("Delivery");
    registry.add<Mow>("Mow");
    registry.add<Paint>("Paint");
    registry.add<Regal>("Regal");
    registry.add<Inspection>("Inspection");
    registry.add<ButtonIG>("ButtonIG");
    registry.add<Feed>("Feed");
    registry.add<Fruit>("Fruit");
    registry.add<Pipe>("Pipe");
    registry.add<FailureMark>("FailureMark");
    registry.add<RightMark>("RightMark");
    registry.add<GestureHint>("GestureHint");
}

}  // namespace chorechamp
