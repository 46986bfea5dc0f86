// A game started for HUD tests: stand-in sprites and sounds, the real scenes, and a
// save preset before the run when a test needs one.
#pragma once

#include <memory>

#include "core/save_format.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "platform/object.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "tests/support/test_game.h"

namespace hud_testing {

struct HudGameOptions {
    std::string operatingSystem = "iOS 17.2";
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::int32_t level = 1;
    std::int32_t money = 0;
    bool disableSound = false;
    bool disableVib = false;
};

class HudGame {
public:
    explicit HudGame(HudGameOptions options = {}) {
        chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
        save.currentLevel = options.level;
        save.money = options.money;
        save.disableSound = options.disableSound;
        save.disableVib = options.disableVib;
        game_ = std::make_unique<testing_support::TestGame>(testing_support::TestGameOptions{
            .operatingSystem = options.operatingSystem,
            .screenWidth = options.screenWidth,
            .screenHeight = options.screenHeight,
            .contentRoots = {CHORECHAMP_HUD_FIXTURE_CONTENT_DIR, CHORECHAMP_SOURCE_CONTENT_DIR},
            .save = save,
        });
        game_->step(2);  // boot, then the level scene with its HUD set up
    }

    testing_support::TestGame& operator*() { return *game_; }
    testing_support::TestGame* operator->() { return game_.get(); }
    chorechamp::Singleton& manager() { return *chorechamp::Singleton::Instance(); }
    chorechamp::HUD& hud() { return *chorechamp::HUD::Instance(); }
    // The save file as it is on disk now.
    chorechamp::Save saved() const { return game_->saved(); }

private:
    std::unique_ptr<testing_support::TestGame> game_;
};

inline std::string textOf(const char* name) {
    platform::Object* o = platform::findObject(name);
    auto* t = o != nullptr ? o->getComponent<platform::Text>() : nullptr;
    return t != nullptr ? t->text() : "<none>";
}

inline bool shown(const char* nameOrPath) { return platform::findObject(nameOrPath) != nullptr; }

inline std::string spriteOf(const char* nameOrPath) {
    platform::Object* o = platform::findObject(nameOrPath);
    auto* image = o != nullptr ? o->getComponent<platform::Image>() : nullptr;
    return image != nullptr && image->sprite() ? image->sprite()->path() : "<none>";
}

}  // namespace hud_testing
