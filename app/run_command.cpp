// chorechamp run: the game without a window, frame by frame at 1/60 s.
#include "app/commands.h"

#include <iostream>

#include "app/command_line.h"
#include "app/game_scripts.h"
#include "app/input_script.h"
#include "app/save_owner.h"
#include "engine/content_error.h"
#include "engine/stop_signals.h"
#include "engine/world.h"

namespace chorechamp {

const char* const RUN_USAGE =
    "usage: chorechamp run [--window WxH] [--show-haptics] [--record FILE] [--benchmark-frames N]\n"
    "                      [--frames N] [--data-dir DIR] [--os TEXT] [--input FILE] [--trace FILE]\n"
    "       chorechamp run --headless [--frames N] [--data-dir DIR] [--os TEXT] [--screen WxH]\n"
    "                      [--input FILE] [--trace FILE]\n"
    "  Opens the game in a window, played with the mouse or a touch screen (exit 3 when\n"
    "  there is no display); with --headless runs it without one for N frames of 1/60 s\n"
    "  (default 600).\n"
    "  --window WxH    the window's size (default 540x960; a tablet: 768x1024)\n"
    "  --show-haptics  shows vibrations and haptic feedback as a glow at the screen's edges\n"
    "  --record FILE   writes the played pointer input, for --input to replay\n"
    "  --benchmark-frames N  times N frames as fast as they go and reports the frame times\n"
    "                  (offscreen when there is no display; a fresh data directory)\n"
    "  --frames N      in the window: closes after N frames\n"
    "  --data-dir DIR  where the save file lives (default: the XDG data directory)\n"
    "  --os TEXT       the operating-system description the game sees, e.g. \"Android 14\"\n"
    "  --screen WxH    the native screen size in pixels (default 1080x1920; headless only)\n"
    "  --input FILE    recorded pointer input to replay, one JSON line per frame\n"
    "  --trace FILE    writes one JSON line per observable event\n";

// Reads all the options before choosing between window and headless, so --headless may stand
// anywhere among them. Options that belong to the other way of running are noted in screenGiven
// and window.given and refused afterwards, not silently ignored.
int runCommand(Arguments& args) {
    bool headless = false;
    // Counts for headless runs only: 600 frames are 10 s of play.
    long frames = 600;
    std::string dataDirectory;
    std::string trace;
    std::string inputFile;
    engine::WorldSettings settings;
    settings.operatingSystem = hostOperatingSystem();
    WindowRunOptions window;
    bool framesGiven = false;
    bool screenGiven = false;
    while (!args.empty()) {
        const std::string option = args.next();
        if (option == "--help" || option == "-h") {
            std::cout << RUN_USAGE;
            return 0;
        } else if (option == "--headless") {
            headless = true;
        } else if (option == "--frames") {
            frames = parseCount(option, args.valueOf(option));
            framesGiven = true;
        } else if (option == "--data-dir") {
            dataDirectory = args.valueOf(option);
        } else if (option == "--os") {
            settings.operatingSystem = args.valueOf(option);
        } else if (option == "--screen") {
            std::tie(settings.screenWidth, settings.screenHeight) = parseSize(option, args.valueOf(option));
            screenGiven = true;
        } else if (option == "--window") {
            std::tie(window.width, window.height) = parseSize(option, args.valueOf(option));
            // The option's name is kept so that a headless run can name it in its error.
            window.given.push_back(option);
        } else if (option == "--show-haptics") {
            window.showHaptics = true;
            window.given.push_back(option);
        } else if (option == "--record") {
            window.recordFile = args.valueOf(option);
            window.given.push_back(option);
        } else if (option == "--benchmark-frames") {
            window.benchmarkFrames = parseCount(option, args.valueOf(option));
            window.given.push_back(option);
        } else if (option == "--input") {
            inputFile = args.valueOf(option);
        } else if (option == "--trace") {
            trace = args.valueOf(option);
        } else {
            throw UsageError("unknown option \"" + option + "\"");
        }
    }
    if (!headless) {
        // In the window no frame waits for a save's flush. Headless runs keep their saves
        // inside the frame, so that their traces stay the same from run to run.
        settings.writeInBackground = true;
        if (screenGiven) throw UsageError("--screen is for --headless: the window's size is the screen (--window WxH)");
        // The 600 above must not reach the window, which would then close by itself; without
        // --frames it gets 0.
        window.frames = framesGiven ? frames : 0;
        // The data directory goes on as given, empty without --data-dir. Filling it in, creating
        // it and taking the save are done below for the headless run only.
        return runInWindow(window, settings, dataDirectory, inputFile, trace);
    }
    // Names the first one given: with --headless --show-haptics --record FILE the message is about
    // --show-haptics.
    if (!window.given.empty()) throw UsageError(window.given.front() + " is for the window, not --headless");

    settings.dataDirectory = dataDirectory.empty() ? defaultDataDirectory() : dataDirectory;
    // Comes before holdSave, so the folder is there when the save file in it is taken.
    ensureDirectory(settings.dataDirectory);
    // Before anything is read: a second copy on this save stops here.
    auto lock = holdSave(saveFileIn(settings.dataDirectory));
    settings.contentRoots = defaultContentRoots();

    InputScript input;
    // Read before the world is made, so a malformed line stops the run before any frame is played.
    // Without --input the script stays empty and each frame has no touch and no button held.
    if (!inputFile.empty()) input = InputScript::read(inputFile);

    platform::ScriptRegistry scripts;
    registerGameScripts(scripts);
    engine::World world(settings, scripts);
    // Nothing here reads the events back, as the content check does, and in a long run they would
    // pile up.
    world.trace().setKeepInMemory(false);
    // Opened before the first step, so the file has the first frame's events too.
    if (!trace.empty())
        if (auto error = world.trace().openFile(trace); !error.empty()) throw std::runtime_error(error);
    {
        // A stop signal ends the run between two frames: the frame's save is whole.
        const engine::StopSignals stopping;
        // Frames count from 1, as do the calls to apply, which must come before the step that uses
        // the input. A signal that arrives during frame 40 lets that step finish, and frame 41 is
        // not begun.
        for (long frame = 1; frame <= frames && engine::StopSignals::received() == 0; ++frame) {
            input.apply(world, frame);
            world.step();
        }
    }
    // endByReceived may end the process, and then no destructor runs after it, so the trace file
    // is closed and the save given up by hand first. If it does return, the exit code follows the
    // shell's custom: 130 for SIGINT, which is signal 2.
    if (const int signal = engine::StopSignals::received(); signal != 0) {
        world.trace().closeFile();
        lock.reset();
        engine::StopSignals::endByReceived();
        return 128 + signal;
    }
    std::cout << "ran " << frames << " frames (" << double(frames) / 60.0 << " s of play) in scene "
              << world.sceneName() << "\n";
    return 0;
}

}  // namespace chorechamp
