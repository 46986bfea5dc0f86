// The game manager as the player meets it: which scene and job kind a level opens, the
// picture size on Android, the background music across levels and settings, the one
// game manager that lasts the whole run, and what its scene start sets up.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/audio_effects.h"
#include "core/singleton.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "tests/core/core_test_support.h"

namespace {

using chorechamp::Singleton;
using core_tests::audioOn;
using core_tests::clipSet;
using core_tests::enabledSet;
using core_tests::GameOnSave;
using core_tests::MUSIC_PLAYER;
using core_tests::played;
using core_tests::playerSave;
using core_tests::stopped;
using core_tests::TestGame;
using core_tests::TestGameOptions;
using nlohmann::json;

// Portrait Android phone used by the picture-size tests. The description must contain "Android",
// or no smaller picture is requested; options not set here keep their defaults.
TestGameOptions android1080x2340() {
    TestGameOptions options;
    options.operatingSystem = "Android OS 14 / API-34";
    options.screenWidth = 1080;
    options.screenHeight = 2340;
    return options;
}

// Keeps trace order and duplicates, so comparing the result with a one-element list also proves
// that the event happened exactly once.
std::vector<std::string> scenes(const TestGame& game, const char* event) {
    std::vector<std::string> names;
    for (const auto& e : game.events(event)) names.push_back(e["scene"].get<std::string>());
    return names;
}

// The loop variable is a copy, so fields can be erased from it freely. Frame and event name go
// because fullScreen() does not have them; whatever else the event carries must match exactly.
std::vector<json> resolutionRequests(const TestGame& game) {
    std::vector<json> requests;
    for (auto e : game.events("resolution.requested")) {
        e.erase("frame");
        e.erase("event");
        requests.push_back(e);
    }
    return requests;
}

json fullScreen(int width, int height) { return {{"width", width}, {"height", height}, {"fullScreen", true}}; }

// Android asks for 70 % of a 1080 x 2340 screen, 55 % in the mowing scenes (mode 7).
const json MODE_1_TO_6_SIZE = fullScreen(756, 1638);
// 1080 * 0.55 = 594 and 2340 * 0.55 = 1287; likewise 1080 * 0.7 = 756 and 2340 * 0.7 = 1638. These
// are whole numbers, so the expectations do not depend on how a fraction is rounded.
const json MODE_7_SIZE = fullScreen(594, 1287);

// Scenes repeat after 28 levels and modes after 7: scene = (level - 1) % 28 + 1 and mode = (scene
// - 1) % 7 + 1. Level 35 gives 34 % 28 + 1 = scene 7, then 6 % 7 + 1 = mode 7.
struct LevelCase {
    std::int32_t level;
    int scene;
    int mode;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LevelCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const LevelCase& c, std::ostream* out) {
    *out << "level " << c.level << " (scene " << c.scene << ", mode " << c.mode << ")";
}

class LevelRotation : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelRotation, ALevelOpensItsSceneInItsModeWithTheModesMusicAndPictureSize) {
    const LevelCase c = GetParam();
    GameOnSave run(playerSave(c.level), android1080x2340());
    TestGame& game = run.game;
    game.step(2);

    // Built from the scene, not the level: level 29 is expected to open "Level1".
    const std::string scene = "Level" + std::to_string(c.scene);
    EXPECT_EQ(scenes(game, "scene.requested"), std::vector<std::string>{scene});
    EXPECT_EQ(game.world().sceneName(), scene);
    ASSERT_NE(Singleton::Instance(), nullptr);
    EXPECT_EQ(Singleton::Instance()->gameMode(), c.mode);
    // The level itself is not wrapped: after opening scene 1 for level 29, currentLevel still
    // reads 29.
    EXPECT_EQ(Singleton::Instance()->currentLevel, c.level);
    EXPECT_TRUE(Singleton::Instance()->gamePaused) << "every level begins paused in its menu";
    EXPECT_EQ(resolutionRequests(game), std::vector<json>{c.mode == 7 ? MODE_7_SIZE : MODE_1_TO_6_SIZE});
    // Tracks are numbered by mode, so level 8 plays "Sounds/background1". The exact list below
    // also fails on a second play or on a play before the clip is set.
    const std::string music = "Sounds/background" + std::to_string(c.mode);
    EXPECT_EQ(audioOn(game, MUSIC_PLAYER), (std::vector<json>{clipSet(game, music), played(game, music)}));
}

// The cases sit on the edges of both cycles: 7 and 8 for the mode, 28 and 29 for the scene, and
// the largest 32-bit level, where adding one before the remainder would overflow. The level is
// unique here and purely digits, which makes it a valid test name suffix.
INSTANTIATE_TEST_SUITE_P(Levels, LevelRotation,
                         ::testing::Values(LevelCase{1, 1, 1}, LevelCase{7, 7, 7}, LevelCase{8, 8, 1},
                                           LevelCase{14, 14, 7}, LevelCase{17, 17, 3}, LevelCase{28, 28, 7},
                                           LevelCase{29, 1, 1}, LevelCase{35, 7, 7}, LevelCase{57, 1, 1},
                                           // 999 999 = 28 * 35 714 + 7
                                           LevelCase{1'000'000, 8, 1}, LevelCase{28'000'000, 28, 7},
                                           // 2 147 483 646 = 28 * 76 695 844 + 14
                                           LevelCase{std::numeric_limits<std::int32_t>::max(), 15, 1}),
                         [](const auto& level) { return "Level" + std::to_string(level.param.level); });

TEST(PictureSize, OnlyADescriptionNamingAndroidAsksForASmallerPicture) {
    struct Case {
        const char* system;
        bool android;
    };
    // Each system gets a game of its own, since the request is made while a level opens. "Android"
    // may stand anywhere in the description, as the second case shows.
    for (const Case c :
         {Case{"Android OS 14 / API-34", true}, Case{"Pixel 8; Android 14", true}, Case{"iOS 17.2", false},
          Case{"Windows 11  (10.0.22631) 64bit", false}, Case{"Mac OS X 14.2", false}}) {
        SCOPED_TRACE(c.system);
        TestGameOptions options = android1080x2340();
        options.operatingSystem = c.system;
        GameOnSave run(playerSave(7), options);
        run.game.step(2);
        // Level 7 is mode 7, hence the 55 % size. On other systems the expectation is no request
        // whatsoever, not a request for the full size.
        EXPECT_EQ(resolutionRequests(run.game), c.android ? std::vector<json>{MODE_7_SIZE} : std::vector<json>{});
        if (!c.android) {
            EXPECT_EQ(run.game.world().resolution().width, 1080);
            EXPECT_EQ(run.game.world().resolution().height, 2340);
        }
    }
}

TEST(PictureSize, EveryOpeningScalesTheScreenSizeTakenAtStartNotThePreviousPicture) {
    GameOnSave run(playerSave(7), android1080x2340());
    TestGame& game = run.game;
    game.step(2);
    Singleton& manager = *Singleton::Instance();
    // These levels have modes 7, 1, 7, 7 and 1. Were the previous picture scaled instead of the
    // screen, the first reopening would ask for about 327 pixels of width (594 * 0.55) rather than
    // 594.
    for (const std::int32_t level : {7, 8, 7, 14, 15}) {
        manager.currentLevel = level;
        manager.OpenLevel();
        game.step();
    }
    // Six requests for five openings in the loop: the first one comes from the level opened at the
    // start of the run.
    EXPECT_EQ(resolutionRequests(game), (std::vector<json>{MODE_7_SIZE, MODE_7_SIZE, MODE_1_TO_6_SIZE, MODE_7_SIZE,
                                                           MODE_7_SIZE, MODE_1_TO_6_SIZE}));
}

TEST(PictureSize, AScreenThatChangesShapeKeepsTheScaleAndIsTheBaseOfTheNextOpening) {
    // A phone turned mid-level: the lowered picture follows at its scale at once, and
    // the next level scales the new screen, not the one taken at start.
    GameOnSave run(playerSave(1), android1080x2340());
    TestGame& game = run.game;
    game.step(2);
    // Turned there and back a few times, with a size it does not divide evenly: the
    // picture comes back exactly, never shrinking.
    for (int turn = 0; turn < 3; ++turn) {
        // 811 * 0.7 = 567.7 and 1081 * 0.7 = 756.7, so this size has to be rounded. If the scale
        // were derived again from the rounded picture, the way back would miss 756 x 1638.
        game.world().setScreen(811, 1081);
        game.world().setScreen(1080, 2340);
        EXPECT_EQ(game.world().resolution().width, 756);
        EXPECT_EQ(game.world().resolution().height, 1638);
    }
    game.world().setScreen(2340, 1080);
    EXPECT_EQ(game.world().resolution().width, 1638);
    EXPECT_EQ(game.world().resolution().height, 756);
    Singleton& manager = *Singleton::Instance();
    manager.currentLevel = 7;
    manager.OpenLevel();
    game.step();
    // Two requests, one per opening: the changes of screen record none, though the picture follows
    // them. The second is the turned screen at 55 %: 2340 * 0.55 = 1287 by 1080 * 0.55 = 594.
    EXPECT_EQ(resolutionRequests(game), (std::vector<json>{MODE_1_TO_6_SIZE, fullScreen(1287, 594)}));
}

TEST(BackgroundMusic, ChangesTrackOnlyWhenANewLevelIsOpened) {
    // A retry or "Repeat" opens the same level again and the music runs on; a finished
    // level opens the next one, whose mode's track starts from its beginning.
    struct Opening {
        std::int32_t level;
        int newTrack;  // 0: the music runs on untouched
    };
    GameOnSave run(playerSave(6));
    TestGame& game = run.game;
    game.step(2);
    EXPECT_EQ(audioOn(game, MUSIC_PLAYER),
              (std::vector<json>{clipSet(game, "Sounds/background6"), played(game, "Sounds/background6")}));
    Singleton& manager = *Singleton::Instance();
    // The first entry reopens the level that the save started with, so its music must run on too.
    // Level 36 shares scene 8 and mode 1 with level 8 (35 % 28 + 1 = 8), yet its track starts
    // anew: the change of level number decides, not the scene or the clip.
    for (const Opening o :
         {Opening{6, 0}, Opening{7, 7}, Opening{7, 0}, Opening{7, 0}, Opening{8, 1}, Opening{36, 1}}) {
        SCOPED_TRACE("level " + std::to_string(o.level));
        game.clearTrace();
        manager.currentLevel = o.level;
        manager.OpenLevel();
        game.step(2);
        // The scene is loaded again even where the music is left alone, so an untouched track
        // cannot come from an opening that did nothing.
        EXPECT_EQ(scenes(game, "scene.loaded").size(), 1u);
        const std::string track = "Sounds/background" + std::to_string(o.newTrack);
        EXPECT_EQ(
            audioOn(game, MUSIC_PLAYER),
            (o.newTrack == 0 ? std::vector<json>{} : std::vector<json>{clipSet(game, track), played(game, track)}));
    }
}

TEST(BackgroundMusic, WithSoundsOffTheTrackIsSetButSilentUntilSoundsAreSwitchedOn) {
    chorechamp::Save save = playerSave(3);
    save.disableSound = true;
    GameOnSave run(save);
    TestGame& game = run.game;
    game.step(2);
    Singleton& manager = *Singleton::Instance();
    // The manager's object outlives the change of level below, so this one reference serves for
    // the whole test.
    const platform::AudioSource& music = *manager.object().getComponent<platform::AudioSource>();
    // The source is disabled before it gets its clip, and no play follows.
    EXPECT_EQ(audioOn(game, MUSIC_PLAYER), (std::vector<json>{enabledSet(false), clipSet(game, "Sounds/background3")}));
    EXPECT_FALSE(music.enabled());
    EXPECT_FALSE(music.isPlaying());

    // The next level changes the track while the player stays silent.
    game.clearTrace();
    manager.currentLevel = 4;
    manager.OpenLevel();
    game.step(2);
    // The source is already disabled, so just the clip changes.
    EXPECT_EQ(audioOn(game, MUSIC_PLAYER), std::vector<json>{clipSet(game, "Sounds/background4")});

    // The sounds toggle flips the setting, then applies it to the music.
    game.clearTrace();
    // OpenLevel is not involved here: the caller writes the setting first, and
    // PauseBackgroundMusic then reads it to decide between starting and stopping.
    manager.disableSound = false;
    manager.PauseBackgroundMusic();
    // Enabling comes before playing, because a disabled source would stay silent. The clip is set
    // once more although it is already the current one.
    EXPECT_EQ(audioOn(game, MUSIC_PLAYER), (std::vector<json>{enabledSet(true), clipSet(game, "Sounds/background4"),
                                                              played(game, "Sounds/background4")}));
    EXPECT_TRUE(music.enabled());

    game.clearTrace();
    manager.disableSound = true;
    manager.PauseBackgroundMusic();
    // Switching off during play is expected to stop the source without an enabled change, unlike a
    // start with sounds off.
    EXPECT_EQ(audioOn(game, MUSIC_PLAYER), std::vector<json>{stopped()});
    EXPECT_FALSE(music.isPlaying());
}

// Looks at root objects by name, so a leftover copy is counted even if Singleton::Instance() does
// not point to it.
int gameManagersIn(TestGame& game) {
    int count = 0;
    game.world().tree().forEachRoot([&](const platform::Object& root) { count += root.name() == "GameManager"; });
    return count;
}

class FirstScene : public ::testing::TestWithParam<const char*> {};

TEST_P(FirstScene, TheFirstGameManagerLastsAndEveryLaterSceneDropsItsOwnCopy) {
    TestGameOptions options;
    options.firstScene = GetParam();
    TestGame game(options);
    // Exactly one step: the manager exists after it and has requested its level, while the load is
    // still to come. The loop's first pass relies on this, expecting a load of Level1 but no new
    // request.
    game.step();
    Singleton* first = Singleton::Instance();
    ASSERT_NE(first, nullptr);
    first->money = 4321;  // progress made during the run must survive the scene changes
    const platform::Object* effects = first->object().find("EffectsPlayer");

    // Level 1 is the one the game opens by itself, even when the run begins in Level3. The
    // repeated 2 is a retry, which loads the same scene again.
    for (const std::int32_t level : {1, 2, 2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        game.clearTrace();
        if (level != 1) {
            first->currentLevel = level;
            first->OpenLevel();
        }
        game.step(3);
        EXPECT_EQ(scenes(game, "scene.loaded"), std::vector<std::string>{"Level" + std::to_string(level)});
        EXPECT_EQ(game.count("scene.requested"), level == 1 ? 0u : 1u) << "a copy opened a level of its own";
        EXPECT_EQ(Singleton::Instance(), first);
        EXPECT_EQ(first->money, 4321);
        EXPECT_EQ(gameManagersIn(game), 1);
        ASSERT_NE(chorechamp::AudioEffects::Instance(), nullptr);
        // Comparing addresses shows that the effects player is still the first manager's child,
        // not one brought by a later scene.
        EXPECT_EQ(&chorechamp::AudioEffects::Instance()->object(), effects);
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, FirstScene, ::testing::Values("Boot", "Level1", "Level3"));

TEST(SceneStart, TheGameManagersSceneCapsTheFrameRateThenStartsTheAnalyticsOnce) {
    TestGame game;
    game.step();
    const auto& events = game.world().trace().events();
    std::vector<std::string> setUp;
    // Both kinds of event go into one list, so the comparison checks their order relative to each
    // other as well as their number.
    for (const auto& e : events) {
        if (e["event"] == "frameRate.set") setUp.push_back("frame rate " + e["fps"].dump());
        if (e["event"] == "sdk" && e["sdk"] == "analytics")
            setUp.push_back("analytics " + e["call"].get<std::string>());
    }
    EXPECT_EQ(setUp, (std::vector<std::string>{"frame rate 60", "analytics initialise"}));
    EXPECT_EQ(game.world().targetFrameRate(), 60);

    // From here the trace holds just the second level, whose scene start must not repeat the
    // setup.
    game.clearTrace();
    Singleton::Instance()->currentLevel = 2;
    Singleton::Instance()->OpenLevel();
    game.step(5);
    EXPECT_EQ(game.count("frameRate.set"), 0u);
    EXPECT_EQ(core_tests::sdkCalls(game, "analytics"), std::vector<std::string>{});
}

}  // namespace
