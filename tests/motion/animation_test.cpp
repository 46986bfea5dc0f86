// Animation clips as scripts and players see them: which clip plays, the pose at known
// times, once and loop, the active flag, and clip events — once per pass, with their
// argument, to the animated object's own enabled scripts only.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/animation.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "tests/motion/component_refusal.h"
#include "tests/motion/event_log.h"
#include "tests/support/test_game.h"

namespace {

using motion_test::EventLog;
using platform::Animation;
using platform::Object;
using platform::WrapMode;
using testing_support::TestGame;

// One game step in seconds. Clip times in these tests turn into whole frames through it: 0.1 s is
// 6 frames, Swing's 0.4 s is 24.
constexpr float FRAME = 1.0f / 60.0f;

// Reads the angle from the half angle a quaternion stores, z = sin(a/2) and w = cos(a/2), so it
// holds only for a turn purely about z. atan2 keeps the sign: half angle -40 gives -80 degrees.
float zDegrees(const platform::Quaternion& q) { return 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f; }

class AnimationTest : public ::testing::Test {
protected:
    // The event log is shared by all tests in the process, so it is emptied before the first
    // frame. That step is frame 1, which is why a clip begun by start() shows its first pose in
    // frame 2, the number the expected log entries count from.
    AnimationTest() {
        EventLog::log().clear();
        game.step();
        game.clearTrace();  // the spinner's start, on its own
    }

    Object& axe() { return *platform::findObject("Axe"); }
    Animation& animation() { return *axe().getComponent<Animation>(); }
    // Plays the clip and runs the frame whose animation step shows its first pose.
    void start(std::string_view clip) {
        // A failed assertion here returns from this helper only; the calling test is marked failed
        // but runs on.
        ASSERT_TRUE(animation().play(clip));
        game.step();
    }
    // Frames that take the clip from where it is to `seconds` further on.
    void runFor(float seconds) { game.step(long(std::lround(seconds / FRAME))); }

    TestGame game{{.firstScene = "motion_animated", .extraScripts = EventLog::registerWith}};
};

TEST_F(AnimationTest, PlayStartsTheDefaultClipAndStopHoldsThePose) {
    EXPECT_FALSE(animation().isPlaying());
    ASSERT_TRUE(animation().play());
    EXPECT_TRUE(animation().isPlaying());
    EXPECT_EQ(animation().currentClip(), "Swing");
    // The first of these frames shows time 0, so the clip is stopped 9 frames in, at 0.15 s, well
    // before its end. The pose held is therefore a mid-swing one and not the last.
    game.step(10);
    animation().stop();
    EXPECT_FALSE(animation().isPlaying());
    const platform::Vector3 held = axe().localPosition();
    EXPECT_GT(held.x, 0.0f);
    game.step(10);
    EXPECT_EQ(axe().localPosition(), held);

    const auto plays = game.events("animation.play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["object"], "Axe");
    EXPECT_EQ(plays[0]["clip"], "Swing");
    ASSERT_EQ(game.count("animation.stop"), 1u);
    EXPECT_EQ(game.events("animation.stop")[0]["object"], "Axe");
}

TEST_F(AnimationTest, AnUnknownClipIsRefusedAndWhatPlaysGoesOn) {
    start("Swing");
    EXPECT_FALSE(animation().play("Swish"));
    EXPECT_TRUE(animation().isPlaying());
    EXPECT_EQ(animation().currentClip(), "Swing");
    // Only the play from start() is traced; a refused name leaves no play event.
    EXPECT_EQ(game.count("animation.play"), 1u);
}

TEST_F(AnimationTest, ThePoseFollowsTheKeysInStraightLines) {
    // Swing turns to -80 degrees by 0.2 s and slides 2 units along x over its 0.4 s.
    struct Case {
        float time;
        float degrees;
        float x;
    };
    // Sliding 2 units in 0.4 s is 5 units a second, so 0.1 s gives 0.5. The turn reaches half of
    // -80 at 0.1 s and stays at -80 after its last key at 0.2 s, while the slide goes on.
    const Case cases[] = {{0.0f, 0.0f, 0.0f}, {0.1f, -40.0f, 0.5f}, {0.2f, -80.0f, 1.0f}, {0.3f, -80.0f, 1.5f}};
    for (const auto& c : cases) {
        // Each case plays from the beginning again, so the times don't add up across cases.
        start("Swing");
        runFor(c.time);
        EXPECT_NEAR(zDegrees(axe().localRotation()), c.degrees, 0.01f) << "at " << c.time << " s";
        EXPECT_NEAR(axe().localPosition().x, c.x, 0.001f) << "at " << c.time << " s";
    }
}

TEST_F(AnimationTest, PlayingOnceEndsOnTheLastPoseAndLoopingStartsOver) {
    struct Case {
        WrapMode mode;
        bool playingAfterHalfASecond;
        float x;
    };
    // Half a second is 0.1 s past the clip's end. Once stays on the last pose, x = 2; Loop is 0.1
    // s into its second pass, x = 0.5.
    for (const Case& c : {Case{WrapMode::Once, false, 2.0f}, Case{WrapMode::Loop, true, 0.5f}}) {
        animation().setWrapMode(c.mode);
        start("Swing");
        runFor(0.5f);
        EXPECT_EQ(animation().isPlaying(), c.playingAfterHalfASecond);
        EXPECT_NEAR(axe().localPosition().x, c.x, 0.001f);
    }
}

TEST_F(AnimationTest, ANamedClipStartsFromItsBeginningAndStopsTheOneBefore) {
    start("Swing");
    runFor(0.2f);
    // Swing is still playing at 0.2 s, x = 1, so x and time at zero show that playing the same
    // clip again rewinds it.
    start("Swing");
    EXPECT_NEAR(axe().localPosition().x, 0.0f, 1e-6f);
    EXPECT_NEAR(animation().time(), 0.0, 1e-9);

    runFor(0.1f);
    const platform::Vector3 left = axe().localPosition();
    start("Blink");
    runFor(0.3f);
    EXPECT_EQ(axe().localPosition(), left) << "Swing no longer moves the axe";
    // The first pass logs frames 2 and 8 and runs to frame 14. The restart shows its first pose in
    // frame 15 and reaches 0.1 s in frame 21. Swing's end event, 4, is missing because neither
    // pass got that far.
    EXPECT_EQ(EventLog::log(), (std::vector<std::string>{"axe:10@2", "axe:1@8", "axe:10@15", "axe:1@21"}));
}

TEST_F(AnimationTest, EventsFireOncePerPassWithTheirArgument) {
    // Swing marks 10 at 0 s, 1 at 0.1 s and 4 at its end, 0.4 s. Started in frame 2.
    struct Case {
        WrapMode mode;
        float seconds;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {WrapMode::Once, 1.0f, {"axe:10@2", "axe:1@8", "axe:4@26"}},
        // At the wrap the end's event and the start's come in the same frame.
        {WrapMode::Loop,
         1.0f,
         {"axe:10@2", "axe:1@8", "axe:4@26", "axe:10@26", "axe:1@32", "axe:4@50", "axe:10@50", "axe:1@56"}},
    };
    for (const auto& c : cases) {
        // A new game for each case starts the frame count over, so both expected lists begin at
        // frame 2.
        TestGame fresh({.firstScene = "motion_animated", .extraScripts = EventLog::registerWith});
        EventLog::log().clear();
        fresh.step();
        auto& a = *platform::findObject("Axe")->getComponent<Animation>();
        a.setWrapMode(c.mode);
        a.play("Swing");
        // One frame for the pose at time 0, then 60 more, so the run ends in frame 62. A loop
        // takes 24 frames, which puts the wraps in frames 26 and 50; the third would come in frame
        // 74.
        fresh.step(1 + long(std::lround(c.seconds / FRAME)));
        EXPECT_EQ(EventLog::log(), c.expected);
    }
}

TEST_F(AnimationTest, AnEventAtTheStartFiresInTheFirstStep) {
    start("Swing");
    EXPECT_EQ(EventLog::log(), (std::vector<std::string>{"axe:10@2"}));
}

TEST_F(AnimationTest, EventsReachOnlyTheEnabledScriptsOfTheAnimatedObject) {
    start("Swing");
    runFor(0.5f);
    // Without this an empty log would let the loop below pass without checking anything.
    ASSERT_FALSE(EventLog::log().empty());
    for (const auto& entry : EventLog::log()) EXPECT_TRUE(entry.starts_with("axe:")) << entry;
}

TEST_F(AnimationTest, SwitchingToOnceWhileLoopingEndsThePassUnderWay) {
    animation().setWrapMode(WrapMode::Loop);
    start("Swing");
    runFor(0.5f);  // 0.1 s into the second pass
    animation().setWrapMode(WrapMode::Once);
    // This brings the second pass to 0.3 s, still short of its end; the next 0.2 s carries it past
    // 0.4 s, where it stops on the last pose.
    runFor(0.2f);
    EXPECT_TRUE(animation().isPlaying());
    runFor(0.2f);
    EXPECT_FALSE(animation().isPlaying());
    EXPECT_NEAR(axe().localPosition().x, 2.0f, 0.001f);
}

TEST_F(AnimationTest, ActiveKeysHoldUntilTheNextKey) {
    // Blink hides Blade from 0.1 s to 0.2 s and grows Blade/Tip to 3 by 0.2 s.
    Object& blade = axe().child(0);
    Object& tip = blade.child(0);
    start("Blink");
    // Entry n is the state at n/60 s, since start() has already shown time 0 and the loop checks
    // before it steps. The key at 0.1 s takes effect in entry 6 and the one at 0.2 s in entry 12.
    const bool activeAt[] = {true,  true,  true,  true,  true,  true,  // 0 .. 0.083 s
                             false, false, false, false, false, false, true, true};
    for (std::size_t frame = 0; frame < std::size(activeAt); ++frame) {
        EXPECT_EQ(blade.activeSelf(), activeAt[frame]) << "frame " << frame << " of the clip";
        game.step();
    }
    // The tip reaches its full scale although its parent was hidden for half of the growth.
    EXPECT_NEAR(tip.localScale().x, 3.0f, 1e-5f);
    // One event for each change, not one for each frame the key holds.
    EXPECT_EQ(game.count("object.hidden"), 1u);
    EXPECT_EQ(game.count("object.shown"), 1u);
}

// A strength bar's needle sweeps along its bar: the clip moves the interface element
// among its anchors.
TEST_F(AnimationTest, AnInterfaceElementSlidesAlongItsAnchoredPosition) {
    Object& needle = *platform::findObject("Needle");
    auto* rect = needle.getComponent<platform::RectTransform>();
    ASSERT_NE(rect, nullptr);
    ASSERT_TRUE(needle.getComponent<Animation>()->play("Sweep"));
    // Shows the pose at time 0, so that each quarter second below adds 225 units to x.
    game.step();
    for (const float x : {225.0f, 450.0f, 675.0f, 900.0f}) {
        runFor(0.25f);
        EXPECT_NEAR(rect->anchoredPosition().x, x, 0.01f);
        EXPECT_NEAR(rect->anchoredPosition().y, 5.0f, 0.001f);
    }
    // The element's transform is the interface's business, not the clip's.
    EXPECT_EQ(needle.localPosition(), (platform::Vector3{0, 0, 0}));
}

TEST_F(AnimationTest, AClipFromAClipFileAndAClipThatPlaysOnStart) {
    start("Nod");
    runFor(0.25f);
    EXPECT_NEAR(axe().localPosition().y, -0.5f, 0.001f);
    // Nod's first pose is in frame 2, and 0.25 s is 15 frames, so its event falls in frame 17.
    EXPECT_EQ(EventLog::log(), (std::vector<std::string>{"axe:7@17"}));

    // Spinner turns once a second from the first frame on; this is frame 17.
    Object& spinner = *platform::findObject("Spinner");
    EXPECT_TRUE(spinner.getComponent<Animation>()->isPlaying());
    // Frame 1 showed the spinner at 0 degrees, so 16 frames of 6 degrees have passed: 96 degrees.
    EXPECT_NEAR(zDegrees(spinner.localRotation()), 16 * 360.0f / 60.0f, 0.01f);
}

TEST_F(AnimationTest, ACopyPlaysOnlyWhenItsComponentPlaysOnStart) {
    start("Swing");
    Object& axeCopy = platform::copyObject(axe(), nullptr);
    Object& spinnerCopy = platform::copyObject(*platform::findObject("Spinner"), nullptr);
    // Drops the play event of Swing, so that what is counted below comes from the copies alone.
    game.clearTrace();
    game.step(6);
    const auto plays = game.events("animation.play");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["object"], "Spinner");
    // The copies are made after frame 2, so the spinner's copy starts in the next one. Its first
    // pose takes frame 3, and the 5 frames up to frame 8 turn it 30 degrees.
    EXPECT_EQ(plays[0]["frame"], 3);
    EXPECT_FALSE(axeCopy.getComponent<Animation>()->isPlaying());
    EXPECT_TRUE(axeCopy.getComponent<Animation>()->play("Blink"));
    ASSERT_TRUE(spinnerCopy.getComponent<Animation>()->isPlaying());
    EXPECT_NEAR(zDegrees(spinnerCopy.localRotation()), 5 * 360.0f / 60.0f, 0.01f);
}

TEST(AnimationContent, BrokenClipsAreRefusedWithTheirPlace) {
    struct Case {
        const char* component;
        const char* place;
    };
    // In order: an unknown property, a key earlier than the one before it, three values where an
    // anchored position is given, a default that names no listed clip, an event after the clip's
    // length, and a clip file that is refused. For the keys out of order the place is the second
    // key, 0.2 after 0.5.
    const Case cases[] = {
        {R"({"type": "Animation", "clips": {"A": {"curves": [{"path": "", "property": "colour", "keys": [[0, [0, 0, 0]]]}]}}})",
         "clips.A.curves[0].property"},
        {R"({"type": "Animation", "clips": {"A": {"curves": [{"property": "scale", "keys": [[0.5, [1, 1, 1]], [0.2, [2, 2, 2]]]}]}}})",
         "clips.A.curves[0].keys[1]"},
        {R"({"type": "Animation", "clips": {"A": {"curves": [{"property": "anchoredPosition", "keys": [[0, [1, 2, 3]]]}]}}})",
         "clips.A.curves[0].keys[0]"},
        {R"({"type": "Animation", "default": "B", "clips": {"A": {"length": 1}}})", "default"},
        {R"({"type": "Animation", "clips": {"A": {"length": 0.2, "events": [{"time": 0.3, "method": "M"}]}}})",
         "clips.A.events"},
        {R"({"type": "Animation", "clips": {"A": "Animations/motion_None"}})", "clips.A"},
    };
    TestGame game;
    for (const auto& c : cases) {
        const std::string why = motion_test::refusal(game.world(), c.component);
        // Looks for the place anywhere in the message, so the rest of its wording may change
        // freely.
        EXPECT_NE(why.find(c.place), std::string::npos) << c.component << " gave: \"" << why << "\"";
    }
}

}  // namespace
