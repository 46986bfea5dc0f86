// Tappable pipes, pressed through the real input path: the parent animates, the cue
// and the pin sound follow, and a second later the parent goes with everything below
// it; presses while the game is paused do nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object.h"
#include "tests/jobs/pipes/job_game.h"

namespace {

using job_testing::JobGame;
using job_testing::System;

constexpr const char* PIPE = "Rack/PipeGroup/Pipe";
// Frames in the one second the removal waits, at 60 frames a second.
constexpr long SECOND = 60;

std::vector<std::string> clipsPlayed(JobGame& job, long from, const std::string& object) {
    std::vector<std::string> clips;
    for (const auto& e : job.eventsFrom(from, "animation.play"))
        if (e["object"] == object) clips.push_back(e["clip"]);
    return clips;
}

std::vector<std::string> soundsPlayed(JobGame& job, long from) {
    std::vector<std::string> sounds;
    for (const auto& e : job.eventsFrom(from, "audio.play"))
        if (e["object"] == "GameManager/EffectsPlayer") sounds.push_back(e["clip"]);
    return sounds;
}

std::vector<long> destroyedFrames(JobGame& job, long from) {
    std::vector<long> frames;
    for (const auto& e : job.eventsFrom(from, "object.destroyed")) frames.push_back(e["frame"]);
    return frames;
}

TEST(Pipe, APressAnimatesTheParentAndRemovesItWithAllBelowItOneSecondLater) {
    JobGame job({.scene = "pipes_tree", .play = true});
    const long pressed = job.press(PIPE);
    EXPECT_EQ(clipsPlayed(job, pressed, "Rack/PipeGroup"), std::vector<std::string>{"Pop"});
    EXPECT_EQ(soundsPlayed(job, pressed), std::vector<std::string>{"Sounds/Pin1"});

    job.game().step(SECOND - 3);
    EXPECT_NE(platform::findObject("Rack/PipeGroup/Bracket/Bolt"), nullptr) << "removed before the second was up";
    job.wait(1.0f);
    const auto destroyed = job.eventsFrom(pressed, "object.destroyed");
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0]["object"], "Rack/PipeGroup");
    const long after = destroyed[0]["frame"].get<long>() - pressed;
    EXPECT_TRUE(after == SECOND || after == SECOND + 1) << after;
    for (const char* gone : {"Rack/PipeGroup", "Rack/PipeGroup/Pipe", "Rack/PipeGroup/Bracket/Bolt"})
        EXPECT_EQ(platform::findObject(gone), nullptr) << gone;
    EXPECT_NE(platform::findObject("Rack/OtherGroup/Pipe"), nullptr) << "the neighbour goes too";
    EXPECT_NE(platform::findObject("Rack"), nullptr) << "the grandparent goes too";
}

TEST(Pipe, ASecondPressWithinTheSecondReplaysButTheParentGoesOnceAtTheFirstsSecond) {
    JobGame job({.scene = "pipes_tree", .play = true});
    const long first = job.press(PIPE);
    job.wait(0.5f);
    const long second = job.press(PIPE);
    job.wait(3.0f);
    EXPECT_EQ(clipsPlayed(job, first, "Rack/PipeGroup"), (std::vector<std::string>{"Pop", "Pop"}));
    // The pin sounds alternate.
    EXPECT_EQ(soundsPlayed(job, first), (std::vector<std::string>{"Sounds/Pin1", "Sounds/Pin0"}));
    EXPECT_EQ(job_testing::feedbackOf(job.eventsFrom(first, "haptic")),
              (std::vector<std::string>{"haptic ImpactLight", "haptic ImpactLight"}));
    const auto destroyed = destroyedFrames(job, first);
    ASSERT_EQ(destroyed.size(), 1u) << "removed once only";
    EXPECT_TRUE(destroyed[0] - first == SECOND || destroyed[0] - first == SECOND + 1) << destroyed[0] - first;
    EXPECT_LT(destroyed[0], second + SECOND - 1);
}

// "Repeat" pauses the game at once, a second before the level opens again; the menu's
// own button covers the whole scene, so this is where a paused press reaches a pipe.
TEST(Pipe, APressWhileThePauseIsOnDoesNothingAtAll) {
    JobGame job({.scene = "pipes_tree", .play = true});
    job.game().tapOn("Repeat");
    const long pressed = job.press(PIPE);
    job.wait(0.8f);
    EXPECT_EQ(job.eventsFrom(pressed, "press").size(), 1u) << "the press reached the pipe";
    EXPECT_TRUE(clipsPlayed(job, pressed, "Rack/PipeGroup").empty());
    EXPECT_TRUE(soundsPlayed(job, pressed).empty());
    EXPECT_TRUE(job_testing::feedbackOf(job.eventsFrom(pressed, "haptic")).empty());
    EXPECT_TRUE(destroyedFrames(job, pressed).empty());
}

class PipeCues : public ::testing::TestWithParam<System> {};

// The press is the pipe's one event: Android 35 ms, iOS a light impact.
TEST_P(PipeCues, APressGivesTheLightCueOfItsSystemAndStillRemovesTheParent) {
    JobGame job({.operatingSystem = GetParam().operatingSystem,
                 .disableVib = GetParam().disableVib,
                 .scene = "pipes_tree",
                 .play = true});
    const long pressed = job.press(PIPE);
    job.wait(1.1f);
    std::vector<nlohmann::json> feedback;
    for (const char* kind : {"vibrate", "vibrate.pattern", "haptic"})
        for (auto& e : job.eventsFrom(pressed, kind)) feedback.push_back(e);
    EXPECT_EQ(job_testing::feedbackOf(feedback), felt(GetParam(), {{"vibrate 35", "haptic ImpactLight"}}));
    EXPECT_EQ(destroyedFrames(job, pressed).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Pipes, PipeCues, ::testing::ValuesIn(job_testing::SYSTEMS));

}  // namespace
