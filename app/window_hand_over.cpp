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

[[noreturn]] void handOverToWindowBuild() {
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

int screenshotCommand(Arguments&) { handOverToWindowBuild(); }

std::unique_ptr<engine::World> makeWindowWorld(engine::WorldSettings, const platform::ScriptRegistry&, int, int,
                                               const std::string&) {
    handOverToWindowBuild();
}

int runInWindow(const WindowRunOptions&, engine::WorldSettings, const std::string&, const std::string&,
                const std::string&) {
    handOverToWindowBuild();
}

std::unique_ptr<AutoplayStage> makeWindowStage(engine::WorldSettings, const WindowStageOptions&, const std::string&) {
    handOverToWindowBuild();
}

}  // namespace chorechamp
