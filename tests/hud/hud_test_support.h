// A game started for HUD tests: stand-in sprites and sounds, the real scenes, and a
// save preset before the run when a test needs one. The level game of the test support,
// on the HUD's fixture content.
#pragma once

#include <utility>

#include "core/save_format.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "platform/object.h"
#include "platform/scenes.h"
#include "platform/ui.h"
#include "tests/support/level_game.h"

namespace hud_testing {

using HudGameOptions = testing_support::LevelGameOptions;

class HudGame : public testing_support::LevelGame {
public:
    explicit HudGame(HudGameOptions options = {}) : LevelGame(onHudContent(std::move(options))) {}

private:
    static HudGameOptions onHudContent(HudGameOptions options) {
        options.contentRoots = {CHORECHAMP_HUD_FIXTURE_CONTENT_DIR, CHORECHAMP_SOURCE_CONTENT_DIR};
        return options;
    }
};

using testing_support::shown;
using testing_support::spriteOf;
using testing_support::textOf;

}  // namespace hud_testing
