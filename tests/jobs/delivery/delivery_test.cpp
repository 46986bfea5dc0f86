// The delivery job as a player meets it: the car follows a held finger or mouse inside
// the driving rectangle at its speed, stops count by name, the heart and the effect show
// for numbered stops, the last package finishes the job a quarter second later, the
// chosen car is dressed by its table, and the feedback fits each phone.
#include <gtest/gtest.h>

#include <algorithm>

#include "jobs/delivery/delivery.h"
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

// Arrivals are checked against this height exactly, while x and z get a tolerance: driving must
// leave y untouched even when the pointed spot lies elsewhere.
constexpr float CAR_HEIGHT = 0.411f;

// Every material a car of the shop uses but one, so car 4's last slot shows what a
// missing material leaves.
const std::vector<std::string> CAR_RESOURCES = {
    "Meshes/van",           "Meshes/car2",       "Meshes/car3",           "Meshes/car4",       "Meshes/car5",
    "Meshes/car7",          "Meshes/before",     "Materials/vanRed",      "Materials/tires",   "Materials/tiresInside",
    "Materials/car3orange", "Materials/wheels1", "Materials/wheels2",     "Materials/wheels3", "Materials/wheels5",
    "Materials/windows",    "Materials/lights",  "Materials/backLights0", "Materials/car5red", "Materials/car2pink",
    "Materials/car4a",      "Materials/car4b",   "Materials/car7blue",    "Materials/before0", "Materials/before1",
    "Materials/before2",    "Materials/before3", "Materials/before4",     "Materials/before5", "Materials/before6",
    "Materials/before7",    "Materials/before8"};

// An empty scene name plays the level's own scene, which the first test confirms by finding Level2
// for level 2. The default system also decides what later tests count: on iOS a delivery leaves a
// haptic event, on Android a vibration.
JobGameOptions deliveryIn(std::string scene, std::string system = "iOS 17.2") {
    return {.operatingSystem = std::move(system), .level = 2, .scene = std::move(scene), .standIns = CAR_RESOURCES};
}

// Looked up anew on each call, because tests build several games in a loop and a kept reference
// would outlive its game. The result is dereferenced at once, so a game with an object named Car
// must be alive.
platform::Object& car() { return *platform::findObject("Car"); }
// Reached through the car's component and not through Delivery::Instance(), which is null once the
// job has finished; the finish test still reads the package count after that.
chorechamp::Delivery& job() { return *car().getComponent<chorechamp::Delivery>(); }
Vector3 ground(float x, float z) { return {x, CAR_HEIGHT, z}; }

// Filters by clip because the trace holds other sounds too. The count starts at the last
// clearTrace(), so clearing first gives the deliveries of a single drive.
std::size_t deliveredSounds(testing_support::TestGame& game) {
    const auto sounds = game.events("audio.play");
    return std::size_t(
        std::count_if(sounds.begin(), sounds.end(), [](const auto& e) { return e["clip"] == "Sounds/Delivered"; }));
}

TEST(Delivery, NothingDrivesWhilePausedNorInTheFirstPlayingFrame) {
    JobGame game(deliveryIn(""));
    ASSERT_EQ(platform::currentSceneName(), "Level2");
    const auto seen = steering_testing::holdThroughTheStart(game, car(), ground(-8.0f, 3.0f));
    EXPECT_FALSE(seen.sentWhilePaused);
    EXPECT_FALSE(seen.sentOnTheFirstPlayingFrame);
    // Without this third check the first two would also pass if the held point never moved the car
    // at all.
    EXPECT_TRUE(seen.sentOnTheNext);
}

TEST(Delivery, TheCarDrivesToTheHeldPointClampedToTheRectangleAndFacesWithItsBack) {
    JobGame game(deliveryIn("delivery_open"));
    game.play();
    struct Case {
        Vector3 pointer;
        bool mouse;
        Vector3 arrives;  // each coordinate clamped on its own, at the car's height
    };
    // The rectangle runs from −14.2 to 3.18 in x and from −5.57 to 7.3 in z. The first pointer is
    // inside, the second is out in x alone, the third and fourth are out in both, the last in z
    // alone: (−10, −8.5) ends at (−10, −5.57).
    const Case cases[] = {
        {ground(-8.0f, 3.0f), false, ground(-8.0f, 3.0f)},      {ground(-17.0f, 0.8f), true, ground(-14.2f, 0.8f)},
        {ground(6.0f, 9.5f), false, ground(3.18f, 7.3f)},       {ground(5.5f, -8.0f), true, ground(3.18f, -5.57f)},
        {ground(-10.0f, -8.5f), false, ground(-10.0f, -5.57f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer at " << c.pointer.x << ", " << c.pointer.z);
        // A pointer over nothing does not drive the car, so a point that missed the ground would
        // look like a clamping failure. Points outside the rectangle must still hit something.
        const auto hit = platform::raycastFromCamera(JobGame::screenPointOf(c.pointer));
        ASSERT_TRUE(hit) << "the pointer is over the ground";
        // Taken before the drive, since the expected heading is the straight line from here to the
        // clamped arrival, not to the pointer.
        const Vector3 from = car().position();
        game.driveTo(car(), c.pointer, c.mouse);
        EXPECT_NEAR(car().position().x, c.arrives.x, 1e-3f);
        EXPECT_FLOAT_EQ(car().position().y, CAR_HEIGHT);
        EXPECT_NEAR(car().position().z, c.arrives.z, 1e-3f);
        // The model's front is its −z side: that side leads toward the target.
        const Vector3 way = c.arrives - from;
        const Vector3 front = car().rotation().rotate({0.0f, 0.0f, -1.0f});
        // The dot product of two unit vectors is the cosine between them, so 1 within 0.001 allows
        // about 2.6 degrees. From (−8, 3) to (−14.2, 0.8) the way is (−6.2, −2.2) in x and z, 6.58
        // long, and the front must point along (−0.94, −0.33). Successive cases need different
        // arrivals, or this divides by zero.
        EXPECT_NEAR(platform::dot(front, way * (1.0f / way.length())), 1.0f, 1e-3f);
    }
    // Held on the spot it stands on, the car keeps its heading.
    const platform::Quaternion heading = car().rotation();
    // The last pointer lies outside the rectangle but clamps to where the car already stands, so
    // no direction is left to turn to. The heading must then stay exactly equal, not merely close.
    for (int i = 0; i < 5; ++i) game.hold(JobGame::screenPointOf(cases[4].pointer));
    EXPECT_EQ(car().rotation(), heading);
}

TEST(Delivery, TheCarsSpeedPerSystem) {
    struct Case {
        const char* system;
        float unitsPerSecond;  // 150 × 0.0375, five times that on Windows
    };
    for (const Case& c : {Case{"iOS 17.2", 5.625f}, Case{"Android 14", 5.625f}, Case{"Windows 11", 28.125f}}) {
        SCOPED_TRACE(c.system);
        JobGame game(deliveryIn("delivery_open", c.system));
        game.play();
        // Twenty frames are a third of a second: 1.875 units at 5.625 per second and 9.375 at
        // 28.125. The target corner has to be farther away than the longer of these, or the car
        // would arrive early and cover less.
        const float covered = steering_testing::distanceCovered(game, car(), ground(3.18f, -5.57f), 20);
        EXPECT_NEAR(covered, c.unitsPerSecond * 20.0f / 60.0f, 1e-3f);
    }
}

TEST(Delivery, APointerOverNothingLeavesTheCarStill) {
    JobGame game(deliveryIn("delivery_open"));
    game.play();
    // The second point is far beyond x = −17, which the clamping test shows to be over ground.
    // Being off the ground is thus not treated like being outside the rectangle: the car does not
    // head for the nearest edge.
    steering_testing::expectStillOverNothing(game, car(), ground(-8.0f, 3.0f), ground(-30.0f, 0.8f));
}

TEST(Delivery, AStopCountsOnceByNameAndOnlyANumberedOneShowsTheHeartAndTheEffect) {
    JobGame game(deliveryIn("delivery_stops"));
    game.play();
    // Drops what the start of play traced, so the counts below belong to the first drive alone.
    game->clearTrace();

    game.driveTo(car(), ground(0.0f, 0.8f));  // HouseA's "Stop1"
    EXPECT_EQ(job().packagesDelivered, 1);
    EXPECT_EQ(job().lastStop, "Stop1");
    EXPECT_FALSE(platform::findObject("Houses/HouseA/Stop1"));
    EXPECT_EQ(deliveredSounds(*game), 1u);
    EXPECT_EQ(eventsAbout(*game, "particles.play", "Houses/HouseA/Hearts").size(), 1u);
    // The delivery's sound gives the frame from which the heart is timed. If it plays in frame
    // 200, the emoji is hidden in 200 and shown again in 260.
    const auto delivered = game->events("audio.play").front()["frame"].get<long>();
    // A full second from wherever the drive ended, which is at or after the delivery, so the frame
    // of the heart is surely reached.
    game->step(60);
    const auto emoji = eventsAbout(*game, "renderer.enabled", "Houses/HouseA/Emoji");
    // Stops the test here if an event is missing, because the next lines index both.
    ASSERT_EQ(emoji.size(), 2u);
    EXPECT_EQ(emoji[0]["enabled"], false);
    EXPECT_EQ(emoji[0]["frame"], delivered);
    EXPECT_EQ(emoji[1]["enabled"], true);
    EXPECT_EQ(emoji[1]["frame"].get<long>(), delivered + 60) << "the heart a second later";
    const auto hearts = eventsAbout(*game, "sprite.set", "Houses/HouseA/Emoji");
    ASSERT_EQ(hearts.size(), 1u);
    EXPECT_EQ(hearts[0]["sprite"], "Sprites/EmojiHeart");

    game->clearTrace();
    game.driveTo(car(), ground(-4.0f, 0.8f));  // HouseB's stop has the same name
    // HouseB's stop carries the name already held in lastStop; the count stays at 1 and the stop
    // object stays in place.
    EXPECT_EQ(job().packagesDelivered, 1);
    EXPECT_TRUE(platform::findObject("Houses/HouseB/Stop1")) << "not taken";
    EXPECT_EQ(deliveredSounds(*game), 0u);
    EXPECT_EQ(game->count("haptic"), 0u);
    EXPECT_TRUE(eventsAbout(*game, "particles.play", "Houses").empty());

    game.driveTo(car(), ground(-8.0f, 0.8f));  // "Mailbox": no number in its name
    EXPECT_EQ(job().packagesDelivered, 2);
    EXPECT_FALSE(platform::findObject("Houses/HouseC/Mailbox"));
    EXPECT_EQ(deliveredSounds(*game), 1u);
    EXPECT_EQ(game->count("haptic"), 1u);
    // Ten frames more than the heart's delay of 60, so a heart wrongly scheduled for the mailbox
    // would have appeared by now.
    game->step(70);
    EXPECT_TRUE(eventsAbout(*game, "renderer.enabled", "Houses/HouseC").empty());
    EXPECT_TRUE(eventsAbout(*game, "sprite.set", "Houses/HouseC").empty());
    EXPECT_TRUE(eventsAbout(*game, "particles.play", "Houses").empty());
    // One value since the trace was cleared before HouseB: two of three packages. The repeated
    // stop therefore did not touch the progress bar either.
    EXPECT_EQ(progressShown(*game), (std::vector<float>{2.0f / 3.0f}));
}

TEST(Delivery, TheLastPackageFinishesAQuarterSecondLaterAndMorePackagesNeverFinishAgain) {
    JobGame game(deliveryIn("delivery_stops"));
    game.play();
    game->clearTrace();
    // Straight through A, the same-named B, the nameless C, to D: the third package.
    game.driveTo(car(), ground(-12.0f, 0.8f));
    EXPECT_EQ(job().packagesDelivered, 3);
    // One entry for each counted stop; passing the same-named one adds no second 1/3.
    EXPECT_EQ(progressShown(*game), (std::vector<float>{1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
    const auto sounds = game->events("audio.play");
    // Searched from the end because the earlier deliveries play the same clip, and the finish is
    // timed from the third.
    const auto last =
        std::find_if(sounds.rbegin(), sounds.rend(), [](const auto& e) { return e["clip"] == "Sounds/Delivered"; });
    ASSERT_NE(last, sounds.rend());
    // The save written at the finish marks its frame. Exactly one write also shows that the
    // deliveries themselves save nothing.
    const auto finished = game->events("file.written");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0]["frame"].get<long>(), (*last)["frame"].get<long>() + 15) << "0.25 s after the last delivery";
    EXPECT_EQ(game.hud().flowState(), "Finish");
    EXPECT_EQ(game.manager().money, 50);
    EXPECT_EQ(game.saved().currentLevel, 3);
    // The finish clears the instance, but the component stays on the car and goes on counting, as
    // the fourth stop shows below.
    EXPECT_EQ(chorechamp::Delivery::Instance(), nullptr);
    std::vector<std::string> confetti;
    for (const auto& e : eventsAbout(*game, "particles.play", "Confetti")) confetti.push_back(e["object"]);
    EXPECT_EQ(confetti, (std::vector<std::string>{"Confetti", "Confetti/ConfettiLeft", "Confetti/ConfettiRight"}));
    EXPECT_TRUE(platform::findObject("Confetti")) << "shown for the finish";

    // A fourth stop reaches the paused car: counted, and nothing finishes again.
    game->clearTrace();
    // The house is moved to the car, not the car to the house, since driving has stopped with the
    // finish.
    steering_testing::bringOnto(game, *platform::findObject("Houses/HouseE"), car());
    // Twice the 15 frames between a last delivery and its finish, enough for a second finish to
    // show itself.
    game->step(30);
    EXPECT_EQ(job().packagesDelivered, 4);
    // The share is not capped at 1: four delivered of three asked for gives 4/3.
    EXPECT_EQ(progressShown(*game), (std::vector<float>{4.0f / 3.0f}));
    EXPECT_EQ(deliveredSounds(*game), 1u);
    EXPECT_TRUE(eventsAbout(*game, "particles.play", "Confetti").empty());
    EXPECT_EQ(game->count("file.written"), 0u);
    EXPECT_EQ(game.manager().money, 50);
}

TEST(Delivery, ChangeCarDressesEachCarByItsRowAndLeavesOtherNumbersAlone) {
    JobGame game(deliveryIn("delivery_open"));
    struct Case {
        int car;
        std::string mesh;
        std::vector<std::string> materials;  // "-" keeps what the slot had
    };
    // The car number is its place in the shop, not the number in the mesh's name: car 1 wears car3
    // and car 2 wears car5. Rows may fill fewer than the nine slots, as car 0 sets just the first.
    // The numbers 6, 9 and −1 have no row and must change nothing.
    const Case cases[] = {
        {0, "Meshes/van", {"Materials/vanRed", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {1,
         "Meshes/car3",
         {"Materials/tires", "Materials/car3orange", "Materials/wheels3", "Materials/windows", "Materials/lights",
          "Materials/backLights0", "-", "-", "-"}},
        {2,
         "Meshes/car5",
         {"Materials/tiresInside", "Materials/car5red", "Materials/wheels5", "Materials/backLights0",
          "Materials/lights", "Materials/windows", "Materials/windows", "Materials/windows", "Materials/windows"}},
        {3,
         "Meshes/car2",
         {"Materials/tiresInside", "Materials/tires", "Materials/car2pink", "Materials/wheels2", "Materials/wheels2",
          "Materials/lights", "Materials/backLights0", "-", "-"}},
        // Car 4 ends with car 2's blue, which these stand-ins lack: an empty slot.
        {4,
         "Meshes/car4",
         {"Materials/wheels1", "Materials/tires", "Materials/car4b", "Materials/car4a", "Materials/wheels1",
          "Materials/windows", "Materials/backLights0", "Materials/lights", "<none>"}},
        {5,
         "Meshes/car7",
         {"Materials/tiresInside", "Materials/tires", "Materials/car7blue", "Materials/car7blue", "Materials/windows",
          "Materials/lights", "Materials/backLights0", "Materials/backLights0", "Materials/backLights0"}},
        {6, "-", {"-", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {9, "-", {"-", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {-1, "-", {"-", "-", "-", "-", "-", "-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        std::vector<std::shared_ptr<const platform::Material>> before;
        std::vector<std::string> expected;
        // Each case starts from nine distinct known materials, because the same car is dressed
        // again and again. Otherwise a slot left over from the previous row could pass for one
        // that was kept: after car 1, slot 6 must still show before6.
        for (int k = 0; k < 9; ++k) {
            const std::string path = "Materials/before" + std::to_string(k);
            before.push_back(platform::load<platform::Material>(path));
            expected.push_back(c.materials[std::size_t(k)] == "-" ? path : c.materials[std::size_t(k)]);
        }
        car().getComponent<platform::Renderer>()->setMaterials(before);
        car().getComponent<platform::MeshHolder>()->setMesh(platform::load<platform::Mesh>("Meshes/before"));
        // ChangeCar takes no argument and goes by the manager's current car, so this has to be set
        // first.
        game.manager().currentCar = c.car;
        job().ChangeCar();
        EXPECT_EQ(meshOf(car()), c.mesh == "-" ? "Meshes/before" : c.mesh);
        EXPECT_EQ(materialsOf(car()), expected);
    }
}

TEST(Delivery, TheShopRedressesTheCarAtOnceDuringTheJobButNotAfterTheFinish) {
    JobGameOptions options = deliveryIn("delivery_stops");
    // Exactly what the two picks below cost together, as the money check after the second one
    // shows.
    options.money = 600;
    JobGame game(options);
    EXPECT_EQ(meshOf(car()), "Meshes/van") << "the chosen car from the start";

    // In the menu, through the shop's own buttons.
    game->tapOn("CarPick");
    const auto slots = platform::findObject("Pick/PickBackground")->getComponentsInChildren<platform::Button>();
    // Guards the index below; the buttons come in shop order, so slot 2 belongs to car 2.
    ASSERT_GE(slots.size(), 3u);
    EXPECT_TRUE(slots[2]->interactable()) << "car 2 is affordable, for later";
    game->tapOn("Pick/PickBackground/Row0/Pick1/Button1");
    EXPECT_EQ(meshOf(car()), "Meshes/car3");
    EXPECT_EQ(materialsOf(car())[1], "Materials/car3orange");

    // During play the menu is hidden: the slot's action, as its button would run it.
    game.play();
    // Stops between HouseA at 0 and HouseB at −4, so the job is under way but short of its three
    // packages.
    game.driveTo(car(), ground(-2.0f, 0.8f));
    game.hud().OnPickButtonPressed(2, game.manager().CAR_PRICES[2], "car");
    EXPECT_EQ(meshOf(car()), "Meshes/car5");
    EXPECT_EQ(game.manager().money, 0);

    game.driveTo(car(), ground(-12.0f, 0.8f));
    ASSERT_EQ(game.hud().flowState(), "Finish");
    game->clearTrace();
    game.hud().OnPickButtonPressed(0, -1, "car");
    // The choice itself is still taken after the finish; it is the car on the road that keeps its
    // looks, without a single material being set.
    EXPECT_EQ(game.manager().currentCar, 0);
    EXPECT_EQ(meshOf(car()), "Meshes/car5");
    EXPECT_TRUE(eventsAbout(*game, "materials.set", "Car").empty());
}

TEST(Delivery, EachPhoneFeelsTheDeliveriesAndTheFinishItsOwnWay) {
    struct Case {
        const char* system;
        bool vibrationsOff;
        Feedback delivery;
        Feedback finish;
    };
    // Each Feedback lists vibrations first and haptics second. Android uses the former, iOS the
    // latter, Windows neither, and switching vibrations off silences both phones.
    const Case cases[] = {
        {"Android 14", false, {{"35"}, {}}, {{"pattern"}, {}}},
        {"iOS 17.2", false, {{}, {"ImpactLight"}}, {{}, {"Success"}}},
        {"Windows 11", false, {}, {}},
        {"Android 14", true, {}, {}},
        {"iOS 17.2", true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << (c.vibrationsOff ? ", vibrations off" : ""));
        JobGameOptions options = deliveryIn("delivery_stops", c.system);
        options.disableVib = c.vibrationsOff;
        JobGame game(options);
        game.play();
        game->clearTrace();
        game.driveTo(car(), ground(0.0f, 0.8f));
        EXPECT_EQ(steering_testing::feedback(*game), c.delivery);
        game->clearTrace();
        game.driveTo(car(), ground(-12.0f, 0.8f));  // two more packages, then the finish
        Feedback expected;
        // HouseA's package is already gone, so two deliveries and the finish remain, in that
        // order. Android should give 35, 35, pattern, and iOS ImpactLight, ImpactLight, Success.
        for (const Feedback* part : {&c.delivery, &c.delivery, &c.finish}) {
            expected.vibrations.insert(expected.vibrations.end(), part->vibrations.begin(), part->vibrations.end());
            expected.haptics.insert(expected.haptics.end(), part->haptics.begin(), part->haptics.end());
        }
        EXPECT_EQ(steering_testing::feedback(*game), expected);
    }
}

// Shared by the replay and by the disabled writer below, so a newly written route is the one the
// next replay plays.
const std::string LEVEL2_ROUTE = CHORECHAMP_FIXTURES "/input/delivery_level2.jsonl";

TEST(Delivery, TheRecordedRouteThroughLevelTwoFinishesTheJob) {
    const auto played = steering_testing::playRecording(CHORECHAMP_BINARY, LEVEL2_ROUTE, 2);
    ASSERT_EQ(played.run.exitCode, 0) << played.run.out;
    EXPECT_EQ(steering_testing::tapToPlayTexts(played.trace), (std::vector<std::string>{"NEXT JOB"}));
    // Matched as raw text, so it relies on the save putting money directly after currentLevel with
    // no spaces between them.
    EXPECT_NE(played.save.find("\"currentLevel\":3,\"money\":50,"), std::string::npos) << played.save;
}

// Drives to each house in turn, the nearest first, until its package is delivered.
void deliverEverything(JobGame& game) {
    std::vector<Vector3> houses;
    const platform::Object* all = platform::findObject("Houses");
    for (std::size_t i = 0; i < all->childCount(); ++i) houses.push_back(all->child(i).position());
    while (!houses.empty()) {
        // Measured again from the car's present position on every pass, so the order follows the
        // car and is not fixed at the start.
        const auto nearest = std::min_element(houses.begin(), houses.end(), [](const Vector3& a, const Vector3& b) {
            return platform::distance(a, car().position()) < platform::distance(b, car().position());
        });
        // Only the house's x and z are used; ground() puts in the car's own height.
        game.driveTo(car(), ground(nearest->x, nearest->z));
        // Erasing invalidates the iterator, so it must come after the drive. Removing one house
        // per pass is also what ends the loop.
        houses.erase(nearest);
    }
}

TEST(Delivery, EveryDeliveryLevelIsFinishedByDrivingToEachHouse) {
    struct Case {
        int level;
        int packages;
    };
    // These levels lie seven apart, and each asks for one package more than the one before.
    for (const Case& c : {Case{2, 3}, Case{9, 4}, Case{16, 5}, Case{23, 6}}) {
        SCOPED_TRACE(c.level);
        const auto game = steering_testing::playing(deliveryIn(""), c.level);
        EXPECT_EQ(job().packagesCount, c.packages);
        deliverEverything(*game);
        EXPECT_EQ(job().packagesDelivered, c.packages);
        EXPECT_EQ(game->hud().flowState(), "Finish");
    }
}

// Writes the recorded route of Level2. Run by hand when Level2 changes:
//   delivery_test --gtest_also_run_disabled_tests --gtest_filter='*WriteLevelTwoRoute'
TEST(Delivery, DISABLED_WriteLevelTwoRoute) {
    // Uses the same driving as the level test and overwrites the recording in the fixtures, which
    // is why ordinary runs must leave it disabled.
    steering_testing::recordRoute(deliveryIn(""), 2, deliverEverything, "Finish", LEVEL2_ROUTE);
}

}  // namespace
