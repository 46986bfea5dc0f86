// The autoplayer: plays levels headless through the real input path, from the menu's
// tap to the end screen's tap, one progress line per level. Used by `chorechamp
// autoplay`, the soak test and the benchmarks.
#pragma once

#include <ostream>
#include <string>

#include "engine/world.h"

namespace chorechamp {

struct AutoplayOptions {
    int firstLevel = 1;
    int lastLevel = 28;
    // Lose each job that can be lost once, then play it again to its finish.
    bool fail = false;
    // A line with the resident memory after every 28 finished levels.
    bool reportMemory = false;
    // No progress lines (benchmarks).
    bool quiet = false;
    std::string trace;
};

// 0 when every level ended as asked; 1 (with a line saying why) when one did not.
// framesPlayed, when given, gets the number of frames the whole run took.
int autoplay(const engine::WorldSettings& settings, const AutoplayOptions& options, std::ostream& out,
             long* framesPlayed = nullptr);

}  // namespace chorechamp
