// The chorechamp commands, each reading its own options and returning the exit code.
// They throw UsageError for a wrong argument (main prints it with the usage, exit 2)
// and std::runtime_error for anything else that stops them (exit 1).
#pragma once

#include "app/command_line.h"

namespace chorechamp {

extern const char* const RUN_USAGE;
extern const char* const SAVE_USAGE;
extern const char* const CHECK_CONTENT_USAGE;
extern const char* const AUTOPLAY_USAGE;

int runCommand(Arguments& args);
int saveCommand(Arguments& args);
int checkContentCommand(Arguments& args);
int autoplayCommand(Arguments& args);

}  // namespace chorechamp
