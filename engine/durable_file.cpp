#include "engine/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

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

// Two threads saving the same path at once must not share a temporary.
std::atomic<unsigned> temporaryCounter{0};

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

std::string writeFileDurably(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" +
                                std::to_string(temporaryCounter.fetch_add(1));
  const int fd = calls->open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return reason("cannot create", temporary, errno);

  std::string error = writeAll(fd, bytes, temporary);
  if (error.empty() && calls->fsync(fd) != 0) error = reason("cannot flush", temporary, errno);
  // close runs whatever happened above, and its own failure counts: on some file
  // systems it is where a delayed write error shows up.
  if (calls->close(fd) != 0 && error.empty()) error = reason("cannot close", temporary, errno);
  if (error.empty() && calls->rename(temporary.c_str(), path.c_str()) != 0)
    error = reason("cannot rename the new file over", path, errno);
  if (!error.empty()) {
    ::unlink(temporary.c_str());
    return error;
  }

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

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::string* error) {
  auto failed = [error](std::string why) -> std::optional<std::vector<std::uint8_t>> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failed(reason("cannot open", path, errno));

  std::vector<std::uint8_t> bytes;
  std::string why;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    why = reason("cannot stat", path, errno);
  } else if (!S_ISREG(info.st_mode)) {
    why = path + " is not a regular file";
  } else if (static_cast<std::size_t>(info.st_size) > MAX_WHOLE_FILE_SIZE) {
    why = path + " is larger than " + std::to_string(MAX_WHOLE_FILE_SIZE) + " bytes";
  } else {
    // One byte of room past the size shows a file that grew since fstat.
    bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
      if (used == bytes.size()) {
        if (bytes.size() > MAX_WHOLE_FILE_SIZE) {
          why = path + " is larger than " + std::to_string(MAX_WHOLE_FILE_SIZE) + " bytes";
          break;
        }
        bytes.resize(std::min(bytes.size() * 2, MAX_WHOLE_FILE_SIZE + 1));
      }
      const ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
      if (got < 0) {
        if (errno == EINTR) continue;
        why = reason("cannot read", path, errno);
        break;
      }
      if (got == 0) break;
      used += static_cast<std::size_t>(got);
    }
    bytes.resize(used);
  }
  if (::close(fd) != 0 && why.empty()) why = reason("cannot close", path, errno);
  if (!why.empty()) return failed(why);
  return bytes;
}

}  // namespace engine
