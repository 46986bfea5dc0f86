// SaveLock: one process at a time owns a save file. A process that may write the save
// (a run, a window, `save set`, an autoplay in a player's folder) takes the lock when it
// starts and holds it until it ends; a second copy learns which process holds it and
// writes nothing. The lock is the system's advisory record lock on a small file beside
// the save ("gamesave.save.lock", holding the owner's process id for people to read):
// the kernel lets go of it when its process ends in any way, so a copy that was killed
// never blocks the next start. Readers (`save show`) take no lock. Called by the app's
// commands; tested in tests/save_format. POSIX only.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace engine {

class SaveLock {
public:
    // What taking the lock found: the lock itself, another process's hold, or an error.
    struct Attempt {
        std::unique_ptr<SaveLock> lock;  // taken: held until it goes
        pid_t holder = 0;                // > 0: this process holds it (nothing else is set)
        std::string error;               // neither: why the lock could not be had
    };

    // The lock file of a save: the save's path with ".lock" after it.
    static std::string lockPathOf(const std::string& savePath);
    // Takes the lock of the save at `savePath` without waiting. The lock file is made
    // when missing (0644), never through a symbolic link, and never anything but a
    // regular file.
    static Attempt take(const std::string& savePath);

    // Removes the lock file, then lets go.
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    const std::string& path() const { return path_; }

private:
    SaveLock(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
    std::string path_;
    int fd_ = -1;
};

}  // namespace engine
