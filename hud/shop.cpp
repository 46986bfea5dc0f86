// The shop panel: six slots of one kind of item (axes, cars or mowers) — the scene's
// first row and a second row copied from it at each opening — where a press buys,
// picks, applies the item to the live job, closes the panel and saves.
#include <string>

#include "core/singleton.h"
#include "hud/hud.h"
#include "hud/scene_lookup.h"

namespace chorechamp {

namespace {

constexpr const char* ROW0 = "Pick/PickBackground/Row0";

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
    if (auto* title = componentAt<platform::Text>("Pick/PickBackground/Title/TitleText")) title->setText(kind->title);
    const std::vector<bool>& owned = *kind->owned;
    const int current = *kind->current;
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
}

void HUD::OnPickButtonPressed(int index, int price, const std::string& mode) {
    Singleton* game = Singleton::Instance();
    if (game == nullptr || game->money < price) return;
    const auto kind = kindOf(*game, mode);
    if (!kind || index < 0) return;
    if (price != -1) {
        game->money = addSaturating(game->money, -price);
        UpdateMoney();
    }
    *kind->current = index;
    if (std::size_t(index) >= kind->owned->size()) kind->owned->resize(std::size_t(index) + 1, false);
    (*kind->owned)[std::size_t(index)] = true;
    if (auto change = itemChangers.find(mode); change != itemChangers.end()) change->second();
    OnClosePressed();
    game->SaveGame();
}

void HUD::SetItemChanger(const std::string& mode, std::function<void()> change) {
    itemChangers[mode] = std::move(change);
}

}  // namespace chorechamp
