// engine/durable_file.h: the save file's crash-safe write, the move that never
// overwrites and the bounded read. Failures of single system calls are injected
// through DurableFileCalls, since the tests run as root, for whom no directory is
// read-only.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/durable_file.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

enum class Call { None, CreateTemporary, Write, Flush, Close, Rename, OpenDirectory, FlushDirectory };

// The fault the fake system calls inject, and what they have seen so far.
struct Faults {
  Call failing = Call::None;
  int error = EIO;
  bool zeroWrites = false;   // write returns 0
  bool choppyWrites = false; // every other write is interrupted, the rest take 3 bytes
  bool renamed = false;
  int writes = 0;
} faults;

bool failsNow(Call call) {
  if (faults.failing != call) return false;
  errno = faults.error;
  return true;
}

const engine::DurableFileCalls FAKE_CALLS = {
    [](const char* path, int flags, mode_t mode) {
      return failsNow((flags & O_DIRECTORY) ? Call::OpenDirectory : Call::CreateTemporary) ? -1
                                                                                            : ::open(path, flags, mode);
    },
    [](int fd, const void* data, std::size_t size) -> ssize_t {
      if (failsNow(Call::Write)) return -1;
      if (faults.zeroWrites) return 0;
      if (faults.choppyWrites && faults.writes++ % 2 == 0) {
        errno = EINTR;
        return -1;
      }
      return ::write(fd, data, faults.choppyWrites ? std::min<std::size_t>(size, 3) : size);
    },
    [](int fd) { return failsNow(faults.renamed ? Call::FlushDirectory : Call::Flush) ? -1 : ::fsync(fd); },
    [](int fd) {
      const int result = ::close(fd);  // a failing close still closes
      return !faults.renamed && failsNow(Call::Close) ? -1 : result;
    },
    [](const char* from, const char* to) {
      if (failsNow(Call::Rename)) return -1;
      const int result = ::rename(from, to);
      faults.renamed = result == 0;
      return result;
    },
};

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

class DurableFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "durable-file-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    path = (dir / "gamesave.save").string();
    faults = Faults{};
  }
  void TearDown() override {
    engine::setDurableFileCallsForTesting(nullptr);
    fs::remove_all(dir);
  }

  static void put(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir;
  std::string path;
};

TEST_F(DurableFile, CreatesThenReplacesTheFileLeavingNoTemporary) {
  for (std::string_view text : {"first save", "second, longer save", ""}) {
    EXPECT_EQ(engine::writeFileDurably(path, bytesOf(text)), "");
    EXPECT_EQ(contents(path), text);
    EXPECT_EQ(names(), std::vector<std::string>{"gamesave.save"});
  }
}

TEST_F(DurableFile, CompletesThroughInterruptedAndShortWrites) {
  engine::setDurableFileCallsForTesting(&FAKE_CALLS);
  faults.choppyWrites = true;
  std::string big(1000, '\0');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  EXPECT_EQ(engine::writeFileDurably(path, bytesOf(big)), "");
  EXPECT_EQ(contents(path), big);
  EXPECT_GT(faults.writes, 600);
}

TEST_F(DurableFile, EachFailingCallIsReportedAndKeepsTheOldFile) {
  const struct {
    const char* name;
    Call call;
    int error;
    bool zeroWrites;
    const char* reason;
    bool newBytesInPlace;  // the failure came after the rename
  } cases[] = {
      {"directory not writable", Call::CreateTemporary, EACCES, false, "cannot create", false},
      {"disk full", Call::Write, ENOSPC, false, "No space left on device", false},
      {"write makes no progress", Call::None, 0, true, "the disk took no bytes", false},
      {"flush fails", Call::Flush, EIO, false, "cannot flush", false},
      {"close reports a late write error", Call::Close, EIO, false, "cannot close", false},
      {"rename fails", Call::Rename, EXDEV, false, "cannot rename the new file over", false},
      {"directory cannot be opened", Call::OpenDirectory, EACCES, false, "is written, but cannot open directory", true},
      {"directory flush fails", Call::FlushDirectory, EIO, false, "is written, but cannot flush directory", true},
  };
  engine::setDurableFileCallsForTesting(&FAKE_CALLS);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    put(path, "the old save");
    faults = Faults{c.call, c.error, c.zeroWrites};
    const std::string error = engine::writeFileDurably(path, bytesOf("the new save"));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_EQ(contents(path), c.newBytesInPlace ? "the new save" : "the old save");
    EXPECT_EQ(names(), std::vector<std::string>{"gamesave.save"});
  }
}

TEST_F(DurableFile, RealFailuresLeaveEverythingAsItWas) {
  // Renaming over a directory fails in the kernel, not in a fake.
  fs::create_directory(path);
  put(fs::path(path) / "inside", "kept");
  EXPECT_NE(engine::writeFileDurably(path, bytesOf("new")).find("cannot rename"), std::string::npos);
  EXPECT_EQ(contents(fs::path(path) / "inside"), "kept");
  EXPECT_EQ(names(), std::vector<std::string>{"gamesave.save"});

  EXPECT_NE(engine::writeFileDurably((dir / "missing" / "x.save").string(), bytesOf("new")).find("cannot create"),
            std::string::npos);
}

TEST_F(DurableFile, MoveAsideNeverOverwrites) {
  const fs::path aside = dir / "gamesave.save.broken";
  put(path, "damaged");
  put(aside, "older damage");
  EXPECT_NE(engine::moveFileAside(path, aside.string()), "");
  EXPECT_EQ(contents(path), "damaged");
  EXPECT_EQ(contents(aside), "older damage");

  fs::remove(aside);
  EXPECT_EQ(engine::moveFileAside(path, aside.string()), "");
  EXPECT_EQ(contents(aside), "damaged");
  EXPECT_FALSE(fs::exists(path));
  EXPECT_NE(engine::moveFileAside(path, (dir / "again").string()), "");  // nothing left to move
}

TEST_F(DurableFile, ReadsWholeFilesUpToTheCap) {
  const struct {
    const char* name;
    std::size_t size;  // SIZE_MAX: a directory; 0 with missing: no file at all
    bool missing;
    const char* reason;  // nullptr: must succeed
  } cases[] = {
      {"empty", 0, false, nullptr},
      {"a save", 933, false, nullptr},
      {"exactly the cap", engine::MAX_WHOLE_FILE_SIZE, false, nullptr},
      {"one byte over the cap", engine::MAX_WHOLE_FILE_SIZE + 1, false, "is larger than 1048576 bytes"},
      {"no such file", 0, true, "cannot open"},
      {"a directory", SIZE_MAX, false, "is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / c.name;
    std::string text;
    if (c.size == SIZE_MAX) {
      fs::create_directory(file);
    } else if (!c.missing) {
      for (std::size_t i = 0; i < c.size; ++i) text += static_cast<char>(i * 7);
      put(file, text);
    }
    std::string error;
    const auto read = engine::readWholeFile(file.string(), &error);
    if (c.reason) {
      EXPECT_FALSE(read.has_value());
      EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    } else {
      ASSERT_TRUE(read.has_value()) << error;
      EXPECT_EQ(*read, bytesOf(text));
    }
  }
}

}  // namespace
