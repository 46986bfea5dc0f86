// "TRY AGAIN" never covers the ring that marks what failed the job: with the ring on a
// can standing at any shelf's place, on a phone, a tall phone and a tablet, the words
// stand clear of it (the shelves are the one job whose culprit can stand anywhere up
// the screen). The ring is put where the job puts it, through the failure mark.
#include <gtest/gtest.h>

#include <string>

#include "core/save_record.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "jobs/failure_mark.h"
#include "platform/object.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "tests/support/screen_box.h"
#include "tests/support/test_game.h"

namespace {

using platform::Object;
using Box = testing_support::ScreenBox;
using testing_support::onScreen;

Box spriteBox(const Object& object) {
    Box box;
    const platform::Vector3 scale = object.lossyScale();
    for (const float x : {-0.5f, 0.5f})
        for (const float y : {-0.5f, 0.5f})
            box.add(onScreen(object.position() + object.rotation().rotate({x * scale.x, y * scale.y, 0.0f})));
    return box;
}

Box labelBox() {
    Box box;
    const auto r = platform::findObject("TapToPlayText")->getComponent<platform::RectTransform>()->screenRect();
    box.add({r.left, r.bottom});
    box.add({r.left + r.width, r.bottom + r.height});
    return box;
}

struct Case {
    int level;
    int width, height;
};

class RingedCan : public testing::TestWithParam<Case> {};

TEST_P(RingedCan, TryAgainStandsClearOfTheRingOnEveryShelf) {
    const Case& row = GetParam();
    int places = 0;
    for (int shelf = 0; shelf < 6; ++shelf) {
        SCOPED_TRACE("the ring at Label" + std::to_string(shelf));
        chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
        save.currentLevel = row.level;
        testing_support::TestGame game{{.screenWidth = row.width, .screenHeight = row.height, .save = save}};
        game.step(3);
        game.tapOn("TapToPlayButton");
        // The levels label some of the six places.
        const Object* place = platform::findObject("Label" + std::to_string(shelf));
        if (place == nullptr) continue;
        ++places;
        chorechamp::FailureMark::ShowOn(*place);
        chorechamp::HUD::Instance()->GameOver();
        game.step(75);
        const Object* ring = platform::findObject("FailureMark/Ring");
        ASSERT_TRUE(ring != nullptr && platform::findObject("TapToPlayText") != nullptr);
        const Box words = labelBox(), mark = spriteBox(*ring);
        EXPECT_FALSE(words.overlaps(mark)) << "TRY AGAIN " << words.bottom << ".." << words.top << " covers the ring "
                                           << mark.bottom << ".." << mark.top;
    }
    EXPECT_GE(places, 3) << "a place on each shelf";
}

INSTANTIATE_TEST_SUITE_P(Shelves, RingedCan,
                         testing::Values(Case{6, 1080, 1920}, Case{13, 1080, 1920}, Case{13, 1080, 2520},
                                         Case{27, 1536, 2048}),
                         [](const auto& row) {
                             return "Level" + std::to_string(row.param.level) + "_" + std::to_string(row.param.width) +
                                    "x" + std::to_string(row.param.height);
                         });

}  // namespace
