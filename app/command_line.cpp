#include "app/command_line.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace chorechamp {

Arguments::Arguments(int argc, char** argv, int first) {
    for (int i = first; i < argc; ++i) args_.emplace_back(argv[i]);
}

std::string Arguments::valueOf(const std::string& option) {
    if (empty()) throw UsageError(option + " needs a value");
    return next();
}

long parseCount(const std::string& option, const std::string& text) {
    errno = 0;
    char* end = nullptr;
    // strtol stops at the first character it cannot use, so "12x" leaves end on the x and is
    // refused. A number too large for long shows only in errno, which must be cleared beforehand.
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < 0)
        throw UsageError(option + " takes a whole number of 0 or more, not \"" + text + "\"");
    return value;
}

std::pair<int, int> parseSize(const std::string& option, const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) throw UsageError(option + " takes WIDTHxHEIGHT, e.g. 1080x1920");
    const long w = parseCount(option, text.substr(0, x));
    // The split is at the first x, so "10x20x30" leaves "20x30" here and parseCount refuses it.
    const long h = parseCount(option, text.substr(x + 1));
    if (w < 1 || h < 1 || w > 16384 || h > 16384)
        throw UsageError(option + " takes a size from 1x1 to 16384x16384, not \"" + text + "\"");
    return {int(w), int(h)};
}

std::string defaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/chorechamp";
    // HOME first, as every program reads it; without it (or with an empty or relative
    // one, which would put the save wherever the command is started) the account's own
    // home from the password database.
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share/chorechamp";
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(std::size_t(suggested > 0 ? suggested : 16384));
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (std::size_t{1} << 20))
        buffer.resize(buffer.size() * 2);
    if (error == 0 && found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return std::string(found->pw_dir) + "/.local/share/chorechamp";
    throw std::runtime_error("cannot tell where to keep the save: HOME is not set to a folder and user " +
                             std::to_string(getuid()) +
                             " has no home folder in the password database; set HOME or XDG_DATA_HOME, or give "
                             "--data-dir DIR");
}

void ensureDirectory(const std::string& directory) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    if (ec || !std::filesystem::is_directory(directory))
        throw UsageError("the data directory " + directory + " cannot be made: " + ec.message());
}

namespace {

// The folder of the running program's file, symbolic links resolved: the installed
// <prefix>/lib/chorechamp for /usr/bin/chorechamp, or the build tree's app folder.
std::string programFolder() {
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw std::runtime_error("cannot tell where this program is: " + ec.message());
    return program.parent_path().string();
}

}  // namespace

// CHORECHAMP_CONTENT lists folders as PATH does; else the content is found from where
// the program is, never from a folder named when it was built, so an installed or
// unpacked tree can be moved anywhere and reads nothing of the tree that built it.
std::vector<std::string> defaultContentRoots() {
    std::vector<std::string> roots;
    if (const char* list = std::getenv("CHORECHAMP_CONTENT"); list != nullptr && list[0] != '\0') {
        std::istringstream entries(list);
        for (std::string root; std::getline(entries, root, ':');) {
            if (root.empty()) continue;
            if (!std::filesystem::is_directory(root))
                throw std::runtime_error("CHORECHAMP_CONTENT names \"" + root + "\", which is not a folder");
            roots.push_back(root);
        }
        if (roots.empty()) throw std::runtime_error("CHORECHAMP_CONTENT names no folder");
        return roots;
    }
    const std::string folder = programFolder();
    // Installed: the content folder at the same place relative to the programs.
    const auto installed = (std::filesystem::path(folder) / CHORECHAMP_INSTALLED_CONTENT).lexically_normal();
    if (std::filesystem::is_directory(installed)) return {installed.string()};
    // The build tree: the build names the source tree's content and its own generated
    // content in a file beside its programs, which an install never copies.
    std::ifstream named(folder + "/content-folders");
    for (std::string root; std::getline(named, root);)
        if (!root.empty()) roots.push_back(root);
    if (roots.empty())
        throw std::runtime_error("the game's content is not in " + installed.string() + ", and " + folder +
                                 " is not a build's program folder; CHORECHAMP_CONTENT may name the content's folders");
    return roots;
}

std::string hostOperatingSystem() {
    utsname name{};
    if (uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.release;
}

}  // namespace chorechamp
