// engine/save_lock.h: one process at a time holds a save's lock; another is told which
// process has it; a holder that dies in any way leaves nothing that blocks the next
// start; the lock file is never reached through a link, nor anything but a regular file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/save_lock.h"

namespace {

namespace fs = std::filesystem;

class SaveLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "save-lock-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        save = (dir / "gamesave.save").string();
    }
    void TearDown() override {
        if (holder > 0) {
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        }
        fs::remove_all(dir);
    }

    // A process of its own that takes the lock and then waits to be killed; its id
    // once it holds the lock.
    pid_t startHolder() {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            const auto attempt = engine::SaveLock::take(save);
            const char answer = attempt.lock ? 'y' : 'n';
            [[maybe_unused]] const ssize_t said = ::write(ready[1], &answer, 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char answer = 0;
        EXPECT_EQ(::read(ready[0], &answer, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(answer, 'y');
        holder = child;
        return child;
    }

    fs::path dir;
    std::string save;
    pid_t holder = 0;
};

TEST_F(SaveLockTest, ASecondProcessIsToldWhoHoldsItUntilTheHolderIsKilled) {
    const pid_t first = startHolder();
    const auto refused = engine::SaveLock::take(save);
    EXPECT_FALSE(refused.lock);
    EXPECT_EQ(refused.holder, first);
    EXPECT_EQ(refused.error, "");
    std::ifstream written(engine::SaveLock::lockPathOf(save));
    long pid = 0;
    written >> pid;
    EXPECT_EQ(pid, first) << "the lock file names its holder";

    // Killed with no chance to clean up: its lock file stays, and blocks nothing.
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    holder = 0;
    EXPECT_TRUE(fs::exists(engine::SaveLock::lockPathOf(save)));
    auto taken = engine::SaveLock::take(save);
    ASSERT_TRUE(taken.lock) << taken.error;
    EXPECT_EQ(taken.holder, 0);
    // Let go: the file goes, and the next one takes the lock afresh.
    taken.lock.reset();
    EXPECT_FALSE(fs::exists(engine::SaveLock::lockPathOf(save)));
    EXPECT_TRUE(engine::SaveLock::take(save).lock);
}

TEST_F(SaveLockTest, ALinkOrAFifoInItsPlaceIsRefusedAndLeftAlone) {
    const std::string lockPath = engine::SaveLock::lockPathOf(save);
    const fs::path target = dir / "elsewhere";
    std::ofstream(target) << "not ours";
    fs::create_symlink(target, lockPath);
    auto linked = engine::SaveLock::take(save);
    EXPECT_FALSE(linked.lock);
    EXPECT_EQ(linked.holder, 0);
    EXPECT_NE(linked.error.find(lockPath), std::string::npos) << linked.error;
    std::ifstream in(target);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "not ours");
    EXPECT_TRUE(fs::is_symlink(lockPath));

    fs::remove(lockPath);
    ASSERT_EQ(::mkfifo(lockPath.c_str(), 0644), 0);
    auto fifo = engine::SaveLock::take(save);  // would hang here if it waited for a writer
    EXPECT_FALSE(fifo.lock);
    EXPECT_NE(fifo.error.find("not a regular file"), std::string::npos) << fifo.error;
}

TEST_F(SaveLockTest, AFolderThatCannotTakeTheFileSaysWhy) {
    auto attempt = engine::SaveLock::take((dir / "missing" / "gamesave.save").string());
    EXPECT_FALSE(attempt.lock);
    EXPECT_EQ(attempt.holder, 0);
    EXPECT_NE(attempt.error.find("cannot open the lock file"), std::string::npos) << attempt.error;
}

}  // namespace
