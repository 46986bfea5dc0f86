// The two settings, sounds and vibrations, on the buttons of "MenuButtonsR"; the
// settings panel (what the game records, the credits, and "Start over" behind a
// confirmation); the close action shared with the shop.
#include <functional>
#include <string>

#include "core/singleton.h"
#include "hud/hud.h"
#include "hud/scene_lookup.h"

namespace chorechamp {

void HUD::OnVibrationsPressed(bool set) {
    Singleton* game = Singleton::Instance();
    if (game == nullptr) return;
    if (set) game->disableVib = !game->disableVib;
    // The icon named "On" stands for vibrations switched off.
    if (auto* icon = componentAt<platform::Image>("MenuButtonsR/Vibrations"))
        icon->setSprite(platform::load<platform::Sprite>(game->disableVib ? "UI/VibrationsOn" : "UI/VibrationsOff"));
    game->SaveGame();
}

void HUD::OnSoundsPressed(bool set) {
    Singleton* game = Singleton::Instance();
    if (game == nullptr) return;
    if (set) {
        game->disableSound = !game->disableSound;
        game->PauseBackgroundMusic();
    }
    if (auto* icon = componentAt<platform::Image>("MenuButtonsR/Sounds"))
        icon->setSprite(platform::load<platform::Sprite>(game->disableSound ? "UI/SoundOff" : "UI/SoundOn"));
    game->SaveGame();
}

void HUD::OnSettingsPressed() {
    setActive(settingsPanel.get(), true);
    // The question of an earlier visit is not still open.
    askToStartOver(false);
    if (platform::Button* close = button("CloseButton")) close->object().setActive(true);
}

namespace {

// Buttons on `object` and every object below it, shown or not.
void forEachButton(platform::Object& object, const std::function<void(platform::Button&)>& each) {
    if (auto* b = object.getComponent<platform::Button>()) each(*b);
    for (std::size_t i = 0; i < object.childCount(); ++i) forEachButton(object.child(i), each);
}

constexpr const char* START_OVER_QUESTION = "StartOverConfirm";

}  // namespace

void HUD::wireSettingsPanel(const platform::ClickAction& tapSound) {
    if (!settingsPanel) return;
    forEachButton(*settingsPanel, [&](platform::Button& b) {
        const std::string& name = b.object().name();
        if (name == "StartOverButton")
            b.addClickAction([this] { askToStartOver(true); });
        else if (name == "StartOverNo")
            b.addClickAction([this] { askToStartOver(false); });
        else if (name == "StartOverYes")
            b.addClickAction([] {
                // Nothing is written before this answer.
                if (Singleton* game = Singleton::Instance()) game->StartOver();
            });
        b.addClickAction(tapSound);
        buttonDict.try_emplace(name, &b);
    });
}

void HUD::askToStartOver(bool asked) {
    if (!settingsPanel) return;
    for (std::size_t i = 0; i < settingsPanel->childCount(); ++i)
        if (platform::Object& part = settingsPanel->child(i); part.name() == START_OVER_QUESTION)
            part.setActive(asked);
}

void HUD::OnClosePressed() {
    setActive(pick.get(), false);
    showMainCoins(true);
    if (platform::Button* close = button("CloseButton")) close->object().setActive(false);
    // The close button shown with the settings panel is how the player leaves it.
    setActive(settingsPanel.get(), false);
    if (runTimeObjects) {
        for (auto& made : *runTimeObjects)
            if (made) platform::destroy(*made);
        runTimeObjects.reset();
    }
}

}  // namespace chorechamp
