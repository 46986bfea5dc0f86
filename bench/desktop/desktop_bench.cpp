// Figures of the desktop front end under whatever OpenGL the machine has (llvmpipe on
// the build machines), offscreen:
// - the frame (the world's step with the autoplayer's pointer, then the render: scene,
//   interface, the picture shown, finished) of each job's first and hardest scene at
//   540 x 960 in this process, and of each hardest scene at a phone's 1080 x 1920 with
//   two rasteriser threads and at 540 x 960 with one, each in a child process of its
//   own because Mesa reads LP_NUM_THREADS once;
// - the start: spawn to the first menu frame shown, with an empty shader cache and
//   with a warm one, beside the smallest SDL2 + OpenGL program (triangle_start) run
//   the same way, interleaved; and `run --headless --frames 1` from spawn to exit.
// Medians and 99th percentiles are reported as counters.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "jobs/job_player.h"
#include "app/game_scripts.h"
#include "app/preset_save.h"
#include "app/scratch_directory.h"
#include "core/analytics.h"
#include "core/singleton.h"
#include "desktop/front_end.h"
#include "hud/hud.h"
#include "platform/ui.h"

namespace {

using Clock = std::chrono::steady_clock;

// 540 x 960 unless a child process is told another size.
int viewWidth = 540;
int viewHeight = 960;

desktop::OffscreenView& view() {
    static desktop::OffscreenView made(viewWidth, viewHeight);
    return made;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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
        chorechamp::writePresetSave(data.path(), chorechamp::newPlayerAt(level));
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
        const auto r = chorechamp::HUD::Instance()
                           ->button("TapToPlayButton")
                           ->object()
                           .getComponent<platform::RectTransform>()
                           ->screenRect();
        world->setInput(chorechamp::play::touchAt({r.left + r.width / 2, r.bottom + r.height / 2}));
        world->step();
        world->setInput(chorechamp::play::released());
        world->step();
    }
};

// Frame times of the level while its autoplayer plays it, until `enough` says stop.
template <class Enough>
std::vector<double> playedFrames(int level, Enough enough) {
    auto played = std::make_unique<LevelInPlay>(level);
    view().show(*played->world);  // the first frame uploads the level's meshes and sprites
    std::vector<double> frames;
    while (!enough(frames)) {
        const auto start = Clock::now();
        played->world->setInput(played->player ? played->player->next(false)
                                               : chorechamp::play::released());
        played->world->step();
        view().show(*played->world);
        frames.push_back(millisecondsSince(start));
        // A finished job goes to its end screen, which is drawn too; a long run starts over.
        if (frames.size() % 1200 == 0) {
            played.reset();  // worlds nest: the old one goes before the new one comes
            played = std::make_unique<LevelInPlay>(level);
            view().show(*played->world);
        }
    }
    return frames;
}

// Each job's hardest scene is its last: the last round of the rotation.
constexpr int FIRST_HARDEST_LEVEL = chorechamp::Singleton::LEVELS_COUNT - chorechamp::Singleton::GAME_MODE_COUNT + 1;

std::string jobOfLevel(int level) {
    return chorechamp::jobName(chorechamp::Singleton::gameModeOf(chorechamp::Singleton::sceneNumberOf(level)));
}

void BM_RenderedFrameWhilePlaying(benchmark::State& state) {
    const int level = int(state.range(0));
    std::vector<double> frames;
    for (auto _ : state) frames = playedFrames(level, [](const std::vector<double>& f) { return f.size() >= 240; });
    state.counters["median_ms"] = percentile(frames, 0.5);
    state.counters["p99_ms"] = percentile(frames, 0.99);
    state.SetLabel(jobOfLevel(level));
}
// The first scene of each job and the hardest one (the last round of the rotation:
// levels 22-28).
BENCHMARK(BM_RenderedFrameWhilePlaying)
    ->DenseRange(1, chorechamp::Singleton::GAME_MODE_COUNT)
    ->DenseRange(FIRST_HARDEST_LEVEL, chorechamp::Singleton::LEVELS_COUNT)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A child process with its own environment and a terminal for its stdout, so a line
// it prints arrives when printed (stdio buffers whole blocks into a pipe).
class Child {
public:
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        const char* terminal = ptsname(master_);
        std::vector<std::string> env = environment;
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);  // later entries lose
        std::vector<char*> argv, envp;
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, terminal, O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        started_ = Clock::now();
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        if (master_ >= 0) close(master_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Milliseconds from the spawn to the line holding `text`, and that line; none if the
    // child ends without it.
    std::optional<double> untilLine(const std::string& text, std::string* line = nullptr) {
        if (pid_ <= 0) return std::nullopt;
        std::array<char, 4096> buffer{};
        while (true) {
            const ssize_t n = read(master_, buffer.data(), buffer.size());
            if (n <= 0) return std::nullopt;  // the terminal reads EIO once the child has gone
            out_.append(buffer.data(), std::size_t(n));
            const auto at = out_.find(text);
            if (at != std::string::npos && out_.find('\n', at) != std::string::npos) {
                const double ms = millisecondsSince(started_);
                if (line != nullptr) *line = out_.substr(at, out_.find('\n', at) - at);
                return ms;
            }
        }
    }
    // Milliseconds from the spawn to the child's exit, if it exited with 0.
    std::optional<double> untilExit() {
        int status = 0;
        if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return std::nullopt;
        const double ms = millisecondsSince(started_);
        pid_ = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? std::optional(ms) : std::nullopt;
    }

private:
    pid_t pid_ = -1;
    int master_ = -1;
    Clock::time_point started_;
    std::string out_;
};

std::string selfPath;

// Each job's hardest scene in a child process at a size and a rasteriser thread count.
void BM_HardestSceneFrame(benchmark::State& state, int width, int height, int threads) {
    std::vector<double> medians, p99s;
    for (auto _ : state) {
        for (int level = FIRST_HARDEST_LEVEL; level <= chorechamp::Singleton::LEVELS_COUNT; ++level) {
            Child child(
                {selfPath, "--frames-of-level", std::to_string(level), std::to_string(width), std::to_string(height)},
                {"LP_NUM_THREADS=" + std::to_string(threads), "SDL_VIDEODRIVER=offscreen"});
            std::string line;
            if (!child.untilLine("frames:", &line)) {
                state.SkipWithError("the frame child printed no frames");
                return;
            }
            double median = 0, p99 = 0;
            std::sscanf(line.c_str(), "frames: %lf %lf", &median, &p99);
            medians.push_back(median);
            p99s.push_back(p99);
            state.counters[jobOfLevel(level) + "_median_ms"] = median;
            state.counters[jobOfLevel(level) + "_p99_ms"] = p99;
        }
    }
    state.counters["worst_median_ms"] = *std::max_element(medians.begin(), medians.end());
    state.counters["worst_p99_ms"] = *std::max_element(p99s.begin(), p99s.end());
}
BENCHMARK_CAPTURE(BM_HardestSceneFrame, 1080x1920_2_threads, 1080, 1920, 2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_HardestSceneFrame, 540x960_1_thread, 540, 960, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The child's side: at least 240 frames and 2 s of play, then one line of figures.
int framesOfLevel(int level, int width, int height) {
    viewWidth = width;
    viewHeight = height;
    const auto start = Clock::now();
    const auto frames = playedFrames(
        level, [&](const std::vector<double>& f) { return f.size() >= 240 && millisecondsSince(start) >= 2000; });
    std::printf("frames: %.3f %.3f (%zu)\n", percentile(frames, 0.5), percentile(frames, 0.99), frames.size());
    std::fflush(stdout);
    return 0;
}

// The game's start and the triangle's side by side, taking turns, from spawn to the
// first frame shown. With `cold`, Mesa keeps no shader cache; otherwise both use one
// cache directory of their own, warmed by one unmeasured run of each.
void startsSideBySide(benchmark::State& state, bool cold) {
    chorechamp::ScratchDirectory cache{"bench-shader-cache"};
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=offscreen"};
    if (cold)
        environment.push_back("MESA_SHADER_CACHE_DISABLE=true");
    else
        environment.insert(environment.end(),
                           {"MESA_SHADER_CACHE_DISABLE=false", "MESA_SHADER_CACHE_DIR=" + cache.path()});
    const std::vector<std::string> game = {CHORECHAMP_BINARY, "run", "--benchmark-frames", "3"};
    const std::vector<std::string> triangle = {TRIANGLE_BINARY};
    if (!cold) {
        Child(game, environment).untilLine("first menu frame shown");
        Child(triangle, environment).untilLine("first frame shown");
    }
    std::vector<double> games, triangles;
    for (auto _ : state) {
        const auto g = Child(game, environment).untilLine("first menu frame shown");
        const auto t = Child(triangle, environment).untilLine("first frame shown");
        if (!g || !t) {
            state.SkipWithError(!g ? "the game showed no menu frame" : "the triangle program showed nothing");
            return;
        }
        games.push_back(*g);
        triangles.push_back(*t);
    }
    state.counters["median_ms"] = percentile(games, 0.5);
    state.counters["p99_ms"] = percentile(games, 0.99);
    state.counters["triangle_median_ms"] = percentile(triangles, 0.5);
    state.counters["ratio"] = percentile(games, 0.5) / percentile(triangles, 0.5);
}
void BM_FirstStartEmptyShaderCache(benchmark::State& state) { startsSideBySide(state, true); }
void BM_StartWarmShaderCache(benchmark::State& state) { startsSideBySide(state, false); }
BENCHMARK(BM_FirstStartEmptyShaderCache)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_StartWarmShaderCache)->Unit(benchmark::kMillisecond)->Iterations(15);

// A headless run of one frame, from spawn to exit: the command's whole start.
void BM_HeadlessOneFrame(benchmark::State& state) {
    chorechamp::ScratchDirectory data{"bench"};
    std::vector<double> runs;
    for (auto _ : state) {
        const auto ms =
            Child({CHORECHAMP_BINARY, "run", "--headless", "--frames", "1", "--data-dir", data.path()}, {}).untilExit();
        if (!ms) {
            state.SkipWithError("the headless run failed");
            return;
        }
        runs.push_back(*ms);
    }
    state.counters["median_ms"] = percentile(runs, 0.5);
    state.counters["p99_ms"] = percentile(runs, 0.99);
}
BENCHMARK(BM_HeadlessOneFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    selfPath = argv[0];
    if (argc == 5 && std::strcmp(argv[1], "--frames-of-level") == 0)
        return framesOfLevel(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
