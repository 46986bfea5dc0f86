// Animal feeding through the real input path and the real 2D physics: the player taps
// the pipes that hold the food up, the food falls, and what reaches the animals is
// eaten and judged by its picture. Fixture scenes drop each lane straight onto a wide
// trough (feeding_lanes also rolls three lanes over boards on the way down).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "jobs/feeding/feed.h"
#include "jobs/feeding/fruit.h"
#include "platform/object.h"
#include "platform/rendering.h"
#include "tests/jobs/pipes/job_game.h"
#include "tests/jobs/pipes/recorded_run.h"

namespace {

using job_testing::Cue;
using job_testing::JobGame;
using job_testing::JobGameOptions;
using job_testing::System;

// Long enough for a pipe to go (1 s) and what it held to come down and settle.
constexpr float DROP_SECONDS = 3.0f;

// Taps the pipes holding the pieces, a moment apart, and waits for them to come down.
// Pieces that reach the animals after the job's end are let go together with the one
// that ends it: a second later the end screen's button covers the scene.
void release(JobGame& job, const std::vector<std::string>& pieces) {
    for (const auto& piece : pieces) {
        job.press("Pipes/Pipe" + piece + "/Pipe");
        job.wait(0.2f);
    }
    job.wait(DROP_SECONDS);
}

chorechamp::Feed& feedOn(const char* object) { return *platform::findObject(object)->getComponent<chorechamp::Feed>(); }

// A piece of food by its place below "Food" (names may repeat); none once it is hidden.
platform::Object* pieceAt(std::size_t index) {
    platform::Object* food = platform::findObject("Food");
    if (food == nullptr || index >= food->childCount()) return nullptr;
    platform::Object& piece = food->child(index);
    return piece.activeInHierarchy() ? &piece : nullptr;
}

std::vector<float> fills(JobGame& job) {
    std::vector<float> amounts;
    for (const auto& e : job.game().events("image.fill"))
        if (e["object"] == "HUD/Progress/ProgressBar/Fill") amounts.push_back(e["amount"]);
    return amounts;
}

std::size_t foodSounds(JobGame& job) {
    std::size_t n = 0;
    for (const auto& e : job.game().events("audio.play")) n += e["clip"] == "Sounds/Food";
    return n;
}

std::size_t endTexts(JobGame& job, const char* text) {
    std::size_t n = 0;
    for (const auto& e : job.game().events("text.set")) n += e["object"] == "HUD/TapToPlayText" && e["text"] == text;
    return n;
}

std::size_t contactsWith(JobGame& job, const char* feedObject) {
    std::size_t n = 0;
    for (const auto& e : job.game().events("collision2d.begin"))
        n += e["object"] == feedObject || e["other"] == feedObject;
    return n;
}

TEST(Feeding, AContactByTheLastNameTakenIsIgnoredAndAnEmptyNameCountsAsTakenAtFirst) {
    // Lanes: "" (0), "Twin" (1), "Twin" (2), "Fish" (3); two good pieces finish.
    JobGame job({.scene = "feeding_names", .play = true});
    chorechamp::Feed& feed = feedOn("Trough");
    release(job, {"Unnamed"});
    EXPECT_NE(pieceAt(0), nullptr) << "an empty name is ignored while nothing was eaten";
    EXPECT_EQ(feed.foodEaten, 0);
    release(job, {"Twin2"});
    EXPECT_EQ(pieceAt(1), nullptr);
    EXPECT_EQ(feed.foodEaten, 1);
    release(job, {"Twin3"});
    EXPECT_NE(pieceAt(2), nullptr) << "the second of a name stays where it rests";
    EXPECT_EQ(feed.foodEaten, 1);
    release(job, {"Fish"});
    EXPECT_EQ(feed.foodEaten, 2);
    EXPECT_EQ(endTexts(job, "NEXT JOB"), 1u);
    EXPECT_EQ(feed.lastFood, "Fish");
}

struct BadCase {
    const char* name;
    std::vector<std::string> before;    // released one by one before the bad piece
    std::vector<std::string> released;  // let go together, the bad piece first
    int counted;                        // good pieces counted before the failure
};
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }
class FeedingBadFood : public ::testing::TestWithParam<BadCase> {};

// The first bad piece fails the job once; what comes after is hidden, never counted.
TEST_P(FeedingBadFood, FailsOnceAndHidesTheRestWithoutCounting) {
    JobGame job({.scene = "feeding_lanes", .play = true});
    for (const auto& piece : GetParam().before) release(job, {piece});
    release(job, GetParam().released);
    const chorechamp::Feed& feed = feedOn("Trough");
    EXPECT_TRUE(feed.failed);
    EXPECT_EQ(feed.foodEaten, GetParam().counted);
    EXPECT_EQ(foodSounds(job), std::size_t(GetParam().counted));
    EXPECT_EQ(endTexts(job, "TRY AGAIN"), 1u);
    for (const auto& piece : GetParam().released)
        EXPECT_EQ(platform::findObject("Food/" + piece), nullptr) << piece << " was not eaten";
    for (const auto& piece : GetParam().before) EXPECT_EQ(platform::findObject("Food/" + piece), nullptr) << piece;
    EXPECT_EQ(job.saved().currentLevel, 1) << "a failure keeps the level";
}

INSTANTIATE_TEST_SUITE_P(Feeding, FeedingBadFood,
                         ::testing::Values(BadCase{"BadFirst", {}, {"FishBad", "Apple"}, 0},
                                           BadCase{"BadLater", {"Apple"}, {"FishBad", "CornBad", "Carrot"}, 1}),
                         [](const auto& row) { return std::string(row.param.name); });

struct ConversionCase {
    const char* name;
    const char* piece;  // a bad piece whose lane rolls it over a board
    const char* board;
    const char* shown;  // the sprite it shows at the end
    bool fails;
};
void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }
class FeedingConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(FeedingConversion, BadFoodTurnsGoodOnlyOnAGoodFeedNamedObject) {
    JobGame job({.scene = "feeding_lanes", .play = true});
    platform::Object* piece = platform::findObject(std::string("Food/") + GetParam().piece);
    ASSERT_NE(piece, nullptr);
    release(job, {GetParam().piece});
    bool touchedBoard = false;
    for (const auto& e : job.game().events("collision2d.begin"))
        touchedBoard |= e["object"] == GetParam().board || e["other"] == GetParam().board;
    EXPECT_TRUE(touchedBoard) << "the piece did not roll over " << GetParam().board;
    EXPECT_EQ(piece->getComponent<platform::SpriteRenderer>()->sprite()->path(), GetParam().shown);
    EXPECT_EQ(piece->getComponent<chorechamp::Fruit>()->enabled(), GetParam().fails)
        << "a converted piece stops listening";
    EXPECT_EQ(feedOn("Trough").failed, GetParam().fails);
    EXPECT_EQ(feedOn("Trough").foodEaten, GetParam().fails ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Feeding, FeedingConversion,
    ::testing::Values(ConversionCase{"OverAFreshTrough", "AppleBad", "FeedStation", "Sprites/Apple", false},
                      ConversionCase{"OverASpoiledTrough", "CarrotBad", "FeedSpoiled", "Sprites/CarrotBad", true},
                      ConversionCase{"OverARock", "CornBad", "Rock", "Sprites/CornBad", true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Feeding, GoodFoodPastTheCountIsCountedAndSoundedButFinishesOnce) {
    JobGame job({.scene = "feeding_lanes", .play = true});  // two good pieces finish
    release(job, {"Apple"});
    release(job, {"Carrot", "Corn"});
    EXPECT_EQ(feedOn("Trough").foodEaten, 3);
    EXPECT_EQ(fills(job), (std::vector<float>{0.5f, 1.0f, 1.5f}));
    EXPECT_EQ(foodSounds(job), 3u);
    EXPECT_EQ(endTexts(job, "NEXT JOB"), 1u);
    EXPECT_EQ(job.game().count("particles.play"), 1u) << "the confetti plays once";
    const chorechamp::Save saved = job.saved();
    EXPECT_EQ(saved.currentLevel, 2);
    EXPECT_EQ(saved.money, 50);
}

TEST(Feeding, FoodThatArrivesBeforePlayIsEatenAndCountedButCannotFinishTheJob) {
    // "Early" lies loose and lands while the menu is up; one good piece would finish.
    JobGame job({.scene = "feeding_early"});
    job.wait(DROP_SECONDS);
    EXPECT_EQ(platform::findObject("Food/Early"), nullptr);
    EXPECT_EQ(feedOn("Trough").foodEaten, 1);
    EXPECT_EQ(endTexts(job, "NEXT JOB"), 0u) << "the finish is refused while the game is paused";
    job.play();
    release(job, {"Late"});
    EXPECT_EQ(feedOn("Trough").foodEaten, 2);
    EXPECT_EQ(endTexts(job, "NEXT JOB"), 0u);
    EXPECT_EQ(job.saved().currentLevel, 1);
}

class FeedingCues : public ::testing::TestWithParam<System> {};

// Per event: any contact with the animals, Android 20 ms and no iOS cue; a bad piece
// eaten, Android 55 ms (and the level's own failure buzz, Android only, before it) /
// iOS Failure; the last good piece, the success pattern / Success. The taps on the
// pipes give their own light cue.
TEST_P(FeedingCues, EachEventGivesItsCueOnItsSystem) {
    const Cue pipe{"vibrate 35", "haptic ImpactLight"};
    const Cue contact{"vibrate 20", ""};
    const Cue levelFailed{"vibrate 55", ""};
    const Cue badEaten{"vibrate 55", "haptic Failure"};
    const Cue finished{"pattern", "haptic Success"};
    const JobGameOptions options{.operatingSystem = GetParam().operatingSystem,
                                 .disableVib = GetParam().disableVib,
                                 .scene = "feeding_lanes",
                                 .play = true};
    {
        JobGame job(options);
        // The third piece comes after the finish: still a contact.
        release(job, {"Apple"});
        release(job, {"Carrot", "Corn"});
        EXPECT_EQ(contactsWith(job, "Trough"), 3u);
        EXPECT_EQ(job_testing::feedbackOf(job.game()),
                  felt(GetParam(), {pipe, contact, pipe, pipe, contact, finished, contact}));
    }
    {
        JobGame job(options);
        release(job, {"FishBad"});
        EXPECT_EQ(job_testing::feedbackOf(job.game()), felt(GetParam(), {pipe, contact, levelFailed, badEaten}));
        std::size_t shakes = 0;
        for (const auto& e : job.game().events("animation.play")) shakes += e["object"] == "Main Camera";
        EXPECT_EQ(shakes, 1u) << "the camera shakes whatever the vibration setting";
    }
}

INSTANTIATE_TEST_SUITE_P(Feeding, FeedingCues, ::testing::ValuesIn(job_testing::SYSTEMS));

// Every feeding level: letting go of the good food and of the bad food that rolls over
// the fresh trough (FeedStation) on its way down finishes it; a bad piece let go
// anywhere else fails it.
class FeedingLevels : public ::testing::TestWithParam<std::int32_t> {};

struct HeldFood {
    std::string pipe;  // the pipe's path
    bool overStation;  // it falls onto the trough that makes food good
    bool bad;
};

std::vector<HeldFood> heldFood() {
    const platform::Object* station = platform::findObject("FeedStation");
    const platform::Object* pipes = platform::findObject("Pipes");
    const platform::Object* food = platform::findObject("Food");
    std::vector<HeldFood> held;
    if (station == nullptr || pipes == nullptr || food == nullptr) return held;
    // The trough slopes down to the animals from its outer end: its inner end is its
    // centre less half its length.
    const float stationFrom = station->position().x - station->lossyScale().x / 2.0f;
    for (std::size_t i = 0; i < pipes->childCount(); ++i) {
        const platform::Object& group = pipes->child(i);
        const platform::Object* pipe = group.find("Pipe");
        const float half = pipe->rotation().rotate(pipe->lossyScale()).x / 2.0f;
        HeldFood h{"Pipes/" + group.name() + "/Pipe", group.position().x > stationFrom, false};
        for (std::size_t k = 0; k < food->childCount(); ++k) {
            const platform::Object& piece = food->child(k);
            if (std::abs(piece.position().x - group.position().x) <= std::abs(half))
                h.bad |=
                    piece.getComponent<platform::SpriteRenderer>()->sprite()->name().find("Bad") != std::string::npos;
        }
        held.push_back(h);
    }
    return held;
}

TEST_P(FeedingLevels, TheGoodFoodFinishesItAndATrapFailsIt) {
    {
        JobGame job({.level = GetParam(), .play = true});
        const chorechamp::Feed& feed = feedOn("Animals");
        for (const HeldFood& h : heldFood()) {
            if (h.bad && !h.overStation) continue;
            if (feed.foodEaten >= feed.foodCount) break;
            job.press(h.pipe);
            job.wait(DROP_SECONDS);
        }
        EXPECT_EQ(feed.foodEaten, feed.foodCount);
        EXPECT_FALSE(feed.failed);
        EXPECT_EQ(endTexts(job, "NEXT JOB"), 1u);
    }
    {
        JobGame job({.level = GetParam(), .play = true});
        bool trapped = false;
        for (const HeldFood& h : heldFood())
            if (h.bad && !h.overStation && !trapped) {
                job.press(h.pipe);
                job.wait(DROP_SECONDS);
                trapped = true;
            }
        ASSERT_TRUE(trapped) << "the level holds no bad food to avoid";
        EXPECT_TRUE(feedOn("Animals").failed);
        EXPECT_EQ(endTexts(job, "TRY AGAIN"), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Feeding, FeedingLevels, ::testing::Values(3, 10, 17, 24));

class FeedingRecorded : public ::testing::TestWithParam<job_testing::RecordedSession> {};

// Level 3 played by the chorechamp command from recorded taps: the pipes of the good
// food and of the bad carrot over the trough finish it; the bad fish's pipe fails it.
TEST_P(FeedingRecorded, Level3EndsAsThePlayerPlayedIt) { job_testing::expectRecordedEnd(GetParam(), 900); }

INSTANTIATE_TEST_SUITE_P(Feeding, FeedingRecorded,
                         ::testing::Values(job_testing::RecordedSession{"feeding_level3.jsonl", 3, true},
                                           job_testing::RecordedSession{"feeding_level3_bad.jsonl", 3, false}));

}  // namespace
