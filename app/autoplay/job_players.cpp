// The table of job players by game mode.
#include "jobs/job_player.h"

namespace chorechamp {

// Modes count from 1, so mode 1 reads NAMES[0] and mode 7 reads NAMES[6]; 0 or 8 gives "unknown"
// instead of reading past the table. The order of the names has to match the cases in
// makeJobPlayer.
const char* jobName(int mode) {
    static const char* const NAMES[] = {"chop logs", "delivery", "feeding", "inspection",
                                        "painting",  "shelves",  "mowing"};
    return mode >= 1 && mode <= 7 ? NAMES[mode - 1] : "unknown";
}

// A mode without a case gives a null pointer, so the caller has to check before it uses the
// player.
std::unique_ptr<JobPlayer> makeJobPlayer(int mode) {
    switch (mode) {
        // Each job's player adds its line here.
        case 1: return makeChopPlayer();
        case 2: return makeDeliveryPlayer();
        case 3: return makeFeedingPlayer();
        case 4: return makeInspectionPlayer();
        case 5: return makePaintingPlayer();
        case 6: return makeShelvesPlayer();
        case 7: return makeMowingPlayer();
        default: return nullptr;
    }
}

}  // namespace chorechamp
