// Crash-safe file access for the files the game must not lose (the save file first of
// all): a write that leaves either the old or the new contents on disk whatever
// happens, a move that never overwrites, a bounded whole-file read that tells a missing
// file from an I/O error, the clean-up of temporaries a crash left, and an append that
// never follows a link. Called by the save/load code, the SDK stand-ins' log, the save
// command, and by the save format tests and benchmarks. POSIX only.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes `bytes` to a new temporary file beside `path` (with the old file's permission
// bits, when there is one), flushes it to disk and renames it over `path`, then
// flushes the directory so the rename itself survives a power cut. Returns empty on success, otherwise the reason.
// Until the rename, any failure removes the temporary and leaves the old file as it was; a failure to flush the
// directory after the rename is still reported, though `path` then already holds the
// new bytes.
// Unsynced leaves out both flushes: for a scratch folder the run made itself and
// removes at its end, where a power cut loses nothing anyone keeps. The rename still
// makes the new file whole or absent to a reader.
enum class Flush { Synced, Unsynced };
std::string writeFileDurably(const std::string& path, std::span<const std::uint8_t> bytes,
                             Flush flush = Flush::Synced);

// Renames `from` to `to` unless `to` exists (used to keep a damaged save aside for a
// bug report). Returns empty on success, otherwise the reason.
std::string moveFileAside(const std::string& from, const std::string& to);

// The most readWholeFile accepts; a save file is well under a kilobyte.
inline constexpr std::size_t MAX_WHOLE_FILE_SIZE = std::size_t{1} << 20;

// What looking for a file and reading it found. Only Missing means there is no file;
// only Unusable says something about the file itself; Failed says nothing about it.
enum class ReadOutcome {
    Read,      // bytes hold the whole file
    Missing,   // no such file (ENOENT)
    Unusable,  // there is something, but not a regular file of at most MAX_WHOLE_FILE_SIZE bytes
    Failed,    // an I/O error (stat, open or read): the file may be fine; try again later
};

struct FileRead {
    ReadOutcome outcome = ReadOutcome::Failed;
    std::vector<std::uint8_t> bytes;  // Read only
    std::string error;                // every outcome but Read
};

// Reads a whole file once. Never blocks on a FIFO or a device: it is opened without
// waiting and refused as Unusable. A failing close() after every byte was read does not
// count: the bytes are complete.
FileRead readFileOnce(const std::string& path);

// readFileOnce, tried again after short waits (10 ms, then 50 ms) while it Failed, so
// that a passing I/O error does not cost the player their save.
FileRead readFileRetrying(const std::string& path);

// The contents of a regular file of at most MAX_WHOLE_FILE_SIZE bytes (one attempt); on
// failure nullopt, with the reason in *error when error is not null.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::string* error);

// Removes the temporaries writeFileDurably leaves beside `path` when the process dies
// mid-write: regular files named after `path` + ".tmp-PID-N" whose PID is this process
// (while none of its writes is under way) or no live process. Links, directories and live
// processes' temporaries are left alone. Returns the names removed.
std::vector<std::string> removeStaleTemporaries(const std::string& path);

// Appends `text` to the file at `path`, creating it (0644) when missing. Never follows
// a symbolic link and never blocks on, or writes to, anything but a regular file.
// Empty on success, otherwise the reason.
std::string appendToFile(const std::string& path, std::string_view text);

// The system calls writeFileDurably makes. Tests put in their own to make a chosen
// call fail or fall short; the game never touches this.
struct DurableFileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
};
// nullptr puts the real system calls back. Not thread-safe: tests only.
void setDurableFileCallsForTesting(const DurableFileCalls* calls);

// The system calls readFileOnce makes, replaceable in the same way.
struct FileReadCalls {
    int (*stat)(const char* path, struct stat* info);
    int (*open)(const char* path, int flags);
    int (*fstat)(int fd, struct stat* info);
    ssize_t (*read)(int fd, void* data, std::size_t size);
    int (*close)(int fd);
};
void setFileReadCallsForTesting(const FileReadCalls* calls);

}  // namespace engine
