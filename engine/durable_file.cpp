#include "engine/durable_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace engine {
namespace {

const DurableFileCalls SYSTEM_CALLS = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
    [](int fd) { return ::fsync(fd); },
    [](int fd) { return ::close(fd); },
    [](const char* from, const char* to) { return ::rename(from, to); },
};

const DurableFileCalls* calls = &SYSTEM_CALLS;

const FileReadCalls SYSTEM_READ_CALLS = {
    [](const char* path, struct stat* info) { return ::stat(path, info); },
    [](const char* path, int flags) { return ::open(path, flags); },
    [](int fd, struct stat* info) { return ::fstat(fd, info); },
    [](int fd, void* data, std::size_t size) { return ::read(fd, data, size); },
    [](int fd) { return ::close(fd); },
};

const FileReadCalls* readCalls = &SYSTEM_READ_CALLS;

const std::string TEMPORARY_MARK = ".tmp-";

// Two threads saving the same path at once must not share a temporary.
std::atomic<unsigned> temporaryCounter{0};
// Writes of this process under way (a writer thread's): their temporaries are not stale.
std::atomic<int> writesUnderWay{0};

struct UnderWay {
    UnderWay() { ++writesUnderWay; }
    ~UnderWay() { --writesUnderWay; }
    UnderWay(const UnderWay&) = delete;
    UnderWay& operator=(const UnderWay&) = delete;
};

std::string reason(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::generic_category().message(error);
}

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string writeAll(int fd, std::span<const std::uint8_t> bytes, const std::string& temporary) {
    const std::uint8_t* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = calls->write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return reason("cannot write", temporary, errno);
        }
        // A write that makes no progress would otherwise spin here for ever.
        if (written == 0) return "cannot write " + temporary + ": the disk took no bytes";
        next += written;
        left -= static_cast<std::size_t>(written);
    }
    return {};
}

std::string syncDirectory(const std::string& directory) {
    const int fd = calls->open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return reason("cannot open directory", directory, errno);
    std::string error;
    if (calls->fsync(fd) != 0) error = reason("cannot flush directory", directory, errno);
    if (calls->close(fd) != 0 && error.empty()) error = reason("cannot close directory", directory, errno);
    return error;
}

}  // namespace

void setDurableFileCallsForTesting(const DurableFileCalls* replacement) {
    calls = replacement ? replacement : &SYSTEM_CALLS;
}

std::string writeFileDurably(const std::string& path, std::span<const std::uint8_t> bytes, Flush flush) {
    const UnderWay underWay;
    const std::string temporary =
        path + TEMPORARY_MARK + std::to_string(::getpid()) + "-" + std::to_string(temporaryCounter.fetch_add(1));
    // The new file keeps the old one's permissions: a player who made the save private
    // keeps it private.
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const int fd = calls->open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return reason("cannot create", temporary, errno);

    std::string error;
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0)
        error = reason("cannot give the old file's permissions to", temporary, errno);
    if (error.empty()) error = writeAll(fd, bytes, temporary);
    if (error.empty() && flush == Flush::Synced && calls->fsync(fd) != 0)
        error = reason("cannot flush", temporary, errno);
    // close runs whatever happened above, and its own failure counts: on some file
    // systems it is where a delayed write error shows up.
    if (calls->close(fd) != 0 && error.empty()) error = reason("cannot close", temporary, errno);
    if (error.empty() && calls->rename(temporary.c_str(), path.c_str()) != 0)
        error = reason("cannot rename the new file over", path, errno);
    if (!error.empty()) {
        ::unlink(temporary.c_str());
        return error;
    }

    if (flush == Flush::Unsynced) return {};
    error = syncDirectory(directoryOf(path));
    if (!error.empty()) return path + " is written, but " + error;
    return {};
}

std::string moveFileAside(const std::string& from, const std::string& to) {
#ifdef __EMSCRIPTEN__
    // The browser's file systems have neither renameat2 nor hard links; the page runs
    // the game on one thread, so nothing appears at `to` between the look and the rename.
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) return reason("cannot move " + from + " to", to, EEXIST);
    if (::rename(from.c_str(), to.c_str()) != 0) return reason("cannot move " + from + " to", to, errno);
    return {};
#else
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return reason("cannot move " + from + " to", to, errno);
    // The file system cannot rename without replacing: a hard link fails as well when
    // `to` exists, and only then is `from` dropped.
    if (::link(from.c_str(), to.c_str()) != 0) return reason("cannot move " + from + " to", to, errno);
    if (::unlink(from.c_str()) != 0) return reason("moved, but cannot remove", from, errno);
    return {};
#endif
}

void setFileReadCallsForTesting(const FileReadCalls* replacement) {
    readCalls = replacement ? replacement : &SYSTEM_READ_CALLS;
}

FileRead readFileOnce(const std::string& path) {
    FileRead result;
    auto finish = [&result](ReadOutcome outcome, std::string why) {
        result.outcome = outcome;
        result.error = std::move(why);
        result.bytes.clear();
        return std::move(result);
    };
    // Only "no such file" means there is none; any other error of stat or open says
    // nothing about the file, which may hold a player's whole progress.
    struct stat info {};
    if (readCalls->stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT) return finish(ReadOutcome::Missing, reason("cannot open", path, error));
        return finish(ReadOutcome::Failed, reason("cannot stat", path, error));
    }
    if (!S_ISREG(info.st_mode)) return finish(ReadOutcome::Unusable, path + " is not a regular file");
    // O_NONBLOCK: something put there since stat (a FIFO) must not hang the game.
    const int fd = readCalls->open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return finish(error == ENOENT ? ReadOutcome::Missing : ReadOutcome::Failed, reason("cannot open", path, error));
    }

    ReadOutcome outcome = ReadOutcome::Read;
    std::string why;
    if (readCalls->fstat(fd, &info) != 0) {
        outcome = ReadOutcome::Failed;
        why = reason("cannot stat", path, errno);
    } else if (!S_ISREG(info.st_mode)) {
        outcome = ReadOutcome::Unusable;
        why = path + " is not a regular file";
    } else if (static_cast<std::size_t>(info.st_size) > MAX_WHOLE_FILE_SIZE) {
        outcome = ReadOutcome::Unusable;
        why = path + " is larger than " + std::to_string(MAX_WHOLE_FILE_SIZE) + " bytes";
    } else {
        // One byte of room past the size shows a file that grew since fstat.
        std::vector<std::uint8_t>& bytes = result.bytes;
        bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t used = 0;
        for (;;) {
            if (used == bytes.size()) {
                if (bytes.size() > MAX_WHOLE_FILE_SIZE) {
                    outcome = ReadOutcome::Unusable;
                    why = path + " is larger than " + std::to_string(MAX_WHOLE_FILE_SIZE) + " bytes";
                    break;
                }
                bytes.resize(std::min(bytes.size() * 2, MAX_WHOLE_FILE_SIZE + 1));
            }
            const ssize_t got = readCalls->read(fd, bytes.data() + used, bytes.size() - used);
            if (got < 0) {
                if (errno == EINTR) continue;
                outcome = ReadOutcome::Failed;
                why = reason("cannot read", path, errno);
                break;
            }
            if (got == 0) break;
            used += static_cast<std::size_t>(got);
        }
        bytes.resize(used);
    }
    // Every byte is in memory by now: an error from closing a descriptor that was only
    // read from cannot change them.
    readCalls->close(fd);
    if (outcome != ReadOutcome::Read) return finish(outcome, why);
    result.outcome = ReadOutcome::Read;
    return result;
}

FileRead readFileRetrying(const std::string& path) {
    FileRead read = readFileOnce(path);
    for (const int waitMs : {10, 50}) {
        if (read.outcome != ReadOutcome::Failed) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        read = readFileOnce(path);
    }
    return read;
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::string* error) {
    FileRead read = readFileOnce(path);
    if (read.outcome == ReadOutcome::Read) return std::move(read.bytes);
    if (error) *error = std::move(read.error);
    return std::nullopt;
}

std::vector<std::string> removeStaleTemporaries(const std::string& path) {
    std::vector<std::string> removed;
    const std::string directory = directoryOf(path);
    const auto slash = path.rfind('/');
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + TEMPORARY_MARK;
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) return removed;
    const int directoryFd = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix)) continue;
        // Our own names only: PID, a dash, a counter, nothing else.
        const std::string_view rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        const auto isNumber = [](std::string_view digits) {
            return !digits.empty() && digits.size() <= 18 &&
                   std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        if (dash == std::string_view::npos || !isNumber(rest.substr(0, dash)) || !isNumber(rest.substr(dash + 1)))
            continue;
        const long long pid = std::strtoll(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
        // Our own PID, while we write nothing, can only be a crashed run's (PIDs are reused
        // after a restart). Any other live process may be writing it right now.
        const bool ours = pid == static_cast<long long>(::getpid()) && writesUnderWay == 0;
        if (!ours && (pid <= 0 || pid > 0x7fffffff || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH))
            continue;
        struct stat info {};
        if (::fstatat(directoryFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        if (::unlinkat(directoryFd, entry->d_name, 0) == 0) removed.emplace_back(name);
    }
    ::closedir(listing);
    std::sort(removed.begin(), removed.end());
    return removed;
}

std::string appendToFile(const std::string& path, std::string_view text) {
    // O_NOFOLLOW: a link planted in the data directory must not send our lines elsewhere;
    // O_NONBLOCK: a FIFO without a reader fails at once instead of hanging the game.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return reason("cannot open", path, errno);
    std::string error;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = reason("cannot stat", path, errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = path + " is not a regular file";
    } else {
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                error = written < 0 ? reason("cannot write", path, errno)
                                    : "cannot write " + path + ": the disk took no bytes";
                break;
            }
            done += static_cast<std::size_t>(written);
        }
    }
    if (::close(fd) != 0 && error.empty()) error = reason("cannot close", path, errno);
    return error;
}

}  // namespace engine
