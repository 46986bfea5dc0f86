// The shelf-filling job played through the input path: a can pressed, dragged as a run
// of held frames and let go, frames of 1/60 s. Fixture racks (no rack model: the job
// knows the shelves by height alone): shelves_board (can k has the colour of place k,
// can6 stands at the shelves' depth already, can7 to can11 are red and nearer the
// camera, and "canopy" has "can" in its name but no number) and shelves_pair (a red
// and a blue can for three whole shelves). The fixture games boot at Level5 and then
// open the fixture. Last, every shelves level of the game's content played to its end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "jobs/shelves/regal.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "tests/jobs/painting/level_runs.h"
#include "tests/jobs/steering_test_support.h"

namespace {

using platform::Vector2;
using platform::Vector3;
using steering_testing::Feedback;
using steering_testing::JobGame;
using steering_testing::JobGameOptions;

// Level5 to boot through, and the fixtures' can colours.
const std::vector<std::string> STANDINS = [] {
    std::vector<std::string> names = level_runs::LEVEL_FIVE_STANDINS;
    for (const char* colour : {"Red", "Blue", "Green", "Yellow", "Purple", "Orange"})
        names.push_back(std::string("Materials/can") + colour);
    return names;
}();

// The board's cans start in front of the rack; half the depth of a can's box.
constexpr float CAN_HALF_DEPTH = 0.22f;

struct Shelves {
    // colourNames: how many of the fixture's colour names the rack has, as a scene with
    // fewer names would give it.
    Shelves(JobGameOptions options, std::size_t colourNames) : game(std::move(options)) {
        platform::Object* holder = platform::findObject("Regal");
        regal = holder != nullptr ? holder->getComponent<chorechamp::Regal>() : nullptr;
        if (regal) regal->canColors.resize(colourNames);
        game.play();
        game->clearTrace();  // the tap's own sound and cue
    }

    static platform::Object& can(int index) { return *platform::findObject("can" + std::to_string(index)); }
    // A point on the front of the can's box, level with its foot plus `up`.
    static Vector3 frontOf(int index, float up) {
        const Vector3 foot = can(index).position();
        return {foot.x, foot.y + up, foot.z - CAN_HALF_DEPTH};
    }

    // Presses a can at its middle and drags it, in steps a finger makes in a frame, to
    // the screen point `to`; the finger stays down there.
    void drag(int index, Vector2 to, bool mouse = false) {
        Vector2 from = JobGame::screenPointOf(frontOf(index, 0.3f));
        game.hold(from, mouse);
        // A can stands on the pointer: the ray meets its box at the foot from now on.
        from = JobGame::screenPointOf(frontOf(index, 0.0f));
        const float pixels = std::hypot(to.x - from.x, to.y - from.y);
        const int steps = std::max(1, static_cast<int>(std::ceil(pixels / 6.0f)));
        for (int k = 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            game.hold({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, mouse);
        }
    }
    // Drags a can until its foot stands at the world point (x, y) and lets go.
    void shelve(int index, float x, float y, bool mouse = false) {
        drag(index, JobGame::screenPointOf({x, y, can(index).position().z - CAN_HALF_DEPTH}), mouse);
        game.release();
    }

    JobGame game;
    platform::Handle<chorechamp::Regal> regal;
};

std::vector<float> progressShown(testing_support::TestGame& game) {
    std::vector<float> fills;
    for (const auto& e : game.events("image.fill")) fills.push_back(e["amount"].get<float>());
    return fills;
}

std::size_t effectsPlayed(testing_support::TestGame& game) {
    std::size_t played = 0;
    for (const auto& e : game.events("audio.play")) played += e["object"].get<std::string>().ends_with("EffectsPlayer");
    return played;
}

// Where a can is let go, and where it goes. The camera is moved to look straight at
// the release point, so the pointer in the middle of the screen lets go exactly there
// (x = 0, ±1 and y = -2 come out exact in single precision).
struct Release {
    std::size_t colourNames;
    int can;
    float x, y;
    int place;  // -1: no place; the can stays where it was let go
    float restX, restY;
};

std::ostream& operator<<(std::ostream& out, const Release& r) {
    return out << r.colourNames << " colours, can " << r.can << " let go at (" << r.x << ", " << r.y << ")";
}

class ShelvesRelease : public ::testing::TestWithParam<Release> {};

TEST_P(ShelvesRelease, FindsThePlaceOrNone) {
    const Release& r = GetParam();
    Shelves s({.level = 5, .scene = "shelves_board", .standIns = STANDINS}, r.colourNames);
    ASSERT_TRUE(s.regal);
    platform::mainCamera()->object().setPosition({r.x, r.y, -25.0f});
    const Vector3 start = Shelves::can(r.can).position();
    const Vector2 middle{static_cast<float>(platform::screenWidth()) / 2,
                         static_cast<float>(platform::screenHeight()) / 2};
    s.drag(r.can, middle);
    const Vector3 letGo = Shelves::can(r.can).position();
    ASSERT_NEAR(letGo.x, r.x, 1e-6f);
    ASSERT_NEAR(letGo.y, r.y, 1e-6f);
    s.game.release();

    const Vector3 now = Shelves::can(r.can).position();
    EXPECT_EQ(s.game.hud().flowState(), "IG") << "no placement here fails the job";
    if (r.place < 0) {
        EXPECT_EQ(now, letGo);
        EXPECT_EQ(s.regal->activatedCan, r.can) << "the can stays selected";
        EXPECT_EQ(std::count(s.regal->cansInRegal.begin(), s.regal->cansInRegal.end(), true), 0);
        return;
    }
    EXPECT_TRUE(s.regal->cansInRegal[static_cast<std::size_t>(r.can)]);
    EXPECT_NEAR(now.x, r.restX, 1e-6f);
    EXPECT_NEAR(now.y, r.restY, 1e-6f);
    if (start.z < -10.75f) {
        // Eight steps of 0.1 from the waiting row at -11.5 to the shelves' depth.
        EXPECT_GE(now.z, -10.75f);
        EXPECT_LE(now.z, -10.65f);
        EXPECT_NEAR(now.z, -10.7f, 1e-4f);
    } else {
        EXPECT_EQ(now, letGo) << "a can already at the shelves' depth is not moved at all";
    }
    EXPECT_EQ(progressShown(*s.game), std::vector<float>{1.0f / 12.0f});
}

INSTANTIATE_TEST_SUITE_P(
    Board, ShelvesRelease,
    ::testing::Values(
        // Three whole shelves: bands, the heights they put a can at, no x adjustment.
        Release{3, 0, 0.5f, 0.25f, 0, 0.5f, -0.55f}, Release{3, 0, -0.6f, -0.65f, 0, -0.6f, -0.65f},
        Release{3, 1, 1.0f, -2.0f, 1, 1.0f, -2.15f}, Release{3, 1, -1.0f, -2.0f, 1, -1.0f, -2.15f},
        Release{3, 2, 0.0f, -3.0f, 2, 0.0f, -3.8f}, Release{3, 2, -0.1f, -3.4f, 2, -0.1f, -3.8f},
        Release{3, 0, 0.0f, -0.9f, -1, 0, 0}, Release{3, 0, 0.0f, 0.6f, -1, 0, 0}, Release{3, 1, 1.2f, -1.5f, -1, 0, 0},
        Release{3, 2, -1.2f, -3.0f, -1, 0, 0}, Release{3, 1, 0.0f, -2.3f, -1, 0, 0},
        Release{3, 2, 0.0f, -4.0f, -1, 0, 0},
        // Four names split the top shelf; x = 0 goes right, 0.35 from the middle line.
        Release{4, 3, -0.5f, -0.2f, 3, -0.5f, -0.55f}, Release{4, 0, 0.0f, -0.2f, 0, 0.35f, -0.55f},
        Release{4, 1, -0.2f, -1.5f, 1, -0.2f, -2.15f},
        // Five: the middle shelf too, its new place on the right.
        Release{5, 4, 0.2f, -1.5f, 4, 0.35f, -2.15f}, Release{5, 1, -0.1f, -1.5f, 1, -0.35f, -2.15f},
        Release{5, 2, -0.5f, -3.0f, 2, -0.5f, -3.8f},
        // Six: every shelf split.
        Release{6, 5, -0.1f, -3.0f, 5, -0.35f, -3.8f}, Release{6, 2, 0.8f, -3.0f, 2, 0.8f, -3.8f},
        Release{6, 0, 0.9f, -0.3f, 0, 0.9f, -0.55f},
        // A green can already at the shelves' depth keeps x and y; its colour is judged.
        Release{3, 6, 0.6f, -3.0f, 2, 0.6f, -3.0f}));

TEST(Shelves, TheSelectionFollowsThePressHandsOverAndClears) {
    Shelves s({.level = 5, .scene = "shelves_board", .standIns = STANDINS}, 3);
    ASSERT_TRUE(s.regal);

    // "canopy" holds no can number: with nothing selected its press does nothing.
    for (int i = 0; i < 3; ++i) s.game.hold(JobGame::screenPointOf({-1.9f, -5.0f, -11.7f}));
    s.game.release(2);
    EXPECT_EQ(s.regal->activatedCan, -1);

    // "can11" also holds "1": the can pressed is the one that follows.
    const Vector3 can1 = Shelves::can(1).position();
    s.drag(11, JobGame::screenPointOf({0.9f, -4.6f, -12.22f}));
    s.game.release();
    EXPECT_EQ(s.regal->activatedCan, 11);
    EXPECT_NEAR(Shelves::can(11).position().y, -4.6f, 0.02f);
    EXPECT_EQ(Shelves::can(1).position(), can1);

    // Dragged over can7, which stands nearer, can0 hands the drag over and stays behind.
    s.drag(0, JobGame::screenPointOf(Shelves::frontOf(7, 0.3f)));
    EXPECT_EQ(s.regal->activatedCan, 7);
    const Vector3 leftBehind = Shelves::can(0).position();
    EXPECT_GT(leftBehind.x, -1.125f) << "can0 moved with the finger before the hand-over";
    // The drag goes on with can7, which is red: onto the top shelf.
    s.drag(7, JobGame::screenPointOf({0.0f, -0.3f, Shelves::frontOf(7, 0).z}));
    s.game.release();
    ASSERT_TRUE(s.regal->cansInRegal[7]);
    EXPECT_EQ(Shelves::can(0).position(), leftBehind);

    // Red can0 held over the middle shelf (blue), then the finger jumps onto the placed
    // can7: the selection clears, and letting go judges nothing.
    s.drag(0, JobGame::screenPointOf({0.0f, -1.5f, Shelves::frontOf(0, 0).z}));
    s.game.hold(JobGame::screenPointOf(Shelves::frontOf(7, 0.3f)));
    EXPECT_EQ(s.regal->activatedCan, -1);
    s.game.release(3);
    EXPECT_EQ(s.game.hud().flowState(), "IG");
    EXPECT_NEAR(Shelves::can(0).position().y, -1.5f, 0.02f);
}

TEST(Shelves, ALetGoOnEmptySpaceJudgesTheLastCanAgainWithoutItsSound) {
    Shelves s({.level = 5, .scene = "shelves_board", .standIns = STANDINS}, 3);
    ASSERT_TRUE(s.regal);
    s.shelve(0, 0.2f, -0.3f, /*mouse=*/true);
    ASSERT_TRUE(s.regal->cansInRegal[0]);
    EXPECT_EQ(steering_testing::feedback(*s.game).haptics, std::vector<std::string>{"ImpactLight"});
    EXPECT_EQ(effectsPlayed(*s.game), 1u);
    const Vector3 placed = Shelves::can(0).position();

    // A tap where the ray meets nothing, then frames with nothing held.
    const Vector2 sky = JobGame::screenPointOf({1.9f, 0.5f, -11.7f});
    ASSERT_FALSE(platform::raycastFromCamera(sky).has_value());
    s.game.hold(sky);
    s.game.release(4);
    EXPECT_EQ(steering_testing::feedback(*s.game).haptics, (std::vector<std::string>{"ImpactLight", "ImpactLight"}));
    EXPECT_EQ(effectsPlayed(*s.game), 1u);
    EXPECT_EQ(Shelves::can(0).position(), placed);
    const auto fills = progressShown(*s.game);
    EXPECT_GE(fills.size(), 5u);
    for (float fill : fills) EXPECT_EQ(fill, 1.0f / 12.0f);
}

// The cues of a placement, of the finish's confetti and of a wrong colour, per system;
// and the camera's shake, which goes with the vibrations.
struct FeedbackCase {
    const char* system;
    bool vibrationsOff;
    Feedback placed;  // the first can on its place
    Feedback finish;  // the last can, and the confetti
    Feedback wrong;   // a can on another colour
};

void PrintTo(const FeedbackCase& c, std::ostream* out) {
    *out << c.system << (c.vibrationsOff ? ", vibrations off" : "");
}

class ShelvesFeedback : public ::testing::TestWithParam<FeedbackCase> {};

TEST_P(ShelvesFeedback, PerEvent) {
    const FeedbackCase& c = GetParam();
    const JobGameOptions options{
        .operatingSystem = c.system,
        .level = 5,
        .scene = "shelves_pair",
        .disableVib = c.vibrationsOff,
        .standIns = STANDINS,
    };
    {
        Shelves s(options, 3);
        ASSERT_TRUE(s.regal);
        s.shelve(0, 0.0f, -0.3f);  // red on the top shelf
        EXPECT_EQ(steering_testing::feedback(*s.game), c.placed);
        s.game->clearTrace();
        s.shelve(1, 0.0f, -1.5f);  // blue on the middle one: the last can
        EXPECT_EQ(s.game.hud().flowState(), "Finish");
        const long finishedAt = s.game->world().frame();
        s.game.release(12);
        EXPECT_EQ(steering_testing::feedback(*s.game), c.finish);
        const auto confetti = steering_testing::eventsAbout(*s.game, "particles.play", "Confetti");
        EXPECT_EQ(confetti.size(), 3u);
        for (const auto& e : confetti) EXPECT_GE(e["frame"].get<long>() - finishedAt, 9) << "0.15 s after the last can";
    }
    {
        Shelves s(options, 3);
        ASSERT_TRUE(s.regal);
        s.shelve(1, 0.0f, -0.3f);  // blue on the red shelf
        EXPECT_EQ(s.game.hud().flowState(), "GameOver");
        EXPECT_EQ(steering_testing::feedback(*s.game), c.wrong);
        EXPECT_EQ(steering_testing::eventsAbout(*s.game, "animation.play", "Main Camera").size(),
                  c.vibrationsOff ? 0u : 1u);
        EXPECT_EQ(progressShown(*s.game), std::vector<float>{}) << "a wrong can reports no progress";
        EXPECT_EQ(effectsPlayed(*s.game), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Systems, ShelvesFeedback,
    ::testing::Values(
        // On Android the level flow's failure buzz comes first, then the job's own.
        FeedbackCase{"Android 14", false, {{"35"}, {}}, {{"35", "pattern"}, {}}, {{"55", "55"}, {}}},
        FeedbackCase{"iOS 17.2", false, {{}, {"ImpactLight"}}, {{}, {"ImpactLight", "Success"}}, {{}, {"Failure"}}},
        FeedbackCase{"Windows 11", false, {}, {}, {}}, FeedbackCase{"Android 14", true, {}, {}, {}}),
    [](const auto& row) {
        std::string name = std::string(row.param.system) + (row.param.vibrationsOff ? "VibrationsOff" : "");
        std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
        return name;
    });

// Where a player lets go of a can for a place: the middle of the place's band, and
// along it the k-th of n cans for that place side by side.
Vector2 placeTarget(int place, std::size_t colourNames, int k, int n) {
    struct Spot {
        float y;
        float x;  // the middle of the place
    };
    const bool split[] = {colourNames >= 4, colourNames >= 5, colourNames >= 6};  // top, middle, bottom
    const Spot spots[] = {{-0.2f, split[0] ? 0.6f : 0.0f},
                          {-1.5f, split[1] ? -0.6f : 0.0f},
                          {-3.0f, split[2] ? 0.6f : 0.0f},
                          {-0.2f, -0.6f},
                          {-1.5f, 0.6f},
                          {-3.0f, -0.6f}};
    const Spot& s = spots[place];
    const float gap = split[place % 3] ? 0.22f : 0.45f;
    return {s.x + gap * (static_cast<float>(k) - static_cast<float>(n - 1) / 2.0f), s.y};
}

// Every shelves level, in the game's own content, played to its end: each can dragged
// onto the place of its colour, as the labels show it.
class ShelvesLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShelvesLevel, IsFinishedByShelvingEveryCanOnItsColour) {
    level_runs::LevelGame game(GetParam());
    const auto* regal = platform::findObject("Regal")->getComponent<chorechamp::Regal>();
    ASSERT_NE(regal, nullptr);
    const auto hold = [&](Vector3 world) {
        engine::InputFrame finger;
        finger.pointer = JobGame::screenPointOf(world);
        finger.touches.push_back({0, finger.pointer});
        game->world().setInput(finger);
        game->step();
    };
    // Which place each can belongs on, and how many share each place.
    std::vector<int> placeOf;
    std::vector<int> onPlace(regal->canColors.size(), 0);
    for (const auto& can : regal->cans) {
        const std::string material = can->getComponent<platform::Renderer>()->materials()[0]->name();
        int place = 0;
        while (material.find(regal->canColors[static_cast<std::size_t>(place)]) == std::string::npos) ++place;
        placeOf.push_back(place);
        ++onPlace[static_cast<std::size_t>(place)];
    }
    std::vector<int> shelved(regal->canColors.size(), 0);
    for (std::size_t i = 0; i < regal->cans.size(); ++i) {
        platform::Object& can = *regal->cans[i];
        const auto place = static_cast<std::size_t>(placeOf[i]);
        const Vector2 to = placeTarget(placeOf[i], regal->canColors.size(), shelved[place]++, onPlace[place]);
        const Vector3 foot = can.position();
        const float front = foot.z - CAN_HALF_DEPTH;
        hold({foot.x, foot.y + 0.3f, front});
        // Straight up out of the row first: a can dragged across its neighbours would
        // hand the drag over to them.
        Vector3 at{foot.x, foot.y + 0.3f, front};
        for (const Vector3 corner : {Vector3{foot.x, to.y, front}, Vector3{to.x, to.y, front}}) {
            const int steps = static_cast<int>(std::ceil(platform::distance(at, corner) / 0.06f));
            for (int k = 1; k <= steps; ++k)
                hold(at + (corner - at) * (static_cast<float>(k) / static_cast<float>(std::max(steps, 1))));
            at = corner;
        }
        game->world().setInput({});
        game->step(2);
        ASSERT_TRUE(regal->cansInRegal[i]) << "can " << i;
    }
    EXPECT_EQ(chorechamp::HUD::Instance()->flowState(), "Finish");
}

INSTANTIATE_TEST_SUITE_P(Levels, ShelvesLevel, ::testing::Values(6, 13, 20, 27));

}  // namespace
