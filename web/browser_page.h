// What the browser's main (browser_main.cpp) and its autoplayer (browser_autoplay.cpp)
// share: where the save lives, the world's settings in a page, and what a frame's
// events make the page do.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/game_window.h"
#include "engine/world.h"

namespace chorechamp::web {

// The persistent data directory: IndexedDB under emscripten's file system, mounted and
// read back by the page before main starts.
inline constexpr const char* SAVE_FOLDER = "/save";

// The game the page shows, played by a person or by the autoplayer; none before it opens.
extern desktop::GameWindow* shownGame;

engine::WorldSettings pageSettings(const std::string& operatingSystem);
// Vibrations to navigator.vibrate; SDK calls to the console; a written save to IndexedDB.
void hearFrame(const std::vector<nlohmann::json>& events);
// The page's latest layout (chorechamp_page_layout), applied between two frames: the
// canvas's size and the safe area. Both the player's and the autoplayer's loops call it.
void applyPageLayout();
// On the page (its error line) and on the console.
void reportFailure(const std::string& message);

// "A-B" or "A" as a range of levels; throws UsageError otherwise.
std::pair<int, int> parseLevelRange(const std::string& text);
// Plays the levels in the page's GameWindow with the mouse, one animation frame at a
// time, and tells the page how it went; the exit code as the command's.
int autoplayInPage(const std::string& operatingSystem, desktop::GameWindow::Options options,
                   std::pair<int, int> levels);

}  // namespace chorechamp::web
