// Frame times of the desktop front end at 540 x 960, offscreen: the update (the world's
// step with the autoplayer's pointer) plus the render (scene, interface, the picture
// scaled to the window, finished), per job; and the command's cold start to its
// first menu frame. Medians and 99th percentiles are reported as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay/job_player.h"
#include "app/game_scripts.h"
#include "app/scratch_directory.h"
#include "core/analytics.h"
#include "core/save_format.h"
#include "core/singleton.h"
#include "desktop/front_end.h"
#include "engine/durable_file.h"
#include "hud/hud.h"
#include "platform/ui.h"

namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

desktop::OffscreenView& view() {
    static desktop::OffscreenView made(WIDTH, HEIGHT);
    return made;
}

double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(fraction * double(values.size() - 1) + 0.5))];
}

// A new player at the level, past the menu, with the job's autoplayer at the pointer.
struct LevelInPlay {
    chorechamp::ScratchDirectory data{"bench"};
    platform::ScriptRegistry scripts;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<chorechamp::JobPlayer> player;

    explicit LevelInPlay(int level) {
        chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
        save.currentLevel = level;
        engine::writeFileDurably(data.path() + "/gamesave.save", chorechamp::encodeSave(save));
        engine::WorldSettings settings;
        settings.contentRoots = {CHORECHAMP_SOURCE_CONTENT_DIR, CHORECHAMP_BUILD_CONTENT_DIR};
        settings.dataDirectory = data.path();
        settings.operatingSystem = "Linux";
        settings.screenWidth = view().width();
        settings.screenHeight = view().height();
        settings.writeSdkLog = false;
        chorechamp::registerGameScripts(scripts);
        chorechamp::Analytics::startNewRun();
        world = std::make_unique<engine::World>(settings, scripts);
        world->trace().setKeepInMemory(false);
        world->run(3);
        player = chorechamp::makeJobPlayer(chorechamp::Singleton::Instance()->gameMode());
        const auto r = chorechamp::HUD::Instance()->button("TapToPlayButton")->object().getComponent<platform::RectTransform>()->screenRect();
        world->setInput(chorechamp::play::touchAt({r.left + r.width / 2, r.bottom + r.height / 2}));
        world->step();
        world->setInput(chorechamp::play::released());
        world->step();
    }
};

void BM_RenderedFrameWhilePlaying(benchmark::State& state) {
    const int level = int(state.range(0));
    auto played = std::make_unique<LevelInPlay>(level);
    view().show(*played->world);  // the first frame uploads the level's meshes and sprites
    std::vector<double> frames;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        played->world->setInput(played->player ? played->player->next(*played->world, false) : chorechamp::play::released());
        played->world->step();
        view().show(*played->world);
        frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // A finished job goes to its end screen, which is drawn too; a long run starts over.
        if (frames.size() % 1200 == 0) {
            state.PauseTiming();
            played.reset();  // worlds nest: the old one goes before the new one comes
            played = std::make_unique<LevelInPlay>(level);
            view().show(*played->world);
            state.ResumeTiming();
        }
    }
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.SetLabel(chorechamp::jobName(chorechamp::Singleton::gameModeOf(chorechamp::Singleton::sceneNumberOf(level))));
}
// The first scene of each job and the hardest one (levels 22-28).
BENCHMARK(BM_RenderedFrameWhilePlaying)->DenseRange(1, 7)->DenseRange(22, 28)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The command measures itself from its process's start to the first menu frame shown;
// the bench reads that line.
void BM_ColdStartToFirstMenuFrame(benchmark::State& state) {
    std::vector<double> starts;
    for (auto _ : state) {
        const std::string command = std::string("SDL_VIDEODRIVER=offscreen ") + CHORECHAMP_BINARY + " run --benchmark-frames 3 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            state.SkipWithError("cannot start chorechamp");
            return;
        }
        std::string out;
        std::array<char, 1024> buffer{};
        while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
        pclose(pipe);
        const auto at = out.find("ms after the process started");
        const auto from = at == std::string::npos ? std::string::npos : out.rfind(", ", at);
        if (from == std::string::npos) {
            state.SkipWithError(("no first menu frame: " + out).c_str());
            return;
        }
        starts.push_back(std::stod(out.substr(from + 2, at - from - 2)));
    }
    state.counters["median_ms"] = percentile(starts, 0.5);
    state.counters["p99_ms"] = percentile(starts, 0.99);
}
BENCHMARK(BM_ColdStartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
