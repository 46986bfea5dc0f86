// 2D bodies as objects show them: dynamic ones fall and turn, kinematic ones glide,
// static ones stand; a hidden body waits; copies take part; the point query finds
// what a press would hit; broken settings are refused with their place.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics2d/physics2d_system.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/physics2d.h"
#include "tests/motion/component_refusal.h"
#include "tests/physics2d/contact_log_2d.h"
#include "tests/support/test_game.h"

namespace {

using physics2d_test::ContactLog2D;
using platform::Object;
using platform::Vector3;
using testing_support::TestGame;

// Runs 2D bodies for set numbers of frames and compares where objects end up, what a point or ray
// finds, and what the loader says of bad settings. A scene has to be stepped once before find is
// used, because the first frame loads it and find dereferences its result unchecked. That frame is
// at time 0; later ones advance by 1/60 s while bodies move in steps of 0.02 s, so exact
// expectations are worked out from physics steps.
Object& find(const char* name) { return *platform::findObject(name); }

float zDegrees(const platform::Quaternion& q) { return 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f; }

TEST(Bodies, EachKindOfBodyMovesItsOwnWay) {
    TestGame game({.firstScene = "physics2d_bodies"});
    game.step(61);
    // Time covered by whole physics steps: 61 frames reach 1.0 s, which is 50 steps. The small
    // addend keeps a quotient a hair under 50 from being floored to 49.
    const float simulated = float(std::floor(game.world().time() / 0.02 + 1e-6) * 0.02);
    EXPECT_LT(find("Falling").position().y, 10.0f - 0.5f * 9.81f * simulated * simulated + 0.2f);
    EXPECT_LT(find("Falling").getComponent<platform::RigidBody2D>()->velocity().y, -9.0f);
    EXPECT_EQ(find("Floating").position(), (Vector3{5, 10, 0})) << "gravity scale 0";
    EXPECT_NEAR(find("Gliding").position().x, 10.0f + 2.0f * simulated, 1e-3f) << "kinematic: its velocity only";
    EXPECT_EQ(find("Gliding").position().y, 10.0f);
    EXPECT_EQ(find("Standing").position(), (Vector3{15, 10, 0}));
}

TEST(Bodies, ATiltedBoxTipsOverAndItsObjectTurnsWithIt) {
    TestGame game({.firstScene = "physics2d_bodies"});
    game.step();
    EXPECT_NEAR(zDegrees(find("Tilted").rotation()), 30.0f, 1e-3f);
    game.step(180);
    const float degrees = zDegrees(find("Tilted").rotation());
    // The signed distance to the nearest multiple of 90: 89.5 gives -0.5 and 180.4 gives 0.4, so
    // the box may come to lie on whichever side.
    EXPECT_NEAR(std::remainder(degrees, 90.0f), 0.0f, 1.0f) << degrees << " degrees: lying on a side";
    EXPECT_NEAR(find("Tilted").position().y, 1.0f, 0.03f);
}

TEST(Bodies, AHiddenBodyStandsStillAndGoesOnWhenShown) {
    TestGame game({.firstScene = "physics2d_bodies"});
    game.step(10);
    Object& falling = find("Falling");
    falling.setActive(false);
    const float heldAt = falling.position().y;
    game.step(30);
    EXPECT_EQ(falling.position().y, heldAt);
    falling.setActive(true);
    game.step(10);
    EXPECT_LT(falling.position().y, heldAt);
}

TEST(Bodies, ACopyFallsAndLandsLikeTheOriginal) {
    ContactLog2D::log().clear();
    TestGame game({.firstScene = "physics2d_fall", .extraScripts = ContactLog2D::registerWith});
    game.step();
    Object& copy = platform::copyObject(find("Crate"), nullptr);
    copy.setPosition({3.0f, 3.0f, 0.0f});
    game.step(90);
    EXPECT_NEAR(copy.position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(copy.position().y, 1.0f, 0.03f);
    // Crate with ground, and copy with ground; the two fall 3 apart and do not meet. A pair is
    // traced once, though both its objects hear of it.
    EXPECT_EQ(game.count("collision2d.begin"), 2u);
}

TEST(PointQuery, FindsTheObjectWhoseColliderHoldsThePoint) {
    TestGame game({.firstScene = "physics2d_fall", .extraScripts = ContactLog2D::registerWith});
    game.step(90);  // the crate lies on the ground, its centre at about (0, 1)
    struct Case {
        platform::Vector2 point;
        const char* expected;  // none: nothing there
    };
    const Case cases[] = {
        {{0.0f, 1.0f}, "Crate"}, {{3.0f, 0.0f}, "Ground"}, {{0.0f, 5.0f}, nullptr}, {{6.0f, 0.0f}, nullptr}};
    for (const auto& c : cases) {
        Object* found = engine::pressedObject2D(game.world(), c.point);
        // Null becomes "nothing" on both sides, so it is not dereferenced and a mismatch prints as
        // two names.
        EXPECT_EQ(found != nullptr ? found->name() : "nothing", c.expected != nullptr ? c.expected : "nothing")
            << c.point.x << ", " << c.point.y;
    }

    auto& physics = *game.world().system<engine::Physics2DSystem>();
    const auto hit = physics.objectOnRay({0.0f, 1.0f, -10.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &find("Crate"));
    EXPECT_NEAR(hit->distance, 10.0f, 1e-4f);

    find("Crate").setActive(false);
    EXPECT_EQ(engine::pressedObject2D(game.world(), {0.0f, 1.0f}), nullptr) << "a hidden collider is not pressed";
}

TEST(PointQuery, APressThroughTheCameraReachesTheNearestCollider2DOr3D) {
    ContactLog2D::log().clear();
    TestGame game({.firstScene = "physics2d_press", .extraScripts = ContactLog2D::registerWith});
    game.step();
    const platform::Camera& camera = *platform::mainCamera();
    auto pressAt = [&](const Vector3& world) {
        const Vector3 screen = camera.worldToScreenPoint(world);
        // The depth in screen.z is left out, as a touch has only a place on the screen. The empty
        // input one frame later lifts the finger, so the next call is a new touch and not the old
        // one moved.
        game.world().setInput({.touches = {{0, {screen.x, screen.y}}}});
        game.step();
        game.world().setInput({});
        game.step();
    };
    pressAt({0, 0, 0});   // the pipe, before a 3D box
    pressAt({3, 0, 5});   // a pipe further away, alone under the point
    pressAt({-3, 0, 0});  // a hidden pipe
    std::vector<std::string> presses;
    for (const auto& e : ContactLog2D::log()) presses.push_back(e.substr(0, e.find('@')));
    EXPECT_EQ(presses, (std::vector<std::string>{"pipe:press:Pipe", "far:press:Far Pipe"}));
}

TEST(Physics2DContent, BrokenSettingsAreRefusedWithTheirPlace) {
    struct Case {
        const char* component;
        const char* place;
    };
    const Case cases[] = {
        {R"({"type": "RigidBody2D", "bodyType": "floating"})", "bodyType"},
        {R"({"type": "BoxCollider2D", "size": [1, 0]})", "size"},
        {R"({"type": "CircleCollider2D", "radius": -1})", "radius"},
        {R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0]]})", "points"},
        {R"({"type": "BoxCollider2D", "radius": 1})", "\"radius\""},
    };
    TestGame game;
    for (const auto& c : cases) {
        // An accepted component gives an empty string, in which no place can be found, so a
        // setting that slips through fails here as well.
        const std::string why = motion_test::refusal(game.world(), c.component);
        EXPECT_NE(why.find(c.place), std::string::npos) << c.component << " gave: \"" << why << "\"";
    }
}

}  // namespace
