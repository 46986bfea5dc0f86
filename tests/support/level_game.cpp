/*
 * Boots a TestGame on a preset save and leaves it at the scene asked for. Input is set on the
 * world as a whole frame and takes effect only when a test next steps the game. The lookups at the
 * end take no game: they go through the platform's object search and turn a missing element into a
 * plain value to compare.
 */
#include "tests/support/level_game.h"

#include "core/singleton.h"
#include "hud/hud.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace testing_support {

LevelGame::LevelGame(LevelGameOptions options) {
    chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
    save.currentLevel = options.level;
    save.money = options.money;
    save.currentAx = options.currentAx;
    save.disableSound = options.disableSound;
    save.disableVib = options.disableVib;
    game_ = std::make_unique<TestGame>(TestGameOptions{
        .operatingSystem = options.operatingSystem,
        .screenWidth = options.screenWidth,
        .screenHeight = options.screenHeight,
        .contentRoots = options.contentRoots,
        .save = save,
    });
    game_->step(2);  // the boot scene, then the level's with its HUD and job set up
    if (!options.scene.empty()) {
        // The game manager stays, paused, as after any level's end.
        game_->world().requestScene(options.scene);
        game_->step();
    }
    // Comes last, as the tap looks its button up in whatever scene is open by then; without one,
    // centreOf fails the test.
    if (options.play) play();
}

chorechamp::Singleton& LevelGame::manager() { return *chorechamp::Singleton::Instance(); }
chorechamp::HUD& LevelGame::hud() { return *chorechamp::HUD::Instance(); }

void LevelGame::hold(platform::Vector2 at, Pointer pointer) {
    engine::InputFrame input;
    input.pointer = at;
    if (pointer == Pointer::Mouse)
        input.primaryButtonHeld = true;
    else
        input.touches.push_back({0, at});
    game_->world().setInput(input);
}

void LevelGame::lift() {
    // A fresh frame has no touch and no button, so this ends a finger's hold and the mouse's
    // alike.
    engine::InputFrame input;
    input.pointer = game_->world().input().pointer;
    game_->world().setInput(input);
}

std::vector<nlohmann::json> LevelGame::eventsFrom(long fromFrame, std::string_view name) const {
    std::vector<nlohmann::json> found;
    // The bound is inclusive: from frame 120, an event of frame 120 is kept and one of 119
    // dropped.
    for (const auto& e : game_->events(name))
        if (e["frame"].get<long>() >= fromFrame) found.push_back(e);
    return found;
}

std::string textOf(const char* name) {
    platform::Object* o = platform::findObject(name);
    auto* t = o != nullptr ? o->getComponent<platform::Text>() : nullptr;
    // An element with empty text gives "", which a test can tell from a missing one.
    return t != nullptr ? t->text() : "<none>";
}

std::string spriteOf(const char* nameOrPath) {
    platform::Object* o = platform::findObject(nameOrPath);
    auto* image = o != nullptr ? o->getComponent<platform::Image>() : nullptr;
    return image != nullptr && image->sprite() ? image->sprite()->path() : "<none>";
}

bool shown(const char* nameOrPath) { return platform::findObject(nameOrPath) != nullptr; }

}  // namespace testing_support
