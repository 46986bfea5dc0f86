// What a first-time player sees in each job's menu: a hand that taps the log, the pipe
// and the two buttons, holds and steers the car and the mower, drags across the fence
// and from a can to the label of its colour — its fingertip on those objects as the
// camera shows them, never over "TAP TO PLAY". A tap where the hand is starts play
// exactly as it does without the hand, and the hand is gone after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/save_record.h"
#include "core/singleton.h"
#include "engine/physics3d/render_data.h"
#include "hud/hud.h"
#include "jobs/gesture_hint.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "tests/support/screen_box.h"
#include "tests/support/test_game.h"

namespace {

using platform::Object;
using platform::Vector2;
using platform::Vector3;

using Box = testing_support::ScreenBox;
using testing_support::onScreen;

Vector3 worldPoint(const Object& object, const Vector3& local) {
    const Vector3 scale = object.lossyScale();
    return object.position() + object.rotation().rotate({local.x * scale.x, local.y * scale.y, local.z * scale.z});
}

// What the object and its active descendants draw (meshes and flat pictures), or else
// its collider: where a finger on it lands.
Box pictureOf(const Object& object) {
    Box box;
    for (const auto* holder : object.getComponentsInChildren<platform::MeshHolder>()) {
        if (!holder->object().activeInHierarchy() || !holder->mesh()) continue;
        for (const Vector3& v : engine::readMeshData(*holder->mesh()).vertices)
            box.add(onScreen(worldPoint(holder->object(), v)));
    }
    for (const auto* sprite : object.getComponentsInChildren<platform::SpriteRenderer>()) {
        if (!sprite->object().activeInHierarchy() || !sprite->sprite()) continue;
        for (const float x : {-0.5f, 0.5f})
            for (const float y : {-0.5f, 0.5f}) box.add(onScreen(worldPoint(sprite->object(), {x, y, 0})));
    }
    if (box.empty())
        if (const auto* collider = object.getComponent<platform::BoxCollider>())
            for (int i = 0; i < 8; ++i) {
                const Vector3 c = collider->center();
                const Vector3 s = collider->size();
                box.add(onScreen(
                    worldPoint(object, {c.x + s.x * ((i & 1) ? 0.5f : -0.5f), c.y + s.y * ((i & 2) ? 0.5f : -0.5f),
                                        c.z + s.z * ((i & 4) ? 0.5f : -0.5f)})));
            }
    return box;
}

// The drawn part of the hand on the screen.
Box handOnScreen(const Object& hand) {
    Box box;
    using chorechamp::GestureHint;
    for (const float x : {GestureHint::DRAWN_LEFT, GestureHint::DRAWN_RIGHT})
        for (const float y : {GestureHint::DRAWN_BOTTOM, GestureHint::DRAWN_TOP})
            box.add(onScreen(worldPoint(hand, {x, y, 0})));
    return box;
}

Box tapToPlayText() {
    const Object* text = platform::findObject("TapToPlayText");
    EXPECT_TRUE(text != nullptr && text->activeInHierarchy()) << "the menu shows TAP TO PLAY";
    Box box;
    if (text == nullptr) return box;
    const auto r = text->getComponent<platform::RectTransform>()->screenRect();
    box.add({r.left, r.bottom});
    box.add({r.left + r.width, r.bottom + r.height});
    return box;
}

bool handDrawn(const Object& hand) {
    const auto* sprite = hand.getComponent<platform::SpriteRenderer>();
    return hand.activeInHierarchy() && sprite != nullptr && sprite->enabled() && sprite->sprite();
}

struct Case {
    int level;
    // What the fingertip must land on, each at some moment of the loop.
    std::vector<const char*> touches;
};

// One of each job: chop, delivery, feeding, inspection, painting, shelves, mowing.
const Case CASES[] = {
    {1, {"Chop/Log"}},        {2, {"Car", "Stop1"}},  // held on the car, steered to a stop
    {3, {"PipeApple"}},       {4, {"buttonOK", "buttonBad"}}, {5, {"FrontPlane0", "FrontPlane3"}},  // across the boards
    {6, {"can0", "Label1"}},  // the blue can to the blue label
    {7, {"Mower", "Grass0"}},
};

// Long enough for two rounds of the slowest gesture.
constexpr int WATCHED_FRAMES = 420;

testing_support::TestGame* openLevel(std::unique_ptr<testing_support::TestGame>& game, int level) {
    chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
    save.currentLevel = level;
    game = std::make_unique<testing_support::TestGame>(testing_support::TestGameOptions{.save = save});
    game->step(3);
    EXPECT_EQ(game->world().sceneName(), "Level" + std::to_string(level));
    return game.get();
}

// The events after the tap, leaving out the hand's own.
std::vector<std::string> eventsWithoutTheHand(testing_support::TestGame& game) {
    std::vector<std::string> out;
    for (const auto& event : game.world().trace().events()) {
        const std::string text = event.dump();
        if (text.find("GestureHint") == std::string::npos) out.push_back(text);
    }
    return out;
}

class EveryJob : public testing::TestWithParam<Case> {};

TEST_P(EveryJob, TheMenuShowsTheGestureOnTheJobsObjectsAndATapStillStartsPlay) {
    const Case& row = GetParam();
    std::unique_ptr<testing_support::TestGame> owned;
    testing_support::TestGame& game = *openLevel(owned, row.level);
    Object* hand = platform::findObject("GestureHint");
    ASSERT_NE(hand, nullptr) << "the job's rig brings its hand";
    EXPECT_EQ(hand->getComponentInChildren<platform::BoxCollider>(), nullptr) << "nothing for a ray to meet";
    EXPECT_EQ(hand->getComponentInChildren<platform::RectTransform>(), nullptr) << "no interface element";

    const Box text = tapToPlayText();
    std::vector<bool> touched(row.touches.size(), false);
    int drawnFrames = 0;
    Box travelled;
    Vector2 fingertip{};
    for (int frame = 0; frame < WATCHED_FRAMES; ++frame) {
        game.step();
        ASSERT_TRUE(chorechamp::Singleton::Instance()->gamePaused) << "the menu waits, paused";
        if (!handDrawn(*hand)) continue;
        ++drawnFrames;
        fingertip = onScreen(hand->position());
        travelled.add(fingertip);
        EXPECT_FALSE(handOnScreen(*hand).overlaps(text)) << "frame " << frame << ": the hand covers TAP TO PLAY";
        for (std::size_t i = 0; i < row.touches.size(); ++i) {
            const Object* target = platform::findObject(row.touches[i]);
            ASSERT_NE(target, nullptr) << row.touches[i];
            if (pictureOf(*target).contains(fingertip)) touched[i] = true;
        }
    }
    EXPECT_GT(drawnFrames, WATCHED_FRAMES / 2) << "the hand shows for most of the menu";
    EXPECT_GT(std::max(travelled.right - travelled.left, travelled.top - travelled.bottom), 20.0f) << "the hand moves";
    for (std::size_t i = 0; i < row.touches.size(); ++i)
        EXPECT_TRUE(touched[i]) << "the finger lands on " << row.touches[i];

    game.clearTrace();
    game.tap(fingertip);
    ASSERT_EQ(chorechamp::HUD::Instance()->flowState(), "IG") << "a tap on the hand starts play";
    EXPECT_FALSE(chorechamp::Singleton::Instance()->gamePaused);
    EXPECT_FALSE(hand->activeInHierarchy()) << "the hand goes when play starts";
    game.step(60);
    EXPECT_FALSE(hand->activeInHierarchy()) << "and stays gone";
    const auto withHand = eventsWithoutTheHand(game);
    owned.reset();

    // The same level with no hand at all, tapped at the same point and moment: play
    // starts the same way, to the event.
    std::unique_ptr<testing_support::TestGame> ownedBare;
    testing_support::TestGame& bare = *openLevel(ownedBare, row.level);
    Object* bareHand = platform::findObject("GestureHint");
    ASSERT_NE(bareHand, nullptr);
    platform::destroy(*bareHand);
    bare.step(WATCHED_FRAMES);
    bare.clearTrace();
    bare.tap(fingertip);
    bare.step(60);
    EXPECT_FALSE(withHand.empty());
    EXPECT_EQ(withHand, eventsWithoutTheHand(bare));
}

// Every level: the finger lands on each object its hand names (a level may name others
// than the first of its job), never over TAP TO PLAY, and the hand goes at the tap.
class EveryLevel : public testing::TestWithParam<int> {};

TEST_P(EveryLevel, TheHandLandsOnWhatItNamesAndGoesAtTheTap) {
    std::unique_ptr<testing_support::TestGame> owned;
    testing_support::TestGame& game = *openLevel(owned, GetParam());
    Object* hand = platform::findObject("GestureHint");
    ASSERT_NE(hand, nullptr);
    const auto* hint = hand->getComponent<chorechamp::GestureHint>();
    ASSERT_NE(hint, nullptr);
    std::vector<const Object*> named;
    for (const std::string& name : hint->points)
        if (const Object* o = platform::findObject(name)) named.push_back(o);
    ASSERT_FALSE(named.empty()) << "the hand has something of the level to point at";
    const Box text = tapToPlayText();
    std::vector<bool> touched(named.size(), false);
    for (int frame = 0; frame < WATCHED_FRAMES; ++frame) {
        game.step();
        if (!handDrawn(*hand)) continue;
        EXPECT_FALSE(handOnScreen(*hand).overlaps(text)) << "frame " << frame;
        for (std::size_t i = 0; i < named.size(); ++i)
            if (pictureOf(*named[i]).contains(onScreen(hand->position()))) touched[i] = true;
    }
    for (std::size_t i = 0; i < named.size(); ++i)
        EXPECT_TRUE(touched[i]) << "the finger lands on " << named[i]->name();
    game.tapOn("TapToPlayButton");
    ASSERT_EQ(chorechamp::HUD::Instance()->flowState(), "IG");
    EXPECT_FALSE(hand->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, testing::Range(1, 29),
                         [](const auto& row) { return "Level" + std::to_string(row.param); });

INSTANTIATE_TEST_SUITE_P(Jobs, EveryJob, testing::ValuesIn(CASES),
                         [](const auto& row) { return "Level" + std::to_string(row.param.level); });

}  // namespace
