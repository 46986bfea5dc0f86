// chorechamp run: the game without a window, frame by frame at 1/60 s.
#include "app/commands.h"

#include <iostream>

#include "app/command_line.h"
#include "app/game_scripts.h"
#include "app/input_script.h"
#include "engine/content_error.h"
#include "engine/world.h"

namespace chorechamp {

const char* const RUN_USAGE =
    "usage: chorechamp run --headless [--frames N] [--data-dir DIR] [--os TEXT] [--screen WxH]\n"
    "                      [--input FILE] [--trace FILE]\n"
    "  Runs the game without a window for N frames of 1/60 s (default 600).\n"
    "  --data-dir DIR  where the save file lives (default: the XDG data directory)\n"
    "  --os TEXT       the operating-system description the game sees, e.g. \"Android 14\"\n"
    "  --screen WxH    the native screen size in pixels (default 1080x1920)\n"
    "  --input FILE    recorded pointer input to replay, one JSON line per frame\n"
    "  --trace FILE    writes one JSON line per observable event\n";

int runCommand(Arguments& args) {
    bool headless = false;
    long frames = 600;
    std::string dataDirectory;
    std::string trace;
    std::string inputFile;
    engine::WorldSettings settings;
    settings.operatingSystem = hostOperatingSystem();
    while (!args.empty()) {
        const std::string option = args.next();
        if (option == "--help" || option == "-h") {
            std::cout << RUN_USAGE;
            return 0;
        } else if (option == "--headless") {
            headless = true;
        } else if (option == "--frames") {
            frames = parseCount(option, args.valueOf(option));
        } else if (option == "--data-dir") {
            dataDirectory = args.valueOf(option);
        } else if (option == "--os") {
            settings.operatingSystem = args.valueOf(option);
        } else if (option == "--screen") {
            std::tie(settings.screenWidth, settings.screenHeight) = parseSize(option, args.valueOf(option));
        } else if (option == "--input") {
            inputFile = args.valueOf(option);
        } else if (option == "--trace") {
            trace = args.valueOf(option);
        } else {
            throw UsageError("unknown option \"" + option + "\"");
        }
    }
    if (!headless) throw UsageError("the desktop window is not built yet: add --headless");

    settings.dataDirectory = dataDirectory.empty() ? defaultDataDirectory() : dataDirectory;
    ensureDirectory(settings.dataDirectory);
    settings.contentRoots = defaultContentRoots();

    InputScript input;
    if (!inputFile.empty()) input = InputScript::read(inputFile);

    platform::ScriptRegistry scripts;
    registerGameScripts(scripts);
    engine::World world(settings, scripts);
    world.trace().setKeepInMemory(false);
    if (!trace.empty())
        if (auto error = world.trace().openFile(trace); !error.empty()) throw std::runtime_error(error);
    for (long frame = 1; frame <= frames; ++frame) {
        input.apply(world, frame);
        world.step();
    }
    std::cout << "ran " << frames << " frames (" << double(frames) / 60.0 << " s of play) in scene "
              << world.sceneName() << "\n";
    return 0;
}

}  // namespace chorechamp
