// The autoplayer: plays levels through the real input path, from the menu's tap to the
// end screen's tap, one progress line per level — headless, or in the game's window
// with the mouse. Used by `chorechamp autoplay`, the soak test and the benchmarks.
#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "engine/world.h"

namespace chorechamp {

// Where the autoplayer plays: its fingers go into a headless world's input sample, or
// become mouse events in the game's window.
class AutoplayStage {
public:
    virtual ~AutoplayStage() = default;
    virtual engine::World& world() = 0;
    // Plays one frame with this pointer; false when the player closed the window.
    virtual bool step(const engine::InputFrame& input) = 0;
};

struct WindowStageOptions {
    int width = 540;
    int height = 960;
    bool showHaptics = false;
    // Hold the save's lock (app/save_owner.h) while the window plays: a player's folder.
    bool holdSave = false;
};
// The game's window: on the display, at 60 frames a second for a person to watch, or,
// where there is none, offscreen and as fast as the frames render. The fingers are
// the mouse: its moves and its left button. Throws std::runtime_error when no window
// opens.
std::unique_ptr<AutoplayStage> makeWindowStage(engine::WorldSettings settings, const WindowStageOptions& options,
                                               const std::string& trace);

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

// 0 when every level ended as asked; 1 (with a line saying why) when one did not, or
// the window was closed. framesPlayed, when given, gets the number of frames the whole
// run took.
int autoplay(AutoplayStage& stage, const AutoplayOptions& options, std::ostream& out, long* framesPlayed = nullptr);
// The same on a headless stage.
int autoplay(const engine::WorldSettings& settings, const AutoplayOptions& options, std::ostream& out,
             long* framesPlayed = nullptr);

}  // namespace chorechamp
