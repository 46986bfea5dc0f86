// The window's commands in the headless build of chorechamp: each hands the whole
// command line over to the window build beside it, which has the desktop front end.
// So a headless run, a save edit or a headless autoplay never loads SDL, its font
// library and the shared libraries behind them, which cost such a start more than its
// own work. The window build is opened in this process as libchorechamp-window.so,
// which runs the command and gives its exit code back (one process start, not two);
// where the library cannot be opened, chorechamp-window replaces this process. Every
// entry point of window_command.cpp, screenshot_command.cpp and autoplay/window_stage.cpp
// is here, and each is reached before its command has printed anything.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/autoplay/autoplay.h"
#include "app/commands.h"

namespace chorechamp {

namespace {

// The C library's allocator asks the kernel for huge pages only when told so as the
// process starts (a tunable in the environment, read once by the loader). The window's
// start touches tens of megabytes of fresh memory on its threads (the rasteriser's
// shader compiles, decoded pictures, the textures' storage) page by page: 14 000 page
// faults and 10 ms of processor time, which on two cores kept the first picture 6-7 ms.
// So a command that has made nothing yet starts itself once more with the tunable
// set, which costs about 2 ms of that back. It goes on as it is where the kernel gives
// no huge pages or the environment already says what to do. Every thread that
// allocates has an arena of its own, and with huge pages each holds 2 MB at least:
// some 25 threads took the game's own memory from 57 to 130 MB. Four arenas keep it at
// 62, and the start and the frames as quick.
bool mayUseHugePages() {
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (tunables != nullptr && std::strstr(tunables, "glibc.malloc.hugetlb") != nullptr) return false;
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(mode, modes);
    return modes.find("[always]") != std::string::npos || modes.find("[madvise]") != std::string::npos;
}

void startAgainWithHugePages(std::vector<char*>& argv) {
    if (!mayUseHugePages()) return;
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    const std::string given = tunables != nullptr ? tunables : "";
    std::string value = (given.empty() ? "" : given + ":") + "glibc.malloc.hugetlb=1";
    if (given.find("glibc.malloc.arena_max") == std::string::npos) value += ":glibc.malloc.arena_max=4";
    if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0) return;
    execv("/proc/self/exe", argv.data());
    // Not started again: this process goes on, with the allocator as it was.
}

// `fresh`: nothing of the command is made yet (no folder, lock or file), so this
// process may be started once more before the window build runs.
[[noreturn]] void handOverToWindowBuild(bool fresh = false) {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string cmdline((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    for (std::size_t from = 0; from < cmdline.size();) {
        const std::size_t end = cmdline.find('\0', from);
        arguments.push_back(cmdline.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos) break;
        from = end + 1;
    }
    std::vector<char> self(4096);
    const ssize_t length = readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0 || arguments.empty()) throw std::runtime_error("cannot tell where chorechamp-window is");
    const std::string binary(self.data(), std::size_t(length));
    const std::string folder = binary.substr(0, binary.rfind('/') + 1);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::cout.flush();
    std::cerr.flush();
    if (fresh) startAgainWithHugePages(argv);
    const std::string library = folder + "libchorechamp-window.so";
    if (void* opened = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        using Entry = int (*)(int, char**);
        if (void* symbol = dlsym(opened, "chorechamp_window_main")) {
            Entry entry = nullptr;
            std::memcpy(&entry, &symbol, sizeof symbol);
            const int code = entry(int(arguments.size()), argv.data());
            std::cout.flush();
            std::cerr.flush();
            // Never closed: its objects' destructors run at this process's exit.
            throw HandedOver{code};
        }
    }
    execv((folder + "chorechamp-window").c_str(), argv.data());
    throw std::runtime_error("cannot start " + folder + "chorechamp-window: " + std::strerror(errno));
}

}  // namespace

// Never printed here: the window build prints its own.
const char* const SCREENSHOT_USAGE = "usage: chorechamp screenshot --help\n";

int screenshotCommand(Arguments&) { handOverToWindowBuild(true); }

std::unique_ptr<engine::World> makeWindowWorld(engine::WorldSettings, const platform::ScriptRegistry&, int, int,
                                               const std::string&) {
    handOverToWindowBuild();
}

int runInWindow(const WindowRunOptions&, engine::WorldSettings, const std::string&, const std::string&,
                const std::string&) {
    handOverToWindowBuild(true);
}

std::unique_ptr<AutoplayStage> makeWindowStage(engine::WorldSettings, const WindowStageOptions&, const std::string&) {
    handOverToWindowBuild();
}

}  // namespace chorechamp
