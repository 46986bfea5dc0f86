// Whole-game figures: a headless frame of each job's heaviest scene while it is being
// played (logic, physics, animation, particles; no rendering), with the world's step
// alone beside the frame that includes the autoplayer's own decisions; the world step
// of the frame that finishes a level (its save), with the save made at once and on the
// writer thread; all 28 levels autoplayed, per wall-clock second and per CPU-second; and
// a cold start of the command.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/autoplay/autoplay.h"
#include "jobs/job_player.h"
#include "app/game_scripts.h"
#include "app/preset_save.h"
#include "core/analytics.h"
#include "core/singleton.h"
#include "engine/world.h"
#include "hud/hud.h"

extern char** environ;

namespace {

class BenchDirectory {
public:
    BenchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "chorechamp-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~BenchDirectory() { std::filesystem::remove_all(path); }
    std::string path;
};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

engine::WorldSettings settingsFor(const std::string& data, int level, bool writeInBackground = true) {
    chorechamp::writePresetSave(data, chorechamp::newPlayerAt(level));
    engine::WorldSettings settings;
    settings.contentRoots = {CHORECHAMP_SOURCE_CONTENT_DIR, CHORECHAMP_BUILD_CONTENT_DIR};
    settings.dataDirectory = data;
    settings.operatingSystem = "Android 14";
    settings.writeSdkLog = false;
    settings.writeInBackground = writeInBackground;  // as the game plays in its window
    return settings;
}

// One level being played by its autoplayer, frame by frame.
struct PlayedLevel {
    BenchDirectory data;
    platform::ScriptRegistry scripts;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<chorechamp::JobPlayer> player;

    explicit PlayedLevel(int level, bool writeInBackground = true) {
        chorechamp::registerGameScripts(scripts);
        chorechamp::Analytics::startNewRun();
        world = std::make_unique<engine::World>(settingsFor(data.path, level, writeInBackground), scripts);
        world->trace().setKeepInMemory(false);
        world->run(3);
        player = chorechamp::makeJobPlayer(chorechamp::Singleton::Instance()->gameMode());
        auto* tap = chorechamp::HUD::Instance()->button("TapToPlayButton");
        const auto r = tap->object().getComponent<platform::RectTransform>()->screenRect();
        world->setInput(chorechamp::play::touchAt({r.left + r.width / 2, r.bottom + r.height / 2}));
        world->step();
        world->setInput(chorechamp::play::released());
        world->step();
    }
    bool playing() const {
        return chorechamp::HUD::Instance() != nullptr && chorechamp::HUD::Instance()->flowState() == "IG";
    }
    void frame() {
        world->setInput(player ? player->next(false) : chorechamp::play::released());
        world->step();
    }
    // The same, timing the autoplayer's decision and the world's step apart.
    void timedFrame(double& decideSeconds, double& stepSeconds) {
        const auto start = Clock::now();
        world->setInput(player ? player->next(false) : chorechamp::play::released());
        const auto decided = Clock::now();
        world->step();
        stepSeconds += secondsSince(decided);
        decideSeconds += std::chrono::duration<double>(decided - start).count();
    }
};

// The fourth scene of each mode is its hardest: levels 22 to 28.
void BM_FrameWhilePlaying(benchmark::State& state) {
    const int level = int(state.range(0));
    auto played = std::make_unique<PlayedLevel>(level);
    if (!played->player) {
        state.SkipWithError("no autoplayer for this job");
        return;
    }
    // The frame's time is the autoplayer's decision plus the world's step; the step alone
    // is what the game costs a phone.
    double decideSeconds = 0, stepSeconds = 0;
    for (auto _ : state) {
        if (!played->playing()) {
            state.PauseTiming();
            played.reset();  // one world at a time: the old one goes before the new one comes
            played = std::make_unique<PlayedLevel>(level);
            state.ResumeTiming();
        }
        played->timedFrame(decideSeconds, stepSeconds);
    }
    state.counters["world_step_us"] = benchmark::Counter(stepSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["autoplayer_us"] = benchmark::Counter(decideSeconds * 1e6, benchmark::Counter::kAvgIterations);
    state.SetLabel(chorechamp::jobName(chorechamp::Singleton::gameModeOf(chorechamp::Singleton::sceneNumberOf(level))));
}
BENCHMARK(BM_FrameWhilePlaying)
    ->DenseRange(chorechamp::Singleton::LEVELS_COUNT - chorechamp::Singleton::GAME_MODE_COUNT + 1,
                 chorechamp::Singleton::LEVELS_COUNT)
    ->Unit(benchmark::kMicrosecond);

// The world step of the frame in which a level is finished: the coins, the level, the
// save, the end screen. Argument 0 saves at once (the flush inside the frame), 1 on the
// writer thread, as the game does. Level 1 is a short chop job.
void BM_FinishFrameWorldStep(benchmark::State& state) {
    const bool background = state.range(0) != 0;
    double worst = 0;
    for (auto _ : state) {
        PlayedLevel played(1, background);
        double finishSeconds = -1;
        for (long frame = 0; frame < 60L * 120 && finishSeconds < 0; ++frame) {
            const bool wasPlaying = played.playing();
            played.world->setInput(played.player->next(false));
            const auto start = Clock::now();
            played.world->step();
            const double seconds = secondsSince(start);
            if (wasPlaying && chorechamp::HUD::Instance() != nullptr &&
                chorechamp::HUD::Instance()->flowState() == "Finish")
                finishSeconds = seconds;
        }
        if (finishSeconds < 0) {
            state.SkipWithError("the level was not finished");
            break;
        }
        worst = std::max(worst, finishSeconds);
        state.SetIterationTime(finishSeconds);
    }
    state.counters["worst_ms"] = worst * 1e3;
    state.SetLabel(background ? "save on the writer thread" : "save inside the frame");
}
BENCHMARK(BM_FinishFrameWorldStep)->Arg(0)->Arg(1)->UseManualTime()->Iterations(20)->Unit(benchmark::kMicrosecond);

// Reports how many times faster than real time the 28 levels are played, per
// wall-clock second (what a person waits) and per CPU-second of the playing thread
// (what the frames cost; the writer thread's waits for the disk are not in it).
void BM_AutoplayAllLevels(benchmark::State& state) {
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        BenchDirectory data;
        chorechamp::AutoplayOptions options;
        options.quiet = true;
        std::ostringstream out;
        long frames = 0;
        if (chorechamp::autoplay(settingsFor(data.path, 1), options, out, &frames) != 0) {
            state.SkipWithError(out.str().c_str());
            break;
        }
        simulatedSeconds += double(frames) / 60.0;
        wallSeconds += secondsSince(start);
    }
    state.counters["simulated_s"] = benchmark::Counter(simulatedSeconds, benchmark::Counter::kAvgIterations);
    state.counters["wall_s"] = benchmark::Counter(wallSeconds, benchmark::Counter::kAvgIterations);
    state.counters["faster_than_real_time_wall"] = wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0;
    state.counters["faster_than_real_time_per_cpu_s"] =
        benchmark::Counter(simulatedSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayAllLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ColdStartOneFrame(benchmark::State& state) {
    BenchDirectory data;
    for (auto _ : state) {
        const char* argv[] = {CHORECHAMP_BINARY, "run",  "--headless", "--frames", "1", "--data-dir",
                              data.path.c_str(), nullptr};
        pid_t pid = 0;
        if (posix_spawn(&pid, CHORECHAMP_BINARY, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
            state.SkipWithError("cannot start chorechamp");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("chorechamp failed");
            break;
        }
    }
}
BENCHMARK(BM_ColdStartOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
