// The game's sound effects. Every effect starts and ends at silence and peaks at
// kEffectPeakDb, so effects all play at the same loudness over the music.
#pragma once

#include "dsp.h"

namespace chorechamp::sound {

inline constexpr double kEffectPeakDb = -3.0;

namespace effects {
Buffer tap();              // UI button click
Buffer success();          // bright two-note chime
Buffer chop(int variant);  // wooden thunk; variants 0 and 1 differ a little
Buffer pin(int variant);   // pitched pop; variant 1 is higher
Buffer delivered();        // ding-dong
Buffer food();             // crunchy munch
Buffer firework();         // whistle up, burst, crackle
Buffer fail();             // descending "womp womp"
Buffer paint();            // brush swish
Buffer notYet();           // soft low "uh-uh": something not to be had yet
}  // namespace effects

}  // namespace chorechamp::sound
