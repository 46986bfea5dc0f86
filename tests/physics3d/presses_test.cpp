// Presses on colliders: only the object under the pointer, only in the frame the
// pointer goes down, past switched-off colliders, and not where the interface takes
// the pointer or another kind of object lies nearer.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/press_system.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "tests/physics3d/contact_log.h"
#include "tests/support/test_game.h"

namespace {

using engine::InputFrame;
using platform::Vector2;
using platform::Vector3;
using testing_support::ContactLog;
using testing_support::TestGame;

// Plays made-up pointer input into a loaded scene, one input per frame, and compares what the
// scripts logged with the expected lines. Building a PressScene empties the log that the tests
// share and runs frame 1, so the first input played is frame 2, and the number after "@" in an
// expected line is the frame of the press. Screen points come from the main camera, so they can be
// worked out only after the scene exists. A finger or button that stays down has to be given again
// in each frame's input.
struct PressScene {
    PressScene() {
        ContactLog::log().clear();
        game.step();  // frame 1: the scene is loaded
    }
    // Runs one frame per input, from frame 2 on.
    void play(const std::vector<InputFrame>& frames) {
        // The input is set before the step because it is meant for the frame that the step runs.
        // With three inputs, these are frames 2, 3 and 4.
        for (const auto& input : frames) {
            game.world().setInput(input);
            game.step();
        }
    }
    engine::PressSystem& presses() { return *game.world().system<engine::PressSystem>(); }
    TestGame game{{.firstScene = "physics3d_presses", .extraScripts = ContactLog::registerWith}};
};

// Projects the object's position through the main camera and drops the depth. The object and the
// camera are used unchecked, so the scene must be loaded and the name must be one that can be
// found.
Vector2 pointOf(const char* name) {
    const Vector3 p = platform::mainCamera()->worldToScreenPoint(platform::findObject(name)->position());
    return {p.x, p.y};
}

// Screen points of the scene: the button, the other box, the switched-off one and
// empty space.
struct Points {
    Vector2 button, other, off, empty;
};

// Each finger is an id with its point. The id is what lets a second finger count as new while the
// first stays down. The mouse fields keep their defaults.
InputFrame touches(std::vector<std::pair<int, Vector2>> fingers) {
    InputFrame input;
    for (const auto& [id, at] : fingers) input.touches.push_back({id, at});
    return input;
}
InputFrame touch(Vector2 at) { return touches({{0, at}}); }
InputFrame mouse(Vector2 at, bool held) { return {{}, held, at}; }
const InputFrame NOTHING{};

// The frames are made by a function, not stored as a list, because the cases are built when the
// tests are registered, before there is a scene or a camera to give the points.
struct PressCase {
    const char* name;
    std::function<std::vector<InputFrame>(const Points&)> frames;
    std::vector<std::string> expected;
};
void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

class PressSequence : public ::testing::TestWithParam<PressCase> {};

TEST_P(PressSequence, ReachesOnlyThePressedObjectInTheFrameThePointerGoesDown) {
    PressScene scene;
    // The points must be taken after the scene has been built. The last is a fixed point on the
    // screen, not an object's, and the dragging case relies on nothing lying under it.
    const Points p{pointOf("Button"), pointOf("Other"), pointOf("Switched Off"), {540, 1850}};
    scene.play(GetParam().frames(p));
    EXPECT_EQ(ContactLog::log(), GetParam().expected);
    // The game's own record of presses must agree with the script's log, so a press that is
    // recorded but never reaches the script, or the other way round, fails here.
    EXPECT_EQ(scene.game.count("press"), GetParam().expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Physics3d, PressSequence,
    ::testing::Values(PressCase{"TouchHeldDown",
                                [](const Points& p) {
                                    // The same finger is down in frames 2, 3 and 4, but goes down
                                    // only in frame 2, so there is one press.
                                    return std::vector{touch(p.button), touch(p.button), touch(p.button)};
                                },
                                {"button:press@2"}},
                      PressCase{"TouchLiftedAndAgain",
                                [](const Points& p) {
                                    // Frame 3 has no finger, which ends the first touch. Without
                                    // it, frame 4 would only go on with the press of frame 2.
                                    return std::vector{touch(p.button), NOTHING, touch(p.button)};
                                },
                                {"button:press@2", "button:press@4"}},
                      PressCase{
                          "MouseButtonGoesDown",
                          [](const Points& p) {
                              // Frame 2 only hovers, the button goes down in frame 3 and is still
                              // held in frame 4.
                              return std::vector{mouse(p.other, false), mouse(p.other, true), mouse(p.other, true)};
                          },
                          {"other:press@3"}},
                      PressCase{"DraggedOntoObjects",
                                [](const Points& p) {
                                    // The finger goes down over nothing in frame 2. Reaching the
                                    // button and the other box later while still down is a drag,
                                    // not a press.
                                    return std::vector{touch(p.empty), touch(p.button), touch(p.other)};
                                },
                                {}},
                      PressCase{"SecondFingerDown",
                                [](const Points& p) {
                                    // Finger 0 stays on the button in frame 3 and gives nothing
                                    // more, while finger 1 is new there and presses the other box.
                                    return std::vector{touch(p.button), touches({{0, p.button}, {1, p.other}})};
                                },
                                {"button:press@2", "other:press@3"}},
                      PressCase{"SwitchedOffCollider", [](const Points& p) { return std::vector{touch(p.off)}; }, {}},
                      PressCase{"TouchAndMouseTogether",
                                [](const Points& p) {
                                    // A finger and the mouse go down in the same frame over
                                    // different objects, and the touch alone counts. The repeated
                                    // frame shows that the mouse press is not delivered late
                                    // either.
                                    InputFrame both = touch(p.button);
                                    both.primaryButtonHeld = true;
                                    both.pointer = p.other;
                                    return std::vector{both, both};
                                },
                                {"button:press@2"}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Physics3dPresses, AnInterfaceElementOverThePointTakesThePress) {
    PressScene scene;
    const Vector2 button = pointOf("Button");
    // Exact comparison is enough here, since the test plays back the very point it captured. The
    // empty frame between the touches makes the second one a new press in frame 4, not a drag from
    // the button.
    scene.presses().pointerOverInterface = [button](Vector2 at) { return at == button; };
    scene.play({touch(button), NOTHING, touch(pointOf("Other"))});
    EXPECT_EQ(ContactLog::log(), (std::vector<std::string>{"other:press@4"}));
}

struct OtherTestCase {
    float distance;
    const char* pressed;
};
void PrintTo(const OtherTestCase& c, std::ostream* out) { *out << "at " << c.distance; }

class AnotherPressTest : public ::testing::TestWithParam<OtherTestCase> {};

TEST_P(AnotherPressTest, WinsWhenItsObjectIsNearer) {
    PressScene scene;
    // As the 2D module would: an object of its own under every point, at some depth.
    scene.presses().addPressTest([distance = GetParam().distance](Vector2) {
        return std::optional<engine::PressSystem::PressHit>({platform::findObject("Other"), distance});
    });
    scene.play({touch(pointOf("Button"))});
    EXPECT_EQ(ContactLog::log(), (std::vector<std::string>{std::string(GetParam().pressed) + ":press@2"}));
}

// The button's collider lies at a distance between the two values: 1 is in front of it and the
// other box gets the press, 100 is behind it and the button does.
INSTANTIATE_TEST_SUITE_P(Physics3d, AnotherPressTest,
                         ::testing::Values(OtherTestCase{1.0f, "other"}, OtherTestCase{100.0f, "button"}));

}  // namespace
