// "Start over" in the settings panel, as a player with progress meets it: nothing is
// written until the confirmation's yes; then a new player's save (the two settings
// kept) is written the one crash-safe way every save is, and level 1 opens in its menu.
// A run killed while it starts over leaves one whole save behind, old or new.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "core/save_format.h"
#include "engine/durable_file.h"
#include "tests/hud/hud_test_support.h"

namespace {

using hud_testing::HudGame;
using hud_testing::shown;

// A player eight jobs in, with coins and a second axe, sounds off.
chorechamp::Save playerWithProgress() {
    chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
    save.currentLevel = 9;
    save.money = 730;
    save.axesOwned[2] = true;
    save.currentAx = 2;
    save.disableSound = true;
    return save;
}

chorechamp::Save newPlayerKeeping(const chorechamp::Save& settingsOf) {
    chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
    save.disableSound = settingsOf.disableSound;
    save.disableVib = settingsOf.disableVib;
    return save;
}

testing_support::TestGameOptions onHudContent(const std::string& directory) {
    return {.dataDirectory = directory,
            .contentRoots = {CHORECHAMP_HUD_FIXTURE_CONTENT_DIR, CHORECHAMP_SOURCE_CONTENT_DIR},
            .save = playerWithProgress()};
}

constexpr const char* QUESTION = "SettingsPanel/StartOverConfirm";

TEST(StartOver, WritesANewPlayersSaveOnlyAfterTheConfirmationAndReopensLevelOne) {
    testing_support::TemporaryDirectory directory;
    testing_support::TestGame game(onHudContent(directory.path()));
    game.step(3);
    ASSERT_EQ(game.world().sceneName(), "Level9");
    const chorechamp::Save before = game.saved();
    ASSERT_EQ(before, playerWithProgress());
    game.tapOn("SettingsButton");
    game.clearTrace();

    game.tapOn("SettingsPanel/StartOverButton");
    EXPECT_TRUE(shown(QUESTION)) << "the question comes first";
    game.tapOn(QUESTION + std::string("/StartOverNo"));
    EXPECT_FALSE(shown(QUESTION));
    EXPECT_TRUE(shown("SettingsPanel")) << "no: back to the panel";
    // Asked again and left by the close button: the next visit does not find it open.
    game.tapOn("SettingsPanel/StartOverButton");
    game.tapOn("CloseButton");
    game.tapOn("SettingsButton");
    EXPECT_FALSE(shown(QUESTION));
    game.step(5);
    EXPECT_EQ(game.count("file.written"), 0u) << "nothing is written without the yes";
    EXPECT_EQ(game.saved(), before);
    EXPECT_EQ(chorechamp::Singleton::Instance()->currentLevel, 9);

    game.tapOn("SettingsPanel/StartOverButton");
    game.tapOn(QUESTION + std::string("/StartOverYes"));
    game.step(2);
    // Its own save, then the two the new menu's set-up makes of the settings.
    EXPECT_EQ(game.count("file.written"), 3u);
    EXPECT_EQ(game.saved(), newPlayerKeeping(before));
    EXPECT_EQ(game.world().sceneName(), "Level1");
    EXPECT_EQ(chorechamp::HUD::Instance()->flowState(), "Menu");
    EXPECT_TRUE(chorechamp::Singleton::Instance()->gamePaused);
    EXPECT_EQ(hud_testing::textOf("Header/Level"), "JOB 1");
    EXPECT_EQ(chorechamp::Singleton::Instance()->money, 0);
    EXPECT_EQ(chorechamp::Singleton::Instance()->currentAx, 0);
}

// Each save's flush of its temporary file takes a few milliseconds, as on a slow disk:
// on a fast one, or with the page cache clean, a flush is over so soon that no kill
// at a random moment lands inside a write.
const engine::DurableFileCalls SLOW_DISK = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
    [](int fd) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode)) std::this_thread::sleep_for(std::chrono::milliseconds(3));
        return ::fsync(fd);
    },
    [](int fd) { return ::close(fd); },
    [](const char* from, const char* to) { return ::rename(from, to); },
};

// A run that starts over and plays on, again and again, killed at a random moment:
// the file left is always one whole save, the old player's or the new one's.
TEST(StartOver, AKillWhileStartingOverLeavesAWholeSave) {
    std::mt19937 random(22);
    int kept = 0, fresh = 0, temporariesLeft = 0;
    for (int run = 0; run < 24; ++run) {
        testing_support::TemporaryDirectory directory;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            engine::setDurableFileCallsForTesting(&SLOW_DISK);
            testing_support::TestGame game(onHudContent(directory.path()));
            game.step(3);
            const char go = 'g';
            if (::write(ready[1], &go, 1) != 1) ::_exit(2);
            for (;;) {
                game.tapOn("SettingsButton");
                game.tapOn("SettingsPanel/StartOverButton");
                game.tapOn(QUESTION + std::string("/StartOverYes"));
                game.step(2);
                // The progress comes back, saved as the game saves it, for the next round.
                const chorechamp::Save progress = playerWithProgress();
                chorechamp::Singleton::Instance()->currentLevel = progress.currentLevel;
                chorechamp::Singleton::Instance()->money = progress.money;
                chorechamp::Singleton::Instance()->SaveGame();
            }
        }
        ::close(ready[1]);
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1) << "the child did not start";
        ::close(ready[0]);
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 60000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const std::string path = directory.path() + "/gamesave.save";
        const chorechamp::SaveDecodeResult left = chorechamp::decodeSave(testing_support::readBytes(path));
        ASSERT_TRUE(left.save) << "run " << run << ": " << left.error;
        const chorechamp::Save progress = playerWithProgress();
        chorechamp::Save replayed = newPlayerKeeping(progress);
        replayed.currentLevel = progress.currentLevel;
        replayed.money = progress.money;
        const bool isOld = *left.save == progress || *left.save == replayed;
        const bool isNew = *left.save == newPlayerKeeping(progress);
        EXPECT_TRUE(isOld || isNew) << "run " << run;
        kept += isOld;
        fresh += isNew;
        for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
            temporariesLeft += entry.path().filename().string().starts_with("gamesave.save.tmp-");
    }
    // The kills fell both before and after a start-over's write, and some during one.
    EXPECT_GT(kept, 0);
    EXPECT_GT(fresh, 0);
    EXPECT_GT(temporariesLeft, 0) << "no kill landed mid-write: the test tested nothing";
}

}  // namespace
