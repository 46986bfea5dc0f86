// Whole-game figures: a headless frame of each job's heaviest scene while it is being
// played (logic, physics, animation, particles; no rendering), all 28 levels
// autoplayed, and a cold start of the command.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/autoplay/autoplay.h"
#include "app/autoplay/job_player.h"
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

engine::WorldSettings settingsFor(const std::string& data, int level) {
    chorechamp::writePresetSave(data, chorechamp::newPlayerAt(level));
    engine::WorldSettings settings;
    settings.contentRoots = {CHORECHAMP_SOURCE_CONTENT_DIR, CHORECHAMP_BUILD_CONTENT_DIR};
    settings.dataDirectory = data;
    settings.operatingSystem = "Android 14";
    settings.writeSdkLog = false;
    return settings;
}

// One level being played by its autoplayer, frame by frame.
struct PlayedLevel {
    BenchDirectory data;
    platform::ScriptRegistry scripts;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<chorechamp::JobPlayer> player;

    explicit PlayedLevel(int level) {
        chorechamp::registerGameScripts(scripts);
        chorechamp::Analytics::startNewRun();
        world = std::make_unique<engine::World>(settingsFor(data.path, level), scripts);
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
    bool playing() const { return chorechamp::HUD::Instance() != nullptr && chorechamp::HUD::Instance()->flowState() == "IG"; }
    void frame() {
        world->setInput(player ? player->next(*world, false) : chorechamp::play::released());
        world->step();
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
    for (auto _ : state) {
        if (!played->playing()) {
            state.PauseTiming();
            played.reset();  // one world at a time: the old one goes before the new one comes
            played = std::make_unique<PlayedLevel>(level);
            state.ResumeTiming();
        }
        played->frame();
    }
    state.SetLabel(chorechamp::jobName(chorechamp::Singleton::gameModeOf(chorechamp::Singleton::sceneNumberOf(level))));
}
BENCHMARK(BM_FrameWhilePlaying)->DenseRange(22, 28)->Unit(benchmark::kMicrosecond);

// Reports how many times faster than real time the 28 levels are played.
void BM_AutoplayAllLevels(benchmark::State& state) {
    double simulatedSeconds = 0;
    for (auto _ : state) {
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
    }
    state.counters["simulated_s"] = benchmark::Counter(simulatedSeconds, benchmark::Counter::kAvgIterations);
    state.counters["faster_than_real_time"] = benchmark::Counter(simulatedSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayAllLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ColdStartOneFrame(benchmark::State& state) {
    BenchDirectory data;
    for (auto _ : state) {
        const char* argv[] = {CHORECHAMP_BINARY, "run", "--headless", "--frames", "1", "--data-dir", data.path.c_str(), nullptr};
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
