// The shop panel: six slots of one kind of item (axes, cars or mowers) — the scene's
// first row and a second row copied from it at each opening — where a press buys,
// picks, applies the item to the live job, closes the panel and saves. A slot the
// player cannot afford yet carries a padlock and the coins still missing, and a tap on
// it answers "not yet" (the padlock shakes, a soft sound plays); a purchase shows the
// new item on the main screen for a moment.
#include <algorithm>
#include <iterator>
#include <string>

#include "core/singleton.h"
#include "hud/hud.h"
#include "hud/scene_lookup.h"
#include "platform/input.h"

namespace chorechamp {

namespace {

constexpr const char* ROW0 = "Pick/PickBackground/Row0";

// The padlock's shake: sideways offsets in interface units, one every SHAKE_STEP seconds.
// Up to nearly a third of the padlock's width and for 0.4 s, so it is seen, not guessed.
constexpr float NOT_YET_SHAKE[] = {36.0f, -32.0f, 26.0f, -20.0f, 14.0f, -8.0f, 4.0f, 0.0f};
constexpr float SHAKE_STEP = 0.05f;
// How long a new purchase stays on the main screen.
constexpr float PURCHASE_SECONDS = 1.2f;

void place(platform::Object& object, platform::Vector2 anchor, platform::Vector2 position, platform::Vector2 size) {
    auto* rect = object.getComponent<platform::RectTransform>();
    if (rect == nullptr) return;
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->pivot = {0.5f, 0.5f};
    rect->setAnchoredPosition(position);
    rect->setSizeDelta(size);
}

// Drawn only: the shop's and the main screen's buttons stay the ones that take taps.
void drawnOnly(platform::Object& object) {
    for (platform::Graphic* graphic : object.getComponentsInChildren<platform::Graphic>())
        graphic->raycastTarget = false;
}

struct Kind {
    const char* title;
    std::vector<bool>* owned;
    std::int32_t* current;
    const std::array<std::int32_t, 6>* prices;
};

std::optional<Kind> kindOf(Singleton& game, const std::string& mode) {
    if (mode == "ax") return Kind{"AXES", &game.axesOwned, &game.currentAx, &game.AX_PRICES};
    if (mode == "car") return Kind{"CARS", &game.carsOwned, &game.currentCar, &game.CAR_PRICES};
    if (mode == "mower") return Kind{"MOWERS", &game.mowersOwned, &game.currentMower, &game.MOWER_PRICES};
    return std::nullopt;
}

void setSprite(platform::Image* image, const char* path) {
    if (image != nullptr) image->setSprite(platform::load<platform::Sprite>(path));
}

void setText(platform::Button& slot, const std::string& text) {
    if (auto* label = slot.object().getComponentInChildren<platform::Text>()) label->setText(text);
}

}  // namespace

int HUD::fillSlot(int item, platform::Button& slot, const std::vector<bool>& owned, int current,
                  const std::array<std::int32_t, 6>& prices, bool secondRow) {
    const Singleton* game = Singleton::Instance();
    auto* sprite = slot.object().getComponent<platform::Image>();
    const bool isOwned = std::size_t(item) < owned.size() && owned[std::size_t(item)];
    if (isOwned) {
        setSprite(sprite, "UI/PickButton");
        if (item == current) {
            setText(slot, "PICKED");
            slot.setInteractable(false);
        } else {
            setText(slot, "PICK");
        }
        return -1;
    }
    setSprite(sprite, "UI/WatchButton");
    setText(slot, "     FREE");
    const int price = prices[std::size_t(item)];
    if (price != 0) {
        setSprite(sprite, "UI/PriceButton");
        if (secondRow && price == -2) {
            setText(slot, "IN CHEST");
            setSprite(sprite, "UI/PickButton");
            slot.setInteractable(false);
        } else {
            setText(slot, "    " + std::to_string(price));
        }
        // A price equal to the coins is affordable.
        if (game != nullptr && price > game->money) slot.setInteractable(false);
    }
    return price;
}

void HUD::setSlotAction(platform::Button& slot, int item, int price, const std::string& mode) {
    // Clearing removes the tap sound too: slot buttons make no sound of their own.
    slot.removeAllClickActions();
    slot.addClickAction([this, item, price, mode] { OnPickButtonPressed(item, price, mode); });
}

void HUD::OnPickPressed(const std::string& mode) {
    Singleton* game = Singleton::Instance();
    if (game == nullptr) return;
    const auto kind = kindOf(*game, mode);
    if (!kind) return;
    setActive(pick.get(), true);
    if (platform::Button* close = button("CloseButton")) close->object().setActive(true);
    // The panel has its own counter under the close button; the main one would show
    // through beside it.
    showMainCoins(false);
    if (auto* title = componentAt<platform::Text>("Pick/PickBackground/Title/TitleText")) title->setText(kind->title);
    const std::vector<bool>& owned = *kind->owned;
    const int current = *kind->current;
    // Padlocks of an earlier opening go before the first row is copied (hidden now,
    // since a removal waits for the frame's end).
    for (LockedSlot& locked : lockedSlots) {
        if (!locked.lock) continue;
        locked.lock->setActive(false);
        platform::destroy(*locked.lock);
    }
    lockedSlots.clear();
    runTimeObjects.emplace();

    for (int i = 0; i < 3; ++i) {
        const std::string slotPath = std::string(ROW0) + "/Pick" + std::to_string(i);
        if (auto* icon = componentAt<platform::Image>(slotPath + "/Icon" + std::to_string(i)))
            icon->setSprite(platform::load<platform::Sprite>("UI/" + mode + std::to_string(i)));
        if (auto* slot = componentAt<platform::Button>(slotPath + "/Button" + std::to_string(i))) {
            slot->setInteractable(true);
            const int price = fillSlot(i, *slot, owned, current, *kind->prices, false);
            setSlotAction(*slot, i, price, mode);
        }
    }

    platform::Object* row0 = platform::findObject(ROW0);
    platform::Object* background = platform::findObject("Pick/PickBackground");
    if (row0 == nullptr || background == nullptr) return;
    platform::Object& row1 = platform::copyObject(*row0, background);
    runTimeObjects->emplace_back(&row1);

    if (tablet) {
        row1.setLocalScale({0.8f, 0.8f, 0.8f});
        if (once) {
            row0->setLocalScale({0.8f, 0.8f, 0.8f});
            if (auto* layout = background->getComponent<platform::VerticalLayout>()) layout->spacing = 10.0f;
            once = false;
        }
    } else {
        row1.setLocalScale({1.0f, 1.0f, 1.0f});
        if (once) {
            if (auto* space = componentAt<platform::RectTransform>("Pick/PickBackground/Space"))
                space->setSizeDelta({1.0f, 1.0f});
            once = false;
        }
    }

    const auto slots = row1.getComponentsInChildren<platform::Button>();
    for (std::size_t k = 0; k < slots.size() && k < 3; ++k) {
        const int item = int(k) + 3;
        slots[k]->setInteractable(true);
        const int price = fillSlot(item, *slots[k], owned, current, *kind->prices, true);
        setSlotAction(*slots[k], item, price, mode);
    }
    const auto images = row1.getComponentsInChildren<platform::Image>();
    for (std::size_t k = 0; k < 3 && 2 * k + 1 < images.size(); ++k) {
        platform::Image* icon = images[2 * k];
        platform::Image* buttonImage = images[2 * k + 1];
        if (auto sprite = platform::load<platform::Sprite>("UI/" + mode + std::to_string(k + 3))) {
            icon->setSprite(std::move(sprite));
            continue;
        }
        // No picture for this item yet: the slot says so and takes no press.
        setSprite(icon, "UI/UndefinedIcon");
        setSprite(buttonImage, "UI/PickButton");
        if (auto* slot = buttonImage->object().getComponent<platform::Button>()) {
            slot->removeAllClickActions();
            slot->setInteractable(false);
            setText(*slot, "SOON");
        }
    }
    if (pick)
        if (auto* view = pick->getComponent<platform::ScrollView>()) view->setNormalizedPosition(scrollPosition);

    // Padlocks last, so that neither row's images include them when the slots are filled.
    const std::int32_t money = game->money;
    // The six slots: the first row's, then the second row just made.
    std::vector<platform::Button*> all = row0->getComponentsInChildren<platform::Button>();
    for (platform::Button* slot : row1.getComponentsInChildren<platform::Button>()) all.push_back(slot);
    for (std::size_t item = 0; item < all.size() && item < 6; ++item) {
        const bool isOwned = item < owned.size() && owned[item];
        const std::int32_t price = (*kind->prices)[item];
        // A "SOON" slot is not for sale at all, whatever its price.
        const bool forSale = all[item]->clickActionCount() > 0;
        if (!isOwned && forSale && price > 0 && price > money) lockSlot(*all[item], price - money);
    }
}

void HUD::showMainCoins(bool shown) {
    if (platform::Text* coins = label("MoneyText"))
        if (platform::Object* counter = coins->object().parent()) counter->setActive(shown);
}

void HUD::lockSlot(platform::Button& slot, int missing) {
    platform::Object* pickSlot = slot.object().parent();
    // The slot's first image is its icon; the padlock is a copy of it, drawn over it.
    platform::Image* icon = pickSlot != nullptr ? pickSlot->getComponentInChildren<platform::Image>() : nullptr;
    platform::Text* label = slot.object().getComponentInChildren<platform::Text>();
    if (icon == nullptr || label == nullptr || !runTimeObjects) return;
    platform::Object& lock = platform::copyObject(icon->object(), pickSlot);
    lock.setName("Lock");
    lock.getComponent<platform::Image>()->setSprite(platform::load<platform::Sprite>("UI/Lock"));
    // Over the middle of the icon, and the coins missing in light letters on the
    // panel's dark ground, just above the price.
    place(lock, {0.5f, 1.0f}, {0.0f, -130.0f}, {120.0f, 120.0f});
    platform::Object& need = platform::copyObject(label->object(), &lock);
    need.setName("Missing");
    auto* needText = need.getComponent<platform::Text>();
    needText->setText(std::to_string(missing) + " MORE");
    needText->fontSize = 34.0f;
    const float light[4] = {1.0f, 0.97f, 0.9f, 1.0f};
    std::copy(std::begin(light), std::end(light), std::begin(needText->color));
    place(need, {0.5f, 0.0f}, {0.0f, -78.0f}, {290.0f, 44.0f});
    drawnOnly(lock);
    runTimeObjects->emplace_back(&lock);
    lockedSlots.push_back({pickSlot, &lock, lock.getComponent<platform::RectTransform>()->anchoredPosition()});
}

void HUD::onFrame() {
    followScreen();
    hideJobStripOutsideTheMenu();
    // A tap is the frame a finger or the button goes down.
    const bool down = platform::touchCount() > 0 || platform::primaryButtonHeld();
    const bool tapped = down && !pointerDown;
    pointerDown = down;
    if (!tapped || lockedSlots.empty() || !pick || !pick->activeInHierarchy()) return;
    const platform::Vector2 at = platform::touchCount() > 0 ? platform::touch(0).position : platform::pointerPosition();
    for (const LockedSlot& locked : lockedSlots) {
        if (!locked.slot || !locked.lock || !locked.slot->activeInHierarchy()) continue;
        const auto* rect = locked.slot->getComponent<platform::RectTransform>();
        if (rect == nullptr || !rect->screenRect().contains(at)) continue;
        // Not yet: the padlock shakes and a soft sound plays; the button takes no click.
        startRoutine(ShakeLock(locked.lock, locked.rest));
        playSound("Sounds/NotYet");
        return;
    }
}

platform::Routine HUD::ShakeLock(platform::Handle<platform::Object> lock, platform::Vector2 rest) {
    for (const float offset : NOT_YET_SHAKE) {
        // The panel may close in the meantime, and the padlock go with it.
        if (!lock) co_return;
        if (auto* rect = lock->getComponent<platform::RectTransform>())
            rect->setAnchoredPosition({rest.x + offset, rest.y});
        co_await platform::seconds(SHAKE_STEP);
    }
}

void HUD::showPurchase(const std::string& mode, int item) {
    auto* icon = componentAt<platform::Image>(std::string(ROW0) + "/Pick0/Icon0");
    if (icon == nullptr) return;
    platform::Object& shown = platform::copyObject(icon->object(), &object());
    shown.setName("NewItem");
    shown.getComponent<platform::Image>()->setSprite(
        platform::load<platform::Sprite>("UI/" + mode + std::to_string(item)));
    place(shown, {0.5f, 0.5f}, {0.0f, 80.0f}, {420.0f, 420.0f});
    drawnOnly(shown);
    startRoutine(PurchaseMoment(&shown));
}

platform::Routine HUD::PurchaseMoment(platform::Handle<platform::Object> shown) {
    // It pops in, stays a moment and goes.
    for (const float scale : {0.4f, 0.8f, 1.15f, 1.0f}) {
        if (!shown) co_return;
        shown->setLocalScale({scale, scale, scale});
        co_await platform::seconds(0.05f);
    }
    co_await platform::seconds(PURCHASE_SECONDS);
    if (shown) platform::destroy(*shown);
}

void HUD::OnPickButtonPressed(int index, int price, const std::string& mode) {
    Singleton* game = Singleton::Instance();
    if (game == nullptr || game->money < price) return;
    const auto kind = kindOf(*game, mode);
    if (!kind || index < 0) return;
    // A price paid (not a pick of an owned item, nor a free one) is a new purchase.
    const bool bought = price > 0;
    if (price != -1) {
        game->money = addSaturating(game->money, -price);
        UpdateMoney();
    }
    *kind->current = index;
    if (std::size_t(index) >= kind->owned->size()) kind->owned->resize(std::size_t(index) + 1, false);
    (*kind->owned)[std::size_t(index)] = true;
    if (auto change = itemChangers.find(mode); change != itemChangers.end()) change->second();
    // Shown from the open panel's first icon, before the panel closes.
    if (bought) showPurchase(mode, index);
    OnClosePressed();
    game->SaveGame();
}

void HUD::SetItemChanger(const std::string& mode, std::function<void()> change) {
    itemChangers[mode] = std::move(change);
}

}  // namespace chorechamp
