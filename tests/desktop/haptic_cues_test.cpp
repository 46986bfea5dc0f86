// `run --show-haptics`: each vibration or haptic feedback the game asks for shows as
// a glow that lasts 100 to 300 ms and fades out; anything else shows nothing.
#include <gtest/gtest.h>

#include <optional>

#include "desktop/haptic_cues.h"

namespace {

// Trace lines go through cueFor one at a time at time 10.0, against a table of expected lengths
// where nullopt means no cue; a separate test follows one cue from notice through glowAt as it
// fades.
struct CueCase {
    const char* event;  // a trace line
    std::optional<double> seconds;
};

class Cues : public ::testing::TestWithParam<CueCase> {};

TEST_P(Cues, LastAsLongAsTheFeedbackWithinBounds) {
    const auto cue = desktop::HapticCues::cueFor(nlohmann::json::parse(GetParam().event), 10.0);
    // A mismatch ends the test here, so below this line a present cue also means a present
    // expected length to dereference.
    ASSERT_EQ(cue.has_value(), GetParam().seconds.has_value()) << GetParam().event;
    if (cue) {
        EXPECT_DOUBLE_EQ(cue->seconds, *GetParam().seconds) << GetParam().event;
        EXPECT_DOUBLE_EQ(cue->start, 10.0);
    }
}

// 55 ms is raised to 0.1 s and 1000 ms cut to 0.3 s; the pattern lasts its sum, 0 + 7 x 25 = 175
// ms.
INSTANTIATE_TEST_SUITE_P(
    Table, Cues,
    ::testing::Values(
        CueCase{R"({"event": "vibrate", "milliseconds": 55})", 0.1},
        CueCase{R"({"event": "vibrate", "milliseconds": 200})", 0.2},
        CueCase{R"({"event": "vibrate", "milliseconds": 1000})", 0.3},
        CueCase{R"({"event": "vibrate.pattern", "durations": [0, 25, 25, 25, 25, 25, 25, 25], "repeat": -1})", 0.175},
        CueCase{R"({"event": "haptic", "type": "ImpactLight"})", 0.12},
        CueCase{R"({"event": "haptic", "type": "Success"})", 0.25},
        CueCase{R"({"event": "haptic", "type": "Failure"})", 0.3},
        CueCase{R"({"event": "audio.play", "clip": "Sounds/Tap"})", std::nullopt}),
    [](const auto& tested) { return "case" + std::to_string(tested.index); });

TEST(Cues, GlowFadesOutOverTheCueAndThenIsGone) {
    desktop::HapticCues cues;
    cues.notice({nlohmann::json::parse(R"({"event": "vibrate", "milliseconds": 200})")}, 5.0);
    ASSERT_TRUE(cues.glowAt(5.0));
    EXPECT_FLOAT_EQ(cues.glowAt(5.0)->strength, 1.0f);
    ASSERT_TRUE(cues.glowAt(5.1));
    // 0.1 s into a 0.2 s cue leaves 1 - 0.1 / 0.2 = 0.5.
    EXPECT_NEAR(cues.glowAt(5.1)->strength, 0.5f, 1e-4);
    EXPECT_FALSE(cues.glowAt(5.25));
}

}  // namespace
