// chorechamp: the game's command line — play in a window or headless, take screenshots,
// and look after save files. Both builds run it: the headless one from its main(), the
// window build's library when the headless one hands a window command over to it.
#include <iostream>

#include "app/commands.h"
#include "app/save_owner.h"
#include "engine/content_error.h"
#include "engine/trace.h"

namespace {

const char* const USAGE =
    "usage: chorechamp COMMAND [OPTIONS]\n"
    "commands:\n"
    "  run    runs the game (run --help)\n"
    "  save   shows or writes a save file (save --help)\n"
    "  check-content  checks the scenes and resources (check-content --help)\n"
    "  autoplay  plays levels as a player would (autoplay --help)\n"
    "  screenshot  renders a level offscreen into a PNG (screenshot --help)\n";

// Runs one command; its exit code, or 2 for a wrong argument and 1 for anything else
// that stopped it.
int runCommandNamed(const std::string& command, chorechamp::Arguments& args) {
    using namespace chorechamp;
    const char* usage = USAGE;
    try {
        if (command == "run") {
            usage = RUN_USAGE;
            return runCommand(args);
        }
        if (command == "save") {
            usage = SAVE_USAGE;
            return saveCommand(args);
        }
        if (command == "autoplay") {
            usage = AUTOPLAY_USAGE;
            return autoplayCommand(args);
        }
        if (command == "screenshot") {
            usage = SCREENSHOT_USAGE;
            return screenshotCommand(args);
        }
        if (command == "check-content") {
            usage = CHECK_CONTENT_USAGE;
            return checkContentCommand(args);
        }
        throw UsageError("unknown command \"" + command + "\"");
    } catch (const HandedOver& done) {
        // The window build ran the whole command in this process; here only the stack
        // unwinds, so whatever the command had made before the hand-over is let go.
        return done.exitCode;
    } catch (const SaveInUse& e) {
        // Said as it stands: scripts and people look for these words.
        std::cerr << e.what() << "\n";
        return SAVE_IN_USE_EXIT;
    } catch (const UsageError& e) {
        std::cerr << "chorechamp: " << e.what() << "\n" << usage;
        return 2;
    } catch (const engine::ContentError& e) {
        std::cerr << "chorechamp: broken game content: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "chorechamp: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace

int chorechamp::commandLineMain(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << USAGE;
        return 2;
    }
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << USAGE;
        return 0;
    }
    Arguments args(argc, argv, 2);
    const int code = runCommandNamed(command, args);
    // A trace cut off by a full disk was said when it happened; the run may have gone
    // well, but what it was asked to write is not all there.
    return code == 0 && engine::Trace::writeFailed() ? 1 : code;
}
