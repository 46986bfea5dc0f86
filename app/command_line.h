// Small helpers shared by the chorechamp commands: option parsing with clear usage
// errors (exit 2), the default data directory and content folders.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace chorechamp {

// A wrong command-line argument: main prints the message and the command's usage.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Arguments {
public:
    Arguments(int argc, char** argv, int first);

    bool empty() const { return index_ >= args_.size(); }
    const std::string& peek() const { return args_[index_]; }
    std::string next() { return args_[index_++]; }
    // The value after an option such as "--frames"; a UsageError when it is missing.
    std::string valueOf(const std::string& option);

private:
    std::vector<std::string> args_;
    std::size_t index_ = 0;
};

long parseCount(const std::string& option, const std::string& text);
// "1080x2340" into width and height.
std::pair<int, int> parseSize(const std::string& option, const std::string& text);

// $XDG_DATA_HOME/chorechamp, else ~/.local/share/chorechamp, ~ being $HOME or, without
// it, the account's home from the password database; never a relative folder. Throws
// std::runtime_error (exit 1) when there is no home to be had.
std::string defaultDataDirectory();
// Makes the directory (and those above it); a UsageError naming it when it cannot.
void ensureDirectory(const std::string& directory);
// The folders scenes and resources are read from: those CHORECHAMP_CONTENT lists
// (colon-separated), else the installed content beside the program (<prefix>/share/
// chorechamp for <prefix>/lib/chorechamp), else the build tree's source and generated
// content. A runtime_error that says where it looked when there is none.
std::vector<std::string> defaultContentRoots();
// The operating-system description of this machine, e.g. "Linux 6.1.0-18-amd64".
std::string hostOperatingSystem();

}  // namespace chorechamp
