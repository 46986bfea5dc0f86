// Trigger contacts and kinematic moves as scripts live them: one enter per beginning
// overlap on both objects, in the physics step that made it; nothing while an
// overlap goes on or a collider is off; a new enter after parting and meeting again.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/physics.h"
#include "tests/physics3d/contact_log.h"
#include "tests/support/test_game.h"

namespace {

using platform::Object;
using platform::Vector3;
using testing_support::ContactLog;
using testing_support::TestGame;

Object& find(const char* name) { return *platform::findObject(name); }
platform::RigidBody& mover() { return *find("Mover").getComponent<platform::RigidBody>(); }

// The log entries of one script, by its label.
std::vector<std::string> entriesOf(const std::string& label) {
    std::vector<std::string> found;
    for (const auto& e : ContactLog::log())
        if (e.starts_with(label + ":")) found.push_back(e);
    return found;
}

struct ContactScene {
    ContactScene() {
        ContactLog::log().clear();
        game.step();  // frame 1 at time 0: the scene is loaded, no physics step yet
    }
    TestGame game{{.firstScene = "physics3d_contacts", .extraScripts = ContactLog::registerWith}};
};

struct TargetCase {
    const char* target;
    const char* label;
    bool trigger;
};
void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.target; }

class ContactWithTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ContactWithTarget, BothObjectsHearOfTheOverlapOnceInTheStepThatMadeIt) {
    const TargetCase c = GetParam();
    ContactScene scene;
    mover().movePosition(find(c.target).position());
    // Frame 3 (time 0.033) runs the first physics step, at 0.02 s.
    scene.game.step(20);
    if (!c.trigger) {
        EXPECT_TRUE(ContactLog::log().empty());
        EXPECT_EQ(scene.game.count("trigger.enter"), 0u);
        return;
    }
    EXPECT_EQ(entriesOf("mover"), (std::vector<std::string>{std::string("mover:enter:") + c.target + "@3"}));
    EXPECT_EQ(entriesOf(c.label), (std::vector<std::string>{std::string(c.label) + ":enter:Mover@3"}));
    const auto events = scene.game.events("trigger.enter");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["object"], "Mover");
    EXPECT_EQ(events[0]["other"], c.target);
}

INSTANTIATE_TEST_SUITE_P(Physics3d, ContactWithTarget,
                         ::testing::Values(TargetCase{"Stop", "stop", true}, TargetCase{"Ball", "ball", true},
                                           TargetCase{"Fence", "fence", true}, TargetCase{"Wall", "wall", false}),
                         [](const auto& row) { return std::string(row.param.target); });

struct PartingCase {
    const char* name;
    std::function<void()> part;
    std::function<void()> meetAgain;
};
void PrintTo(const PartingCase& c, std::ostream* out) { *out << c.name; }

class PartingAndMeeting : public ::testing::TestWithParam<PartingCase> {};

TEST_P(PartingAndMeeting, GivesNothingWhileApartAndANewEnterOnMeetingAgain) {
    const PartingCase& c = GetParam();
    ContactScene scene;
    mover().movePosition({0, 0, 0});
    scene.game.step(10);
    ASSERT_EQ(entriesOf("stop").size(), 1u);
    c.part();
    scene.game.step(10);
    EXPECT_EQ(entriesOf("mover").size(), 1u);
    EXPECT_EQ(entriesOf("stop").size(), 1u);
    c.meetAgain();
    scene.game.step(10);
    EXPECT_EQ(entriesOf("mover").size(), 2u);
    EXPECT_EQ(entriesOf("stop").size(), 2u);
    EXPECT_EQ(scene.game.count("trigger.enter"), 2u);
}

void switchStop(bool on) { find("Stop").getComponent<platform::Collider>()->setEnabled(on); }
// A hidden object cannot be found by name, so the case keeps it here to show it again.
platform::Handle<Object>& hiddenStop() {
    static platform::Handle<Object> stop;
    return stop;
}

INSTANTIATE_TEST_SUITE_P(Physics3d, PartingAndMeeting,
                         ::testing::Values(PartingCase{"MovedAwayAndBack",
                                                       [] {
                                                           mover().movePosition({-5, 0, 0});
                                                       },
                                                       [] {
                                                           mover().movePosition({0, 0, 0});
                                                       }},
                                           PartingCase{"ColliderSwitchedOffAndOn", [] { switchStop(false); },
                                                       [] { switchStop(true); }},
                                           PartingCase{"ObjectHiddenAndShown",
                                                       [] {
                                                           hiddenStop() = &find("Stop");
                                                           hiddenStop()->setActive(false);
                                                       },
                                                       [] { hiddenStop()->setActive(true); }}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Physics3dContacts, SwitchingOffAndOnBetweenTwoStepsEndsTheOverlapAndBeginsANewOne) {
    ContactScene scene;
    mover().movePosition({0, 0, 0});
    scene.game.step(10);
    switchStop(false);
    switchStop(true);
    scene.game.step(10);
    EXPECT_EQ(entriesOf("mover").size(), 2u);
    EXPECT_EQ(entriesOf("stop").size(), 2u);
}

TEST(Physics3dMoves, AMoveWaitsForThePhysicsStepAndTheLastMoveBeforeItCounts) {
    ContactScene scene;
    mover().movePosition({1, 2, 3});
    mover().movePosition({0, 0, 0});
    EXPECT_EQ(find("Mover").position(), (Vector3{-5, 0, 0}));
    scene.game.step();  // frame 2, time 1/60: not yet time for a 0.02 s step
    EXPECT_EQ(find("Mover").position(), (Vector3{-5, 0, 0}));
    EXPECT_TRUE(ContactLog::log().empty());
    scene.game.step();  // frame 3: the step moves the body, then finds its contacts
    EXPECT_EQ(find("Mover").position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(entriesOf("stop"), (std::vector<std::string>{"stop:enter:Mover@3"}));
    EXPECT_FALSE(mover().pendingMove().has_value());
}

TEST(Physics3dContacts, AColliderMovedWithoutARigidBodyTouchesAndAContactDueAfterItIsSwitchedOffIsDropped) {
    ContactScene scene;
    // The tool covers both planes at once; its script switches its collider off at
    // the first contact, so the second one of the same step never arrives.
    find("Tool").setPosition({10.6f, 0, 0});
    scene.game.step(10);
    const auto tool = entriesOf("tool");
    ASSERT_EQ(tool.size(), 1u);
    EXPECT_TRUE(tool[0].starts_with("tool:enter:Plane ")) << tool[0];
    EXPECT_EQ(scene.game.count("trigger.enter"), 1u);
    // Switched on again over both planes: both overlaps begin anew, and again only
    // the first is heard.
    find("Tool").getComponent<platform::Collider>()->setEnabled(true);
    scene.game.step(10);
    EXPECT_EQ(entriesOf("tool").size(), 2u);
}

TEST(Physics3dContacts, CollidersStandingInEachOtherFromTheStartMeetInTheFirstStep) {
    ContactLog::log().clear();
    TestGame game({.firstScene = "physics3d_standing", .extraScripts = ContactLog::registerWith});
    game.step(3);
    EXPECT_EQ(ContactLog::log(), (std::vector<std::string>{"sign:enter:Post@3"}));
    // The pebble and the stone meet too, but with no script to hear of it the trace
    // leaves them out.
    const auto events = game.events("trigger.enter");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["object"], "Sign");
}

TEST(Physics3dContacts, ADestroyedObjectTouchesNothingMore) {
    ContactScene scene;
    mover().movePosition({0, 0, 0});
    scene.game.step(10);
    platform::destroy(find("Stop"));
    scene.game.step(10);
    mover().movePosition({-5, 0, 0});
    scene.game.step(10);
    mover().movePosition({0, 0, 0});
    scene.game.step(10);
    EXPECT_EQ(entriesOf("mover"), (std::vector<std::string>{"mover:enter:Stop@3"}));
}

}  // namespace
