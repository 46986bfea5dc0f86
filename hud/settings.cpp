// The two settings, sounds and vibrations, on the buttons of "MenuButtonsR"; the
// settings panel; the close action shared with the shop.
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
    if (platform::Button* close = button("CloseButton")) close->object().setActive(true);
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
