// A careful first-time player who does only what the hands show. On a feeding level it
// watches the menu's hand for two rounds and notes, in order, every point where the
// finger presses; it taps to play and taps those points; then it waits, and whenever a
// hand comes back it taps where that finger presses. It reads the hands only as the
// screen shows them — where the fingertip is drawn, and when the hand is drawn at its
// smallest (pressed) — and taps through the real input path. It must finish the job
// without an animal ever eating a spoiled piece. The menu's round must also show the
// wash: a spoiled piece's picture dropping onto the blue ramp and turning good there.
// A second player taps every pipe that holds good-looking food and nothing spoiled,
// and is stuck short of the count: the hand comes back over a pipe of spoiled food
// (the one the ramp washes), and following it finishes the job.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/save_record.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "jobs/feeding/feed.h"
#include "jobs/gesture_hint.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/rendering.h"
#include "tests/support/screen_box.h"
#include "tests/support/test_game.h"

namespace {

using platform::Object;
using platform::Vector2;
using platform::Vector3;
using testing_support::onScreen;

// A pressed hand is drawn at 0.9 of its lifted size.
constexpr float PRESSED_SHARE = 0.9f;
// Two points closer than this are one place to tap.
constexpr float SAME_PLACE = 12.0f;
constexpr int MENU_FRAMES = 2 * 96 + 10;
constexpr int PATIENCE_FRAMES = 60 * 60;

float distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

testing_support::ScreenBox spriteOnScreen(const Object& object) {
    testing_support::ScreenBox box;
    const Vector3 scale = object.lossyScale();
    for (const float x : {-0.5f, 0.5f})
        for (const float y : {-0.5f, 0.5f})
            box.add(onScreen(object.position() + object.rotation().rotate({x * scale.x, y * scale.y, 0.0f})));
    return box;
}

const platform::SpriteRenderer* drawnSprite(const Object& object) {
    const auto* sprite = object.getComponent<platform::SpriteRenderer>();
    if (!object.activeInHierarchy() || sprite == nullptr || !sprite->enabled() || !sprite->sprite()) return nullptr;
    return sprite;
}

// The hands of the scene and what the player has seen of each: its lifted size, so a
// smaller drawing is a press.
struct Watched {
    Object* hand;
    float lifted = 0.0f;
};

std::vector<Watched> handsIn(engine::World& world) {
    std::vector<Watched> hands;
    world.tree().forEachRoot([&](Object& root) {
        for (auto* hint : root.getComponentsInChildren<chorechamp::GestureHint>()) hands.push_back({&hint->object()});
    });
    return hands;
}

// Where a hand's finger presses now, if it does.
bool pressesAt(Watched& watched, Vector2& point) {
    if (drawnSprite(*watched.hand) == nullptr) return false;
    const float width = watched.hand->lossyScale().x;
    watched.lifted = std::max(watched.lifted, width);
    if (width > PRESSED_SHARE * watched.lifted * 1.001f) return false;
    point = onScreen(watched.hand->position());
    return true;
}

chorechamp::Feed& feedOfTheLevel() {
    return *platform::findObject("Animals")->getComponent<chorechamp::Feed>();
}

class FeedingLevel : public testing::TestWithParam<int> {};

// The pipe a piece rests on: the nearest one straight below it.
const Object* pipeBelow(const Object& piece) {
    const Object* pipes = platform::findObject("Pipes");
    const Object* best = nullptr;
    for (std::size_t i = 0; pipes != nullptr && i < pipes->childCount(); ++i) {
        const Object& pipe = pipes->child(i);
        const float across = std::abs(pipe.position().x - piece.position().x);
        // A pipe lying sideways holds pieces along its length.
        if (pipe.position().y > piece.position().y || across > 0.7f) continue;
        if (best == nullptr || across < std::abs(best->position().x - piece.position().x)) best = &pipe;
    }
    return best;
}

bool looksSpoiled(const Object& piece) {
    const auto* shown = drawnSprite(piece);
    return shown != nullptr && shown->sprite()->name().find("Bad") != std::string::npos;
}

// Follows the hands in play until the job ends; the names of the pipes the fingers
// pressed, in order (a tapped pipe is gone a second later).
std::vector<std::string> followTheHands(testing_support::TestGame& game, std::vector<Watched>& hands) {
    std::vector<std::string> pressed;
    std::vector<bool> tapped(hands.size(), false);
    for (int frame = 0; frame < PATIENCE_FRAMES && chorechamp::HUD::Instance()->flowState() == "IG"; ++frame) {
        game.step();
        for (std::size_t i = 0; i < hands.size(); ++i) {
            Vector2 point;
            if (drawnSprite(*hands[i].hand) == nullptr) tapped[i] = false;
            if (tapped[i] || !pressesAt(hands[i], point)) continue;
            const Object* pipes = platform::findObject("Pipes");
            for (std::size_t p = 0; pipes != nullptr && p < pipes->childCount(); ++p)
                if (distance(onScreen(pipes->child(p).position()), point) < SAME_PLACE)
                    pressed.push_back(pipes->child(p).name());
            game.tap(point);
            tapped[i] = true;
        }
    }
    return pressed;
}

TEST_P(FeedingLevel, APlayerWhoDoesOnlyWhatTheHandsShowFinishesIt) {
    chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
    save.currentLevel = GetParam();
    testing_support::TestGame game{{.save = save}};
    game.step(3);
    ASSERT_EQ(game.world().sceneName(), "Level" + std::to_string(GetParam()));
    std::vector<Watched> hands = handsIn(game.world());
    ASSERT_FALSE(hands.empty());
    const Object* ramp = platform::findObject("FeedStation");
    ASSERT_NE(ramp, nullptr);

    // The menu: the points pressed, in order, and the wash.
    std::vector<Vector2> taps;
    bool sawSpoiled = false, sawWashed = false;
    for (int frame = 0; frame < MENU_FRAMES; ++frame) {
        game.step();
        for (Watched& watched : hands) {
            Vector2 point;
            if (pressesAt(watched, point) &&
                std::none_of(taps.begin(), taps.end(), [&](Vector2 t) { return distance(t, point) < SAME_PLACE; }))
                taps.push_back(point);
            for (std::size_t i = 0; i < watched.hand->childCount(); ++i) {
                const Object& picture = watched.hand->child(i);
                const auto* shown = drawnSprite(picture);
                if (shown == nullptr) continue;
                const bool spoiled = shown->sprite()->name().find("Bad") != std::string::npos;
                sawSpoiled |= spoiled;
                // Good, lying on the ramp, the finger at it.
                if (!spoiled && sawSpoiled && spriteOnScreen(*ramp).contains(onScreen(picture.position())) &&
                    drawnSprite(*watched.hand) != nullptr &&
                    distance(onScreen(watched.hand->position()), onScreen(picture.position())) < 120.0f)
                    sawWashed = true;
            }
        }
    }
    EXPECT_TRUE(sawSpoiled && sawWashed) << "the menu shows a spoiled piece washed good on the blue ramp";
    ASSERT_FALSE(taps.empty()) << "the menu's hand presses somewhere";

    game.tapOn("TapToPlayButton");
    ASSERT_EQ(chorechamp::HUD::Instance()->flowState(), "IG");
    for (const Vector2& point : taps) {
        game.tap(point);
        game.step(20);
    }
    const std::size_t followed = followTheHands(game, hands).size();
    EXPECT_EQ(chorechamp::HUD::Instance()->flowState(), "Finish")
        << "stuck after " << taps.size() << " taps from the menu and " << followed << " from hands in play";
    EXPECT_FALSE(feedOfTheLevel().failed) << "no animal ate a spoiled piece";
    EXPECT_GE(followed, 1u) << "the hand came back at least once";
}

TEST_P(FeedingLevel, APlayerWhoAvoidsSpoiledFoodIsShownTheWash) {
    chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
    save.currentLevel = GetParam();
    testing_support::TestGame game{{.save = save}};
    game.step(3);
    std::vector<Watched> hands = handsIn(game.world());
    game.tapOn("TapToPlayButton");
    ASSERT_EQ(chorechamp::HUD::Instance()->flowState(), "IG");
    // Every pipe under good-looking food, none under spoiled food.
    std::vector<const Object*> good;
    const Object* food = platform::findObject("Food");
    ASSERT_NE(food, nullptr);
    for (std::size_t i = 0; i < food->childCount(); ++i) {
        const Object& piece = food->child(i);
        const Object* pipe = pipeBelow(piece);
        if (looksSpoiled(piece) || pipe == nullptr) continue;
        bool holdsSpoiled = false;
        for (std::size_t j = 0; j < food->childCount(); ++j)
            holdsSpoiled |= looksSpoiled(food->child(j)) && pipeBelow(food->child(j)) == pipe;
        if (!holdsSpoiled && std::find(good.begin(), good.end(), pipe) == good.end()) good.push_back(pipe);
    }
    ASSERT_FALSE(good.empty());
    std::vector<std::string> spoiledPipes;
    for (std::size_t j = 0; j < food->childCount(); ++j)
        if (looksSpoiled(food->child(j)) && pipeBelow(food->child(j)) != nullptr)
            spoiledPipes.push_back(pipeBelow(food->child(j))->name());
    for (const Object* pipe : good) {
        game.tap(onScreen(pipe->position()));
        game.step(20);
    }
    game.step(180);
    ASSERT_EQ(chorechamp::HUD::Instance()->flowState(), "IG") << "the good-looking food alone is not enough";

    const auto pressed = followTheHands(game, hands);
    ASSERT_FALSE(pressed.empty()) << "a hand comes back";
    EXPECT_NE(std::find(spoiledPipes.begin(), spoiledPipes.end(), pressed.front()), spoiledPipes.end())
        << "the hand shows the pipe of a piece the ramp washes, not " << pressed.front();
    EXPECT_EQ(chorechamp::HUD::Instance()->flowState(), "Finish");
    EXPECT_FALSE(feedOfTheLevel().failed);
}

INSTANTIATE_TEST_SUITE_P(Levels, FeedingLevel, testing::Values(3, 10, 17, 24),
                         [](const auto& row) { return "Level" + std::to_string(row.param); });

}  // namespace
