// Our save files against an independent peer: Mono's BinaryFormatter with the game's
// Save class written in C# (interop/Save.cs and interop/SaveInterop.cs, compiled here with mcs). Mono must
// read what encodeSave writes, and decodeSave must read what Mono writes. A missing
// mcs or mono fails the test: the peer is part of the suite.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "core/save_format.h"
#include "save_records.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using chorechamp::Save;

// Runs argv[0] with stdout into `output`, without MONO_ENV_OPTIONS (a developer's
// debugging flags must not change what Mono writes); returns the exit status or -1.
int run(const std::vector<std::string>& args, const fs::path& output) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "MONO_ENV_OPTIONS=", 17) != 0) env.push_back(*e);
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MonoInterop : public ::testing::Test {
protected:
    // Each test compiles into its own folder, so ctest may run them side by side.
    void SetUp() override {
        ASSERT_STRNE(MCS_PATH, "") << "mcs not found (Debian package mono-mcs)";
        ASSERT_STRNE(MONO_PATH, "") << "mono not found (Debian package mono-runtime)";
        work = fs::path(INTEROP_WORK_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(work);
        fs::create_directories(work);
        exe = (work / "SaveInterop.exe").string();
        ASSERT_EQ(run({MCS_PATH, "-nologo", "-out:" + exe, INTEROP_SOURCE_DIR "/SaveInterop.cs",
                       INTEROP_SOURCE_DIR "/Save.cs"},
                      work / "mcs.log"),
                  0)
            << text(work / "mcs.log");
    }

    int mono(const std::vector<std::string>& args, const fs::path& output) {
        std::vector<std::string> all = {MONO_PATH, exe};
        all.insert(all.end(), args.begin(), args.end());
        return run(all, output);
    }

    fs::path work;
    std::string exe;
};

std::string bits(const std::vector<bool>& list) {
    std::string out;
    for (bool b : list) out += b ? '1' : '0';
    return out;
}

// The lines SaveInterop.exe prints for a Save.
std::string describe(const Save& s) {
    return "currentLevel " + std::to_string(s.currentLevel) + "\nmoney " + std::to_string(s.money) + "\ndisableVib " +
           std::to_string(s.disableVib) + "\ndisableSound " + std::to_string(s.disableSound) + "\ncurrentAx " +
           std::to_string(s.currentAx) + "\ncurrentCar " + std::to_string(s.currentCar) + "\ncurrentMower " +
           std::to_string(s.currentMower) + "\naxesOwned " + bits(s.axesOwned) + "\ncarsOwned " + bits(s.carsOwned) +
           "\nmowersOwned " + bits(s.mowersOwned) + "\n";
}

TEST_F(MonoInterop, MonoReadsWhatWeWrite) {
    Save unusual;
    unusual.currentLevel = -2147483647 - 1;
    unusual.money = 2147483647;
    unusual.disableSound = true;
    unusual.currentCar = -1;
    unusual.carsOwned.assign(200, true);
    for (const Save& save : {Save{}, savetest::richSave(), unusual}) {
        const auto bytes = chorechamp::encodeSave(save);
        const fs::path file = work / "ours.save";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_EQ(mono({"read", file.string()}, work / "read.out"), 0);
        EXPECT_EQ(text(work / "read.out"), describe(save));
    }
}

// A library name we accept though our writer never writes it: .NET reads it too.
TEST_F(MonoInterop, MonoReadsAStreamWithAnEmptyLibraryName) {
    std::size_t tried = 0;
    for (const auto& a : savetest::unusualArrangements()) {
        const std::string_view name = a.name;
        if (name != "an empty library name") continue;
        SCOPED_TRACE(a.name);
        ++tried;
        const fs::path file = work / "library.save";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(a.bytes.data()), static_cast<std::streamsize>(a.bytes.size()));
        ASSERT_EQ(mono({"read", file.string()}, work / "read.out"), 0) << text(work / "read.out");
        EXPECT_EQ(text(work / "read.out"), describe(a.save));
    }
    EXPECT_EQ(tried, 1u);
}

TEST_F(MonoInterop, WeReadWhatMonoWrites) {
    ASSERT_EQ(mono({"write", work.string()}, work / "write.out"), 0);
    Save newPlayer;
    newPlayer.axesOwned = newPlayer.carsOwned =
        newPlayer.mowersOwned = {true, false, false, false, false, false, false};
    Save emptyLists = savetest::richSave();
    emptyLists.axesOwned = emptyLists.carsOwned = emptyLists.mowersOwned = {};
    const struct {
        const char* file;
        Save save;
    } cases[] = {{"new-player.save", newPlayer}, {"rich.save", savetest::richSave()}, {"empty-lists.save", emptyLists}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = text(work / c.file);
        ASSERT_FALSE(bytes.empty());
        const auto decoded =
            chorechamp::decodeSave(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        EXPECT_EQ(decoded.error, "");
        EXPECT_EQ(decoded.save, c.save);
    }
}

}  // namespace
