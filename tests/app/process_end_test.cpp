// How a command's process ends and where its save lives, with the command run in a
// forked copy of this test (the window build, offscreen) so that the write seam of
// engine/durable_file.h can slow or count its flushes: a stop signal at the moment a
// save is being flushed ends the process by that signal only once the save is on disk;
// a SIGINT during a recording ends it at once, even when the shell that started it
// ignored SIGINT for it; a missing HOME gives the account's home, never a folder under
// the working one; a player's folder is flushed at every save, a scratch one never.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/game_scripts.h"
#include "app/save_owner.h"
#include "core/save_format.h"
#include "desktop/front_end.h"
#include "engine/durable_file.h"
#include "tests/support/test_game.h"

// The window's offscreen OpenGL (Mesa) keeps allocations for the life of the process.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using testing_support::TemporaryDirectory;
using Clock = std::chrono::steady_clock;

// The commands forked here run from the test's folder, which is no build's program folder:
// they are told where the content is, as an installed or moved game would be.
const bool contentNamed = [] {
    std::string list;
    for (const auto& root : testing_support::testContentRoots()) list += (list.empty() ? "" : ":") + root;
    return setenv("CHORECHAMP_CONTENT", list.c_str(), 0) == 0;
}();

// Where the slowed flush says it has begun; set in the forked copy before the command.
std::string flushStartedMark;
std::atomic<int> fileFlushes{0};
std::atomic<int> directoryFlushes{0};

bool isDirectory(int fd) {
    struct stat info {};
    return ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
}

// The real calls, with the first flush of a file held up for 1.5 s, as a slow disk
// does, after leaving a mark that it has begun.
const engine::DurableFileCalls SLOW_FLUSH = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
    [](int fd) {
        if (!isDirectory(fd) && fileFlushes++ == 0) {
            ::close(::open(flushStartedMark.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        }
        return ::fsync(fd);
    },
    [](int fd) { return ::close(fd); },
    [](const char* from, const char* to) { return ::rename(from, to); },
};

// The real calls, counting the flushes of files and of directories.
const engine::DurableFileCalls COUNTED_FLUSH = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
    [](int fd) {
        ++(isDirectory(fd) ? directoryFlushes : fileFlushes);
        return ::fsync(fd);
    },
    [](int fd) { return ::close(fd); },
    [](const char* from, const char* to) { return ::rename(from, to); },
};

int runCommandLine(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "chorechamp");
    std::vector<char*> argv;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    return chorechamp::commandLineMain(int(arguments.size()), argv.data());
}

// The command in a forked copy of this process, its output in `log`; `prepare` runs in
// the copy first. The copy's id.
pid_t forkCommand(const std::vector<std::string>& arguments, const std::string& log,
                  const std::function<void()>& prepare = {}) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    // No core file for SIGQUIT.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (prepare) prepare();
    std::_Exit(runCommandLine(arguments));
}

bool waitForFile(const std::string& path, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    while (!std::filesystem::exists(path) && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return std::filesystem::exists(path);
}

// The child's end within `limit`; none (and the child killed) when it did not end.
std::optional<int> waitForEnd(pid_t child, std::chrono::seconds limit) {
    const auto until = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < until) {
        if (::waitpid(child, &status, WNOHANG) == child) return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return std::nullopt;
}

std::string contents(const std::string& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SignalCase {
    int signal;
    const char* command;  // "run" or "autoplay"
};

class StopSignalAtTheFlush : public ::testing::TestWithParam<SignalCase> {};

// The signal comes while the window's writer thread is flushing the level's save: the
// process finishes the write, then ends by that very signal (the shell's 128 + N).
TEST_P(StopSignalAtTheFlush, FinishesTheSaveThenEndsByTheSignal) {
    TemporaryDirectory dir;
    const std::string mark = dir.path() + "/flush-started";
    std::vector<std::string> arguments = {"run", "--window", "270x480", "--data-dir", dir.path()};
    if (std::string(GetParam().command) == "autoplay")
        arguments = {"autoplay", "--in-window", "--window", "270x480", "--levels", "1-1", "--data-dir", dir.path()};
    const pid_t child = forkCommand(arguments, dir.path() + "/said.txt", [&] {
        flushStartedMark = mark;
        engine::setDurableFileCallsForTesting(&SLOW_FLUSH);
    });
    ASSERT_TRUE(waitForFile(mark, std::chrono::seconds(60))) << contents(dir.path() + "/said.txt");
    ::kill(child, GetParam().signal);
    const auto status = waitForEnd(child, std::chrono::seconds(30));
    ASSERT_TRUE(status) << "it did not end";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam().signal)
        << "status " << *status << "; said: " << contents(dir.path() + "/said.txt");
    const auto saved = chorechamp::decodeSave(testing_support::readBytes(dir.path() + "/gamesave.save"));
    ASSERT_TRUE(saved.save) << "the save that was being flushed is lost: " << saved.error;
    EXPECT_EQ(saved.save->currentLevel, 1);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Table, StopSignalAtTheFlush,
                         ::testing::Values(SignalCase{SIGHUP, "run"}, SignalCase{SIGQUIT, "run"},
                                           SignalCase{SIGINT, "run"}, SignalCase{SIGTERM, "run"},
                                           SignalCase{SIGHUP, "autoplay"}, SignalCase{SIGINT, "autoplay"},
                                           SignalCase{SIGTERM, "autoplay"}),
                         [](const auto& tested) {
                             return std::string(tested.param.command) + "_" + sigabbrev_np(tested.param.signal);
                         });

// A recording session in the window, stopped with ^C: as the player's terminal starts
// it, and as a script's background job (whose shell ignores SIGINT for it).
TEST(StopSignal, ASigintDuringARecordingEndsTheRunAtOnce) {
    for (const bool ignoredFromTheStart : {false, true}) {
        SCOPED_TRACE(ignoredFromTheStart ? "SIGINT ignored from the start" : "SIGINT as a terminal leaves it");
        TemporaryDirectory dir;
        const std::string recording = dir.path() + "/played.jsonl";
        const pid_t child = forkCommand({"run", "--window", "270x480", "--record", recording, "--trace",
                                         dir.path() + "/trace.jsonl", "--data-dir", dir.path()},
                                        dir.path() + "/said.txt", [&] {
                                            if (ignoredFromTheStart) ::signal(SIGINT, SIG_IGN);
                                        });
        // Playing: the level's first save is on disk.
        ASSERT_TRUE(waitForFile(dir.path() + "/gamesave.save", std::chrono::seconds(60)))
            << contents(dir.path() + "/said.txt");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(child, SIGINT);
        // A generous bound: the point is that it ends, not how fast.
        const auto status = waitForEnd(child, std::chrono::seconds(5));
        ASSERT_TRUE(status) << "the run went on after SIGINT";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT) << "status " << *status;
        EXPECT_TRUE(std::filesystem::exists(recording));
    }
}

// The copy that does not own the save says so across the top of its screen, over the
// level's scene, in the words the command line uses; its saves are refused.
TEST(SaveNotice, TheWindowShowsWhyItSavesNothing) {
    TemporaryDirectory dir;
    desktop::OffscreenView view(270, 480);
    engine::WorldSettings settings;
    settings.contentRoots = testing_support::testContentRoots();
    settings.dataDirectory = dir.path();
    settings.screenWidth = view.width();
    settings.screenHeight = view.height();
    settings.writeSdkLog = false;
    settings.writesRefused = chorechamp::saveInUseMessage(4321);
    platform::ScriptRegistry scripts;
    chorechamp::registerGameScripts(scripts);
    engine::World world(settings, scripts);
    chorechamp::showSaveNotice(world, settings.writesRefused);
    world.run(30);
    const auto shown = world.trace().named("text.set");
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const nlohmann::json& e) {
        return e["text"] == "Chore Champ is already running with this save (process 4321). This window plays without saving.";
    }));
    EXPECT_FALSE(world.trace().named("file.writeRefused").empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/gamesave.save"));

    const desktop::Picture picture = view.capture(world);
    // The band's pale paper across the top, and dark words on it in the middle.
    int paper = 0, ink = 0;
    const int bandRows = 480 * 150 / 1920;
    for (int y = picture.height - bandRows; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const auto p = picture.at(x, y);
            paper += p.r > 225 && p.g > 210 && p.b > 150 && p.b + 25 < p.r;
            ink += x > 70 && x < 200 && p.r < 150 && p.g < 110;
        }
    EXPECT_GT(paper, picture.width * bandRows / 2) << "the band is not drawn";
    EXPECT_GT(ink, 50) << "no words on the band";
}

// Sets an environment variable, or unsets it (none), until the end of the scope.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string accountHome() {
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

TEST(DataDirectory, WithoutAUsableHomeItIsTheAccountsHomeNeverTheWorkingFolder) {
    const std::string home = accountHome();
    ASSERT_FALSE(home.empty()) << "this account has no home in the password database";
    const EnvironmentVariable noXdg("XDG_DATA_HOME", std::nullopt);
    for (const std::optional<std::string>& value :
         {std::optional<std::string>{}, std::optional<std::string>{""}, std::optional<std::string>{"relative/home"}}) {
        SCOPED_TRACE(value ? "HOME=\"" + *value + "\"" : "no HOME");
        const EnvironmentVariable homeVariable("HOME", value);
        const std::string directory = chorechamp::defaultDataDirectory();
        EXPECT_EQ(directory, home + "/.local/share/chorechamp");
        EXPECT_TRUE(std::filesystem::path(directory).is_absolute());
    }
    const EnvironmentVariable given("HOME", "/home/somebody");
    EXPECT_EQ(chorechamp::defaultDataDirectory(), "/home/somebody/.local/share/chorechamp");
}

// An account the password database does not know (a container's bare user id): with
// no HOME either, the command says so and exits 1, and nothing is made anywhere.
TEST(DataDirectory, NoHomeAtAllStopsTheCommandWithASentence) {
    if (::geteuid() != 0) GTEST_SKIP() << "taking a user id without a password entry needs root";
    uid_t stranger = 54321;
    while (::getpwuid(stranger) != nullptr) ++stranger;
    TemporaryDirectory dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string said = dir.path() + "/said.txt";
    const pid_t child = forkCommand({"run", "--headless", "--frames", "1"}, said, [&] {
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        if (::chdir(dir.path().c_str()) != 0 || ::setgid(stranger) != 0 || ::setuid(stranger) != 0) std::_Exit(99);
    });
    const auto status = waitForEnd(child, std::chrono::seconds(60));
    ASSERT_TRUE(status);
    ASSERT_TRUE(WIFEXITED(*status)) << *status;
    EXPECT_EQ(WEXITSTATUS(*status), 1) << contents(said);
    EXPECT_NE(contents(said).find("cannot tell where to keep the save"), std::string::npos) << contents(said);
    EXPECT_EQ(contents(said).find("usage"), std::string::npos) << contents(said);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/.local"));
}

std::size_t savesWritten(const std::string& trace) {
    std::ifstream in(trace);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);)
        n += line.find("\"event\":\"file.written\"") != std::string::npos &&
             line.find("gamesave.save") != std::string::npos;
    return n;
}

// A player's folder (--data-dir) gets every save flushed, the file and its folder; the
// folder autoplay makes for itself and removes gets none.
TEST(Autoplay, APlayersFolderIsFlushedAtEverySaveAndAScratchOneNever) {
    TemporaryDirectory dir;
    const std::string trace = dir.path() + "/trace.jsonl";
    const std::string data = dir.path() + "/data";
    std::filesystem::create_directory(data);
    engine::setDurableFileCallsForTesting(&COUNTED_FLUSH);
    fileFlushes = 0;
    directoryFlushes = 0;
    ASSERT_EQ(runCommandLine({"autoplay", "--levels", "1-2", "--data-dir", data, "--trace", trace}), 0);
    const std::size_t saves = savesWritten(trace);
    EXPECT_GE(saves, 6u) << "two levels' starts and finishes";
    EXPECT_EQ(std::size_t(fileFlushes), saves);
    EXPECT_EQ(std::size_t(directoryFlushes), saves);

    fileFlushes = 0;
    directoryFlushes = 0;
    const std::string scratchTrace = dir.path() + "/scratch-trace.jsonl";
    ASSERT_EQ(runCommandLine({"autoplay", "--levels", "1-2", "--trace", scratchTrace}), 0);
    EXPECT_EQ(savesWritten(scratchTrace), saves);
    EXPECT_EQ(fileFlushes, 0);
    EXPECT_EQ(directoryFlushes, 0);
    engine::setDurableFileCallsForTesting(nullptr);
}

}  // namespace
