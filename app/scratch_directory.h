// ScratchDirectory: a data directory of its own for a run that must not touch a
// player's save (a benchmark, a screenshot), removed with everything in it when the
// run ends. The window and screenshot commands make one.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace chorechamp {

class ScratchDirectory {
public:
    // Under the system's temporary folder, named after what it is for.
    explicit ScratchDirectory(const std::string& purpose) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("chorechamp-" + purpose + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary data directory");
        path_ = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace chorechamp
