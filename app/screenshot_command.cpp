// chorechamp screenshot: one level rendered offscreen into a PNG, as the window would
// show it after a few frames — for the README's pictures and for checking a scene
// by eye on a machine without a display.
#include <iostream>
#include <optional>
#include <stdexcept>

#include "app/commands.h"
#include "app/game_scripts.h"
#include "app/input_script.h"
#include "app/level_scenes.h"
#include "app/preset_save.h"
#include "app/scratch_directory.h"
#include "core/analytics.h"
#include "core/singleton.h"
#include "desktop/front_end.h"

namespace chorechamp {

// The defaults named here (10 frames, 540x960) are not set in this command but come with
// desktop::ScreenshotOptions, so the text has to be changed along with them.
const char* const SCREENSHOT_USAGE =
    "usage: chorechamp screenshot --level N [--frames K] [--input FILE] [--window WxH] [--screen WxH]\n"
    "                             [--os TEXT] [--antialias] OUT.png\n"
    "  Boots a new player at level N in a fresh data directory, plays K frames (default 10)\n"
    "  with the recorded input replayed, and writes what the window shows as a PNG.\n"
    "  Renders offscreen: no display is needed.\n"
    "  --window WxH  the window's size (default 540x960)\n"
    "  --screen WxH  the game's screen, scaled to the window (default: the window's size);\n"
    "                input recorded headless at 1080x1920 replays with --screen 1080x1920\n"
    "  --os TEXT     the operating-system description the game sees, e.g. \"Android 14\"\n"
    "  --antialias   smooth edges even on a software renderer (which draws without by default)\n";

// Reads the whole command line before it makes anything, so a usage mistake leaves no folder or
// picture behind. Options may come in any order, and one given twice keeps its last value, but a
// second file name is refused. Help returns as soon as it is met, though a bad option before it
// still throws.
int screenshotCommand(Arguments& args) {
    // 0 stands for "not given": the range check below refuses a typed 0, so a 0 left after the
    // loop means there was no --level.
    long level = 0;
    std::string inputFile;
    std::string output;
    desktop::ScreenshotOptions options;
    std::optional<std::pair<int, int>> screen;
    engine::WorldSettings settings;
    settings.operatingSystem = hostOperatingSystem();
    while (!args.empty()) {
        const std::string option = args.next();
        if (option == "--help" || option == "-h") {
            std::cout << SCREENSHOT_USAGE;
            return 0;
        } else if (option == "--level") {
            level = parseCount(option, args.valueOf(option));
            // The upper bound also keeps the later narrowing to std::int32_t exact.
            if (level < 1 || level > 1000000) throw UsageError("--level takes a level from 1 on");
        } else if (option == "--frames") {
            options.frames = parseCount(option, args.valueOf(option));
        } else if (option == "--input") {
            inputFile = args.valueOf(option);
        } else if (option == "--window") {
            std::tie(options.windowWidth, options.windowHeight) = parseSize(option, args.valueOf(option));
        } else if (option == "--screen") {
            screen = parseSize(option, args.valueOf(option));
        } else if (option == "--os") {
            settings.operatingSystem = args.valueOf(option);
        } else if (option == "--antialias") {
            options.antialiasing = desktop::Antialiasing::On;
        } else if (option.rfind("--", 0) == 0) {
            throw UsageError("unknown option \"" + option + "\"");
        } else if (output.empty()) {
            // Only a leading "--" marks an unknown option, so "-x.png" is taken as the file name.
            output = option;
        } else {
            throw UsageError("one picture at a time: \"" + option + "\" after \"" + output + "\"");
        }
    }
    if (level == 0) throw UsageError("--level N is needed");
    if (output.empty()) throw UsageError("the PNG file to write is needed");

    // A new player who has reached the level, in a directory of the screenshot's own.
    ScratchDirectory data("shot");
    // The save has to be in place before takeScreenshot makes the world that plays from this
    // directory. `data` lives until the command returns or throws, so the directory outlasts the
    // world and is then removed.
    writePresetSave(data.path(), newPlayerAt(std::int32_t(level)));
    settings.dataDirectory = data.path();
    settings.contentRoots = defaultContentRoots();
    settings.writeSdkLog = false;
    InputScript input;
    if (!inputFile.empty()) input = InputScript::read(inputFile);
    // Holds `input` by reference, which is sound because takeScreenshot is done with the replay
    // before this function ends. Without --input the script is simply left empty.
    options.replay = [&input](engine::World& world, long frame) { input.apply(world, frame); };
    options.outputFile = output;
    platform::ScriptRegistry scripts;
    registerGameScripts(scripts);
    Analytics::startNewRun();
    // The world is made inside the callback because its screen size may depend on the size handed
    // in here. With --window 540x960 and --screen 1080x1920 the game lays itself out at 1080x1920
    // and is shown at half that; without --screen it takes `width` and `height` as they come.
    desktop::takeScreenshot(options, [&](int width, int height) {
        std::tie(settings.screenWidth, settings.screenHeight) = screen.value_or(std::make_pair(width, height));
        return std::make_unique<engine::World>(settings, scripts);
    });
    // The picture shows the level's number over the scene it plays: say which scene that is.
    if (const std::string note = repeatedSceneNote(level); !note.empty()) std::cout << note << "\n";
    // Reached only when takeScreenshot has not thrown.
    std::cout << "wrote " << output << "\n";
    return 0;
}

}  // namespace chorechamp
