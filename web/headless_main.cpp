// chorechamp-headless: the game compiled to WebAssembly without a window, run by node
// on this machine's files — the check that the engine, the game and its content
// loading behave in WebAssembly as they do natively, before any browser is involved.
// It boots, taps "TapToPlayButton" in the first level's menu and plays on for the
// frames asked, then says where the game is. Used by the web-headless test.
//
//   node chorechamp-headless.js DATA_DIR FRAMES CONTENT_ROOT...
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/game_scripts.h"
#include "core/singleton.h"
#include "engine/world.h"
#include "hud/hud.h"
#include "platform/object.h"
#include "platform/ui.h"

using chorechamp::HUD;
using chorechamp::Singleton;

namespace {

// The middle of one of the HUD's buttons, where a finger taps it.
bool buttonMiddle(const char* name, platform::Vector2& middle) {
    HUD* hud = HUD::Instance();
    platform::Button* button = hud != nullptr ? hud->button(name) : nullptr;
    auto* rect = button != nullptr ? button->object().getComponent<platform::RectTransform>() : nullptr;
    if (rect == nullptr || !button->object().activeInHierarchy()) return false;
    const auto r = rect->screenRect();
    middle = {r.left + r.width / 2, r.bottom + r.height / 2};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: chorechamp-headless DATA_DIR FRAMES CONTENT_ROOT...\n";
        return 2;
    }
    engine::WorldSettings settings;
    settings.dataDirectory = argv[1];
    const long frames = std::strtol(argv[2], nullptr, 10);
    for (int i = 3; i < argc; ++i) settings.contentRoots.emplace_back(argv[i]);
    settings.operatingSystem = "Android 14";
    settings.screenWidth = 1080;
    settings.screenHeight = 1920;
    std::error_code ec;
    std::filesystem::create_directories(settings.dataDirectory, ec);

    platform::ScriptRegistry scripts;
    chorechamp::registerGameScripts(scripts);
    engine::World world(settings, scripts);
    world.trace().setKeepInMemory(false);

    // The boot scene opens the first level, which waits in its menu.
    for (int i = 0; i < 10 && HUD::Instance() == nullptr; ++i) world.step();
    platform::Vector2 play;
    if (!buttonMiddle("TapToPlayButton", play)) {
        std::cerr << "chorechamp-headless: no menu with TapToPlayButton in scene " << world.sceneName() << "\n";
        return 1;
    }
    engine::InputFrame finger;
    finger.touches.push_back({0, play});
    finger.pointer = play;
    world.setInput(finger);
    world.step();
    engine::InputFrame lifted;
    lifted.pointer = play;
    world.setInput(lifted);
    for (long i = 0; i < frames; ++i) world.step();

    std::cout << "scene " << world.sceneName() << ", level flow " << HUD::Instance()->flowState() << ", level "
              << Singleton::Instance()->currentLevel << ", frame " << world.frame() << ", time " << world.time()
              << " s\n";
    return 0;
}
