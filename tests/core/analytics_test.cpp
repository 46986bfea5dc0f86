// What the game tells the social-network and game-analytics services: one
// initialisation per run however many scenes carry an Analytics object, app
// activation once the social SDK is ready and at every return to the foreground.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scenes.h"
#include "tests/core/core_test_support.h"

namespace {

using core_tests::sdkCalls;
using core_tests::TestGame;
using core_tests::TestGameOptions;
using Calls = std::vector<std::string>;

// Counts in the trace as it stands, so a `clearTrace` restarts the count at zero and later calls
// add up until the next one.
long activations(const TestGame& game) {
    const Calls calls = sdkCalls(game, "social");
    return std::count(calls.begin(), calls.end(), "activateApp");
}

TEST(Analytics, ARunAsksTheSocialSdkToInitialiseOnceAndReportsActivationWhenItIsReady) {
    struct Case {
        const char* firstScene;
        std::vector<const char*> laterScenes;
    };
    // The boot scene and every level carry an Analytics object; the fixture scene
    // carries two.
    for (const Case& c : {Case{"Boot", {"Level2", "Level9"}}, Case{"core_two_analytics", {"core_two_analytics"}}}) {
        SCOPED_TRACE(c.firstScene);
        TestGameOptions options;
        options.firstScene = c.firstScene;
        TestGame game(options);
        game.step(3);
        // The second case loads its own scene again, so four Analytics objects come up in that run
        // and still only one initialisation may show.
        for (const char* scene : c.laterScenes) {
            platform::loadScene(scene);
            game.step(3);
        }
        // The whole list is compared, in order, so a repeated call from a later scene fails here
        // just as a missing one would.
        EXPECT_EQ(sdkCalls(game, "social"), (Calls{"initialise", "initialised", "isInitialised", "activateApp"}));
        const auto calls = game.events("sdk");
        // Stops the test before `calls[0]` would index an empty list.
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0]["frame"], 1) << "asked as the first scene is made";
    }
}

TEST(Analytics, AReturnToTheForegroundReportsActivationOnlyOnceTheSocialSdkIsReady) {
    TestGameOptions options;
    // Long enough that the pause and return below, about five frames in, fall before the SDK is
    // ready; the 40 frames stepped later carry the run past 30.
    options.socialInitialiseFrames = 30;
    TestGame game(options);
    game.step(3);
    game.world().setApplicationPaused(true);
    game.step();
    game.world().setApplicationPaused(false);
    game.step();
    EXPECT_EQ(activations(game), 0) << "the SDK is still initialising";

    game.step(40);
    // Exactly one: the return made during initialisation adds no second activation once the SDK is
    // ready.
    EXPECT_EQ(activations(game), 1) << "the SDK finished initialising";

    // Drops the activation already counted and the first pause and return, so the counts below
    // cover only what follows.
    game.clearTrace();
    game.world().setApplicationPaused(true);
    game.step();
    EXPECT_EQ(activations(game), 0) << "going to the background";
    game.world().setApplicationPaused(false);
    game.step();
    EXPECT_EQ(activations(game), 1) << "back in the foreground";
    game.world().setApplicationPaused(true);
    game.step();
    game.world().setApplicationPaused(false);
    game.step();
    EXPECT_EQ(activations(game), 2) << "back in the foreground a second time";
    // Two pauses and two returns since the trace was cleared, each change leaving one event.
    EXPECT_EQ(game.count("application.pause"), 4u);
}

TEST(Analytics, AWindowsBuildStillInitialisesBothSdks) {
    TestGameOptions options;
    options.operatingSystem = "Windows 11  (10.0.22631) 64bit";
    TestGame game(options);
    game.step(5);
    EXPECT_EQ(sdkCalls(game, "social"), (Calls{"initialise", "initialised", "isInitialised", "activateApp"}));
    // One call in the whole run, with no activation sent to this service.
    EXPECT_EQ(sdkCalls(game, "analytics"), Calls{"initialise"});
}

}  // namespace
