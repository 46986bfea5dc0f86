// Whole-game figures: one headless frame of a running level, and a cold start of the
// command (process start, content index, boot scene, first frame).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_scripts.h"
#include "core/analytics.h"
#include "engine/world.h"

extern char** environ;

namespace {

std::string freshDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "chorechamp-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

void BM_HeadlessFrameOfLevelOne(benchmark::State& state) {
    const std::string data = freshDirectory();
    platform::ScriptRegistry scripts;
    chorechamp::registerGameScripts(scripts);
    chorechamp::Analytics::startNewRun();
    engine::WorldSettings settings;
    settings.contentRoots = {CHORECHAMP_SOURCE_CONTENT_DIR, CHORECHAMP_BUILD_CONTENT_DIR};
    settings.dataDirectory = data;
    settings.operatingSystem = "Android 14";
    settings.writeSdkLog = false;
    engine::World world(settings, scripts);
    world.trace().setKeepInMemory(false);
    world.run(3);  // boot, then the level scene and its set-up
    for (auto _ : state) world.step();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_HeadlessFrameOfLevelOne);

void BM_ColdStartOneFrame(benchmark::State& state) {
    const std::string data = freshDirectory();
    const std::string dataOption = data;
    for (auto _ : state) {
        const char* argv[] = {CHORECHAMP_BINARY, "run", "--headless", "--frames", "1", "--data-dir", dataOption.c_str(), nullptr};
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
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ColdStartOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
