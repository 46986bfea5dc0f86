// Figures of the desktop front end under whatever OpenGL the machine has (llvmpipe on
// the build machines), offscreen:
// - the frame (the world's step with the autoplayer's pointer, then the render: scene,
//   interface, the picture shown, finished) of each job's first and hardest scene at
//   540 x 960 in this process;
// - every screen of each job's hardest scene — its menu, play, the end screens after a
//   finish and after a failure, the open shop — on the Linux path and on Android's
//   lowered resolution, at a phone's 1080 x 1920 and 1080 x 2400 on two rasteriser
//   threads (also pinned to two cores) and at 540 x 960 on one, each level and path in
//   a child process of its own because Mesa reads LP_NUM_THREADS once;
// - the start: spawn to the first menu frame shown, with an empty shader cache and
//   with a warm one, free and pinned to two cores, beside the smallest SDL2 + OpenGL
//   program (triangle_start) run the same way, interleaved; and `run --headless
//   --frames 1` from spawn to exit.
// Medians and 99th percentiles are reported as counters, and at the end as one table
// with the machine's load.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "app/game_scripts.h"
#include "app/preset_save.h"
#include "app/scratch_directory.h"
#include "core/analytics.h"
#include "core/singleton.h"
#include "desktop/front_end.h"
#include "hud/hud.h"
#include "jobs/job_player.h"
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

// A new player's level as it opens, in its menu, on the given system.
struct LevelOpened {
    chorechamp::ScratchDirectory data{"bench"};
    platform::ScriptRegistry scripts;
    std::unique_ptr<engine::World> world;

    LevelOpened(int level, const std::string& system) {
        chorechamp::writePresetSave(data.path(), chorechamp::newPlayerAt(level));
        engine::WorldSettings settings;
        settings.contentRoots = {CHORECHAMP_SOURCE_CONTENT_DIR, CHORECHAMP_BUILD_CONTENT_DIR};
        settings.dataDirectory = data.path();
        settings.operatingSystem = system;
        settings.screenWidth = view().width();
        settings.screenHeight = view().height();
        settings.writeSdkLog = false;
        chorechamp::registerGameScripts(scripts);
        chorechamp::Analytics::startNewRun();
        world = std::make_unique<engine::World>(settings, scripts);
        world->trace().setKeepInMemory(false);
        world->run(3);
    }
    void step(const engine::InputFrame& input) {
        world->setInput(input);
        world->step();
    }
    // A press and a release in the middle of the HUD's button; false when it is not shown.
    bool tap(const char* name) {
        auto* hud = chorechamp::HUD::Instance();
        platform::Button* button = hud != nullptr ? hud->button(name) : nullptr;
        if (button == nullptr || !button->object().activeInHierarchy()) return false;
        const auto r = button->object().getComponent<platform::RectTransform>()->screenRect();
        step(chorechamp::play::touchAt({r.left + r.width / 2, r.bottom + r.height / 2}));
        step(chorechamp::play::released());
        return true;
    }
    std::string flowState() const {
        auto* hud = chorechamp::HUD::Instance();
        return hud != nullptr ? hud->flowState() : "gone";
    }
};

// A new player at the level on Linux, past the menu, with the job's autoplayer at the pointer.
struct LevelInPlay : LevelOpened {
    std::unique_ptr<chorechamp::JobPlayer> player;

    explicit LevelInPlay(int level) : LevelOpened(level, "Linux") {
        player = chorechamp::makeJobPlayer(chorechamp::Singleton::Instance()->gameMode());
        tap("TapToPlayButton");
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

    // Milliseconds from the spawn to the next line holding `text`, and that line; none
    // if the child ends without it.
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
                const auto end = out_.find('\n', at);
                if (line != nullptr) *line = out_.substr(at, end - at);
                out_.erase(0, end + 1);  // the next call reads on from the next line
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

// What a player sees of a level, each timed on its own.
enum class Screen { Menu, Play, Finished, Failed, Shop };
constexpr std::array<Screen, 5> SCREENS = {Screen::Menu, Screen::Play, Screen::Finished, Screen::Failed, Screen::Shop};
const char* nameOf(Screen screen) {
    switch (screen) {
        case Screen::Menu: return "menu";
        case Screen::Play: return "play";
        case Screen::Finished: return "finished";
        case Screen::Failed: return "failed";
        case Screen::Shop: return "shop";
    }
    return "?";
}

// Linux draws at the window's size; Android at the lowered resolution its game manager
// asks for, enlarged onto the window.
constexpr std::array<const char*, 2> SYSTEMS = {"Linux", "Android 14"};
const char* pathOf(const std::string& system) { return system.rfind("Android", 0) == 0 ? "Android" : "Linux"; }

struct Setup {
    const char* name;
    int width;
    int height;
    int threads;
    bool pinned;  // to two cores
};
constexpr std::array<Setup, 5> SETUPS = {{
    {"1080x1920, 2 threads", 1080, 1920, 2, false},
    {"1080x2400, 2 threads", 1080, 2400, 2, false},
    {"540x960, 1 thread", 540, 960, 1, false},
    {"1080x1920, 2 threads, 2 cores", 1080, 1920, 2, true},
    {"1080x2400, 2 threads, 2 cores", 1080, 2400, 2, true},
}};

// The two cores a pinned child runs on ("0,1" unless CHORECHAMP_BENCH_CORES says).
std::string pinnedCores() {
    const char* cores = std::getenv("CHORECHAMP_BENCH_CORES");
    return cores != nullptr && *cores != '\0' ? cores : "0,1";
}

// Frames timed of each screen: at least this many and one and a half seconds of them;
// CHORECHAMP_BENCH_FRAMES=N, for a quicker look, times exactly N.
long framesPerScreen() {
    const char* frames = std::getenv("CHORECHAMP_BENCH_FRAMES");
    const long n = frames != nullptr ? std::atol(frames) : 0;
    return n > 0 ? n : 150;
}

struct Figures {
    double median = 0;
    double p99 = 0;
};
// setup, job, screen, path -> figures; printed as one table at the end.
std::map<std::tuple<std::string, std::string, std::string, std::string>, Figures> screenFigures;

// Every job's hardest level in child processes at one size, thread count and pinning:
// each child times all five screens of one level on one path.
void BM_Screens(benchmark::State& state, const Setup& setup) {
    double worstMedian = 0, worstP99 = 0;
    for (auto _ : state) {
        for (int level = FIRST_HARDEST_LEVEL; level <= chorechamp::Singleton::LEVELS_COUNT; ++level)
            for (const std::string system : SYSTEMS) {
                std::vector<std::string> arguments = {selfPath,
                                                      "--screens-of-level",
                                                      std::to_string(level),
                                                      system,
                                                      std::to_string(setup.width),
                                                      std::to_string(setup.height)};
                if (setup.pinned) arguments.insert(arguments.begin(), {"/usr/bin/taskset", "-c", pinnedCores()});
                Child child(arguments,
                            {"LP_NUM_THREADS=" + std::to_string(setup.threads), "SDL_VIDEODRIVER=offscreen"});
                for (std::size_t n = 0; n < SCREENS.size(); ++n) {
                    std::string line;
                    if (!child.untilLine("screen ", &line)) {
                        state.SkipWithError("a screen child printed no figures");
                        return;
                    }
                    char screen[32] = {};
                    Figures f;
                    if (std::sscanf(line.c_str(), "screen %31s %lf %lf", screen, &f.median, &f.p99) != 3)
                        continue;  // a screen the level does not have
                    const std::string key = jobOfLevel(level) + "_" + screen + "_" + pathOf(system);
                    state.counters[key + "_median_ms"] = f.median;
                    state.counters[key + "_p99_ms"] = f.p99;
                    screenFigures[{setup.name, jobOfLevel(level), screen, pathOf(system)}] = f;
                    worstMedian = std::max(worstMedian, f.median);
                    worstP99 = std::max(worstP99, f.p99);
                }
            }
    }
    state.counters["worst_median_ms"] = worstMedian;
    state.counters["worst_p99_ms"] = worstP99;
}
BENCHMARK_CAPTURE(BM_Screens, 1080x1920_2_threads, SETUPS[0])->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Screens, 1080x2400_2_threads, SETUPS[1])->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Screens, 540x960_1_thread, SETUPS[2])->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Screens, 1080x1920_2_threads_2_cores, SETUPS[3])->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Screens, 1080x2400_2_threads_2_cores, SETUPS[4])->Unit(benchmark::kMillisecond)->Iterations(1);

// A timed frame's picture, in a function of its own so that a profiler can count the
// instructions of these frames alone (valgrind --tool=callgrind
// --toggle-collect='*timedShow*' with LP_NUM_THREADS=0, which rasterises on this thread).
[[gnu::noinline]] void timedShow(engine::World& world) { view().show(world); }

// The processor time of this process, all its threads, in ms: what a frame costs
// whatever else the machine runs.
double cpuMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (double(usage.ru_utime.tv_sec) + double(usage.ru_stime.tv_sec)) * 1e3 +
           (double(usage.ru_utime.tv_usec) + double(usage.ru_stime.tv_usec)) / 1e3;
}
double cpuPerFrame = 0;  // of the last screen timed

// Frame times of one screen of the level: the world's step with the pointer the screen
// gets, then the render, until there are enough; none when the level has no such
// screen (a job that cannot be lost, a menu without a shop button).
// With `picture`, no frames are timed: the screen after 30 drawn frames is written there.
std::optional<std::vector<double>> screenFrames(int level, const std::string& system, Screen screen,
                                                const std::string& picture = {}) {
    const int mode = chorechamp::Singleton::gameModeOf(chorechamp::Singleton::sceneNumberOf(level));
    std::unique_ptr<chorechamp::JobPlayer> player;
    std::unique_ptr<LevelOpened> opened;
    // Brings a new world to the screen; false when it has none.
    auto open = [&]() -> bool {
        opened.reset();  // worlds nest: the old one goes before the new one comes
        opened = std::make_unique<LevelOpened>(level, system);
        player = chorechamp::makeJobPlayer(mode);
        switch (screen) {
            case Screen::Menu: return true;
            case Screen::Shop:
                for (const char* pick : {"AxPick", "CarPick", "MowerPick"})
                    if (opened->tap(pick)) return true;
                return false;
            case Screen::Play: return opened->tap("TapToPlayButton") && player != nullptr;
            case Screen::Finished:
            case Screen::Failed: {
                const bool failing = screen == Screen::Failed;
                if (player == nullptr || (failing && !player->canFail()) || !opened->tap("TapToPlayButton"))
                    return false;
                // Played without drawing: only the end screen is timed.
                for (long i = 0; i < 60L * 120 && opened->flowState() == "IG"; ++i)
                    opened->step(player->next(failing));
                return opened->flowState() == (failing ? "GameOver" : "Finish");
            }
        }
        return false;
    };
    if (!open()) return std::nullopt;
    if (!picture.empty()) {
        // Each frame drawn, as the player sees it: what a renderer keeps from one frame
        // to the next is in the picture.
        for (int frame = 0; frame < 30; ++frame) {
            opened->step(screen == Screen::Play ? player->next(false) : chorechamp::play::released());
            view().show(*opened->world);
        }
        if (const std::string error = desktop::writePng(picture, view().capture(*opened->world)); !error.empty())
            throw std::runtime_error(error);
        return std::vector<double>{};
    }
    view().show(*opened->world);  // the first frame uploads the level's meshes and sprites
    const long wanted = framesPerScreen();
    const auto start = Clock::now();
    std::vector<double> frames;
    const double seconds = std::getenv("CHORECHAMP_BENCH_FRAMES") != nullptr ? 0 : 1500;
    const double cpuAtStart = cpuMilliseconds();
    while (long(frames.size()) < wanted || millisecondsSince(start) < seconds) {
        const auto frameStart = Clock::now();
        opened->step(screen == Screen::Play ? player->next(false) : chorechamp::play::released());
        timedShow(*opened->world);
        frames.push_back(millisecondsSince(frameStart));
        // A job finished while it was being played starts over.
        if (screen == Screen::Play && opened->flowState() != "IG") {
            if (!open()) break;
            view().show(*opened->world);
        }
    }
    cpuPerFrame = (cpuMilliseconds() - cpuAtStart) / double(frames.size());
    return frames;
}

// Each screen of the level as a picture in the folder, named by job, screen and path,
// to compare a renderer's change with bench/tools/picture_diff.
int picturesOfLevel(int level, const std::string& system, int width, int height, const std::string& folder) {
    viewWidth = width;
    viewHeight = height;
    for (Screen screen : SCREENS)
        screenFrames(level, system, screen,
                     folder + "/" + jobOfLevel(level) + "-" + nameOf(screen) + "-" + pathOf(system) + ".png");
    return 0;
}

// The child's side: one line of figures a screen ("screen NAME -" for one the level
// does not have).
int screensOfLevel(int level, const std::string& system, int width, int height) {
    viewWidth = width;
    viewHeight = height;
    // CHORECHAMP_BENCH_SCREENS ("menu,shop") times only those, for a quicker look.
    const char* only = std::getenv("CHORECHAMP_BENCH_SCREENS");
    for (Screen screen : SCREENS) {
        const bool wanted = only == nullptr || (std::string(",") + only + ",").find(std::string(",") + nameOf(screen) + ",") != std::string::npos;
        if (const auto frames = wanted ? screenFrames(level, system, screen) : std::nullopt)
            std::printf("screen %s %.3f %.3f (%zu frames, %.2f ms of processor time each)\n", nameOf(screen),
                        percentile(*frames, 0.5), percentile(*frames, 0.99), frames->size(), cpuPerFrame);
        else
            std::printf("screen %s -\n", nameOf(screen));
        std::fflush(stdout);
    }
    return 0;
}

// The starts' figures, for the table at the end.
struct StartFigures {
    double median = 0;
    double slowest = 0;
    double triangleMedian = 0;
    std::size_t runs = 0;
};
std::map<std::string, StartFigures> startFigures;

// The game's start and the triangle's side by side, taking turns, from spawn to the
// first frame shown. With `cold`, Mesa keeps no shader cache; otherwise both use one
// cache directory of their own, warmed by one unmeasured run of each. `pinned` runs
// both on two cores.
void startsSideBySide(benchmark::State& state, const std::string& name, bool cold, bool pinned) {
    chorechamp::ScratchDirectory cache{"bench-shader-cache"};
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=offscreen"};
    if (cold)
        environment.push_back("MESA_SHADER_CACHE_DISABLE=true");
    else
        environment.insert(environment.end(),
                           {"MESA_SHADER_CACHE_DISABLE=false", "MESA_SHADER_CACHE_DIR=" + cache.path()});
    std::vector<std::string> game = {CHORECHAMP_BINARY, "run", "--benchmark-frames", "3"};
    std::vector<std::string> triangle = {TRIANGLE_BINARY};
    if (pinned)
        for (auto* command : {&game, &triangle})
            command->insert(command->begin(), {"/usr/bin/taskset", "-c", pinnedCores()});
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
    const StartFigures f{percentile(games, 0.5), *std::max_element(games.begin(), games.end()),
                         percentile(triangles, 0.5), games.size()};
    startFigures[name] = f;
    state.counters["median_ms"] = f.median;
    state.counters["p99_ms"] = percentile(games, 0.99);
    state.counters["slowest_ms"] = f.slowest;
    state.counters["triangle_median_ms"] = f.triangleMedian;
    state.counters["ratio"] = f.median / f.triangleMedian;
}
void BM_FirstStartEmptyShaderCache(benchmark::State& state) { startsSideBySide(state, "cold", true, false); }
void BM_StartWarmShaderCache(benchmark::State& state) { startsSideBySide(state, "warm", false, false); }
void BM_FirstStartEmptyShaderCache2Cores(benchmark::State& state) {
    startsSideBySide(state, "cold, 2 cores", true, true);
}
void BM_StartWarmShaderCache2Cores(benchmark::State& state) { startsSideBySide(state, "warm, 2 cores", false, true); }
BENCHMARK(BM_FirstStartEmptyShaderCache)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_StartWarmShaderCache)->Unit(benchmark::kMillisecond)->Iterations(15);
BENCHMARK(BM_FirstStartEmptyShaderCache2Cores)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_StartWarmShaderCache2Cores)->Unit(benchmark::kMillisecond)->Iterations(9);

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

// The machine's load as uptime tells it: the 1, 5 and 15 minute averages.
std::string loadAverage() {
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    if (f == nullptr) return "unknown";
    char text[64] = {};
    const bool read = std::fgets(text, sizeof text, f) != nullptr;
    std::fclose(f);
    if (!read) return "unknown";
    std::string load(text);
    // The first three fields.
    std::size_t end = 0;
    for (int field = 0; field < 3 && end != std::string::npos; ++field) end = load.find(' ', end + 1);
    return load.substr(0, end);
}

// The screens' and the starts' figures as one table, each figure against its goal: a
// frame's median 16.7 ms and its 99th percentile 25 ms (at 540 x 960 the median only),
// the Android path no dearer than the Linux one at the same size, the cold start's
// median 200 ms with no run over 300, the warm one 1.3 times the triangle's.
void printTable(const std::string& loadBefore) {
    if (screenFigures.empty() && startFigures.empty()) return;
    std::printf("\nScreens of each job's hardest level: median / 99th percentile of a frame in ms"
                " (* over its goal; Android's median dearer than Linux's at the same size is marked +)\n"
                "load average (1, 5, 15 min) before: %s, after: %s\n\n",
                loadBefore.c_str(), loadAverage().c_str());
    std::vector<std::string> setups;
    for (const Setup& setup : SETUPS)
        for (const auto& [key, f] : screenFigures)
            if (std::get<0>(key) == setup.name) {
                setups.push_back(setup.name);
                break;
            }
    int over = 0, dearer = 0, cells = 0;
    if (!setups.empty()) {
        std::printf("| job | screen |");
        for (const auto& setup : setups) std::printf(" %s Linux | %s Android |", setup.c_str(), setup.c_str());
        std::printf("\n|---|---|");
        for (std::size_t i = 0; i < setups.size() * 2; ++i) std::printf("---|");
        std::printf("\n");
        for (int mode = 1; mode <= 7; ++mode)
            for (Screen screen : SCREENS) {
                const std::string job = chorechamp::jobName(mode);
                std::printf("| %s | %s |", job.c_str(), nameOf(screen));
                for (const auto& setup : setups) {
                    const bool medianOnly = setup.find("1 thread") != std::string::npos;
                    const auto onLinux = screenFigures.find({setup, job, nameOf(screen), "Linux"});
                    for (const char* path : {"Linux", "Android"}) {
                        const auto it = screenFigures.find({setup, job, nameOf(screen), path});
                        if (it == screenFigures.end()) {
                            std::printf(" - |");
                            continue;
                        }
                        const Figures& f = it->second;
                        const bool slow = f.median > 16.7 || (!medianOnly && f.p99 > 25.0);
                        const bool dear = std::string(path) == "Android" && onLinux != screenFigures.end() &&
                                          f.median > onLinux->second.median;
                        ++cells;
                        over += slow ? 1 : 0;
                        dearer += dear ? 1 : 0;
                        std::printf(" %.1f / %.1f%s%s |", f.median, f.p99, slow ? "*" : "", dear ? "+" : "");
                    }
                }
                std::printf("\n");
            }
        std::printf("\n%d of %d figures over their goal; Android dearer than Linux in %d\n", over, cells, dearer);
    }
    if (!startFigures.empty()) {
        std::printf("\n| start | median ms | slowest ms | runs | triangle median ms | ratio |\n|---|---|---|---|---|---|\n");
        for (const char* name : {"cold", "warm", "cold, 2 cores", "warm, 2 cores"}) {
            const auto it = startFigures.find(name);
            if (it == startFigures.end()) continue;
            const StartFigures& f = it->second;
            const bool cold = std::string(name).rfind("cold", 0) == 0;
            const bool slow = cold ? f.median > 200 || f.slowest > 300 : f.median / f.triangleMedian > 1.3;
            std::printf("| %s | %.0f | %.0f | %zu | %.0f | %.2f%s |\n", name, f.median, f.slowest, f.runs,
                        f.triangleMedian, f.median / f.triangleMedian, slow ? "*" : "");
        }
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    selfPath = argv[0];
    if (argc == 6 && std::strcmp(argv[1], "--screens-of-level") == 0)
        return screensOfLevel(std::atoi(argv[2]), argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    if (argc == 7 && std::strcmp(argv[1], "--pictures-of-level") == 0)
        return picturesOfLevel(std::atoi(argv[2]), argv[3], std::atoi(argv[4]), std::atoi(argv[5]), argv[6]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const std::string loadBefore = loadAverage();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable(loadBefore);
    return 0;
}
