// Save file speed: encode and decode of a rich record in memory (compare with
// save_format_mono_bench, Mono's BinaryFormatter on the same record), a durable save
// to disk beside a bare loop of the same system calls, and what a save costs the
// caller when the writer thread makes it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/save_format.h"
#include "engine/durable_file.h"
#include "engine/durable_file_writer.h"

namespace {

chorechamp::Save richSave() {
    chorechamp::Save s;
    s.currentLevel = 12;
    s.money = 123456;
    s.disableVib = true;
    s.currentAx = 2;
    s.currentCar = 6;
    s.currentMower = 3;
    s.axesOwned = {true, true, false, true, false, false, true};
    s.carsOwned = {true, false, true, false, false, true, true, false};
    s.mowersOwned = {true, true, true, false, false, false, false, false, true};
    return s;
}

void EncodeRichSave(benchmark::State& state) {
    const auto save = richSave();
    for (auto _ : state) benchmark::DoNotOptimize(chorechamp::encodeSave(save));
}
BENCHMARK(EncodeRichSave);

void DecodeRichSave(benchmark::State& state) {
    const auto bytes = chorechamp::encodeSave(richSave());
    for (auto _ : state) benchmark::DoNotOptimize(chorechamp::decodeSave(bytes));
}
BENCHMARK(DecodeRichSave);

// A scratch directory beside the build, on the same disk the game's saves would use.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "save-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~ScratchDir() { std::filesystem::remove_all(path); }
};

void DurableSave(benchmark::State& state) {
    const ScratchDir dir;
    const std::string path = (dir.path / "gamesave.save").string();
    const auto bytes = chorechamp::encodeSave(richSave());
    for (auto _ : state)
        if (!engine::writeFileDurably(path, bytes).empty()) state.SkipWithError("durable write failed");
}
BENCHMARK(DurableSave)->UseRealTime();

// The caller's side of a save handed to the writer thread. Saves come as fast as the
// loop goes, so most take a waiting one's place; the last one's finish is not timed.
void DurableSaveOnWriterThread(benchmark::State& state) {
    const ScratchDir dir;
    const std::string path = (dir.path / "gamesave.save").string();
    const auto bytes = chorechamp::encodeSave(richSave());
    engine::DurableFileWriter writer;
    for (auto _ : state) {
        writer.write(path, bytes);
        benchmark::DoNotOptimize(writer.takeFinished());
    }
    writer.finish();  // the loop's timing has ended here
}
BENCHMARK(DurableSaveOnWriterThread)->UseRealTime();

// The floor for DurableSave: the same system calls with no checks worth the name.
void PlainSystemCallSave(benchmark::State& state) {
    const ScratchDir dir;
    const std::string path = (dir.path / "gamesave.save").string();
    const std::string temporary = path + ".tmp";
    const std::string directory = dir.path.string();
    const auto bytes = chorechamp::encodeSave(richSave());
    for (auto _ : state) {
        int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        ok = ::rename(temporary.c_str(), path.c_str()) == 0 && ok;
        fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        if (!ok) state.SkipWithError("plain write failed");
    }
}
BENCHMARK(PlainSystemCallSave)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
