// 2D contacts as the feeding job lives them: a falling body begins to touch once and
// then stays in touch on every step, on both objects; parting and meeting again begins
// again; hidden, switched-off and destroyed colliders touch nothing; scripts may hide
// or destroy in their callbacks; circles and polygons, concave ones too, collide.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "platform/object.h"
#include "platform/physics2d.h"
#include "tests/physics2d/contact_log_2d.h"
#include "tests/support/test_game.h"

namespace {

using physics2d_test::ContactLog2D;
using platform::Object;
using testing_support::TestGame;

// Lets bodies fall in small scenes and reads back who touched whom from two records: the script
// log, where both objects of a pair write their own callbacks, and the game's trace, which holds
// one begin for the pair. The log is static and outlives each game, so clearing it marks where a
// test's reading starts, while the trace runs on from the start of its game. Tests step first,
// then find and change objects, and step again to see the effect.
Object& find(const char* name) { return *platform::findObject(name); }

// The log entries of one label, without the frame: "begin:Ground", "stay:Ground".
std::vector<std::string> heard(const std::string& label) {
    std::vector<std::string> out;
    // The colon keeps label "crate" from matching a longer one such as "crates". In
    // "crate:begin:Ground@57" the '@' is at 18, so 18 - 5 - 1 = 12 characters from position 6 give
    // "begin:Ground".
    for (const auto& e : ContactLog2D::log())
        if (e.starts_with(label + ":")) out.push_back(e.substr(label.size() + 1, e.find('@') - label.size() - 1));
    return out;
}

long count(const std::vector<std::string>& entries, const std::string& entry) {
    return std::count(entries.begin(), entries.end(), entry);
}

// Fixed physics steps run by the world so far.
long physicsSteps(TestGame& game) { return long(std::floor(game.world().time() / 0.02 + 1e-6)); }

class FallTest : public ::testing::Test {
protected:
    FallTest() { ContactLog2D::log().clear(); }
    // Until the crate has come to rest on the ground.
    void land() {
        game.step(90);
        // The crate's centre at rest is at height 1. ASSERT needs a void function, and a failure
        // leaves land() only, not the test that called it.
        ASSERT_NEAR(find("Crate").position().y, 1.0f, 0.03f);
    }
    TestGame game{{.firstScene = "physics2d_fall", .extraScripts = ContactLog2D::registerWith}};
};

TEST_F(FallTest, ABodyLandsAndBothObjectsHearOneBeginThenAStayOnEveryStep) {
    game.step();
    const float startY = find("Crate").position().y;
    game.step(15);
    EXPECT_LT(find("Crate").position().y, startY) << "falls under gravity";
    EXPECT_TRUE(ContactLog2D::log().empty());
    land();
    // Both counts start after landing, so the differences cover rest only. From 1.75 s to 2.75 s
    // the whole steps go from 87 to 137: 50 stays in 60 frames.
    const long stepsBefore = physicsSteps(game);
    const auto staysBefore = count(heard("crate"), "stay:Ground");
    game.step(60);
    const long steps = physicsSteps(game) - stepsBefore;
    for (const auto& [label, other] : {std::pair{"crate", "Ground"}, std::pair{"ground", "Crate"}}) {
        const auto entries = heard(label);
        ASSERT_FALSE(entries.empty()) << label;
        EXPECT_EQ(entries.front(), std::string("begin:") + other) << label;
        EXPECT_EQ(count(entries, std::string("begin:") + other), 1) << label;
        EXPECT_EQ(count(entries, std::string("stay:") + other), long(entries.size()) - 1) << label;
    }
    EXPECT_EQ(count(heard("crate"), "stay:Ground") - staysBefore, steps) << "a stay on every step while at rest";
    const auto begins = game.events("collision2d.begin");
    ASSERT_EQ(begins.size(), 1u);
    EXPECT_EQ(begins[0]["object"], "Ground");
    EXPECT_EQ(begins[0]["other"], "Crate");
}

TEST_F(FallTest, PartingAndMeetingAgainBeginsAgain) {
    land();
    Object& crate = find("Crate");
    crate.setPosition({0.0f, 3.0f, 0.0f});
    ContactLog2D::log().clear();
    // Three frames are 0.05 s, in which a fall from 3 covers about 0.01. A body that ignored the
    // move would still be at 1.
    game.step(3);
    EXPECT_GT(crate.position().y, 2.9f) << "the body went where the script put it";
    EXPECT_TRUE(heard("crate").empty()) << "apart: no stay";
    land();
    EXPECT_EQ(heard("crate").front(), "begin:Ground");
    EXPECT_EQ(count(heard("ground"), "begin:Crate"), 1);
    // Clearing the log leaves the trace alone, so the first landing counts here too.
    EXPECT_EQ(game.count("collision2d.begin"), 2u);
}

TEST(Fall, AGroundTakenAwayTouchesNothingMore) {
    const std::pair<const char*, std::function<void(Object&)>> ways[] = {
        {"hidden", [](Object& g) { g.setActive(false); }},
        {"collider off", [](Object& g) { g.getComponent<platform::BoxCollider2D>()->setEnabled(false); }},
        {"destroyed", [](Object& g) { platform::destroy(g); }},
    };
    for (const auto& [how, takeAway] : ways) {
        TestGame fresh({.firstScene = "physics2d_fall", .extraScripts = ContactLog2D::registerWith});
        fresh.step(90);
        ASSERT_FALSE(ContactLog2D::log().empty()) << "landed";
        takeAway(find("Ground"));
        // Cleared after the removal, so an entry found below was made with no ground to touch.
        ContactLog2D::log().clear();
        fresh.step(60);
        EXPECT_LT(find("Crate").position().y, -1.0f) << how << ": the crate falls through";
        EXPECT_TRUE(ContactLog2D::log().empty()) << how;
    }
}

TEST(Fall, AScriptMayHideOrDestroyWhatItBeginsToTouch) {
    for (const char* field : {"hideOther", "destroyOther"}) {
        TestGame fresh({.firstScene = "physics2d_fall", .extraScripts = ContactLog2D::registerWith});
        fresh.step();
        auto* groundLog = find("Ground").getComponent<ContactLog2D>();
        (std::string(field) == "hideOther" ? groundLog->hideOther : groundLog->destroyOther) = true;
        ContactLog2D::log().clear();
        fresh.step(120);
        EXPECT_EQ(platform::findObject("Crate"), nullptr) << field;
        EXPECT_EQ(heard("ground"), (std::vector<std::string>{"begin:Crate"})) << field << ": eaten at the first touch";
        // The ground's callback runs first; by the crate's turn the crate is already hidden or
        // destroyed, so its own begin is dropped.
        EXPECT_TRUE(heard("crate").empty()) << field << ": gone before its own callback";
    }
}

TEST(Shapes, CirclesAndPolygonsCollideConcaveOnesToo) {
    ContactLog2D::log().clear();
    TestGame game({.firstScene = "physics2d_shapes", .extraScripts = ContactLog2D::registerWith});
    game.step(150);
    // The ball falls between the cup's walls onto its floor at 0.5.
    const platform::Vector3 ball = find("Ball").position();
    EXPECT_NEAR(ball.x, 0.0f, 0.01f);
    // The floor at 0.5 leaves 0.5 for the ball's radius. A cup treated as its filled-in outline
    // would hold the ball up at the rim instead.
    EXPECT_NEAR(ball.y, 1.0f, 0.03f);
    EXPECT_EQ(heard("ball").front(), "begin:Cup");
    EXPECT_EQ(heard("cup").front(), "begin:Ball");
    EXPECT_EQ(count(heard("wedge"), "begin:Boulder"), 1);
    EXPECT_EQ(count(heard("boulder"), "begin:Wedge"), 1);
}

}  // namespace
