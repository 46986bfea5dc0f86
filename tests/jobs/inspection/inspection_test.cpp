// Bottle inspection through the real input path: presses on the two buttons standing
// in the scene, found where the main camera shows them. Each bottle's answer comes
// from its name ("OK" good, "Bad" bad), as the player reads it off the bottle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hud/hud.h"
#include "jobs/inspection/inspection.h"
#include "platform/object.h"
#include "tests/jobs/pipes/job_game.h"
#include "tests/jobs/pipes/recorded_run.h"

namespace {

using job_testing::Cue;
using job_testing::JobGame;
using job_testing::JobGameOptions;
using job_testing::System;

// A bottle's move to its next place takes 0.4 s; the judged one is parked after 0.5 s.
constexpr float BETWEEN_ANSWERS = 0.6f;

chorechamp::Inspection& job() { return *chorechamp::Inspection::Instance(); }

std::string rightButtonFor(const platform::Object& bottle) {
    return bottle.name().find("OK") != std::string::npos ? "buttonOK" : "buttonBad";
}

// The clips asked of the bottles in one frame, as "index:clip".
std::vector<std::string> bottleClips(JobGame& game, long frame) {
    std::vector<std::string> clips;
    for (const auto& e : game.eventsFrom(frame, "animation.play")) {
        if (e["frame"] != frame) continue;
        for (std::size_t i = 0; i < job().bottles.size(); ++i)
            if (e["object"] == "Conveyor/" + job().bottles[i]->name())
                clips.push_back(std::to_string(i) + ":" + e["clip"].get<std::string>());
    }
    return clips;
}

std::vector<std::string> particlesPlayed(JobGame& game, long from, long to) {
    std::vector<std::string> played;
    for (const auto& e : game.eventsFrom(from, "particles.play"))
        if (e["frame"] <= to) played.push_back(e["object"]);
    return played;
}

struct QueueCase {
    const char* scene;  // a fixture scene, or empty for the level's own
    std::int32_t level;
};
void PrintTo(const QueueCase& c, std::ostream* out) { *out << (*c.scene ? c.scene : "Level") << c.level; }
class InspectionQueue : public ::testing::TestWithParam<QueueCase> {};

// Every bottle judged right: each answer brings the next bottle in, the one after it
// next in line (at the end of the queue, bottle 0, which is hidden and shows nothing),
// bursts, and parks the judged bottle half a second later; the last finishes the job.
TEST_P(InspectionQueue, RightAnswersWalkTheQueueToTheFinish) {
    JobGame game({.level = GetParam().level, .scene = GetParam().scene, .play = true});
    const int n = static_cast<int>(job().bottles.size());
    ASSERT_GE(n, 2);
    EXPECT_EQ(job().bottlesCount, n);
    for (int c = 0; c < n; ++c) {
        platform::Object* judged = job().bottles[std::size_t(c)].get();
        ASSERT_EQ(job().currentBottle, c);
        const long pressed = game.press(rightButtonFor(*judged));
        EXPECT_EQ(job().matches, c + 1);
        EXPECT_FALSE(judged->activeSelf()) << "a judged bottle is hidden at once";
        const std::vector<std::string> expected =
            c + 2 < n ? std::vector<std::string>{std::to_string(c + 1) + ":Bottle1", std::to_string(c + 2) + ":Bottle2"}
            : c + 1 < n ? std::vector<std::string>{std::to_string(c + 1) + ":Bottle1", "0:Bottle2"}
                        : std::vector<std::string>{"0:Bottle1", "1:Bottle2"};
        EXPECT_EQ(bottleClips(game, pressed), expected) << "answer " << c;
        const bool last = c == n - 1;
        const std::vector<std::string> particles =
            last ? std::vector<std::string>{"Inspection/ConfettiLeft", "Inspection/ConfettiRight"}
                 : std::vector<std::string>{"Inspection/SmallBurst"};
        EXPECT_EQ(particlesPlayed(game, pressed, pressed + 1), particles);
        game.wait(BETWEEN_ANSWERS);
        const platform::Vector3 parked = judged->position();
        EXPECT_EQ(parked.x, 2.5f);
        EXPECT_EQ(parked.y, 23.8f);
        EXPECT_EQ(parked.z, -10.5f);
    }
    EXPECT_EQ(job().currentBottle, 0) << "the queue wraps once the job is done";
    std::vector<float> fills;
    for (const auto& e : game.game().events("image.fill")) fills.push_back(e["amount"]);
    ASSERT_EQ(fills.size(), std::size_t(n));
    for (int c = 0; c < n; ++c) EXPECT_FLOAT_EQ(fills[std::size_t(c)], float(c + 1) / float(n));
    const chorechamp::Save saved = game.saved();
    EXPECT_EQ(saved.currentLevel, GetParam().level + 1);
    EXPECT_EQ(saved.money, 50);
}

INSTANTIATE_TEST_SUITE_P(Inspection, InspectionQueue,
                         ::testing::Values(QueueCase{"inspection_two", 1}, QueueCase{"", 4}, QueueCase{"", 11},
                                           QueueCase{"", 18}, QueueCase{"", 25}));

struct NamesCase {
    const char* first;   // accepted for "BottleOKBad1", whose name holds both words
    const char* second;  // fails on "Bottle2", whose name holds neither
};
void PrintTo(const NamesCase& c, std::ostream* out) { *out << c.first << " then " << c.second; }
class InspectionNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(InspectionNames, BothWordsPassEitherButtonAndNeitherFailsEither) {
    JobGame game({.scene = "inspection_names", .play = true});
    const long accepted = game.press(GetParam().first);
    EXPECT_EQ(job().matches, 1);
    EXPECT_TRUE(game.eventsFrom(accepted, "text.set").empty());
    game.wait(BETWEEN_ANSWERS);
    const long failed = game.press(GetParam().second);
    EXPECT_EQ(job().matches, 1);
    const auto texts = game.eventsFrom(failed, "text.set");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]["text"], "TRY AGAIN");
    std::size_t shakes = 0;
    for (const auto& e : game.eventsFrom(failed, "animation.play")) shakes += e["object"] == "Main Camera";
    EXPECT_EQ(shakes, 1u);
    EXPECT_EQ(game.saved().currentLevel, 1);
}

INSTANTIATE_TEST_SUITE_P(Inspection, InspectionNames,
                         ::testing::Values(NamesCase{"buttonOK", "buttonBad"}, NamesCase{"buttonBad", "buttonOK"}));

struct OrderCase {
    const char* name;
    std::vector<std::string> presses;  // in inspection_two: bottle 0 is OK, bottle 1 bad
    const char* judged;                // the first sign of the last press's judgement
};
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }
class InspectionPressOrder : public ::testing::TestWithParam<OrderCase> {};

// A press is judged first, then the tap sound plays, then the button animates — also
// when the answer ends the job and pauses the game.
TEST_P(InspectionPressOrder, JudgeThenTapThenAnimate) {
    JobGame game({.scene = "inspection_two", .play = true});
    long pressed = 0;
    for (const auto& button : GetParam().presses) {
        pressed = game.press(button);
        game.wait(BETWEEN_ANSWERS);
    }
    const std::string button = GetParam().presses.back();
    std::vector<std::string> order;
    for (const auto& e : game.game().world().trace().events()) {
        if (e["frame"] != pressed) continue;
        const std::string kind = e["event"];
        const std::string what = kind == "text.set" ? e["text"].get<std::string>() : e.value("object", "");
        if (kind + " " + what == GetParam().judged && order.empty()) order.push_back("judged");
        if (kind == "audio.play" && e["clip"] == "Sounds/Tap") order.push_back("tap");
        if (kind == "animation.play" && e["object"] == button) order.push_back("animated");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"judged", "tap", "animated"}));
}

INSTANTIATE_TEST_SUITE_P(
    Inspection, InspectionPressOrder,
    ::testing::Values(OrderCase{"RightAnswer", {"buttonOK"}, "image.fill HUD/Progress/ProgressBar/Fill"},
                      OrderCase{"FinishingAnswer", {"buttonOK", "buttonBad"}, "text.set NEXT JOB"},
                      OrderCase{"WrongAnswer", {"buttonBad"}, "text.set TRY AGAIN"}),
    [](const auto& row) { return std::string(row.param.name); });

struct PausedCase {
    const char* name;
    std::vector<std::string> before;  // answers that end the job first
};
void PrintTo(const PausedCase& c, std::ostream* out) { *out << c.name; }
class InspectionWhilePaused : public ::testing::TestWithParam<PausedCase> {};

// After the job's end the game is paused: until the end screen's button comes up a
// second later, presses reach the buttons and must do nothing at all.
TEST_P(InspectionWhilePaused, APressNeitherJudgesNorTapsNorAnimates) {
    JobGame game({.scene = "inspection_two", .play = true});
    for (const auto& button : GetParam().before) game.press(button);
    const int matches = job().matches;
    const long pressed = game.press("buttonOK");
    EXPECT_EQ(game.eventsFrom(pressed, "press").size(), 1u) << "the press reached the button";
    EXPECT_EQ(job().matches, matches);
    for (const auto& e : game.eventsFrom(pressed, "audio.play")) EXPECT_NE(e["clip"], "Sounds/Tap");
    for (const auto& e : game.eventsFrom(pressed, "animation.play")) EXPECT_NE(e["object"], "buttonOK");
    EXPECT_TRUE(game.eventsFrom(pressed, "image.fill").empty());
}

INSTANTIATE_TEST_SUITE_P(Inspection, InspectionWhilePaused,
                         ::testing::Values(PausedCase{"AfterTheFinish", {"buttonOK", "buttonBad"}},
                                           PausedCase{"AfterAFailure", {"buttonBad"}}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Inspection, AButtonOfAnotherNameOnlyTapsAndAnimates) {
    JobGame game({.scene = "inspection_names", .play = true});
    const long pressed = game.press("buttonHelp");
    std::vector<std::string> seen;
    for (const auto& e : game.eventsFrom(pressed, "audio.play")) seen.push_back(e["clip"]);
    for (const auto& e : game.eventsFrom(pressed, "animation.play")) seen.push_back(e["object"]);
    EXPECT_EQ(seen, (std::vector<std::string>{"Sounds/Tap", "buttonHelp"}));
    EXPECT_EQ(job().matches, 0);
    EXPECT_TRUE(game.eventsFrom(pressed, "image.fill").empty());
    EXPECT_TRUE(game.eventsFrom(pressed, "text.set").empty());
}

class InspectionCues : public ::testing::TestWithParam<System> {};

// Per event: a right answer, Android 35 ms / iOS Failure; the last right answer adds
// the success pattern / Success; a wrong answer, Android 55 ms from the job and from
// the level's failure, and no iOS cue.
TEST_P(InspectionCues, EachEventGivesItsCueOnItsSystem) {
    const Cue right{"vibrate 35", "haptic Failure"};
    const Cue finished{"pattern", "haptic Success"};
    const Cue wrong{"vibrate 55", ""};
    const JobGameOptions options{.operatingSystem = GetParam().operatingSystem,
                                 .disableVib = GetParam().disableVib,
                                 .scene = "inspection_two",
                                 .play = true};
    {
        JobGame game(options);
        game.press("buttonOK");
        game.wait(BETWEEN_ANSWERS);
        game.press("buttonBad");
        EXPECT_EQ(job_testing::feedbackOf(game.game()), felt(GetParam(), {right, right, finished}));
    }
    {
        JobGame game(options);
        game.press("buttonBad");
        EXPECT_EQ(job_testing::feedbackOf(game.game()), felt(GetParam(), {wrong, wrong}));
    }
}

INSTANTIATE_TEST_SUITE_P(Inspection, InspectionCues, ::testing::ValuesIn(job_testing::SYSTEMS));

class InspectionRecorded : public ::testing::TestWithParam<job_testing::RecordedSession> {};

// Level 4 played by the chorechamp command from recorded presses: every bottle judged
// right finishes it; a bad bottle passed as OK fails it.
TEST_P(InspectionRecorded, Level4EndsAsThePlayerPlayedIt) { job_testing::expectRecordedEnd(GetParam(), 420); }

INSTANTIATE_TEST_SUITE_P(Inspection, InspectionRecorded,
                         ::testing::Values(job_testing::RecordedSession{"inspection_level4.jsonl", 4, true},
                                           job_testing::RecordedSession{"inspection_level4_wrong.jsonl", 4, false}));

// Every right answer is ticked at once over the bottle judged, on screen above it; the
// tick goes again before long, and a wrong answer gets the ring and no tick.
TEST(Inspection, EachRightAnswerIsTickedOverTheBottleJudged) {
    JobGame game({.level = 4, .play = true});
    const platform::Camera& camera = *platform::mainCamera();
    const int n = static_cast<int>(job().bottles.size());
    for (int c = 0; c < n - 1; ++c) {
        SCOPED_TRACE(c);
        const platform::Object& judged = *job().bottles[std::size_t(c)];
        const platform::Vector3 bottle = camera.worldToScreenPoint(judged.position());
        const long pressed = game.press(rightButtonFor(judged));
        std::vector<long> ticked;
        for (const auto& e : game.eventsFrom(pressed, "object.shown"))
            if (e["object"] == "Inspection/RightMark/Tick") ticked.push_back(e["frame"]);
        EXPECT_EQ(ticked, std::vector<long>{pressed});
        const platform::Object* tick = platform::findObject("Inspection/RightMark/Tick");
        ASSERT_NE(tick, nullptr);
        const platform::Vector3 shown = camera.worldToScreenPoint(tick->position());
        EXPECT_NEAR(shown.x, bottle.x, 40.0f) << "over the bottle judged";
        EXPECT_GT(shown.y, bottle.y) << "above it";
        game.wait(1.0f);
        EXPECT_EQ(platform::findObject("Inspection/RightMark/Tick"), nullptr) << "gone before long";
    }
    const platform::Object& next = *job().bottles[std::size_t(n - 1)];
    const long wrong = game.press(rightButtonFor(next) == "buttonOK" ? "buttonBad" : "buttonOK");
    EXPECT_EQ(game.hud().flowState(), "GameOver");
    for (const auto& e : game.eventsFrom(wrong, "object.shown")) EXPECT_NE(e["object"], "Inspection/RightMark/Tick");
}

}  // namespace
