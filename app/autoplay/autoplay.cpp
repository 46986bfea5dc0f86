// chorechamp autoplay: plays levels headless through the real input path, from the
// menu's tap to the end screen's tap, and says how each level ended.
#include <unistd.h>

#include <cstdio>
#include <iomanip>
#include <iostream>
#include <optional>

#include "app/autoplay/autoplay.h"
#include "app/commands.h"
#include "app/game_scripts.h"
#include "app/level_scenes.h"
#include "app/preset_save.h"
#include "app/save_owner.h"
#include "app/scratch_directory.h"
#include "core/analytics.h"
#include "core/singleton.h"
#include "engine/stop_signals.h"
#include "engine/world.h"
#include "hud/hud.h"
#include "jobs/job_player.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace chorechamp {

const char* const AUTOPLAY_USAGE =
    "usage: chorechamp autoplay [--levels A-B] [--fail] [--memory] [--data-dir DIR] [--trace FILE]\n"
    "                           [--os TEXT] [--screen WxH]\n"
    "       chorechamp autoplay --in-window [--window WxH] [--show-haptics] [--levels A-B] [--fail]\n"
    "                           [--data-dir DIR] [--trace FILE] [--os TEXT]\n"
    "  Plays levels A to B (default 1-28) headless as a player would, through taps and drags.\n"
    "  --fail   loses each job that can be lost once, then plays it again to its finish\n"
    "  --memory prints the resident memory after every round of 28 finished levels\n"
    "  --in-window  plays in the game's window with the mouse, at 60 frames a second to watch\n"
    "           (offscreen and as fast as the frames render when there is no display);\n"
    "           the operating system is this machine's unless --os says otherwise\n"
    "  --window WxH  the window's size (default 540x960); --show-haptics as for run\n"
    "  Without --data-dir it plays in a fresh temporary directory, never in a player's save.\n"
    "  Exit 1 when a level does not end as asked.\n";

namespace {

constexpr long MAX_FRAMES_PER_ATTEMPT = 60L * 120;  // two minutes of play

// The window was closed while the autoplayer played.
struct WindowClosed {};

// A stop signal (engine/stop_signals.h): the run stops at the next frame and unwinds,
// so the world finishes its writes and the scratch directory goes with it, and then
// the signal ends the process as it would have.
struct Stopped {};

struct Run {
    AutoplayStage& stage;
    engine::World& world;
    long frames = 0;

    void step(const engine::InputFrame& input) {
        if (engine::StopSignals::received() != 0) throw Stopped{};
        if (!stage.step(input)) {
            // The window's frame loop stops for a signal as for a closed window.
            if (engine::StopSignals::received() != 0) throw Stopped{};
            throw WindowClosed{};
        }
        ++frames;
    }
    // Waits (with no finger down) until the condition holds; false after `limit` frames.
    template <class Condition>
    bool waitFor(Condition done, long limit) {
        for (long i = 0; i < limit; ++i) {
            if (done()) return true;
            step(play::released());
        }
        return done();
    }
    // A press and a release in the middle of one of the HUD's buttons.
    bool tap(const char* name) {
        HUD* hud = HUD::Instance();
        platform::Button* button = hud != nullptr ? hud->button(name) : nullptr;
        auto* rect = button != nullptr ? button->object().getComponent<platform::RectTransform>() : nullptr;
        if (rect == nullptr) return false;
        const auto r = rect->screenRect();
        const platform::Vector2 middle{r.left + r.width / 2, r.bottom + r.height / 2};
        step(play::touchAt(middle));
        step(play::released(middle));
        return true;
    }
};

std::pair<int, int> parseLevels(const std::string& text) {
    const auto dash = text.find('-');
    const std::string first = dash == std::string::npos ? text : text.substr(0, dash);
    const std::string last = dash == std::string::npos ? text : text.substr(dash + 1);
    const long a = parseCount("--levels", first);
    const long b = parseCount("--levels", last);
    if (a < 1 || b < a || b > 100000) throw UsageError("--levels takes A-B with 1 <= A <= B, e.g. 1-28");
    return {int(a), int(b)};
}

std::string sceneOf(std::int32_t level) { return "Level" + std::to_string(Singleton::sceneNumberOf(level)); }

bool tapToPlayShown() {
    HUD* hud = HUD::Instance();
    platform::Button* button = hud != nullptr ? hud->button("TapToPlayButton") : nullptr;
    return button != nullptr && button->object().activeInHierarchy();
}

// Resident memory of this process, in KiB.
long residentKiB() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr) return 0;
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

}  // namespace

namespace {

// A world of its own, without a window; `trace` (if not empty) receives its events.
class HeadlessStage : public AutoplayStage {
public:
    HeadlessStage(const engine::WorldSettings& settings, const std::string& trace) {
        registerGameScripts(scripts_);
        Analytics::startNewRun();
        world_ = std::make_unique<engine::World>(settings, scripts_);
        world_->trace().setKeepInMemory(false);
        if (!trace.empty())
            if (auto error = world_->trace().openFile(trace); !error.empty()) throw std::runtime_error(error);
    }
    engine::World& world() override { return *world_; }
    bool step(const engine::InputFrame& input) override {
        world_->setInput(input);
        world_->step();
        return true;
    }

private:
    platform::ScriptRegistry scripts_;
    std::unique_ptr<engine::World> world_;
};

int playLevels(AutoplayStage& stage, const AutoplayOptions& options, std::ostream& out, long* framesPlayed);

}  // namespace

int autoplay(const engine::WorldSettings& settings, const AutoplayOptions& options, std::ostream& out,
             long* framesPlayed) {
    HeadlessStage stage(settings, options.trace);
    return autoplay(stage, options, out, framesPlayed);
}

int autoplay(AutoplayStage& stage, const AutoplayOptions& options, std::ostream& out, long* framesPlayed) {
    try {
        return playLevels(stage, options, out, framesPlayed);
    } catch (const WindowClosed&) {
        out << "the window was closed" << std::endl;
        return 1;
    }
}

namespace {

int playLevels(AutoplayStage& stage, const AutoplayOptions& options, std::ostream& out, long* framesPlayed) {
    engine::World& world = stage.world();
    Run run{stage, world};
    run.step(play::released());  // boot

    auto game = [] { return Singleton::Instance(); };
    if (game() == nullptr) throw std::runtime_error("the game did not start");
    // A player's own save may be below the first level asked for: those levels are
    // played too, without a line each.
    const int firstLevel = options.firstLevel;
    if (game()->currentLevel > options.lastLevel)
        throw std::runtime_error("the save is already past level " + std::to_string(options.lastLevel));
    bool failedOnce = false;
    int finishedInRound = 0;
    std::int32_t noted = 0;
    while (game()->currentLevel <= options.lastLevel) {
        const std::int32_t level = game()->currentLevel;
        const std::string scene = sceneOf(level);
        const int mode = Singleton::gameModeOf(Singleton::sceneNumberOf(level));
        if (!run.waitFor([&] { return world.sceneName() == scene && HUD::Instance() != nullptr; }, 10)) {
            out << "level " << level << " did not open " << scene << std::endl;
            return 1;
        }
        // A level past the last scene plays an earlier scene again: said once, before its line.
        if (level >= firstLevel && !options.quiet && level != noted) {
            noted = level;
            if (const std::string note = repeatedSceneNote(level); !note.empty()) out << note << std::endl;
        }
        auto player = makeJobPlayer(mode);
        if (!player) {
            out << "level " << level << ": no autoplayer for the " << jobName(mode) << " job yet" << std::endl;
            return 1;
        }
        const bool losing = options.fail && player->canFail() && !failedOnce && level >= firstLevel;
        const long startFrame = run.frames;
        run.tap("TapToPlayButton");
        long played = 0;
        while (HUD::Instance() != nullptr && HUD::Instance()->flowState() == "IG" && played < MAX_FRAMES_PER_ATTEMPT) {
            run.step(player->next(losing));
            ++played;
        }
        const std::string state = HUD::Instance() != nullptr ? HUD::Instance()->flowState() : "gone";
        const bool asked = losing ? state == "GameOver" : state == "Finish";
        const long frames = run.frames - startFrame;
        if (level >= firstLevel && !options.quiet)
            out << "level " << level << "  " << std::left << std::setw(11) << jobName(mode)
                << (state == "Finish"     ? "finished"
                    : state == "GameOver" ? "failed  "
                                          : "stuck   ")
                << "  " << std::right << std::setw(6) << frames << " frames  " << std::fixed << std::setprecision(2)
                << std::setw(7) << double(frames) / 60.0 << " s  coins " << game()->money << std::endl;
        if (!asked) {
            out << "level " << level << " ended as \"" << state << "\", not as asked" << std::endl;
            return 1;
        }
        failedOnce = losing;
        if (!run.waitFor(tapToPlayShown, 120)) {
            out << "level " << level << " never showed its end screen's button" << std::endl;
            return 1;
        }
        run.tap("TapToPlayButton");
        // The next attempt starts with the new scene's HUD in its menu (after a failure
        // the scene has the same name as the one left).
        if (!run.waitFor([] { return HUD::Instance() != nullptr && HUD::Instance()->flowState() == "Menu"; }, 10)) {
            out << "level " << level << ": the next scene did not open" << std::endl;
            return 1;
        }
        if (!losing && options.reportMemory && ++finishedInRound == Singleton::LEVELS_COUNT) {
            finishedInRound = 0;
            out << "memory after level " << level << ": " << residentKiB() << " KiB resident" << std::endl;
        }
    }
    run.waitFor([&] { return world.sceneName() == sceneOf(game()->currentLevel); }, 10);
    if (framesPlayed != nullptr) *framesPlayed = run.frames;
    return 0;
}

}  // namespace

int autoplayCommand(Arguments& args) {
    AutoplayOptions options;
    std::string dataDirectory;
    engine::WorldSettings settings;
    std::optional<std::string> operatingSystem;
    bool inWindow = false;
    bool screenGiven = false;
    WindowStageOptions window;
    while (!args.empty()) {
        const std::string option = args.next();
        if (option == "--help" || option == "-h") {
            std::cout << AUTOPLAY_USAGE;
            return 0;
        } else if (option == "--levels") {
            std::tie(options.firstLevel, options.lastLevel) = parseLevels(args.valueOf(option));
        } else if (option == "--fail") {
            options.fail = true;
        } else if (option == "--memory") {
            options.reportMemory = true;
        } else if (option == "--data-dir") {
            dataDirectory = args.valueOf(option);
        } else if (option == "--trace") {
            options.trace = args.valueOf(option);
        } else if (option == "--os") {
            operatingSystem = args.valueOf(option);
        } else if (option == "--screen") {
            std::tie(settings.screenWidth, settings.screenHeight) = parseSize(option, args.valueOf(option));
            screenGiven = true;
        } else if (option == "--in-window") {
            inWindow = true;
        } else if (option == "--window") {
            std::tie(window.width, window.height) = parseSize(option, args.valueOf(option));
            inWindow = true;
        } else if (option == "--show-haptics") {
            window.showHaptics = true;
            inWindow = true;
        } else {
            throw UsageError("unknown option \"" + option + "\"");
        }
    }
    if (inWindow && screenGiven)
        throw UsageError("--screen is for headless play; in the window the screen is the window");
    if (inWindow && options.reportMemory) throw UsageError("--memory is for headless play");
    // Headless, the autoplayer plays the phone the game is made for; in the window, this
    // machine, as `run` does.
    settings.operatingSystem = operatingSystem ? *operatingSystem : inWindow ? hostOperatingSystem() : "Android 14";

    // Before a scratch directory exists, so that no signal can leave it behind.
    std::optional<engine::StopSignals> stopping;
    stopping.emplace();
    // Without a data directory of the player's, a new player's in a directory of its own
    // that goes with the run, however it ends.
    std::optional<ScratchDirectory> scratch;
    if (dataDirectory.empty()) {
        scratch.emplace("autoplay");
        dataDirectory = scratch->path();
        writePresetSave(dataDirectory, newPlayerAt(options.firstLevel), engine::Flush::Unsynced);
    }
    ensureDirectory(dataDirectory);
    settings.dataDirectory = dataDirectory;
    settings.contentRoots = defaultContentRoots();
    settings.writeSdkLog = !scratch;
    // A scratch folder goes at the end: its saves need not outlast a power cut.
    settings.flushWrites = !scratch;
    // In the window, as there: no frame waits for a save's flush. Headless, saves stay
    // inside the frame, and a trace the same from run to run.
    settings.writeInBackground = inWindow;
    // A player's folder is theirs for the run; in the window the window build takes it.
    window.holdSave = !scratch;
    int code = 1;
    try {
        if (!inWindow) {
            std::unique_ptr<engine::SaveLock> lock;
            if (!scratch) lock = holdSave(saveFileIn(dataDirectory));
            code = autoplay(settings, options, std::cout);
        } else {
            auto stage = makeWindowStage(settings, window, options.trace);
            code = autoplay(*stage, options, std::cout);
        }
    } catch (const Stopped&) {}
    if (const int signal = engine::StopSignals::received(); signal != 0) {
        scratch.reset();
        stopping.reset();
        engine::StopSignals::endByReceived();
        return 128 + signal;
    }
    return code;
}

}  // namespace chorechamp
