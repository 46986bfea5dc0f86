// The two settings on their buttons, the settings panel, and the shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/hud/hud_test_support.h"

namespace {

using hud_testing::HudGame;
using hud_testing::shown;
using hud_testing::spriteOf;
using hud_testing::textOf;

// Lists the clips played in the trace since it was last cleared, in the order they started. The
// object is matched by the end of its name, so a full path ending in "EffectsPlayer" counts too. A
// play event with a null clip is kept as "", so a sound started without a clip still makes the
// list non-empty.
std::vector<std::string> clipsPlayed(testing_support::TestGame& game, const char* object) {
    std::vector<std::string> out;
    for (const auto& e : game.events("audio.play"))
        if (e["object"].get<std::string>().ends_with(object))
            out.push_back(e["clip"].is_null() ? "" : e["clip"].get<std::string>());
    return out;
}

// The setting is checked in three places after each tap: the live manager, the icon and the save
// file read back. A toggle that changed the manager but forgot to save would fail here.
TEST(Settings, VibrationsToggleWithTheirIconAndASave) {
    HudGame game;
    game->clearTrace();
    game->tapOn("MenuButtonsR/Vibrations");
    EXPECT_TRUE(game.manager().disableVib);
    EXPECT_EQ(spriteOf("MenuButtonsR/Vibrations"), "UI/VibrationsOn");
    EXPECT_TRUE(game.saved().disableVib);
    game->tapOn("MenuButtonsR/Vibrations");
    EXPECT_FALSE(game.manager().disableVib);
    EXPECT_EQ(spriteOf("MenuButtonsR/Vibrations"), "UI/VibrationsOff");
    // One write per tap. The trace was cleared after the game started, so writes made while
    // starting do not count.
    EXPECT_EQ(game->count("file.written"), 2u);
}

// The order inside the tap matters: the setting flips first, and the tap sound then obeys the new
// value. Switching off is therefore silent, and switching on is heard.
TEST(Settings, SoundsStopTheMusicAndTheTapSoundFollowsTheNewSetting) {
    HudGame game;
    game->clearTrace();
    game->tapOn("MenuButtonsR/Sounds");
    EXPECT_TRUE(game.manager().disableSound);
    EXPECT_EQ(spriteOf("MenuButtonsR/Sounds"), "UI/SoundOff");
    EXPECT_EQ(game->count("audio.stop"), 1u);
    EXPECT_TRUE(clipsPlayed(*game, "EffectsPlayer").empty()) << "no tap sound once sounds are off";
    EXPECT_TRUE(game.saved().disableSound);

    // Cleared so that the clip lists below hold only what the second tap played.
    game->clearTrace();
    game->tapOn("MenuButtonsR/Sounds");
    EXPECT_EQ(spriteOf("MenuButtonsR/Sounds"), "UI/SoundOn");
    EXPECT_EQ(clipsPlayed(*game, "GameManager"), (std::vector<std::string>{"Sounds/background1"}))
        << "the track restarts from its start";
    EXPECT_EQ(clipsPlayed(*game, "EffectsPlayer"), (std::vector<std::string>{"Sounds/Tap"}));
}

TEST(Settings, ThePanelOpensWithTheCloseButtonAndClosesWithIt) {
    HudGame game;
    game->tapOn("SettingsButton");
    EXPECT_TRUE(shown("SettingsPanel"));
    EXPECT_TRUE(shown("CloseButton"));
    game->tapOn("CloseButton");
    EXPECT_FALSE(shown("SettingsPanel"));
    EXPECT_FALSE(shown("CloseButton"));
    // The shop opens with the same close button, so this checks that closing the settings leaves
    // the shop hidden.
    EXPECT_FALSE(shown("Pick"));
}

// What a slot's button reads and whether it can be pressed, copied out so that the values outlast
// the button itself.
struct Slot {
    std::string text;
    bool interactable;
};

// Index i is slot i: the first row gives 0 to 2 and the second row 3 to 5. The result is a
// snapshot, so call it again after anything that changes the panel.
std::vector<Slot> slots() {
    std::vector<Slot> out;
    for (auto* button : platform::findObject("Pick/PickBackground")->getComponentsInChildren<platform::Button>())
        out.push_back({button->object().getComponentInChildren<platform::Text>()->text(), button->interactable()});
    return out;
}

TEST(Shop, ANewPlayerWithNoCoinsSeesOnlyTheFirstAxeAsPicked) {
    HudGame game;
    game->tapOn("AxPick");
    EXPECT_TRUE(shown("Pick"));
    EXPECT_TRUE(shown("CloseButton"));
    EXPECT_EQ(textOf("TitleText"), "AXES");
    const auto seen = slots();
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].text, "PICKED");
    EXPECT_FALSE(seen[0].interactable);
    // Slot i costs 200 * i, so slot 1 matches prices[0] and slot 5 matches prices[4]. The leading
    // spaces are part of the button's text and are compared too.
    const char* prices[] = {"    200", "    400", "    600", "    800", "    1000"};
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(seen[i].text, prices[i - 1]);
        EXPECT_FALSE(seen[i].interactable) << i;
    }
    EXPECT_EQ(spriteOf("Pick/PickBackground/Row0/Pick0/Icon0"), "UI/ax0");
    EXPECT_EQ(spriteOf("Pick/PickBackground/Row0/Pick1/Button1"), "UI/PriceButton");
}

// With 200 coins and a price of 200, the purchase must leave exactly 0. The second half then picks
// slot 0 with no coins at all, which works only if an owned item costs nothing.
TEST(Shop, ExactlyEnoughCoinsBuyTheItemAndPickingAnOwnedOneIsFree) {
    HudGame game({.money = 200});
    game->tapOn("AxPick");
    EXPECT_TRUE(slots()[1].interactable);
    game->clearTrace();
    game->tapOn("Pick/PickBackground/Row0/Pick1/Button1");
    EXPECT_EQ(game.manager().money, 0);
    EXPECT_EQ(textOf("MoneyText"), "0  ");
    EXPECT_EQ(game.manager().currentAx, 1);
    EXPECT_TRUE(game.manager().axesOwned[1]);
    EXPECT_FALSE(shown("Pick"));
    EXPECT_FALSE(shown("CloseButton"));
    EXPECT_EQ(game.saved().currentAx, 1);
    EXPECT_EQ(game.saved().money, 0);
    // Counts tap sounds from every object, not just the effects player; each comparison adds 0 or
    // 1.
    std::size_t taps = 0;
    for (const auto& e : game->events("audio.play")) taps += e["clip"] == "Sounds/Tap";
    EXPECT_EQ(taps, 0u) << "slot buttons make no tap sound";

    game->step();  // the second row goes at the frame's end
    game->tapOn("AxPick");
    EXPECT_EQ(slots()[0].text, "PICK");
    EXPECT_EQ(slots()[1].text, "PICKED");
    game->tapOn("Pick/PickBackground/Row0/Pick0/Button0");
    EXPECT_EQ(game.manager().currentAx, 0);
    EXPECT_EQ(game.manager().money, 0);
}

// 5000 coins cover every price, so a slot that cannot be pressed here is blocked by its missing
// icon and not by money. Slot 4, at 800, is the control.
TEST(Shop, AMissingSixthIconMakesASoonSlotWithoutAnAction) {
    HudGame game({.money = 5000});
    game->tapOn("MowerPick");
    const auto seen = slots();
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[5].text, "SOON");
    EXPECT_FALSE(seen[5].interactable);
    EXPECT_TRUE(seen[4].interactable);
    const auto buttons = platform::findObject("Pick/PickBackground")->getComponentsInChildren<platform::Button>();
    // A disabled button could still hold an action, so the count is checked as well as
    // interactable.
    EXPECT_EQ(buttons[5]->clickActionCount(), 0u);
    EXPECT_EQ(buttons[4]->clickActionCount(), 1u);
    const auto images = buttons[5]->object().parent()->getComponentsInChildren<platform::Image>();
    // Icon and button only; a padlock would make a third image.
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->sprite()->path(), "UI/UndefinedIcon");
    EXPECT_EQ(images[1]->sprite()->path(), "UI/PickButton");
}

TEST(Shop, FirstOpeningAdjustmentsHappenOncePerSceneAndTheScrollResets) {
    for (const bool tablet : {false, true}) {
        SCOPED_TRACE(tablet ? "tablet" : "phone");
        HudGame game({.screenWidth = tablet ? 1536 : 1080, .screenHeight = tablet ? 2048 : 1920});
        game->tapOn("CarPick");
        auto* background = platform::findObject("Pick/PickBackground");
        auto* row0 = platform::findObject("Pick/PickBackground/Row0");
        // The second row is added as the last child when the shop opens. Closing removes it, so
        // this reference must not be used after the close below.
        auto& row1 = background->child(background->childCount() - 1);
        const float scale = tablet ? 0.8f : 1.0f;
        EXPECT_EQ(row1.localScale(), (platform::Vector3{scale, scale, scale}));
        EXPECT_EQ(row0->localScale(), (platform::Vector3{scale, scale, scale}));
        const auto* space = platform::findObject("Pick/PickBackground/Space")->getComponent<platform::RectTransform>();
        // Compares two truths: on a phone the spacer must be exactly 1 by 1, on a tablet anything
        // else.
        EXPECT_EQ(space->sizeDelta() == (platform::Vector2{1.0f, 1.0f}), !tablet);
        EXPECT_EQ(background->getComponent<platform::VerticalLayout>()->spacing, tablet ? 10.0f : 0.0f);

        auto* view = platform::findObject("Pick")->getComponent<platform::ScrollView>();
        view->setNormalizedPosition({0.0f, 0.2f});
        game->tapOn("CloseButton");
        game->step();
        EXPECT_EQ(background->childCount(), 3u) << "closing removes the second row";
        // A marker value that neither layout sets (10 on a tablet, 0 on a phone). If the second
        // opening adjusted the panel again, it would overwrite the 3.
        background->getComponent<platform::VerticalLayout>()->spacing = 3.0f;
        game->tapOn("CarPick");
        EXPECT_EQ(view->normalizedPosition(), (platform::Vector2{0.0f, 1.0f}));
        EXPECT_EQ(background->getComponent<platform::VerticalLayout>()->spacing, 3.0f) << "not adjusted again";
        EXPECT_EQ(background->childCount(), 4u);
    }
}

// The six slot buttons in order, and the padlock on a slot, or none.
std::vector<platform::Button*> slotButtons() {
    // The second row is built anew at each opening, so fetch these pointers again after the shop
    // is reopened.
    return platform::findObject("Pick/PickBackground")->getComponentsInChildren<platform::Button>();
}

// The padlock hangs beside the button under the slot, not inside the button. Null means that the
// slot has none.
platform::Object* lockOn(const platform::Button* slot) { return slot->object().parent()->find("Lock"); }

// The middle in screen coordinates, as a tap at a position takes them: left 100 and width 40 give
// x = 120.
platform::Vector2 middleOf(const platform::Object& object) {
    const auto r = object.getComponent<platform::RectTransform>()->screenRect();
    return {r.left + r.width / 2, r.bottom + r.height / 2};
}

std::size_t notYetSounds(testing_support::TestGame& game) {
    std::size_t n = 0;
    for (const auto& e : game.events("audio.play")) n += e["clip"] == "Sounds/NotYet";
    return n;
}

// The missing amount is the price less the coins. With 450 coins, slot 3 lacks 600 - 450 = 150 and
// slot 5 lacks 1000 - 450 = 550, while slots 0 to 2 cost at most 400 and stay open.
TEST(Shop, ItemsTheCoinsDoNotReachCarryAPadlockAndTheCoinsMissing) {
    struct Case {
        const char* kind;
        std::int32_t money;
        std::vector<std::string> missing;  // per slot; "" for no padlock
    };
    const Case cases[] = {
        {"AxPick", 450, {"", "", "", "150 MORE", "350 MORE", "550 MORE"}},
        {"AxPick", 1000, {"", "", "", "", "", ""}},  // a price equal to the coins is affordable
        // The sixth mower is not in the shop yet: "SOON", and no padlock.
        {"MowerPick", 0, {"", "200 MORE", "400 MORE", "600 MORE", "800 MORE", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " with " << c.money);
        HudGame game({.money = c.money});
        game->tapOn(c.kind);
        const auto buttons = slotButtons();
        ASSERT_EQ(buttons.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            platform::Object* lock = lockOn(buttons[i]);
            // Checks both directions, a padlock where a text is expected and none elsewhere. It is
            // an assertion because the lines after the null check rely on the two agreeing.
            ASSERT_EQ(lock != nullptr, !c.missing[i].empty());
            if (lock == nullptr) continue;
            EXPECT_EQ(lock->getComponent<platform::Image>()->sprite()->path(), "UI/Lock");
            EXPECT_EQ(lock->find("Missing")->getComponent<platform::Text>()->text(), c.missing[i]);
            EXPECT_FALSE(buttons[i]->interactable());
            EXPECT_EQ(buttons[i]->object().getComponentInChildren<platform::Text>()->text(),
                      "    " + std::to_string(200 * i))
                << "the price stays as it reads";
        }
    }
}

// With no coins, slots 1 and 2 of the first row already carry padlocks at the second opening.
// Those must not turn up in the new row beside its own.
TEST(Shop, OpeningAgainWithoutClosingCopiesNoPadlockIntoTheSecondRow) {
    HudGame game({.money = 0});
    game->tapOn("AxPick");
    game.hud().OnPickPressed("ax");
    // The newest second row (the earlier one stays: the panel expects to be closed first).
    auto* background = platform::findObject("Pick/PickBackground");
    // Searches the last row alone, since the whole panel would also return the first row and the
    // stale second one. Its buttons are slots 3 to 5, hence k + 3 in the icon's name.
    const auto buttons = background->child(background->childCount() - 1).getComponentsInChildren<platform::Button>();
    ASSERT_EQ(buttons.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto images = buttons[k]->object().parent()->getComponentsInChildren<platform::Image>();
        ASSERT_EQ(images.size(), 3u) << "icon, button, one padlock";
        EXPECT_EQ(images[0]->sprite()->path(), "UI/ax" + std::to_string(k + 3));
        EXPECT_EQ(images[2]->object().name(), "Lock");
    }
}

// At 450 coins slot 4 (800) is locked and slot 2 (400) is affordable. Both sound settings are run
// because the shake must answer the tap even when the cue is silent.
TEST(Shop, ATapOnALockedSlotAnswersNotYetAndNothingElse) {
    for (const bool soundsOff : {false, true}) {
        SCOPED_TRACE(soundsOff ? "sounds off" : "sounds on");
        HudGame game({.money = 450, .disableSound = soundsOff});
        game->tapOn("AxPick");
        platform::Button* slot = slotButtons()[4];
        platform::Object* lock = lockOn(slot);
        ASSERT_NE(lock, nullptr);
        auto* rect = lock->getComponent<platform::RectTransform>();
        const platform::Vector2 rest = rect->anchoredPosition();
        game->clearTrace();
        game->tap(middleOf(slot->object()));
        EXPECT_EQ(notYetSounds(*game), soundsOff ? 0u : 1u);
        EXPECT_EQ(game->count("click"), 0u) << "no click action runs";
        EXPECT_EQ(game.manager().money, 450);
        EXPECT_EQ(game.manager().currentAx, 0);
        EXPECT_TRUE(shown("Pick")) << "the panel stays open";
        EXPECT_EQ(game->count("file.written"), 0u);
        // The offset is read before each step, starting with the tap's own frame, and the largest
        // one is kept. The 30 steps must also be enough for the shake to finish, as the rest
        // position is compared right after them.
        float widest = 0;
        for (int frame = 0; frame < 30; ++frame) {
            widest = std::max(widest, std::abs(rect->anchoredPosition().x - rest.x));
            game->step();
        }
        EXPECT_GE(widest, 8.0f) << "the padlock shakes";
        EXPECT_EQ(rect->anchoredPosition(), rest) << "and comes back to rest";
        // An affordable slot beside it buys as ever, without the cue.
        game->clearTrace();
        game->tap(middleOf(slotButtons()[2]->object()));
        EXPECT_EQ(game.manager().currentAx, 2);
        EXPECT_EQ(notYetSounds(*game), 0u);
    }
}

// The purchase path takes slot 1, whose 200 is within the 450 coins, so it really buys and closes
// the shop.
TEST(Shop, TheMainCoinCounterStepsAsideWhileTheShopIsOpen) {
    // Closed by its button, and by a purchase.
    for (const char* closing : {"CloseButton", "Pick/PickBackground/Row0/Pick1/Button1"}) {
        SCOPED_TRACE(closing);
        HudGame game({.money = 450});
        EXPECT_TRUE(shown("Money"));
        game->tapOn("CarPick");
        EXPECT_FALSE(shown("Money"));
        EXPECT_TRUE(shown("Pick/PickMoney/MoneyPickText"));
        game->tapOn(closing);
        EXPECT_FALSE(shown("Pick"));
        EXPECT_TRUE(shown("Money"));
    }
}

TEST(Shop, APurchaseShowsTheNewItemOnTheMainScreenForAMoment) {
    HudGame game({.money = 450});
    game->tapOn("AxPick");
    game->tapOn("Pick/PickBackground/Row0/Pick2/Button2");
    ASSERT_EQ(game.manager().currentAx, 2);
    EXPECT_FALSE(shown("Pick"));
    ASSERT_TRUE(shown("NewItem"));
    EXPECT_EQ(spriteOf("NewItem"), "UI/ax2");
    // Under the shop panel, the item would vanish along with it when the purchase closes the shop.
    EXPECT_EQ(platform::findObject("NewItem")->parent(), &game.hud().object()) << "on the main screen";
    // The item must outlast 60 steps and be gone by 90, which leaves its exact duration free
    // between the two.
    game->step(60);
    EXPECT_TRUE(shown("NewItem"));
    game->step(30);
    EXPECT_FALSE(shown("NewItem")) << "gone after its moment";

    // Picking an item already owned is no purchase.
    game->tapOn("AxPick");
    // The current axe goes from 2 back to 0, which proves that the tap did pick something, so the
    // hidden item is not just a tap that missed.
    game->tapOn("Pick/PickBackground/Row0/Pick0/Button0");
    ASSERT_EQ(game.manager().currentAx, 0);
    EXPECT_FALSE(shown("NewItem"));
}

}  // namespace
