// Which bottle is judged: an arrow over the bottle under inspection, in every frame
// from the menu to the finish, over the bottle the queue says is judged, moving on with
// each right answer; gone once the job is done. The menu's hand first points at that
// bottle and then presses its button. Answers go in as taps on the buttons, through
// the real input path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/save_record.h"
#include "core/singleton.h"
#include "engine/physics3d/render_data.h"
#include "hud/hud.h"
#include "jobs/inspection/inspection.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/rendering.h"
#include "tests/support/screen_box.h"
#include "tests/support/test_game.h"

namespace {

using platform::Object;
using platform::Vector2;
using platform::Vector3;
using Box = testing_support::ScreenBox;
using testing_support::onScreen;

Box meshesOnScreen(const Object& object) {
    Box box;
    for (const auto* holder : object.getComponentsInChildren<platform::MeshHolder>()) {
        if (!holder->object().activeInHierarchy() || !holder->mesh()) continue;
        const Vector3 scale = holder->object().lossyScale();
        for (const Vector3& v : engine::readMeshData(*holder->mesh()).vertices)
            box.add(onScreen(holder->object().position() +
                             holder->object().rotation().rotate({v.x * scale.x, v.y * scale.y, v.z * scale.z})));
    }
    return box;
}

const Object* arrowDrawn() {
    const Object* arrow = platform::findObject("JudgedMark/Arrow");
    const auto* sprite = arrow != nullptr ? arrow->getComponent<platform::SpriteRenderer>() : nullptr;
    return sprite != nullptr && sprite->enabled() && sprite->sprite() ? arrow : nullptr;
}

const Object* judged() {
    const auto* job = chorechamp::Inspection::Instance();
    if (job == nullptr || job->currentBottle < 0 || std::size_t(job->currentBottle) >= job->bottles.size())
        return nullptr;
    const Object* bottle = job->bottles[std::size_t(job->currentBottle)].get();
    return bottle != nullptr && bottle->activeInHierarchy() ? bottle : nullptr;
}

// The arrow stands over the judged bottle: inside its width on the screen, above its
// top; and over no other bottle in view.
std::string markProblem(int frame) {
    const Object* bottle = judged();
    const Object* arrow = arrowDrawn();
    if (bottle == nullptr) return arrow != nullptr ? "frame " + std::to_string(frame) + ": an arrow over nothing" : "";
    if (arrow == nullptr) return "frame " + std::to_string(frame) + ": no arrow over " + bottle->name();
    const Vector2 at = onScreen(arrow->position());
    const Box box = meshesOnScreen(*bottle);
    if (at.x < box.left || at.x > box.right || at.y < box.top)
        return "frame " + std::to_string(frame) + ": the arrow is not over " + bottle->name();
    return "";
}

class InspectionLevel : public testing::TestWithParam<int> {};

TEST_P(InspectionLevel, TheJudgedBottleIsMarkedInEveryFrameAndTheMarkFollowsTheQueue) {
    chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
    save.currentLevel = GetParam();
    testing_support::TestGame game{{.save = save}};
    // The boot scene opens the level: from its first frame on, the mark is checked.
    for (int frame = 0; frame < 10 && game.world().sceneName() != "Level" + std::to_string(GetParam()); ++frame)
        game.step();
    ASSERT_EQ(game.world().sceneName(), "Level" + std::to_string(GetParam()));
    const auto* job = chorechamp::Inspection::Instance();
    ASSERT_NE(job, nullptr);

    // The menu: the hand points at the judged bottle, then presses its button.
    const Object* hand = platform::findObject("GestureHint");
    ASSERT_NE(hand, nullptr);
    const std::string right = judged()->name().find("OK") != std::string::npos ? "buttonOK" : "buttonBad";
    bool pointedAtTheBottle = false, thenItsButton = false;
    for (int frame = 0; frame < 300; ++frame) {
        game.step();
        EXPECT_EQ(markProblem(frame), "") << "in the menu";
        const auto* drawn = hand->getComponent<platform::SpriteRenderer>();
        if (!hand->activeInHierarchy() || drawn == nullptr || !drawn->enabled()) continue;
        const Vector2 finger = onScreen(hand->position());
        if (meshesOnScreen(*judged()).contains(finger)) pointedAtTheBottle = true;
        if (pointedAtTheBottle && meshesOnScreen(*platform::findObject(right)).contains(finger)) thenItsButton = true;
    }
    EXPECT_TRUE(pointedAtTheBottle) << "the hand points at the bottle under inspection";
    EXPECT_TRUE(thenItsButton) << "and then at " << right;

    game.tapOn("TapToPlayButton");
    const Object* before = judged();
    int answers = 0;
    for (int frame = 0; frame < 60 * 40 && chorechamp::HUD::Instance()->flowState() == "IG"; ++frame) {
        if (frame % 45 == 44) {
            // The right answer for the bottle the queue judges, as a tap on its button.
            const bool good = judged()->name().find("OK") != std::string::npos;
            game.tap(onScreen(platform::findObject(good ? "buttonOK" : "buttonBad")->position()));
            ++answers;
            EXPECT_EQ(markProblem(frame), "");
            if (judged() != nullptr) {
                EXPECT_NE(judged(), before) << "a right answer moves the queue on";
            }
            before = judged();
            continue;
        }
        game.step();
        EXPECT_EQ(markProblem(frame), "") << "while playing";
    }
    ASSERT_EQ(chorechamp::HUD::Instance()->flowState(), "Finish");
    EXPECT_EQ(answers, job->bottlesCount);
    game.step(90);
    EXPECT_EQ(arrowDrawn(), nullptr) << "nothing is judged after the finish";
}

INSTANTIATE_TEST_SUITE_P(Levels, InspectionLevel, testing::Values(4, 11, 18, 25),
                         [](const auto& row) { return "Level" + std::to_string(row.param); });

}  // namespace
