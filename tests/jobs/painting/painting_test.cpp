// The fence-painting job played through the input path: a finger (or the mouse) held
// on the boards' screen points, frames of 1/60 s. Fixture fences: painting_phases (a
// deep tool that reaches both faces; Front, Back and untagged boards) and
// painting_front_only (two front boards and nothing behind them); Level5 itself for
// the progress bar; and every painting level of the game's content played to its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobs/painting/paint.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "tests/jobs/painting/level_runs.h"
#include "tests/jobs/steering_test_support.h"

namespace {

using platform::Vector3;
using steering_testing::Feedback;
using steering_testing::JobGame;
using steering_testing::JobGameOptions;

const std::vector<std::string>& STANDINS = level_runs::LEVEL_FIVE_STANDINS;

// A painting level on its way: the job, its tool and the boards by name.
struct Painting {
    explicit Painting(JobGameOptions options) : game(std::move(options)) {
        tool = platform::findObject("PaintRoller");
        job = tool != nullptr ? tool->getComponent<chorechamp::Paint>() : nullptr;
        game.play();
    }

    static platform::Object& plane(const std::string& name) {
        platform::Object* found = platform::findObject("Fence/" + name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    static bool painted(const std::string& name) {
        const auto material = plane(name).getComponent<platform::Renderer>()->material();
        return material != nullptr && material->name() == "Paint";
    }
    // The middle of a board where it stands now (the fence may have turned).
    static Vector3 middleOf(const std::string& name) { return plane(name).position() + Vector3{0, 0.6f, 0}; }

    // The finger on a board long enough for the tool to get there and the next
    // physics step to find the contact.
    void paint(const std::string& name, bool mouse = false) {
        for (int i = 0; i < 3; ++i) game.hold(JobGame::screenPointOf(middleOf(name)), mouse);
    }

    JobGame game;
    platform::Handle<platform::Object> tool;
    platform::Handle<chorechamp::Paint> job;
};

std::vector<float> progressShown(testing_support::TestGame& game) {
    std::vector<float> fills;
    for (const auto& e : game.events("image.fill")) fills.push_back(e["amount"].get<float>());
    return fills;
}

TEST(Painting, FrontPlanesFirstThenTheTurnASecondsRestAndTheBackPlanes) {
    Painting p({.level = 5, .scene = "painting_phases", .standIns = STANDINS});
    ASSERT_TRUE(p.job);
    EXPECT_EQ(p.job->planesCount, 6);

    // The deep tool touches both faces at once; in the front phase only the front
    // board (and the untagged boards, on either face) take paint.
    p.paint("FrontPlane0");
    EXPECT_TRUE(Painting::painted("FrontPlane0"));
    EXPECT_FALSE(Painting::painted("BackPlane0"));
    p.paint("OpenFrontPlane1", /*mouse=*/true);
    EXPECT_TRUE(Painting::painted("OpenFrontPlane1"));
    EXPECT_TRUE(Painting::painted("OpenBackPlane1"));
    EXPECT_EQ(p.job->painted, 3);
    EXPECT_FALSE(p.job->rotated) << "a front board is still bare";

    p.game->clearTrace();
    p.paint("FrontPlane2");
    ASSERT_TRUE(p.job->rotated);
    const double turnedAt = p.game->world().time();
    const auto turns = steering_testing::eventsAbout(*p.game, "animation.play", "Fence");
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0]["clip"], "FenceTurn");
    EXPECT_EQ(p.job->painted, 4);

    // For a second the tool paints nothing, though it goes over the back boards now
    // facing it; then the board it rests on takes paint.
    double paintedAgainAt = -1.0;
    for (int frame = 0; frame < 80 && paintedAgainAt < 0.0; ++frame) {
        const char* over = (frame / 6) % 2 == 0 ? "BackPlane2" : "BackPlane0";
        p.game.hold(JobGame::screenPointOf(Painting::middleOf(over)));
        if (p.job->painted > 4) paintedAgainAt = p.game->world().time();
    }
    ASSERT_GT(paintedAgainAt, 0.0) << "the tool never painted again";
    EXPECT_GE(paintedAgainAt - turnedAt, 1.0 - 1e-6);
    EXPECT_LT(paintedAgainAt - turnedAt, 1.0 + 3.0 / 60.0);
    EXPECT_EQ(p.job->painted, 5);

    p.paint("BackPlane0");
    p.paint("BackPlane2");
    EXPECT_EQ(p.job->painted, 6);
    EXPECT_EQ(p.game.hud().flowState(), "Finish");
    EXPECT_TRUE(p.game.manager().gamePaused);
    std::vector<std::string> effects;
    for (const auto& e : p.game->events("particles.play")) effects.push_back(e["object"]);
    EXPECT_EQ(effects, (std::vector<std::string>{"PaintParticles", "PaintParticles/Sparkles"}));
}

TEST(Painting, MovesThatPaintNothing) {
    Painting p({.operatingSystem = "Android 14", .level = 5, .scene = "painting_phases", .standIns = STANDINS});
    ASSERT_TRUE(p.job);

    // A press on the customer's head: behind it the ray meets the backdrop, yet the
    // tool stays where it is.
    const platform::Vector2 head = p.game->centreOf("Head");
    ASSERT_TRUE(platform::raycastFromCamera(head).has_value());
    const Vector3 before = p.tool->position();
    for (int i = 0; i < 3; ++i) p.game.hold(head);
    EXPECT_EQ(p.tool->position(), before);

    // A board painted, left and touched again counts once and buzzes once.
    p.paint("FrontPlane0");
    const Vector3 painted = p.tool->position();
    EXPECT_FLOAT_EQ(painted.z, before.z) << "the tool keeps its own depth";
    p.game.hold(JobGame::screenPointOf({-1.5f, 1.6f, 0.6f}));  // the backdrop, off the fence
    p.game.release(2);
    p.paint("FrontPlane0");
    EXPECT_EQ(p.job->painted, 1);
    EXPECT_EQ(progressShown(*p.game), std::vector<float>{1.0f / 6.0f});
    EXPECT_EQ(steering_testing::feedback(*p.game).vibrations, std::vector<std::string>{"10"});
}

TEST(Painting, AFenceOfFrontBoardsOnlyTurnsAndFinishesInTheSameContact) {
    Painting p({.level = 5, .scene = "painting_front_only", .standIns = STANDINS});
    ASSERT_TRUE(p.job);
    p.paint("FrontPlane0");
    EXPECT_FALSE(p.job->rotated);
    p.game->clearTrace();
    p.paint("FrontPlane1");
    const auto turns = steering_testing::eventsAbout(*p.game, "animation.play", "Fence");
    std::vector<nlohmann::json> endText;
    for (const auto& e : p.game->events("text.set"))
        if (e["object"] == "HUD/TapToPlayText") endText.push_back(e);
    ASSERT_EQ(turns.size(), 1u);
    ASSERT_EQ(endText.size(), 1u);
    EXPECT_EQ(endText[0]["text"], "NEXT JOB");
    EXPECT_EQ(turns[0]["frame"], endText[0]["frame"]);
    EXPECT_EQ(p.game.hud().flowState(), "Finish");
}

// What a player feels for a painted board and for the finish, and that the tool
// leaves the finished fence whatever the vibration setting.
struct FeedbackCase {
    const char* system;
    bool vibrationsOff;
    Feedback board;   // after the first board
    Feedback finish;  // after the second (and last) board
};

void PrintTo(const FeedbackCase& c, std::ostream* out) {
    *out << c.system << (c.vibrationsOff ? ", vibrations off" : "");
}

class PaintingFeedback : public ::testing::TestWithParam<FeedbackCase> {};

TEST_P(PaintingFeedback, PerBoardAndAtTheFinish) {
    const FeedbackCase& c = GetParam();
    Painting p({.operatingSystem = c.system,
                .level = 5,
                .scene = "painting_front_only",
                .disableVib = c.vibrationsOff,
                .standIns = STANDINS});
    ASSERT_TRUE(p.job);
    p.paint("FrontPlane0");
    EXPECT_EQ(steering_testing::feedback(*p.game), c.board);
    p.game->clearTrace();
    p.paint("FrontPlane1");
    EXPECT_EQ(steering_testing::feedback(*p.game), c.finish);
    EXPECT_EQ(steering_testing::eventsAbout(*p.game, "object.hidden", "PaintRoller").size(), 1u);
    EXPECT_FALSE(p.tool->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Systems, PaintingFeedback,
                         ::testing::Values(FeedbackCase{"Android 14", false, {{"10"}, {}}, {{"10", "pattern"}, {}}},
                                           FeedbackCase{"iOS 17.2", false, {}, {{}, {"Success"}}},
                                           FeedbackCase{"Windows 11", false, {}, {}},
                                           FeedbackCase{"Android 14", true, {}, {}}),
                         [](const auto& row) {
                             std::string name =
                                 std::string(row.param.system) + (row.param.vibrationsOff ? "VibrationsOff" : "");
                             std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
                             return name;
                         });

TEST(Painting, LevelFiveFillsTheBarAnEighthPerBoard) {
    Painting p({.level = 5, .standIns = STANDINS});
    ASSERT_TRUE(p.job);
    ASSERT_EQ(p.job->planesCount, 8);
    for (const char* board : {"FrontPlane0", "FrontPlane1", "FrontPlane2", "FrontPlane3"}) p.paint(board);
    ASSERT_TRUE(p.job->rotated);
    p.game.release(70);  // the turn and the tool's rest
    for (const char* board : {"BackPlane0", "BackPlane1", "BackPlane2", "BackPlane3"}) p.paint(board);
    std::vector<float> expected;
    for (int k = 1; k <= 8; ++k) expected.push_back(0.125f * static_cast<float>(k));
    EXPECT_EQ(progressShown(*p.game), expected);
    EXPECT_EQ(p.game.hud().flowState(), "Finish");
    EXPECT_EQ(p.game.saved().currentLevel, 6);
}

// Every painting level, in the game's own content, played to its end: each facing
// board touched in turn, the turn and the tool's rest waited out, then the back.
class PaintingLevel : public ::testing::TestWithParam<int> {};

TEST_P(PaintingLevel, IsFinishedByPaintingBothSides) {
    level_runs::LevelGame game(GetParam());
    const platform::Object* fence = platform::findObject("Fence");
    ASSERT_NE(fence, nullptr);
    for (const char* phase : {"Front", "Back"}) {
        for (std::size_t i = 0; i < fence->childCount(); ++i) {
            const platform::Object& board = fence->child(i);
            if (board.tag() != phase) continue;
            engine::InputFrame finger;
            finger.pointer = JobGame::screenPointOf(board.position() + Vector3{0, 0.6f, 0});
            finger.touches.push_back({0, finger.pointer});
            game->world().setInput(finger);
            game->step(3);
        }
        game->world().setInput({});
        game->step(70);
    }
    EXPECT_EQ(chorechamp::HUD::Instance()->flowState(), "Finish");
    // Every board that takes the paint is heard: one brush swish each.
    std::size_t swishes = 0;
    for (const auto& e : game->events("audio.play")) swishes += e["clip"] == "Sounds/Paint" ? 1 : 0;
    std::size_t boards = 0;
    for (std::size_t i = 0; i < fence->childCount(); ++i) boards += fence->child(i).name().find("Plane") != std::string::npos;
    EXPECT_GT(boards, 0u);
    EXPECT_EQ(swishes, boards);
}

INSTANTIATE_TEST_SUITE_P(Levels, PaintingLevel, ::testing::Values(5, 12, 19, 26));

}  // namespace
