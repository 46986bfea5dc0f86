// chorechamp run without --headless: the game in a window, played with the mouse or a
// touch screen, through the desktop front end.
#include <iostream>
#include <memory>
#include <stdexcept>
#include <utility>

#include "app/commands.h"
#include "app/game_scripts.h"
#include "app/input_script.h"
#include "app/save_owner.h"
#include "app/scratch_directory.h"
#include "desktop/front_end.h"
#include "engine/stop_signals.h"

namespace chorechamp {

// Takes the settings by value, so setting the screen size changes only this copy and the caller's
// can serve again. The trace is opened before the world is handed out, so no step runs untraced;
// if that fails, the exception destroys the new world.
std::unique_ptr<engine::World> makeWindowWorld(engine::WorldSettings settings, const platform::ScriptRegistry& scripts,
                                               int screenWidth, int screenHeight, const std::string& trace) {
    settings.screenWidth = screenWidth;
    settings.screenHeight = screenHeight;
    auto world = std::make_unique<engine::World>(std::move(settings), scripts);
    if (!trace.empty())
        if (auto error = world->trace().openFile(trace); !error.empty()) throw std::runtime_error(error);
    return world;
}

int runInWindow(const WindowRunOptions& options, engine::WorldSettings settings, const std::string& dataDirectory,
                const std::string& inputFile, const std::string& trace) {
    // A benchmark never plays in a player's save.
    std::unique_ptr<ScratchDirectory> scratch;
    if (dataDirectory.empty() && options.benchmarkFrames > 0) scratch = std::make_unique<ScratchDirectory>("bench");
    settings.dataDirectory = scratch ? scratch->path() : dataDirectory.empty() ? defaultDataDirectory() : dataDirectory;
    settings.contentRoots = defaultContentRoots();

    InputScript input;
    if (!inputFile.empty()) input = InputScript::read(inputFile);
    platform::ScriptRegistry scripts;
    registerGameScripts(scripts);

    desktop::PlayOptions play;
    play.windowWidth = options.width;
    play.windowHeight = options.height;
    play.showHaptics = options.showHaptics;
    play.recordFile = options.recordFile;
    play.frames = options.frames;
    play.benchmarkFrames = options.benchmarkFrames;
    if (!inputFile.empty()) play.replay = [&input](engine::World& world, long frame) { input.apply(world, frame); };

    // Made once the window is open: where there is no display, nothing is touched. A
    // second copy on the same save plays on, saving nothing, and says so.
    std::unique_ptr<engine::SaveLock> lock;
    const desktop::WorldMaker makeWorld = [&](int width, int height) {
        ensureDirectory(settings.dataDirectory);
        if (!scratch) {
            SaveHold hold = tryToHoldSave(saveFileIn(settings.dataDirectory));
            lock = std::move(hold.lock);
            if (hold.holder > 0) {
                settings.writesRefused = saveInUseMessage(hold.holder);
                std::cerr << settings.writesRefused << "; this window plays without saving\n";
            }
        }
        auto world = makeWindowWorld(settings, scripts, width, height, trace);
        if (!settings.writesRefused.empty()) showSaveNotice(*world, settings.writesRefused);
        return world;
    };
    std::string message;
    if (desktop::playInWindow(play, makeWorld, message) == desktop::PlayEnd::NoDisplay) {
        std::cerr << "chorechamp: cannot open the game's window: " << message << "\n";
        return 3;
    }
    // The window and its world are gone, their writes finished: a stop signal that came
    // ends the process now, as the shell expects.
    if (const int signal = engine::StopSignals::received(); signal != 0) {
        lock.reset();
        scratch.reset();
        engine::StopSignals::endByReceived();
        return 128 + signal;
    }
    return 0;
}

}  // namespace chorechamp
