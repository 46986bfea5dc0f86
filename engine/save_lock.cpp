#include "engine/save_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

std::string reason(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::generic_category().message(error);
}

// The whole file, as one record lock.
struct flock wholeFile(short type) {
    struct flock region {};
    region.l_type = type;
    region.l_whence = SEEK_SET;
    region.l_start = 0;
    region.l_len = 0;
    return region;
}

// The process id the holder wrote into the file, or 0.
pid_t writtenHolder(int fd) {
    char text[24] = {};
    const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
    if (got <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(text, &end, 10);
    return pid > 0 && pid <= 0x7fffffff ? pid_t(pid) : 0;
}

}  // namespace

std::string SaveLock::lockPathOf(const std::string& savePath) { return savePath + ".lock"; }

SaveLock::Attempt SaveLock::take(const std::string& savePath) {
    const std::string path = lockPathOf(savePath);
    Attempt attempt;
    // A holder that lets go removes the file: one that was opened just before is not the
    // lock any more, and the next round makes a new one.
    for (int round = 0; round < 20; ++round) {
        // O_NOFOLLOW: a link planted in the data directory must not make us lock (or
        // write our process id into) anything else; O_NONBLOCK: a FIFO must not hang us.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            attempt.error = reason("cannot open the lock file", path, errno);
            return attempt;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0) {
            attempt.error = reason("cannot stat the lock file", path, errno);
            ::close(fd);
            return attempt;
        }
        if (!S_ISREG(opened.st_mode)) {
            ::close(fd);
            attempt.error = path + " is not a regular file";
            return attempt;
        }
        struct flock region = wholeFile(F_WRLCK);
        if (::fcntl(fd, F_SETLK, &region) != 0) {
            const int error = errno;
            if (error != EACCES && error != EAGAIN) {
                ::close(fd);
                attempt.error = reason("cannot lock", path, error);
                return attempt;
            }
            // Held: the kernel names the holder; a file system that cannot say (or a
            // holder in another PID namespace) leaves the id the holder wrote.
            struct flock holder = wholeFile(F_WRLCK);
            pid_t pid = 0;
            if (::fcntl(fd, F_GETLK, &holder) == 0) {
                if (holder.l_type == F_UNLCK) {  // let go meanwhile: try again
                    ::close(fd);
                    continue;
                }
                pid = holder.l_pid;
            }
            if (pid <= 0) pid = writtenHolder(fd);
            ::close(fd);
            if (pid > 0) {
                attempt.holder = pid;
            } else {
                attempt.error = path + " is locked by another process";
            }
            return attempt;
        }
        struct stat named {};
        if (::lstat(path.c_str(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
            ::close(fd);  // the file we locked was removed by the holder that let go
            continue;
        }
        // For a person looking: whose lock it is. The lock holds without it.
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
        }
        attempt.lock.reset(new SaveLock(path, fd));
        return attempt;
    }
    attempt.error = "cannot lock " + path + ": it keeps being replaced";
    return attempt;
}

SaveLock::~SaveLock() {
    // Removed while still held, so no other process can take the old file after us.
    ::unlink(path_.c_str());
    ::close(fd_);
}

}  // namespace engine
