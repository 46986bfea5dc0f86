// The chorechamp commands, each reading its own options and returning the exit code.
// They throw UsageError for a wrong argument (main prints it with the usage, exit 2)
// and std::runtime_error for anything else that stops them (exit 1).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "engine/world.h"

namespace chorechamp {

extern const char* const RUN_USAGE;
extern const char* const SAVE_USAGE;
extern const char* const CHECK_CONTENT_USAGE;
extern const char* const AUTOPLAY_USAGE;
extern const char* const SCREENSHOT_USAGE;

// The whole command line, as main() gets it; the exit code.
int commandLineMain(int argc, char** argv);

// Thrown from a window command of the headless build once the window build has run the
// whole command line in this process: the command's exit code, for commandLineMain.
struct HandedOver {
    int exitCode;
};

int runCommand(Arguments& args);
int saveCommand(Arguments& args);
int checkContentCommand(Arguments& args);
int autoplayCommand(Arguments& args);
int screenshotCommand(Arguments& args);

// What `run` without --headless asks of the window (window_command.cpp).
struct WindowRunOptions {
    int width = 540;
    int height = 960;
    bool showHaptics = false;
    std::string recordFile;
    long benchmarkFrames = 0;
    long frames = 0;                 // 0: until the window closes
    std::vector<std::string> given;  // the window's own options, as given
};
// The game's world for a window's screen of this many pixels, its events written to
// `trace` when one is named (throws std::runtime_error when it cannot be written).
std::unique_ptr<engine::World> makeWindowWorld(engine::WorldSettings settings, const platform::ScriptRegistry& scripts,
                                               int screenWidth, int screenHeight, const std::string& trace);
// Plays in a window; exit 3 when there is no display to show one on.
int runInWindow(const WindowRunOptions& options, engine::WorldSettings settings, const std::string& dataDirectory,
                const std::string& inputFile, const std::string& trace);

}  // namespace chorechamp
