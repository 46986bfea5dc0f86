// The application's persistent data directory and the few file operations the game
// needs there. Writes are crash-safe: the old file is replaced only by a complete,
// flushed new one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// The per-application writable directory kept across updates (no trailing slash).
const std::string& persistentDataPath();

bool fileExists(const std::string& path);

// What reading a file found. Only Missing means there is no file; Failed (an I/O error
// that outlasted a few short retries) says nothing about the file, which must then be
// left as it is.
struct FileContents {
    // Unusable: there is something at the path, but not a regular file the size of a save.
    enum class Outcome { Read, Missing, Unusable, Failed };
    Outcome outcome = Outcome::Failed;
    std::vector<std::uint8_t> bytes;  // Read only
    std::string error;                // the reason, for every other outcome
};
// The whole file, never blocking on something that is not a regular file.
FileContents readFile(const std::string& path);

// Removes the temporaries that writes to `path` left behind when a run died mid-write.
void removeStaleTemporaries(const std::string& path);
// Empty on success, otherwise the reason; on failure the previous file is intact. A
// back end may finish the write later, on a thread of its own: it then returns empty
// and reports a failure itself.
std::string writeFile(const std::string& path, std::span<const std::uint8_t> bytes);
// Renames a file to a name that must not exist yet. Empty on success, else the reason.
std::string moveFileAside(const std::string& from, const std::string& to);

// Tells the engine's trace and the player's console something went wrong that the
// game recovered from (a save that could not be written or read).
void reportProblem(const std::string& message);

}  // namespace platform
