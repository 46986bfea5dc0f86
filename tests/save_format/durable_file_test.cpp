// engine/durable_file.h: the save file's crash-safe write, the move that never
// overwrites, the bounded read that tells a missing file from an I/O error, the
// clean-up of temporaries that crashes leave, and the append that follows no link.
// Failures of single system calls are injected through DurableFileCalls and
// FileReadCalls, since the tests may run as root, for whom no directory is read-only.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "engine/durable_file.h"
#include "engine/durable_file_writer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Runs the durable file functions on a temporary directory of each test's own, with the real
// system calls or with fakes that fail on demand. The fakes take their orders from the globals
// faults and readFaults, so a test installs the fakes and then sets the globals before the call
// under test. The fixture puts the real calls back afterwards. Later tests leave the fakes behind:
// they kill child processes in the middle of a save, and hold a flush back to see how the writer
// thread orders its waiting writes.
enum class Call { None, CreateTemporary, Write, Flush, Close, Rename, OpenDirectory, FlushDirectory };

// The fault the fake system calls inject, and what they have seen so far.
struct Faults {
    // The first three fields are filled by position in the table of failures, so their order
    // matters.
    Call failing = Call::None;
    int error = EIO;
    bool zeroWrites = false;    // write returns 0
    bool choppyWrites = false;  // every other write is interrupted, the rest take 3 bytes
    // Set once the new file has taken the old one's place. A flush or close before that concerns
    // the temporary file, one after it the directory.
    bool renamed = false;
    // Counted only while choppyWrites is on.
    int writes = 0;
} faults;

// Fails the chosen call every time it is made, not just once, and sets errno as the real call
// would.
bool failsNow(Call call) {
    if (faults.failing != call) return false;
    errno = faults.error;
    return true;
}

const engine::DurableFileCalls FAKE_CALLS = {
    [](const char* path, int flags, mode_t mode) {
        // Both the temporary file and its directory are opened through this one call. The
        // O_DIRECTORY flag is what tells them apart.
        return failsNow((flags & O_DIRECTORY) ? Call::OpenDirectory : Call::CreateTemporary)
                   ? -1
                   : ::open(path, flags, mode);
    },
    [](int fd, const void* data, std::size_t size) -> ssize_t {
        if (failsNow(Call::Write)) return -1;
        if (faults.zeroWrites) return 0;
        // Calls 0, 2, 4 and so on are interrupted before any byte is taken. Those between them
        // write at most 3 bytes.
        if (faults.choppyWrites && faults.writes++ % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        return ::write(fd, data, faults.choppyWrites ? std::min<std::size_t>(size, 3) : size);
    },
    [](int fd) { return failsNow(faults.renamed ? Call::FlushDirectory : Call::Flush) ? -1 : ::fsync(fd); },
    [](int fd) {
        // The real close comes first, so that an injected failure does not leak the descriptor.
        // After the rename no failure is injected, since the descriptor is then the directory's.
        const int result = ::close(fd);  // a failing close still closes
        return !faults.renamed && failsNow(Call::Close) ? -1 : result;
    },
    [](const char* from, const char* to) {
        // An injected failure returns before the real rename, so the old file is still in place
        // when the caller reads the error.
        if (failsNow(Call::Rename)) return -1;
        const int result = ::rename(from, to);
        // Set only by a rename that worked, because later flushes are taken for the directory's on
        // the strength of it.
        faults.renamed = result == 0;
        return result;
    },
};

Bytes bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

class DurableFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in the string itself, so it needs a buffer it can
        // write to. The finished name is then read back from the same string.
        std::string pattern = (fs::temp_directory_path() / "durable-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (dir / "gamesave.save").string();
        faults = Faults{};
    }
    void TearDown() override {
        // A null pointer brings the real calls back. The setting is global, and without this the
        // fakes would stay on for the next test.
        engine::setDurableFileCallsForTesting(nullptr);
        engine::setFileReadCallsForTesting(nullptr);
        fs::remove_all(dir);
    }

    static void put(const fs::path& file, std::string_view text) { std::ofstream(file, std::ios::binary) << text; }
    // A file that cannot be opened reads as "", just like an empty one. Where the difference
    // matters, a test also looks at the names in the directory.
    static std::string contents(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Sorted, because a directory is listed in no particular order and the tests compare whole
    // lists.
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
    // The first text creates the file and the others replace it. The empty one comes last, so any
    // bytes left over from the longer save would show.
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
    // The letters repeat every 26 bytes while the fake writes 3 at a time, so a piece that is lost
    // or written twice shifts the text and is noticed.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    EXPECT_EQ(engine::writeFileDurably(path, bytesOf(big)), "");
    EXPECT_EQ(contents(path), big);
    // At 3 bytes a time, 1000 bytes take 334 writes, each preceded by an interrupted one, so 668
    // calls in all. More than 600 proves that the fakes were really in use.
    EXPECT_GT(faults.writes, 600);
}

// Each case breaks one step of the save, in the order the steps run. Up to and including the
// rename, the old save must survive. After it the new bytes are already in place, and the error
// has to say that the file is written. The write that returns 0 sets no error code and must still
// end in an error, not in endless retries.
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
        {"directory cannot be opened", Call::OpenDirectory, EACCES, false, "is written, but cannot open directory",
         true},
        {"directory flush fails", Call::FlushDirectory, EIO, false, "is written, but cannot flush directory", true},
    };
    engine::setDurableFileCallsForTesting(&FAKE_CALLS);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written through a plain stream, which the fakes do not touch, so each case starts from
        // the same old file.
        put(path, "the old save");
        // The whole struct is replaced so that renamed goes back to false. The case before the
        // last ends with it true, and the last one would then fail the temporary file's flush in
        // place of the directory's.
        faults = Faults{c.call, c.error, c.zeroWrites};
        const std::string error = engine::writeFileDurably(path, bytesOf("the new save"));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(contents(path), c.newBytesInPlace ? "the new save" : "the old save");
        // The temporary must be gone after every failure too, not only after a success.
        EXPECT_EQ(names(), std::vector<std::string>{"gamesave.save"});
    }
}

TEST_F(DurableFile, RealFailuresLeaveEverythingAsItWas) {
    // Renaming over a directory fails in the kernel, not in a fake.
    fs::create_directory(path);
    // The directory is given a file of its own, so the test can see that the failed rename left
    // what was inside alone.
    put(fs::path(path) / "inside", "kept");
    EXPECT_NE(engine::writeFileDurably(path, bytesOf("new")).find("cannot rename"), std::string::npos);
    EXPECT_EQ(contents(fs::path(path) / "inside"), "kept");
    EXPECT_EQ(names(), std::vector<std::string>{"gamesave.save"});

    // The directory is not created on the way: a save into one that does not exist fails at the
    // first step.
    EXPECT_NE(engine::writeFileDurably((dir / "missing" / "x.save").string(), bytesOf("new")).find("cannot create"),
              std::string::npos);
}

TEST_F(DurableFile, MoveAsideNeverOverwrites) {
    const fs::path aside = dir / "gamesave.save.broken";
    put(path, "damaged");
    put(aside, "older damage");
    // With the target name taken, the move must fail and leave both files as they were. Otherwise
    // a second damaged save would wipe out the first.
    EXPECT_NE(engine::moveFileAside(path, aside.string()), "");
    EXPECT_EQ(contents(path), "damaged");
    EXPECT_EQ(contents(aside), "older damage");

    fs::remove(aside);
    EXPECT_EQ(engine::moveFileAside(path, aside.string()), "");
    EXPECT_EQ(contents(aside), "damaged");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_NE(engine::moveFileAside(path, (dir / "again").string()), "");  // nothing left to move
}

// The cap itself is still allowed: 1048576 bytes are read, 1048577 are refused. An empty file is a
// success with no bytes, which is not the same as a missing one.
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
            // Steps of 7 run through all 256 byte values before they repeat, zero bytes and line
            // breaks among them, so a read that treated the file as text would not match.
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

// The read-side fault: which call fails (once, or every time), with which error.
enum class ReadCall { None, Stat, Open, Fstat, Read, Close };
struct ReadFaults {
    ReadCall failing = ReadCall::None;
    int error = EIO;
    // The default is far more than the number of calls a test makes, so it amounts to failing
    // every time.
    int times = 1000;  // how many calls fail before the call works again
    int calls = 0;     // calls of the failing kind so far
} readFaults;

bool readFailsNow(ReadCall call) {
    if (readFaults.failing != call) return false;
    // With times at 2, the first two calls see counts 0 and 1 and fail, and the third sees 2 and
    // goes through. Calls that go through are counted as well.
    if (readFaults.calls++ >= readFaults.times) return false;
    errno = readFaults.error;
    return true;
}

const engine::FileReadCalls FAKE_READ_CALLS = {
    [](const char* p, struct stat* info) { return readFailsNow(ReadCall::Stat) ? -1 : ::stat(p, info); },
    [](const char* p, int flags) { return readFailsNow(ReadCall::Open) ? -1 : ::open(p, flags); },
    [](int fd, struct stat* info) { return readFailsNow(ReadCall::Fstat) ? -1 : ::fstat(fd, info); },
    [](int fd, void* data, std::size_t size) -> ssize_t {
        return readFailsNow(ReadCall::Read) ? -1 : ::read(fd, data, size);
    },
    [](int fd) {
        // The descriptor is really closed before the failure is reported, so the fake leaks
        // nothing.
        const int result = ::close(fd);
        return readFailsNow(ReadCall::Close) ? -1 : result;
    },
};

// Turns the outcome into a word, so that a failed comparison prints "Missing" or "Failed" and not
// a number.
const char* outcomeName(engine::ReadOutcome outcome) {
    switch (outcome) {
        case engine::ReadOutcome::Read: return "Read";
        case engine::ReadOutcome::Missing: return "Missing";
        case engine::ReadOutcome::Unusable: return "Unusable";
        case engine::ReadOutcome::Failed: return "Failed";
    }
    return "?";
}

// Missing is kept for ENOENT alone, whether stat or open reports it. Every other error is Failed,
// because the file may be whole and only out of reach for now, and a caller that took it for
// missing or damaged could start over a good save. A close that fails once all the bytes have been
// read changes nothing about them.
TEST_F(DurableFile, OnlyNoSuchFileIsMissingAndAnIOErrorIsNeverDamage) {
    const struct {
        const char* name;
        ReadCall call;
        int error;
        engine::ReadOutcome outcome;
    } cases[] = {
        {"stat fails with EIO", ReadCall::Stat, EIO, engine::ReadOutcome::Failed},
        {"stat fails with ENOMEM", ReadCall::Stat, ENOMEM, engine::ReadOutcome::Failed},
        {"stat fails with EACCES", ReadCall::Stat, EACCES, engine::ReadOutcome::Failed},
        {"stat finds no such file", ReadCall::Stat, ENOENT, engine::ReadOutcome::Missing},
        {"open fails with EMFILE", ReadCall::Open, EMFILE, engine::ReadOutcome::Failed},
        {"the file went between stat and open", ReadCall::Open, ENOENT, engine::ReadOutcome::Missing},
        {"fstat fails", ReadCall::Fstat, EIO, engine::ReadOutcome::Failed},
        {"read fails with EIO", ReadCall::Read, EIO, engine::ReadOutcome::Failed},
        {"close fails after every byte was read", ReadCall::Close, EIO, engine::ReadOutcome::Read},
    };
    put(path, "a level-12 save");
    engine::setFileReadCallsForTesting(&FAKE_READ_CALLS);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The times field is left at its default, so the fault lasts. readFileOnce makes a single
        // attempt and shows the plain outcome of that one fault.
        readFaults = ReadFaults{c.call, c.error};
        const engine::FileRead read = engine::readFileOnce(path);
        EXPECT_STREQ(outcomeName(read.outcome), outcomeName(c.outcome)) << read.error;
        if (c.outcome == engine::ReadOutcome::Read) {
            EXPECT_EQ(read.bytes, bytesOf("a level-12 save"));
        } else {
            // The message must carry the system's own text for the error code, not just the name
            // of the step that failed.
            EXPECT_NE(read.error.find(std::strerror(c.error)), std::string::npos) << read.error;
        }
        EXPECT_EQ(contents(path), "a level-12 save");
    }
}

TEST_F(DurableFile, APassingIOErrorIsReadThroughAndALastingOneIsFailed) {
    put(path, "a level-12 save");
    engine::setFileReadCallsForTesting(&FAKE_READ_CALLS);
    for (const ReadCall call : {ReadCall::Stat, ReadCall::Open, ReadCall::Read}) {
        // Two failures are followed by a third attempt that works, so the caller never learns of
        // the trouble.
        readFaults = ReadFaults{call, EIO, 2};  // fails twice, then works
        const engine::FileRead read = engine::readFileRetrying(path);
        EXPECT_STREQ(outcomeName(read.outcome), "Read") << read.error;
        EXPECT_EQ(read.bytes, bytesOf("a level-12 save"));

        // A fresh struct sets the count back to 0. With the fault lasting, the count of 3
        // afterwards is the limit on attempts: a higher number would mean more retries, a lower
        // one that it gave up early.
        readFaults = ReadFaults{call, EIO};  // fails for good
        EXPECT_STREQ(outcomeName(engine::readFileRetrying(path).outcome), "Failed");
        EXPECT_EQ(readFaults.calls, 3) << "tried three times";
    }
}

TEST_F(DurableFile, WhatIsNotARegularFileIsRefusedWithoutBlocking) {
    // A FIFO has a name in the directory like any file, but opening one normally waits for the
    // other end. There is none in this test, so the append below has to come back with an error
    // too.
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    // No writer ever opens the FIFO: a blocking open would hang here for ever.
    engine::FileRead read = engine::readFileOnce(path);
    EXPECT_STREQ(outcomeName(read.outcome), "Unusable");
    EXPECT_NE(read.error.find("is not a regular file"), std::string::npos) << read.error;
    EXPECT_EQ(engine::appendToFile(path, "line\n").find("cannot open"), 0u);

    // This device opens at once and delivers bytes without end, so a reader that relied on
    // reaching the end of the file would never stop. It has to be refused for its kind.
    const std::string device = "/dev/zero";
    read = engine::readFileOnce(device);
    EXPECT_STREQ(outcomeName(read.outcome), "Unusable");
    // The null device would accept the line and lose it, so the append must report an error, not a
    // success.
    EXPECT_NE(engine::appendToFile("/dev/null", "line\n"), "");
}

TEST_F(DurableFile, AReplacedFileKeepsItsPermissions) {
    // The save goes to a new file that is renamed over the old one, so without care the new file's
    // own mode would replace the one the user had set.
    for (const mode_t mode : {0600, 0640, 0644}) {
        put(path, "old");
        // The mode is set by chmod because the mode of a newly created file also depends on the
        // process's umask.
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_EQ(engine::writeFileDurably(path, bytesOf("new")), "");
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        // The mask keeps the permission bits and drops the file type that st_mode also holds.
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_EQ(contents(path), "new");
    }
}

TEST_F(DurableFile, AnAppendNeverFollowsALink) {
    const fs::path target = dir / "elsewhere";
    put(target, "someone else's file\n");
    const std::string log = (dir / "sdk-calls.jsonl").string();
    // The log's name now leads to another file. The append must fail on the link itself and leave
    // that file's text as it was.
    fs::create_symlink(target, log);
    EXPECT_NE(engine::appendToFile(log, "{}\n"), "");
    EXPECT_EQ(contents(target), "someone else's file\n");

    fs::remove(log);
    // With the link gone, the first append creates the log and the second adds to its end.
    EXPECT_EQ(engine::appendToFile(log, "one\n"), "");
    EXPECT_EQ(engine::appendToFile(log, "two\n"), "");
    EXPECT_EQ(contents(log), "one\ntwo\n");
}

// A process id that no live process has: a child that has already been reaped.
pid_t deadProcessId() {
    // The child leaves through _exit, which skips the exit handlers and buffered output it
    // inherited from the test program. Waiting for it matters too: until it is reaped, a dead
    // child still holds its process id.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A temporary's name ends in the id of the process that wrote it and a number. It may go when that
// process is dead, or when the id is our own, but not while another live process may still need
// it.
TEST_F(DurableFile, OnlyStaleTemporariesOfOursAreRemoved) {
    const std::string dead = std::to_string(deadProcessId());
    const std::string own = std::to_string(::getpid());
    // The parent process stands in for another program that is still running, since it is sure to
    // be alive during the test.
    const std::string live = std::to_string(::getppid());
    for (const std::string& name : {"gamesave.save.tmp-" + dead + "-0", "gamesave.save.tmp-" + own + "-3"})
        put(dir / name, "half a save");
    const std::vector<std::string> kept = {
        "gamesave.save",
        "gamesave.save.tmp-" + live + "-0",  // another live process may be writing it
        "gamesave.save.tmp-" + dead + "-x",  // not our name pattern
        "gamesave.save.tmp-" + dead + "-1-old",
        "gamesave.save.unreadable-20261223T014512Z",
        "other.save.tmp-" + dead + "-0",  // not this file's
    };
    for (const auto& name : kept) put(dir / name, "kept");
    // The next two have names that fit the pattern and a dead process's id, but they are a
    // directory and a link. Only regular files are removed, so both must remain.
    fs::create_directory(dir / ("gamesave.save.tmp-" + dead + "-5"));
    fs::create_symlink(dir / "gamesave.save", dir / ("gamesave.save.tmp-" + dead + "-6"));

    std::vector<std::string> stale = {"gamesave.save.tmp-" + dead + "-0", "gamesave.save.tmp-" + own + "-3"};
    // Which of the two comes first depends on the process ids as text, so the list is sorted here.
    // The function has to return its names in sorted order to match.
    std::sort(stale.begin(), stale.end());
    EXPECT_EQ(engine::removeStaleTemporaries(path), stale);
    std::vector<std::string> expected = kept;
    expected.push_back("gamesave.save.tmp-" + dead + "-5");
    expected.push_back("gamesave.save.tmp-" + dead + "-6");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
}

TEST_F(DurableFile, KillsMidSaveLeaveAtMostOneTemporaryThatTheNextStartRemoves) {
    // The fixed seed gives the same series of delays on each run of the test, though the step of
    // the save that a kill lands on still varies.
    std::mt19937 random(12);
    int killsThatLeftATemporary = 0;
    for (int run = 0; run < 200; ++run) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A run of the game: its start tidies up, then it saves and saves.
            engine::removeStaleTemporaries(path);
            // The loop has no end, so the child never returns into the test code or removes the
            // directory. The kill from the parent is what stops it.
            for (int n = 0;; ++n)
                engine::writeFileDurably(path, bytesOf("save " + std::to_string(run) + "." + std::to_string(n)));
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(500, 4000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // This run's temporary, or (when it died before its start had tidied up) the one
        // an earlier run left.
        std::size_t temporaries = 0;
        for (const auto& name : names()) {
            if (name == "gamesave.save") continue;
            EXPECT_TRUE(name.starts_with("gamesave.save.tmp-")) << name;
            ++temporaries;
        }
        // One is the limit because a child has one save under way at a time and tidies up before
        // it begins. If temporaries were not removed, they would pile up over the 200 runs and
        // break this.
        ASSERT_LE(temporaries, 1u) << "after run " << run;
        // Adds 1 when the comparison is true. The total tells at the end whether any kill hit a
        // save in progress.
        killsThatLeftATemporary += temporaries == 1;
        // Whatever the moment of the kill, the file is one whole save.
        if (fs::exists(path)) {
            EXPECT_TRUE(contents(path).starts_with("save ")) << contents(path);
        }
    }
    EXPECT_GT(killsThatLeftATemporary, 0) << "no kill landed mid-save: the test tested nothing";
    // The last child has been killed and waited for, so its process id counts as dead and its
    // temporary can go. Only the save itself may remain.
    engine::removeStaleTemporaries(path);
    EXPECT_EQ(names(), std::vector<std::string>{"gamesave.save"});
}

// A disk whose flush takes a while (until the test opens the gate), and says when one
// has begun.
std::atomic<int> flushesBegun{0};
// Both variables are atomic because the test thread and the writer's thread use them at the same
// time.
std::atomic<bool> flushGateOpen{true};
const engine::DurableFileCalls SLOW_FLUSH_CALLS = {
    [](const char* p, int flags, mode_t mode) { return ::open(p, flags, mode); },
    [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
    [](int fd) {
        // Counted before the wait, so the test can tell that a flush has begun while the write is
        // still held at the gate.
        ++flushesBegun;
        // The pause applies with the gate open as well. The last test needs it to have a write
        // still under way when the writer is destroyed.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!flushGateOpen) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return ::fsync(fd);
    },
    [](int fd) { return ::close(fd); },
    [](const char* from, const char* to) { return ::rename(from, to); },
};

TEST_F(DurableFile, TheWriterThreadFinishesTheWriteUnderWayAndTheNewestWaitingOneWins) {
    engine::setDurableFileCallsForTesting(&SLOW_FLUSH_CALLS);
    flushesBegun = 0;
    // The gate must be shut before the first write is asked for, or save 1 could be finished
    // before saves 2 and 3 arrive.
    flushGateOpen = false;
    engine::DurableFileWriter writer;
    writer.write(path, bytesOf("save 1"));
    while (flushesBegun == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Save 1 is under way; 2 and 3 wait, and 3 takes 2's place.
    writer.write(path, bytesOf("save 2"));
    // Save 1 has begun and cannot be replaced, but save 2 is only waiting, so this one takes its
    // place. The other file has a path of its own and supersedes nothing.
    writer.write(path, bytesOf("save 3"));
    const std::string other = (dir / "other.save").string();
    writer.write(other, bytesOf("other"));
    // The gate has to open before finish is called, which waits for all the writes and would
    // otherwise never return.
    flushGateOpen = true;
    writer.finish();
    EXPECT_EQ(contents(path), "save 3");
    EXPECT_EQ(contents(other), "other");
    EXPECT_EQ(names(), (std::vector<std::string>{"gamesave.save", "other.save"}));

    const auto finished = writer.takeFinished();
    // Four writes were asked for and each has its outcome, including the one that never reached
    // the disk.
    ASSERT_EQ(finished.size(), 4u) << "one outcome for each write asked for";
    std::vector<std::string> outcomes;
    for (const auto& f : finished)
        outcomes.push_back(fs::path(f.path).filename().string() + (f.superseded      ? " superseded"
                                                                   : f.error.empty() ? " written"
                                                                                     : " failed"));
    // Save 2 ended when 3 took its place; then 1, 3 and the other file reached the disk
    // in the order asked for.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"gamesave.save superseded", "gamesave.save written",
                                                  "gamesave.save written", "other.save written"}));
    // Taking the outcomes also empties the list, so each is reported once.
    EXPECT_TRUE(writer.takeFinished().empty());
}

TEST_F(DurableFile, TheWriterThreadReportsAFailureAndFinishesBeforeItGoes) {
    {
        engine::DurableFileWriter writer;
        // The write runs on another thread, so its failure cannot show here. It turns up as the
        // error text in the outcome taken after finish.
        writer.write((dir / "missing" / "x.save").string(), bytesOf("lost"));
        writer.finish();
        const auto finished = writer.takeFinished();
        ASSERT_EQ(finished.size(), 1u);
        EXPECT_NE(finished[0].error.find("cannot create"), std::string::npos) << finished[0].error;

        // The calls are changed only after finish, when no write is running that could use the old
        // set for one step and the new one for the next.
        engine::setDurableFileCallsForTesting(&SLOW_FLUSH_CALLS);
        writer.write(path, bytesOf("the last save"));
    }  // the writer goes with a write still on its way: it is finished first
    // Nothing called finish for this write. That the bytes are here shows that the destructor
    // waits for the write and does not drop it.
    EXPECT_EQ(contents(path), "the last save");
}

}  // namespace
