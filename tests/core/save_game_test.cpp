// The player's progress on disk: what a first run starts with, how a stored record
// fills the game manager, what a save writes, and how the game survives a save file
// it cannot read or a save it cannot write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "engine/durable_file.h"
#include "tests/core/core_test_support.h"

namespace {

namespace fs = std::filesystem;

using chorechamp::Save;
using chorechamp::Singleton;
using core_tests::GameOnSave;
using core_tests::playerSave;
using core_tests::savedRecord;
using core_tests::TemporaryDirectory;
using core_tests::TestGame;
using core_tests::TestGameOptions;
using Owned = std::vector<bool>;

// Seven entries, the length a shorter stored list is filled up to. It serves both as a new
// player's list and as the untouched list of the other kinds.
const Owned ONLY_ITEM_0 = {true, false, false, false, false, false, false};

// The game manager's ten saved values, as a record.
Save managerValues() {
    // Reads through the instance without a check, so a game must have made its manager first.
    const Singleton& m = *Singleton::Instance();
    Save values;
    values.currentLevel = m.currentLevel;
    values.money = m.money;
    values.disableVib = m.disableVib;
    values.disableSound = m.disableSound;
    values.currentAx = m.currentAx;
    values.currentCar = m.currentCar;
    values.currentMower = m.currentMower;
    values.axesOwned = m.axesOwned;
    values.carsOwned = m.carsOwned;
    values.mowersOwned = m.mowersOwned;
    return values;
}

// Changes the manager in memory alone; nothing reaches the disk until SaveGame is called. A field
// added to Save has to be added here, in managerValues and in expectSameValues, or the tests pass
// over it.
void setManagerValues(const Save& values) {
    Singleton& m = *Singleton::Instance();
    m.currentLevel = values.currentLevel;
    m.money = values.money;
    m.disableVib = values.disableVib;
    m.disableSound = values.disableSound;
    m.currentAx = values.currentAx;
    m.currentCar = values.currentCar;
    m.currentMower = values.currentMower;
    m.axesOwned = values.axesOwned;
    m.carsOwned = values.carsOwned;
    m.mowersOwned = values.mowersOwned;
}

// What a new player has: level 1, no coins, both settings on, item 0 of each kind
// owned and chosen.
Save newPlayer() {
    // The numbers and flags stay at the defaults of Save; the three lists are filled in by hand.
    Save save;
    save.axesOwned = save.carsOwned = save.mowersOwned = ONLY_ITEM_0;
    return save;
}

// Compares field by field with EXPECT, so one run reports each field that differs and not just the
// first.
void expectSameValues(const Save& actual, const Save& expected) {
    EXPECT_EQ(actual.currentLevel, expected.currentLevel);
    EXPECT_EQ(actual.money, expected.money);
    EXPECT_EQ(actual.disableVib, expected.disableVib);
    EXPECT_EQ(actual.disableSound, expected.disableSound);
    EXPECT_EQ(actual.currentAx, expected.currentAx);
    EXPECT_EQ(actual.currentCar, expected.currentCar);
    EXPECT_EQ(actual.currentMower, expected.currentMower);
    EXPECT_EQ(actual.axesOwned, expected.axesOwned);
    EXPECT_EQ(actual.carsOwned, expected.carsOwned);
    EXPECT_EQ(actual.mowersOwned, expected.mowersOwned);
}

// The files in a directory whose names start with prefix, with their contents.
std::map<std::string, std::vector<std::uint8_t>> filesStartingWith(const std::string& directory,
                                                                   const std::string& prefix) {
    // A map, because a directory is walked in no fixed order and the callers look files up by
    // name.
    std::map<std::string, std::vector<std::uint8_t>> found;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        // Each matching file is opened and read in full, so this must not be used where a match
        // may be a FIFO.
        if (name.starts_with(prefix)) found[name] = testing_support::readBytes(entry.path().string());
    }
    return found;
}

TEST(FirstRun, ANewPlayerStartsAtLevel1WithItem0OfEachKindAndNoFileUntilTheGameSaves) {
    TestGame game;
    game.step();  // the game manager is made; nothing has saved yet
    ASSERT_NE(Singleton::Instance(), nullptr);
    expectSameValues(managerValues(), newPlayer());
    EXPECT_FALSE(fs::exists(game.saveFile()));
    EXPECT_EQ(game.count("file.written"), 0u);
    // A missing file is the normal state of a first run and is not reported as a problem.
    EXPECT_EQ(game.count("problem"), 0u);

    Singleton::Instance()->SaveGame();
    const auto written = game.events("file.written");
    ASSERT_EQ(written.size(), 1u);
    // The event names the final path, not that of the temporary the data was first written to.
    EXPECT_EQ(written[0]["path"], game.dataDirectory() + "/gamesave.save");
    expectSameValues(savedRecord(game), newPlayer());
}

TEST(Loading, OwnedListsOfSixOrFewerEntriesFillUpToSevenAndLongerOnesStayAsStored) {
    struct Case {
        const char* what;
        Owned stored;
        Owned loaded;
    };
    // Filling adds false entries and grants nothing: an empty list ends with no item owned, not
    // even item 0. In the nine-entry case the last two are true, so cutting the list to seven
    // would show.
    const Case cases[] = {
        {"three entries", {true, true, false}, {true, true, false, false, false, false, false}},
        {"no entries", {}, {false, false, false, false, false, false, false}},
        {"six entries", {true, false, false, false, false, true}, {true, false, false, false, false, true, false}},
        {"seven entries", {true, false, true, false, true, false, true}, {true, false, true, false, true, false, true}},
        {"nine entries",
         {true, false, false, false, false, false, false, true, true},
         {true, false, false, false, false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each kind gets the case in turn while the other two hold a full list, so a
        // list filled into the wrong kind shows.
        for (int kind = 0; kind < 3; ++kind) {
            SCOPED_TRACE("kind " + std::to_string(kind));
            Save save = playerSave(4);
            // Pointers to the three lists let the loop choose one by number. The order here must
            // match that of the loaded lists below.
            Owned* stored[] = {&save.axesOwned, &save.carsOwned, &save.mowersOwned};
            *stored[kind] = c.stored;
            // The record is written when the run is made, so the list has to be in place before
            // this line.
            GameOnSave run(save);
            run.game.step();
            const Singleton& m = *Singleton::Instance();
            const Owned* loaded[] = {&m.axesOwned, &m.carsOwned, &m.mowersOwned};
            for (int other = 0; other < 3; ++other)
                EXPECT_EQ(*loaded[other], other == kind ? c.loaded : ONLY_ITEM_0) << "kind " << other;
        }
    }
}

TEST(Saving, TheTenValuesGoToTheFileAndComeBackInTheNextRun) {
    // No two numbers alike and every value changed between the stored and the saved
    // record, so a field saved from or loaded into the wrong place shows.
    const Save stored{.currentLevel = 12,
                      .money = 345,
                      .disableVib = true,
                      .disableSound = false,
                      .currentAx = 2,
                      .currentCar = 3,
                      .currentMower = 1,
                      .axesOwned = {true, false, true, false, false, false, false},
                      .carsOwned = {true, false, false, true, false, false, false},
                      .mowersOwned = {true, true, false, false, false, false, false, false}};
    // The eighth entry of mowersOwned is kept in both records, so a list longer than seven has to
    // survive saving as well as loading.
    const Save changed{.currentLevel = 13,
                       .money = 395,
                       .disableVib = false,
                       .disableSound = true,
                       .currentAx = 4,
                       .currentCar = 6,
                       .currentMower = 5,
                       .axesOwned = {true, false, true, false, true, false, false},
                       .carsOwned = {true, false, false, true, false, false, true},
                       .mowersOwned = {true, true, false, false, false, true, false, false}};

    GameOnSave run(stored);
    run.game.step();
    // Checks the load by itself first, so that a fault in it is not taken for one in saving.
    expectSameValues(managerValues(), stored);

    setManagerValues(changed);
    Singleton::Instance()->SaveGame();
    // Decodes the file and compares it before the second run, which separates a wrong write from a
    // wrong read.
    expectSameValues(savedRecord(run.game), changed);

    TestGameOptions again;
    // The second run is given the directory of the first and so starts from the file just written.
    again.dataDirectory = run.directory.path();
    TestGame next(again);
    next.step();
    expectSameValues(managerValues(), changed);
    EXPECT_EQ(next.count("problem"), 0u);
}

// "20261223T014512Z", the UTC second an unreadable save is put aside at.
std::string utcStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    // gmtime_r gives UTC whatever the time zone of the machine, and fills a struct of the caller's
    // own.
    gmtime_r(&seconds, &parts);
    char text[32];
    // The stamp has a fixed width of 16 characters with the largest unit first, so comparing two
    // stamps as text compares their times.
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Bytes the game cannot take as a save: damaged files, and a well-formed stream whose
// root is some other class.
std::vector<std::uint8_t> notASave() {
    std::vector<std::uint8_t> bytes = chorechamp::encodeSave(playerSave(9));
    // The search includes the byte in front of the four letters, so at[1] below is the 'S'.
    const std::vector<std::uint8_t> className = {4, 'S', 'a', 'v', 'e'};
    auto at = std::search(bytes.begin(), bytes.end(), className.begin(), className.end());
    EXPECT_NE(at, bytes.end());
    // One letter is exchanged for another, so no length changes and the rest of the stream stays
    // well formed. The check above reports a missing name but does not stop the function, hence
    // the condition.
    if (at != bytes.end()) at[1] = 'W';  // "Wave"
    return bytes;
}

struct Unreadable {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

std::vector<Unreadable> unreadableFiles() {
    // Encoded once and cut at half its size below, so the damaged case begins like a real save and
    // then ends too early.
    const std::vector<std::uint8_t> good = chorechamp::encodeSave(playerSave(9));
    return {
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}},
        {"an empty file", {}},
        {"a save cut off halfway",
         std::vector<std::uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2))},
        {"a stream whose root is not a Save", notASave()},
    };
}

TEST(Loading, AnUnreadableFileIsMovedAsideByTimeAndTheGameStartsAfresh) {
    const std::regex asideName(R"(gamesave\.save\.unreadable-\d{8}T\d{6}Z)");
    for (const Unreadable& u : unreadableFiles()) {
        SCOPED_TRACE(u.what);
        TemporaryDirectory directory;
        // The file must be in place before the game is made, because it is read once at the start.
        testing_support::writeBytes(directory.path() + "/gamesave.save", u.bytes);
        TestGameOptions options;
        options.dataDirectory = directory.path();
        // The two stamps are taken on either side of the load. If the second turns over in
        // between, either value is accepted.
        const std::string before = utcStamp(std::chrono::system_clock::now());
        TestGame game(options);
        game.step();
        const std::string after = utcStamp(std::chrono::system_clock::now());

        expectSameValues(managerValues(), newPlayer());
        EXPECT_EQ(game.count("problem"), 1u);
        EXPECT_FALSE(fs::exists(game.saveFile()));
        // The dot at the end of the prefix leaves out gamesave.save itself but would catch any
        // other file made beside it.
        const auto aside = filesStartingWith(directory.path(), "gamesave.save.");
        ASSERT_EQ(aside.size(), 1u);
        const std::string& name = aside.begin()->first;
        EXPECT_TRUE(std::regex_match(name, asideName)) << name;
        // The name holds a single hyphen, so what follows it is the stamp.
        const std::string stamp = name.substr(name.find('-') + 1);
        EXPECT_TRUE(before <= stamp && stamp <= after) << stamp << " not within " << before << " .. " << after;
        // The damaged bytes are kept exactly, so the player's old file is moved and not rewritten.
        EXPECT_EQ(aside.begin()->second, u.bytes);

        // The next save makes a new file and leaves the old one where it was put.
        Singleton::Instance()->SaveGame();
        expectSameValues(savedRecord(game), newPlayer());
        EXPECT_EQ(testing_support::readBytes(directory.path() + "/" + name), u.bytes);
    }
}

TEST(Loading, AFileAlreadyPutAsideUnderTheSameTimeIsNotOverwritten) {
    TemporaryDirectory directory;
    // Earlier damaged saves under every second from just before this run to a minute
    // after, so the name the game picks is taken whatever second it starts in.
    const auto start = std::chrono::system_clock::now();
    std::map<std::string, std::vector<std::uint8_t>> earlier;
    // Makes 63 files. The last byte runs from 0 to 62, so no two have the same contents and one
    // replaced by another would show.
    for (int s = -2; s <= 60; ++s) {
        const std::string name = "gamesave.save.unreadable-" + utcStamp(start + std::chrono::seconds(s));
        earlier[name] = {'o', 'l', 'd', std::uint8_t(s + 2)};
        testing_support::writeBytes(directory.path() + "/" + name, earlier[name]);
    }
    const std::vector<std::uint8_t> damaged = {'n', 'e', 'w'};
    testing_support::writeBytes(directory.path() + "/gamesave.save", damaged);
    TestGameOptions options;
    options.dataDirectory = directory.path();
    TestGame game(options);
    game.step();

    expectSameValues(managerValues(), newPlayer());
    auto aside = filesStartingWith(directory.path(), "gamesave.save.");
    for (const auto& [name, bytes] : earlier) {
        SCOPED_TRACE(name);
        // Has to come before the lookup below, since operator[] on a map would quietly add an
        // empty entry for a missing name.
        ASSERT_EQ(aside.count(name), 1u);
        EXPECT_EQ(aside[name], bytes);
        // Taking out each known file leaves just what the game added.
        aside.erase(name);
    }
    ASSERT_EQ(aside.size(), 1u) << "the damaged save should be kept under a name of its own";
    // Only the front of the name is fixed here; how the game makes it differ from the taken one is
    // left open.
    EXPECT_TRUE(aside.begin()->first.starts_with("gamesave.save.unreadable-")) << aside.begin()->first;
    EXPECT_EQ(aside.begin()->second, damaged);
    EXPECT_FALSE(fs::exists(game.saveFile()));
}

TEST(Saving, ASaveThatCannotBeWrittenIsReportedAndPlayGoesOn) {
    TestGame game;
    game.step(2);
    Singleton& manager = *Singleton::Instance();
    // A directory where the file should be: the new file cannot replace it.
    fs::remove(game.saveFile());
    // A regular file cannot be renamed over a directory, so the write gets as far as its last step
    // and fails there.
    ASSERT_TRUE(fs::create_directory(game.saveFile()));
    manager.money = 50;
    game.clearTrace();
    manager.SaveGame();
    EXPECT_EQ(game.count("problem"), 1u);
    EXPECT_EQ(game.count("file.written"), 0u);
    EXPECT_TRUE(fs::is_directory(game.saveFile()));

    game.step(10);
    // The reference taken above is used again below, so the same manager must still be there after
    // ten frames.
    ASSERT_EQ(Singleton::Instance(), &manager);
    EXPECT_EQ(manager.money, 50);

    // Once the way is clear again the same values are saved.
    fs::remove(game.saveFile());
    // The failed attempt leaves nothing behind that blocks a later one; the values still in memory
    // are simply written.
    manager.SaveGame();
    EXPECT_EQ(savedRecord(game).money, 50);
}

// Makes the rename of a finished new file over the old one fail, while alive.
class RenameFails {
public:
    RenameFails() {
        // The first four calls go through to the system, so a real temporary is written, synced
        // and closed before the rename fails. The test can then check that it is cleaned up.
        calls_ = {[](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
                  [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
                  [](int fd) { return ::fsync(fd); }, [](int fd) { return ::close(fd); },
                  [](const char*, const char*) {
                      errno = EIO;
                      return -1;
                  }};
        engine::setDurableFileCallsForTesting(&calls_);
    }
    // Passing null puts the real calls back. The hook holds the address of calls_, so it must be
    // taken out before this object goes.
    ~RenameFails() { engine::setDurableFileCallsForTesting(nullptr); }
    // A copy's destructor would take the hook out while the first object is still meant to be
    // failing the renames.
    RenameFails(const RenameFails&) = delete;
    RenameFails& operator=(const RenameFails&) = delete;

private:
    engine::DurableFileCalls calls_{};
};

TEST(Saving, AFailedSaveLeavesThePreviousFileAsItWas) {
    GameOnSave run(playerSave(5));
    run.game.step();
    const std::vector<std::uint8_t> before = testing_support::readBytes(run.game.saveFile());
    Singleton& manager = *Singleton::Instance();
    manager.currentLevel = 6;
    manager.money = 50;
    {
        // The inner block ends the failing before the checks, so the save at the end of the test
        // uses the real rename.
        RenameFails failing;
        manager.SaveGame();
    }
    EXPECT_EQ(run.game.count("problem"), 1u);
    EXPECT_EQ(testing_support::readBytes(run.game.saveFile()), before);
    // The prefix has no dot at its end and so counts the save itself: one match means the save and
    // nothing beside it.
    EXPECT_EQ(filesStartingWith(run.directory.path(), "gamesave.save").size(), 1u) << "a temporary was left behind";

    run.game.step(5);
    manager.SaveGame();
    EXPECT_EQ(savedRecord(run.game).currentLevel, 6);
    EXPECT_EQ(savedRecord(run.game).money, 50);
}

// Makes one kind of the load's system calls fail with an error, `times` times (-1: for
// ever), while alive.
class ReadFails {
public:
    enum Call { Stat, Open, Read, Close };
    // A count of 2 makes the first two calls of this kind fail and lets the third through; -1 is
    // never counted down. The state is set before the hook goes in, so no call can meet old
    // values.
    ReadFails(Call call, int error, int times = -1) {
        state = {call, error, times};
        engine::setFileReadCallsForTesting(&CALLS);
    }
    ~ReadFails() { engine::setFileReadCallsForTesting(nullptr); }
    ReadFails(const ReadFails&) = delete;
    ReadFails& operator=(const ReadFails&) = delete;

private:
    struct State {
        Call call;
        int error;
        int times;
    };
    // Static because the calls are plain function pointers and cannot carry an object with them.
    // Two of these alive at once would share one state.
    static inline State state{};
    static bool failsNow(Call call) {
        // A call of another kind passes through without using up the count or touching errno.
        if (state.call != call || state.times == 0) return false;
        if (state.times > 0) --state.times;
        errno = state.error;
        return true;
    }
    // The fstat call has no entry in Call and is passed straight on.
    static constexpr engine::FileReadCalls CALLS = {
        [](const char* p, struct stat* info) { return failsNow(Stat) ? -1 : ::stat(p, info); },
        [](const char* p, int flags) { return failsNow(Open) ? -1 : ::open(p, flags); },
        [](int fd, struct stat* info) { return ::fstat(fd, info); },
        [](int fd, void* data, std::size_t size) -> ssize_t { return failsNow(Read) ? -1 : ::read(fd, data, size); },
        [](int fd) {
            // The descriptor is really closed even when a failure is to be reported, so none is
            // left open. errno is set after the real close, which therefore cannot overwrite it.
            const int result = ::close(fd);
            return failsNow(Close) ? -1 : result;
        },
    };
};

TEST(Loading, AnIOErrorNeverCostsTheSaveAndTheNextStartReadsItAgain) {
    // EIO, ENOMEM and EMFILE say that the machine could not read just now, not that the save is
    // damaged, so the file must not be treated as an unreadable one.
    const struct {
        const char* what;
        ReadFails::Call call;
        int error;
    } cases[] = {
        {"stat fails with EIO", ReadFails::Stat, EIO},
        {"stat fails with ENOMEM", ReadFails::Stat, ENOMEM},
        {"open fails with EMFILE", ReadFails::Open, EMFILE},
        {"read fails with EIO", ReadFails::Read, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryDirectory directory;
        const TestGameOptions options = core_tests::onSave(directory, playerSave(12));
        const std::vector<std::uint8_t> stored = testing_support::readBytes(directory.path() + "/gamesave.save");
        {
            // Declared before the game, so the failure is in place for the load and is taken out
            // after the game has ended.
            ReadFails failing(c.call, c.error);
            TestGame game(options);
            game.step(3);  // the level scene starts: the HUD's two saves
            // The game is playable with a new player's values, though the level 12 on disk was not
            // lost.
            expectSameValues(managerValues(), newPlayer());
            Singleton::Instance()->money = 50;
            Singleton::Instance()->SaveGame();
            // Writing now would replace the good save with a new player's progress, so saving
            // stays blocked for the rest of this run.
            EXPECT_EQ(game.count("file.written"), 0u);
            EXPECT_EQ(game.count("file.readFailed"), 1u);
            const auto problems = game.events("problem");
            // The blocked saves are each reported: two from the level start and the one made here,
            // after the report of the load.
            ASSERT_EQ(problems.size(), 4u);  // the load, then each of the three saves
            EXPECT_NE(problems[0]["message"].get<std::string>().find("cannot be read just now"), std::string::npos);
            EXPECT_NE(problems[1]["message"].get<std::string>().find("not saved"), std::string::npos);
        }
        // The file must be the same byte for byte, which also rules out a rewrite with equal
        // values.
        EXPECT_EQ(testing_support::readBytes(directory.path() + "/gamesave.save"), stored);
        EXPECT_EQ(filesStartingWith(directory.path(), "gamesave.save").size(), 1u) << "nothing was put aside";

        // The failure is over by now, so a new start on the same directory finds level 12 again.
        TestGame next(options);
        next.step();
        EXPECT_EQ(Singleton::Instance()->currentLevel, 12);
        EXPECT_EQ(next.count("problem"), 0u);
    }
}

TEST(Loading, APassingIOErrorOrAFailingCloseStillLoadsTheSave) {
    // The counts are small enough for a retry within the same start to get through. A close that
    // fails each time does no harm either, because the contents have already been read in full.
    const struct {
        const char* what;
        ReadFails::Call call;
        int error;
        int times;
    } cases[] = {
        {"stat fails once with EIO", ReadFails::Stat, EIO, 1},
        {"open fails twice with EMFILE", ReadFails::Open, EMFILE, 2},
        {"read fails once with EIO", ReadFails::Read, EIO, 1},
        {"close fails after every byte was read", ReadFails::Close, EIO, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameOnSave run(playerSave(12));
        // The failure is put in place after the record is written and before the first frame, in
        // which the manager is made and loads it.
        ReadFails failing(c.call, c.error, c.times);
        run.game.step();
        EXPECT_EQ(Singleton::Instance()->currentLevel, 12);
        EXPECT_EQ(run.game.count("problem"), 0u);
        // Unlike after a load that failed for good, saving must work here.
        Singleton::Instance()->SaveGame();
        EXPECT_EQ(savedRecord(run.game).currentLevel, 12);
    }
}

TEST(Loading, AFifoInThePlaceOfTheSaveIsPutAsideWithoutWaitingForAWriter) {
    TemporaryDirectory directory;
    const std::string file = directory.path() + "/gamesave.save";
    // Opening a FIFO for reading normally waits until some process opens it for writing, so the
    // file type has to be dealt with before a plain open.
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    TestGameOptions options;
    options.dataDirectory = directory.path();
    TestGame game(options);
    game.step();  // would block in open() for a writer that never comes
    expectSameValues(managerValues(), newPlayer());
    ASSERT_EQ(game.count("problem"), 1u);
    EXPECT_NE(game.events("problem")[0]["message"].get<std::string>().find("not a regular file"), std::string::npos);
    // Put aside as it is (reading it here would block as well).
    std::size_t fifos = 0;
    // Goes by the status of each entry and opens nothing. An entry counts when it has both the
    // set-aside name and the type of a FIFO, so a regular file under that name would not pass.
    for (const auto& entry : fs::directory_iterator(directory.path()))
        fifos +=
            entry.path().filename().string().starts_with("gamesave.save.unreadable-") && fs::is_fifo(entry.status());
    EXPECT_EQ(fifos, 1u);

    Singleton::Instance()->SaveGame();
    // The name is free again once the FIFO has been moved, so the save makes an ordinary file
    // there.
    EXPECT_TRUE(fs::is_regular_file(file));
    expectSameValues(savedRecord(game), newPlayer());
}

TEST(Loading, TheStartRemovesTemporariesThatCrashedRunsLeft) {
    TemporaryDirectory directory;
    const TestGameOptions options = core_tests::onSave(directory, playerSave(12));
    const pid_t child = ::fork();
    // _exit leaves at once without running exit handlers or flushing output buffers the child
    // shares with the test, which might otherwise print twice.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);  // a process id no live process has now
    // The process id in the name tells a leftover from a temporary in use. The child has ended and
    // been waited for, so its id belongs to no running process.
    const std::string stale = "gamesave.save.tmp-" + std::to_string(child) + "-4";
    // The parent of the test process serves as the other live process, as it is still running
    // while the test is.
    const std::string live = "gamesave.save.tmp-" + std::to_string(::getppid()) + "-0";
    testing_support::writeBytes(directory.path() + "/" + stale, {'h', 'a', 'l', 'f'});
    testing_support::writeBytes(directory.path() + "/" + live, {'b', 'u', 's', 'y'});

    TestGame game(options);
    game.step();
    EXPECT_EQ(Singleton::Instance()->currentLevel, 12);
    EXPECT_FALSE(fs::exists(directory.path() + "/" + stale));
    EXPECT_TRUE(fs::exists(directory.path() + "/" + live)) << "another live process's temporary stays";
    const auto removed = game.events("file.staleTemporaryRemoved");
    // Exactly one removal is recorded, and it names the leftover of the dead process.
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0]["name"], stale);
}

TEST(Saving, AReplacedSaveKeepsItsPermissions) {
    GameOnSave run(playerSave(5));
    // A save replaces the file with a newly written one, so the mode does not carry over by
    // itself. The owner-only mode is set before the game saves.
    ASSERT_EQ(::chmod(run.game.saveFile().c_str(), 0600), 0);
    run.game.step(3);
    Singleton::Instance()->SaveGame();
    // At least one, since the level start saves as well as the call above.
    EXPECT_GE(run.game.count("file.written"), 1u);
    struct stat info {};
    ASSERT_EQ(::stat(run.game.saveFile().c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits together with the set-id and
    // sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST(Saving, OnTheWriterThreadEverySaveShowsInTheTraceAndTheNewestReachesTheFile) {
    // Declared outside the inner block, so the directory is still there for the checks after the
    // game has ended.
    TemporaryDirectory directory;
    TestGameOptions options = core_tests::onSave(directory, playerSave(5));
    options.writeInBackground = true;
    {
        TestGame game(options);
        game.step(3);  // the level scene starts: the HUD's two saves
        Singleton& manager = *Singleton::Instance();
        // The saves follow each other with no frame between them, so a new one can arrive while an
        // older one is still waiting and take its place.
        for (int coins = 1; coins <= 20; ++coins) {
            manager.money = coins;
            manager.SaveGame();
        }
        // Without this wait the counts below would depend on how far the writer thread had come.
        game.world().finishWrites();
        const std::size_t asked = game.count("file.writeRequested");
        // Two from the level start and twenty from the loop.
        EXPECT_EQ(asked, 22u);
        // How many are superseded depends on timing, but each request has to end as one or the
        // other, so the sum is fixed.
        EXPECT_EQ(game.count("file.written") + game.count("file.writeSuperseded"), asked);
        std::string lastOutcome;
        // Keeps the outcome seen last in trace order, passing over events of other kinds.
        for (const auto& event : game.world().trace().events()) {
            const std::string name = event["event"];
            if (name == "file.written" || name == "file.writeSuperseded") lastOutcome = name;
        }
        EXPECT_EQ(lastOutcome, "file.written") << "the newest save is written, whichever gave way";
        EXPECT_EQ(game.count("problem"), 0u);
        EXPECT_EQ(savedRecord(game).money, 20);

        // The last save of a run is still under way when the world ends.
        manager.money = 77;
        manager.currentLevel = 6;
        manager.SaveGame();
    }
    // The game is gone, so the record is read straight from the directory. A value of 20 would
    // mean that the last save was lost.
    EXPECT_EQ(core_tests::savedRecordIn(directory.path()).money, 77);
    EXPECT_EQ(core_tests::savedRecordIn(directory.path()).currentLevel, 6);
    EXPECT_EQ(filesStartingWith(directory.path(), "gamesave.save").size(), 1u) << "no temporary is left";
}

TEST(Saving, OnTheWriterThreadAFailedSaveIsReportedAtTheNextFrame) {
    TestGameOptions options;
    options.writeInBackground = true;
    TestGame game(options);
    game.step(3);
    // The saves of the level start must be finished first; one still running could put the file
    // back after it is removed, or add its own event to the trace.
    game.world().finishWrites();
    fs::remove(game.saveFile());
    // With a directory under the save's name the rename fails on the writer thread and not in
    // SaveGame, which has no result to show yet.
    ASSERT_TRUE(fs::create_directory(game.saveFile()));
    game.clearTrace();
    Singleton::Instance()->SaveGame();
    // After the wait the outcome is in the trace: one event for the failed write and one problem
    // for the player's log, not two reports of the same kind.
    game.world().finishWrites();
    EXPECT_EQ(game.count("file.writeFailed"), 1u);
    ASSERT_EQ(game.count("problem"), 1u);
    EXPECT_NE(game.events("problem")[0]["message"].get<std::string>().find("could not be saved"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(game.saveFile()));
}

}  // namespace
