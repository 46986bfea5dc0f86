// The frame as scripts live it: creation before scene start, scene start once before
// the first frame, routines resumed after their waits, deterministic headless runs.
#include <gtest/gtest.h>

#include "platform/object.h"
#include "platform/scenes.h"
#include "tests/engine/probe_script.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::Probe;
using testing_support::TestGame;

// Steps small scenes of logging scripts one frame at a time and compares what they wrote with the
// exact sequence expected; the last test runs the game itself twice and compares traces. Each
// probe writes to one log shared by all of them and to its own, so the tests with probes clear the
// shared log before making their game. The helper needs an active object of that name carrying a
// Probe, and its reference lasts only as long as that object.
Probe& probe(const char* name) { return *platform::findObject(name)->getComponent<Probe>(); }

TEST(FrameLoop, EveryCreationOfASceneRunsBeforeAnySceneStartAndStartsBeforeFrames) {
    Probe::log().clear();
    TestGame game({.firstScene = "engine_tree", .extraScripts = Probe::registerWith});
    game.step();
    // Each phase runs through the whole tree before the next begins, parents before their children
    // and siblings in order.
    const std::vector<std::string> expected = {
        "create:root", "create:a", "create:a-leaf", "create:b", "create:b-leaf", "create:second",
        "start:root",  "start:a",  "start:a-leaf",  "start:b",  "start:b-leaf",  "start:second",
        "frame:root",  "frame:a",  "frame:a-leaf",  "frame:b",  "frame:b-leaf",  "frame:second",
    };
    EXPECT_EQ(Probe::log(), expected);
    game.step(2);
    // Three frames in all, yet creation and start appear once.
    EXPECT_EQ(probe("Second").ownLog, (std::vector<std::string>{"create", "start", "frame", "frame", "frame"}));
}

TEST(FrameLoop, ARoutineRunsToItsFirstWaitAtOnceAndWakesWhenTheWaitIsOver) {
    Probe::log().clear();
    TestGame game({.firstScene = "engine_tree", .extraScripts = Probe::registerWith});
    game.step();  // frame 1 at time 0
    Probe& p = probe("Second");
    p.ownLog.clear();
    // The waits follow one another, so the wakes come at 60, 60 + 30 = 90 and 90 + 15 = 105
    // sixtieths of a second.
    p.startWaiting({1.0f, 0.5f, 0.25f});
    EXPECT_EQ(p.ownLog, (std::vector<std::string>{"routine-begins"}));
    // Runs well past the last wake, so an extra one would show up in the log.
    game.step(200);
    // Started at frame 1 (time 0): 1 s later is frame 61 (time 60/60), then 30 and 15
    // frames on; never a frame early or late from rounding.
    const std::vector<std::string> wakes = {"wake@60", "wake@90", "wake@105"};
    std::vector<std::string> seen;
    for (const auto& e : p.ownLog)
        if (e.starts_with("wake")) seen.push_back(e);
    EXPECT_EQ(seen, wakes);
    EXPECT_EQ(game.world().routineCount(), 0u);
}

TEST(FrameLoop, ARoutineEndsWithItsObjectAndWithItsScene) {
    Probe::log().clear();
    TestGame game({.firstScene = "engine_tree", .extraScripts = Probe::registerWith});
    game.step();
    probe("A").startWaiting({1.0f});
    probe("B").startWaiting({1.0f});
    probe("Second").startWaiting({1.0f});
    platform::destroy(*platform::findObject("A"));
    game.step(10);
    // Three routines less the one on the destroyed object. Ten frames are far short of the 1 s
    // wait, so the other two cannot have ended by themselves.
    EXPECT_EQ(game.world().routineCount(), 2u);
    platform::loadScene("engine_next");
    game.step();
    EXPECT_EQ(game.world().routineCount(), 0u);
    // Long enough for the 1 s waits to run out, so a routine that outlived its scene would log its
    // wake here.
    game.step(100);
    for (const auto& e : Probe::log()) EXPECT_FALSE(e.starts_with("wake")) << e;
}

TEST(FrameLoop, ADestroyedObjectGetsNoMoreCallbacks) {
    Probe::log().clear();
    TestGame game({.firstScene = "engine_tree", .extraScripts = Probe::registerWith});
    game.step();
    platform::destroy(*platform::findObject("Root"));
    Probe::log().clear();
    game.step();
    // Destroying the root silences everything below it as well; only the scene's other root still
    // gets its frame.
    EXPECT_EQ(Probe::log(), (std::vector<std::string>{"frame:second"}));
}

TEST(FrameLoop, ApplicationPauseReachesEveryActiveScript) {
    Probe::log().clear();
    TestGame game({.firstScene = "engine_next", .extraScripts = Probe::registerWith});
    game.step();
    game.world().setApplicationPaused(true);
    game.world().setApplicationPaused(false);
    // The three entries are create, start and the first frame: both pause calls are held back,
    // then delivered in order ahead of the next frame's callback.
    EXPECT_EQ(probe("Newcomer").ownLog.size(), 3u) << "heard with the next frame's input";
    game.step();
    EXPECT_EQ(probe("Newcomer").ownLog,
              (std::vector<std::string>{"create", "start", "frame", "pause", "resume", "frame"}));
}

TEST(FrameLoop, TheSameInputGivesTheSameTraceBitForBit) {
    auto run = [] {
        TestGame game({.operatingSystem = "Android 14", .screenWidth = 1080, .screenHeight = 2340});
        for (int frame = 0; frame < 120; ++frame) {
            engine::InputFrame input;
            // Three frames of touch and four without, over and over, with x moving 5 pixels a
            // frame: down in frames 0 to 2, up in 3 to 6, down again at x = 35 in frame 7.
            if (frame % 7 < 3) input.touches.push_back({0, {float(frame * 5), 300.0f}});
            game.world().setInput(input);
            game.step();
        }
        std::string text;
        for (const auto& e : game.world().trace().events()) text += e.dump() + "\n";
        // Each run has its own data directory; everything else must match.
        for (auto at = text.find(game.dataDirectory()); at != std::string::npos; at = text.find(game.dataDirectory()))
            text.replace(at, game.dataDirectory().size(), "DATA");
        return text;
    };
    const std::string first = run();
    // Two empty traces would be equal too, so the first must hold something.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
}

}  // namespace
