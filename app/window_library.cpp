// libchorechamp-window.so: the window build as a library, for the headless chorechamp
// to open in its own process when a command needs the window (window_hand_over.cpp):
// one process start instead of two. It exports this one entry and binds everything
// else to its own copy, so nothing of the headless build's is shared but the C and
// C++ runtimes.
#include "app/commands.h"

extern "C" __attribute__((visibility("default"))) int chorechamp_window_main(int argc, char** argv) {
    return chorechamp::commandLineMain(argc, argv);
}
