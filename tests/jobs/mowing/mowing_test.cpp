// The mowing job as a player meets it: the mower follows a held finger or mouse at its
// own height and speed, grass is counted at start and cut where it stands, the last
// counted tuft finishes the job at once, the first flower fails it, the chosen mower is
// dressed by its rule, and the feedback fits each phone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "jobs/mowing/mow.h"
#include "platform/ui.h"
#include "tests/jobs/steering_test_support.h"

namespace {

using platform::Vector3;
using steering_testing::eventsAbout;
using steering_testing::Feedback;
using steering_testing::JobGame;
using steering_testing::JobGameOptions;
using steering_testing::materialsOf;
using steering_testing::meshOf;
using steering_testing::progressShown;

// Resource paths handed to each game through mowingIn. The "before" mesh and materials dress the
// mower in something no rule would choose, so ChangeMower's work shows against them. No material
// is listed above mower6, which is what the case for mower 9 relies on to get empty slots.
const std::vector<std::string> MOWER_RESOURCES = {"Meshes/Mower0",
                                                  "Meshes/Mower1",
                                                  "Meshes/before",
                                                  "Materials/mower0",
                                                  "Materials/mower1",
                                                  "Materials/mower2",
                                                  "Materials/mower3",
                                                  "Materials/mower4",
                                                  "Materials/mower5",
                                                  "Materials/mower6",
                                                  "Materials/mowerWheels0",
                                                  "Materials/mowerWheels1",
                                                  "Materials/mowerWheels2",
                                                  "Materials/before0",
                                                  "Materials/before1",
                                                  "Materials/before2",
                                                  "Materials/before3",
                                                  "UI/mower3",
                                                  "UI/mower4"};

// An empty scene name means the level's own scene, here Level7. The level is always 7 at this
// point, so a finish is expected to save level 8 and a failure to leave 7; tests of other levels
// pass theirs to steering_testing::playing.
JobGameOptions mowingIn(std::string scene, std::string system = "iOS 17.2") {
    return {.operatingSystem = std::move(system), .level = 7, .scene = std::move(scene), .standIns = MOWER_RESOURCES};
}

// Looked up afresh at each call, since every test, and often every case in a loop, builds a new
// game with its own mower. The result is dereferenced unchecked, so a JobGame must exist first.
platform::Object& mower() { return *platform::findObject("Mower"); }
// Goes through the mower's component and not through Mow::Instance(), because Instance() is null
// once the job is finished while the tests still read grassCuted and failed after that.
chorechamp::Mow& job() { return *mower().getComponent<chorechamp::Mow>(); }
Vector3 lawn(float x, float z) { return {x, 0.0f, z}; }
// For objects that must be there: a path that finds nothing would be a null dereference. Tests
// that ask whether something is gone call platform::findObject themselves and check the pointer.
platform::Object& named(const char* path) { return *platform::findObject(path); }

TEST(Mow, NothingDrivesWhilePausedNorInTheFirstPlayingFrame) {
    JobGame game(mowingIn(""));
    ASSERT_EQ(platform::currentSceneName(), "Level7");
    // The finger is held from before the start until after it, so the three flags tell apart the
    // paused time, the first playing frame and the one after. The mower may be sent only in the
    // last.
    const auto seen = steering_testing::holdThroughTheStart(game, mower(), lawn(4.0f, -6.0f));
    EXPECT_FALSE(seen.sentWhilePaused);
    EXPECT_FALSE(seen.sentOnTheFirstPlayingFrame);
    EXPECT_TRUE(seen.sentOnTheNext);
}

TEST(Mow, TheMowerGoesWhereverTheRayMeetsSomethingAtItsOwnHeightAndFacesAhead) {
    JobGame game(mowingIn("mowing_lawn"));
    game.play();
    // Taken once before any driving and later compared exactly, so even the case whose pointer
    // lies 1.2 up on the bench must leave the mower's height untouched.
    const float height = mower().position().y;
    struct Case {
        Vector3 pointer;
        bool mouse;
    };
    // Along the lawn's edge, onto a bench that stands above the lawn, and beyond the
    // corner a car could not reach.
    for (const Case& c :
         {Case{lawn(-3.0f, -4.0f), false}, Case{{-3.0f, 1.2f, 4.0f}, true}, Case{lawn(5.5f, -7.0f), false}}) {
        SCOPED_TRACE(testing::Message() << "pointer at " << c.pointer.x << ", " << c.pointer.y << ", " << c.pointer.z);
        // Checks the scene before the mower: if the bench were moved, the ray would go on to some
        // other point and the case would quietly test plain lawn instead.
        const auto hit = platform::raycastFromCamera(JobGame::screenPointOf(c.pointer));
        ASSERT_TRUE(hit);
        ASSERT_NEAR(hit->point.y, c.pointer.y, 1e-3f) << "the ray meets what the case means";
        // Each case starts where the one before it ended, so the expected heading has to be worked
        // out from the position just before this drive.
        const Vector3 from = mower().position();
        game.driveTo(mower(), c.pointer, c.mouse);
        EXPECT_NEAR(mower().position().x, c.pointer.x, 1e-3f);
        EXPECT_EQ(mower().position().y, height);
        EXPECT_NEAR(mower().position().z, c.pointer.z, 1e-3f);
        // The heading is compared as a dot product of two unit vectors, where 1 means the same
        // direction. From (-3, -4) to (-3, 4) the way is (0, 0, 8), which scales to (0, 0, 1), and
        // the mower's front must match it. The pointers must differ between cases, or the length
        // divided by would be zero.
        const Vector3 way = mower().position() - from;
        const Vector3 front = mower().rotation().rotate({0.0f, 0.0f, 1.0f});
        EXPECT_NEAR(platform::dot(front, way * (1.0f / way.length())), 1.0f, 1e-3f);
    }
}

TEST(Mow, TheMowersSpeedPerSystem) {
    struct Case {
        const char* system;
        float unitsPerSecond;  // 90 × 0.03, twice that on Windows
    };
    for (const Case& c : {Case{"iOS 17.2", 2.7f}, Case{"Android 14", 2.7f}, Case{"Windows 10", 5.4f}}) {
        SCOPED_TRACE(c.system);
        JobGame game(mowingIn("mowing_lawn", c.system));
        game.play();
        // Thirty frames are half a second at 60 frames a second, so 2.7 units per second must
        // cover 1.35 and the Windows speed 2.7. The target has to lie further away than that, or
        // the mower would arrive early and the distance would come out short.
        const float covered = steering_testing::distanceCovered(game, mower(), lawn(-5.0f, -7.0f), 30);
        EXPECT_NEAR(covered, c.unitsPerSecond * 30.0f / 60.0f, 1e-3f);
    }
}

TEST(Mow, APointerOverNothingLeavesTheMowerStill) {
    JobGame game(mowingIn("mowing_lawn"));
    game.play();
    steering_testing::expectStillOverNothing(game, mower(), lawn(-3.0f, -4.0f), lawn(0.0f, 20.0f));
}

TEST(Mow, GrassIsCountedFromMinusOneOverTheLawnAndItsShownObjects) {
    struct Case {
        const char* scene;
        int grassCount;
    };
    const Case cases[] = {
        {"mowing_lawn", 3},   // "Tufts" and four tufts: the container's name says nothing
        {"mowing_named", 4},  // "GrassPatch" counts itself, four tufts, one hidden one not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        JobGame game(mowingIn(c.scene));
        // Read without calling play, since the count is already made when the scene starts. In
        // mowing_lawn it is -1 + 4 tufts = 3; in mowing_named it is -1 + the container + 4 tufts =
        // 4.
        EXPECT_EQ(job().grassCount, c.grassCount);
    }
}

TEST(Mow, EachCutPlaysTheGrassEffectWhereTheTuftStoodAndTheCountFinishesAtOnce) {
    JobGame game(mowingIn("mowing_lawn"));
    // A trial copy of the effect, made only to read the height its prefab gives it. It is
    // destroyed again so that the later lookup by name finds the effect of a cut, and clearing the
    // trace drops its spawn from the events the loop counts.
    auto* made = platform::spawn(*platform::load<platform::Prefab>("Prefabs/GrassParticle"));
    ASSERT_NE(made, nullptr);
    const float effectHeight = made->position().y;
    platform::destroy(*made);
    game.play();
    game->clearTrace();

    std::vector<Vector3> tufts;
    // Positions are copied before the drive, because a cut tuft can no longer be asked where it
    // stood.
    for (const char* name : {"Tufts/Grass0", "Tufts/Grass1", "Tufts/Grass2"}) tufts.push_back(named(name).position());
    // Up the row toward the fourth tuft; the third one cut is the last counted.
    const auto point = JobGame::screenPointOf(lawn(0.0f, 7.5f));
    // The tufts stand further apart than the mower goes in a second, so at each cut the
    // effect just made is the only one there.
    std::vector<Vector3> effects;
    std::vector<long> spawned;
    // Runs until the finish pauses the game, with 600 rounds as a limit so that a mower that never
    // finishes fails the test instead of hanging it.
    for (int i = 0; i < 600 && !game.manager().gamePaused; ++i) {
        game.hold(point);
        const auto spawns = game->events("object.spawned");
        // The trace holds all spawns so far, so a list longer than the one recorded means a cut in
        // this round. Its effect is read at once, before the next cut can add another of the same
        // name.
        if (spawns.size() == spawned.size()) continue;
        spawned.push_back(spawns.back()["frame"]);
        effects.push_back(named("GrassParticle").position());
    }
    // Must hold before the loops below, which index the spawned frames, effects and tufts from 0
    // to 2.
    ASSERT_EQ(spawned.size(), 3u);
    EXPECT_EQ(job().grassCuted, 3);
    EXPECT_EQ(progressShown(*game), (std::vector<float>{1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
    EXPECT_EQ(game.hud().flowState(), "Finish");
    // The finish gives up the singleton while the component stays on the mower, which is why job()
    // could still be read just above.
    EXPECT_EQ(chorechamp::Mow::Instance(), nullptr);
    EXPECT_TRUE(platform::findObject("Tufts/Grass3")) << "not counted, not needed";
    std::vector<std::string> fireworks;
    for (const auto& e : eventsAbout(*game, "particles.play", "Fireworks")) fireworks.push_back(e["object"]);
    EXPECT_EQ(fireworks,
              (std::vector<std::string>{"Fireworks", "Fireworks/FireworksLeft", "Fireworks/FireworksRight"}));
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(effects[k].x, tufts[k].x);
        EXPECT_FLOAT_EQ(effects[k].y, effectHeight);
        EXPECT_FLOAT_EQ(effects[k].z, tufts[k].z);
    }
    // Long enough for the last effect too: it was made in the frame the job finished, and its
    // removal is due 60 frames later, even though the game is paused by then.
    game->step(60);
    std::vector<long> removed;
    for (const auto& e : game->events("object.destroyed"))
        if (e["object"] == "GrassParticle") removed.push_back(e["frame"]);
    ASSERT_EQ(removed.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(removed[k], spawned[k] + 60) << "a second after its cut";
}

TEST(Mow, TheFirstFlowerFailsTheJobLaterFlowersAreIgnoredAndGrassStillCounts) {
    JobGame game(mowingIn("mowing_lawn"));
    game.play();
    game->clearTrace();
    // Driven there by the pointer, as the game is still running; after the failure the mower no
    // longer follows, and other objects are brought to it instead.
    game.driveTo(mower(), lawn(3.0f, -1.5f));  // onto "flower0"
    EXPECT_TRUE(job().failed);
    EXPECT_EQ(job().grassCuted, 0);
    EXPECT_EQ(game.hud().flowState(), "GameOver");
    EXPECT_FALSE(platform::findObject("Flowers/flower0"));
    const auto shakes = eventsAbout(*game, "animation.play", "Main Camera");
    ASSERT_EQ(shakes.size(), 1u);
    EXPECT_EQ(shakes[0]["clip"], "Shake");
    // mowingIn's default system is iOS, so the first list, Android vibrations, is empty and the
    // second holds a single Failure.
    EXPECT_EQ(steering_testing::feedback(*game), (Feedback{{}, {"Failure"}}));
    EXPECT_EQ(game.saved().currentLevel, 7);
    EXPECT_NE(chorechamp::Mow::Instance(), nullptr) << "a failure keeps the job for the shop";

    // The paused mower stays put; what reaches it still counts.
    game->clearTrace();
    // The object is put onto the mower, so the contact happens although the pause keeps the mower
    // from driving.
    steering_testing::bringOnto(game, named("Flowers/flower1"), mower());
    EXPECT_TRUE(platform::findObject("Flowers/flower1")) << "a second flower is not destroyed";
    EXPECT_TRUE(eventsAbout(*game, "animation.play", "Main Camera").empty());
    EXPECT_EQ(steering_testing::feedback(*game), Feedback{});
    for (const char* tuft : {"Tufts/Grass0", "Tufts/Grass1", "Tufts/Grass2"})
        steering_testing::bringOnto(game, named(tuft), mower());
    // All counted grass is cut and the bar reaches 1, yet the pause left by the failure must keep
    // the finish from going through: the state stays GameOver, and neither the level nor the money
    // moves.
    EXPECT_EQ(job().grassCuted, 3);
    EXPECT_EQ(progressShown(*game), (std::vector<float>{1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
    EXPECT_EQ(game.hud().flowState(), "GameOver") << "the finish is refused while paused";
    EXPECT_EQ(game.manager().currentLevel, 7);
    EXPECT_EQ(game.manager().money, 0);
}

TEST(Mow, AFlowerNamedAsGrassFailsTheJobAndThenIsCut) {
    JobGame game(mowingIn("mowing_lawn"));
    game.play();
    game->clearTrace();
    // The name holds both words, so a single contact has to run the flower rule and the grass
    // rule, in that order.
    steering_testing::bringOnto(game, named("flowerbed Grass"), mower());
    EXPECT_TRUE(job().failed);
    EXPECT_EQ(job().grassCuted, 1);
    const auto& events = game->world().trace().events();
    // Not every event carries a text, hence value() with an empty default instead of indexing.
    const auto failure =
        std::find_if(events.begin(), events.end(), [](const auto& e) { return e.value("text", "") == "TRY AGAIN"; });
    const auto cut =
        std::find_if(events.begin(), events.end(), [](const auto& e) { return e["event"] == "image.fill"; });
    // Only the cut needs a check of its own: if the failure were missing, its iterator would be
    // the end of the events and the order check below would fail anyway.
    ASSERT_NE(cut, events.end());
    EXPECT_LT(failure, cut) << "the failure is reported before the cut";
    EXPECT_EQ(game->count("object.spawned"), 1u);
}

TEST(Mow, ChangeMowerDressesTheFirstThreeWithWheelsAndTheRestInOneColour) {
    JobGame game(mowingIn("mowing_lawn"));
    struct Case {
        int mower;
        const char* mesh;
        const char* slot2;
        const char* slot3;
    };
    // Slots 2 and 3 are the ones that change. Mowers 0 to 2 share one mesh and take a body colour
    // and matching wheels, while from 3 on the other mesh gets the same material in both slots.
    // Mower 9 still gets its mesh, only without materials.
    const Case cases[] = {
        {0, "Meshes/Mower0", "Materials/mower0", "Materials/mowerWheels0"},
        {1, "Meshes/Mower0", "Materials/mower1", "Materials/mowerWheels1"},
        {2, "Meshes/Mower0", "Materials/mower2", "Materials/mowerWheels2"},
        {3, "Meshes/Mower1", "Materials/mower3", "Materials/mower3"},
        {5, "Meshes/Mower1", "Materials/mower5", "Materials/mower5"},
        {6, "Meshes/Mower1", "Materials/mower6", "Materials/mower6"},
        {9, "Meshes/Mower1", "<none>", "<none>"},  // no such material: empty slots
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mower);
        std::vector<std::shared_ptr<const platform::Material>> before;
        // Marks all four slots anew for each case, so that nothing left by the previous mower can
        // pass for the result, and slots 0 and 1 can be seen to stay as they were.
        for (int k = 0; k < 4; ++k)
            before.push_back(platform::load<platform::Material>("Materials/before" + std::to_string(k)));
        mower().getComponent<platform::Renderer>()->setMaterials(before);
        mower().getComponent<platform::MeshHolder>()->setMesh(platform::load<platform::Mesh>("Meshes/before"));
        // The choice is set directly on the manager, past the shop and its prices; ChangeMower
        // takes the mower to dress from there.
        game.manager().currentMower = c.mower;
        job().ChangeMower();
        EXPECT_EQ(meshOf(mower()), c.mesh);
        EXPECT_EQ(materialsOf(mower()),
                  (std::vector<std::string>{"Materials/before0", "Materials/before1", c.slot2, c.slot3}));
    }
}

TEST(Mow, TheShopRedressesTheMowerDuringTheJobAndAfterAFailureButNotAfterTheFinish) {
    JobGameOptions options = mowingIn("mowing_lawn");
    // Enough for the mowers picked below, so that a missing change of dress cannot be put down to
    // a refused purchase.
    options.money = 5000;
    for (const bool fail : {true, false}) {
        SCOPED_TRACE(fail ? "failed" : "finished");
        JobGame game(options);
        EXPECT_EQ(meshOf(mower()), "Meshes/Mower0") << "the chosen mower from the start";
        game->tapOn("MowerPick");
        const auto slots = platform::findObject("Pick/PickBackground")->getComponentsInChildren<platform::Button>();
        // The next line reads slots 3 and 4, so a shorter list has to stop the test here.
        ASSERT_GE(slots.size(), 5u);
        EXPECT_TRUE(slots[3]->interactable() && slots[4]->interactable()) << "for later, during play";
        game->tapOn("Pick/PickBackground/Row0/Pick1/Button1");
        EXPECT_EQ(materialsOf(mower())[2], "Materials/mower1");

        game.play();
        // During play the pick is made by calling the handler with the price from the manager's
        // own table, where the pick before the start went through real taps.
        game.hud().OnPickButtonPressed(3, game.manager().MOWER_PRICES[3], "mower");
        EXPECT_EQ(meshOf(mower()), "Meshes/Mower1");
        EXPECT_EQ(materialsOf(mower())[3], "Materials/mower3");

        // One route ends on flower0, the other runs up the row of tufts to the third cut, so the
        // same picks are tried against both endings.
        game.driveTo(mower(), fail ? lawn(3.0f, -1.5f) : lawn(0.0f, 7.5f));
        ASSERT_EQ(game.hud().flowState(), fail ? "GameOver" : "Finish");
        // The pick itself succeeds either way and currentMower becomes 4. Only the dressing
        // differs: after a failure the job still stands and puts mower4 on, while after the finish
        // Mow::Instance() is null and the mower keeps mower3.
        game.hud().OnPickButtonPressed(4, game.manager().MOWER_PRICES[4], "mower");
        EXPECT_EQ(game.manager().currentMower, 4);
        EXPECT_EQ(materialsOf(mower())[2], fail ? "Materials/mower4" : "Materials/mower3");
    }
}

TEST(Mow, EachPhoneFeelsTheCutsTheFinishAndTheFlowerItsOwnWay) {
    // A Feedback holds Android vibrations first and iOS haptics second. Three cuts on Android give
    // 10 each and the finish adds the pattern; iOS feels nothing per cut and gets one Success.
    // Windows, and any phone with vibrations off, must give two empty lists.
    struct Case {
        const char* system;
        bool vibrationsOff;
        Feedback mowing;  // three cuts, the third the finish
        Feedback flower;  // the level flow's failure buzz, then the job's own cue
    };
    const Case cases[] = {
        {"Android 14", false, {{"10", "10", "10", "pattern"}, {}}, {{"55", "55"}, {}}},
        {"iOS 17.2", false, {{}, {"Success"}}, {{}, {"Failure"}}},
        {"Windows 11", false, {}, {}},
        {"Android 14", true, {}, {}},
        {"iOS 17.2", true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << (c.vibrationsOff ? ", vibrations off" : ""));
        JobGameOptions options = mowingIn("mowing_lawn", c.system);
        options.disableVib = c.vibrationsOff;
        JobGame game(options);
        game.play();
        game->clearTrace();
        game.driveTo(mower(), lawn(0.0f, 7.5f));
        ASSERT_EQ(job().grassCuted, 3);
        EXPECT_EQ(steering_testing::feedback(*game), c.mowing);
        // Separates the two halves, so the flower's cues are not mixed with those of the cuts. The
        // same game goes on after its finish, paused, which is why the flower is brought to the
        // mower.
        game->clearTrace();
        steering_testing::bringOnto(game, named("Flowers/flower0"), mower());
        ASSERT_TRUE(job().failed);
        EXPECT_EQ(steering_testing::feedback(*game), c.flower);
    }
}

// The fixtures macro must be a string literal, since it is joined to the path at compile time. The
// disabled test at the end writes to these same two paths, so the recording and the replay cannot
// drift apart.
const std::string LEVEL7_ROUTE = CHORECHAMP_FIXTURES "/input/mowing_level7.jsonl";
const std::string LEVEL7_FLOWER = CHORECHAMP_FIXTURES "/input/mowing_level7_flower.jsonl";

TEST(Mow, TheRecordedRoutesThroughLevelSevenFinishAndFail) {
    struct Case {
        // A reference is enough here, as the two file names are constants that live as long as the
        // program.
        const std::string& file;
        const char* ending;
        const char* save;
    };
    for (const Case& c : {Case{LEVEL7_ROUTE, "NEXT JOB", "\"currentLevel\":8,\"money\":50,"},
                          Case{LEVEL7_FLOWER, "TRY AGAIN", "\"currentLevel\":7,\"money\":0,"}}) {
        SCOPED_TRACE(c.file);
        const auto played = steering_testing::playRecording(CHORECHAMP_BINARY, c.file, 7);
        // The run must end with 0 for both routes: a failed job is an ordinary ending, told apart
        // only by the text shown and by what was saved, level 8 with 50 money or level 7 with
        // none.
        ASSERT_EQ(played.run.exitCode, 0) << played.run.out;
        EXPECT_EQ(steering_testing::tapToPlayTexts(played.trace), (std::vector<std::string>{c.ending}));
        EXPECT_NE(played.save.find(c.save), std::string::npos) << played.save;
    }
}

// Mows up one column of grass and down the next, as a careful player would: the
// flowers stand between the columns.
void mowEveryColumn(JobGame& game) {
    // The map keeps the columns in order of x, so neighbours are mown one after the other. The
    // keys are compared exactly, so tufts of one column must share the very same x; a slight
    // difference would split the column in two.
    std::map<float, std::vector<float>> columns;  // x: the z of each tuft
    const platform::Object& all = named("Grass");
    // All positions are gathered before the first drive, because mowing changes the very children
    // this loop walks over.
    for (std::size_t i = 0; i < all.childCount(); ++i)
        columns[all.child(i).position().x].push_back(all.child(i).position().z);
    bool up = true;
    for (auto& [x, zs] : columns) {
        std::sort(zs.begin(), zs.end());
        // Every second column is turned round so the mower crosses over at the end it has just
        // reached. With tufts at z 1, 2 and 3 in two columns, it visits 1, 2, 3 and then 3, 2, 1;
        // starting each column from the bottom would cut diagonally across the flowers.
        if (!up) std::reverse(zs.begin(), zs.end());
        for (float z : zs) game.driveTo(mower(), lawn(x, z));
        up = !up;
    }
}

TEST(Mow, EveryMowingLevelIsFinishedUpAndDownTheColumnsWithoutTouchingAFlower) {
    struct Case {
        int level;
        int tufts;
    };
    for (const Case& c : {Case{7, 12}, Case{14, 16}, Case{21, 20}, Case{28, 25}}) {
        SCOPED_TRACE(c.level);
        const auto game = steering_testing::playing(mowingIn(""), c.level);
        // In Level7 the sum is -1 + the container + 12 tufts = 12, so here every tuft has to be
        // cut, unlike in mowing_lawn, where one is left over.
        EXPECT_EQ(job().grassCount, c.tufts) << "the container, named \"Grass\", makes up for the −1";
        mowEveryColumn(*game);
        EXPECT_FALSE(job().failed);
        EXPECT_EQ(job().grassCuted, c.tufts);
        EXPECT_EQ(game->hud().flowState(), "Finish");
    }
}

TEST(Mow, EachCutTuftLeavesAPatchOfShortLawnWhereItStood) {
    const auto game = steering_testing::playing(mowingIn(""), 7);
    std::vector<std::pair<float, float>> tufts;
    const platform::Object& lawnGrass = named("Grass");
    // Noted before mowing, since the patches are compared with where the tufts stood once those
    // have been cut.
    for (std::size_t i = 0; i < lawnGrass.childCount(); ++i)
        tufts.emplace_back(lawnGrass.child(i).position().x, lawnGrass.child(i).position().z);
    (*game)->clearTrace();
    mowEveryColumn(*game);
    ASSERT_EQ(job().grassCuted, 12);
    // In the frame of every cut (the bar moves on) a patch is laid, and it stays.
    std::vector<long> cuts, patches;
    for (const auto& e : (*game)->events("image.fill")) cuts.push_back(e["frame"]);
    for (const auto& e : (*game)->events("object.copied"))
        if (e["object"] == "MowedPatch") patches.push_back(e["frame"]);
    // Compares frame by frame, so a patch laid a frame late fails even if the number of patches is
    // right.
    EXPECT_EQ(patches, cuts);
    EXPECT_EQ(patches.size(), 12u);
    // The first one laid is shown on the lawn where its tuft stood, not carried by the mower.
    const platform::Object* patch = platform::findObject("MowedPatch");
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->parent(), nullptr);
    // The lookup by name may return any one of the patches, so it is matched against all the
    // tufts, with a small tolerance in x and z and no claim about height.
    EXPECT_TRUE(std::any_of(tufts.begin(), tufts.end(), [&](const auto& tuft) {
        return std::abs(patch->position().x - tuft.first) < 1e-4f && std::abs(patch->position().z - tuft.second) < 1e-4f;
    }));
}

void driveOntoTheNearestFlower(JobGame& game) {
    const platform::Object& flowers = named("Flowers");
    // Needs at least one flower under "Flowers", as child 0 is taken without a check. The strict
    // comparison below keeps the earlier flower when two are equally near, so the route comes out
    // the same each time.
    const platform::Object* nearest = &flowers.child(0);
    for (std::size_t i = 1; i < flowers.childCount(); ++i)
        if (platform::distance(flowers.child(i).position(), mower().position()) <
            platform::distance(nearest->position(), mower().position()))
            nearest = &flowers.child(i);
    game.driveTo(mower(), nearest->position());
}

// Writes the two recorded routes of Level7: the columns (the finish) and straight onto
// the nearest flower (the failure). Run by hand when Level7 changes:
//   mowing_test --gtest_also_run_disabled_tests --gtest_filter='*WriteLevelSevenRoutes'
TEST(Mow, DISABLED_WriteLevelSevenRoutes) {
    // The state named here is the ending each route must reach. The finishing route is driven by
    // the same function that the test of all mowing levels uses, so a change to it calls for
    // recording this file again.
    steering_testing::recordRoute(mowingIn(""), 7, mowEveryColumn, "Finish", LEVEL7_ROUTE);
    steering_testing::recordRoute(mowingIn(""), 7, driveOntoTheNearestFlower, "GameOver", LEVEL7_FLOWER);
}

}  // namespace
