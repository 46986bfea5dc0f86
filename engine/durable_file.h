// Crash-safe file access for the files the game must not lose (the save file first of
// all): a write that leaves either the old or the new contents on disk whatever
// happens, a move that never overwrites, and a bounded whole-file read. Called by the
// save/load code and by the save format tests and benchmarks. POSIX only.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Writes `bytes` to a new temporary file beside `path`, flushes it to disk and renames
// it over `path`, then flushes the directory so the rename itself survives a power
// cut. Returns empty on success, otherwise the reason. Until the rename, any failure
// removes the temporary and leaves the old file as it was; a failure to flush the
// directory after the rename is still reported, though `path` then already holds the
// new bytes.
std::string writeFileDurably(const std::string& path, std::span<const std::uint8_t> bytes);

// Renames `from` to `to` unless `to` exists (used to keep a damaged save aside for a
// bug report). Returns empty on success, otherwise the reason.
std::string moveFileAside(const std::string& from, const std::string& to);

// The most readWholeFile accepts; a save file is well under a kilobyte.
inline constexpr std::size_t MAX_WHOLE_FILE_SIZE = std::size_t{1} << 20;

// The contents of a regular file of at most MAX_WHOLE_FILE_SIZE bytes; on failure
// nullopt, with the reason in *error when error is not null.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::string* error);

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

}  // namespace engine
