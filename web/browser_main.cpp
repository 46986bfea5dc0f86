// The game in the browser: main() of chorechamp.js, started by the page (web/page.js)
// once the content has arrived and the save folder is read back from IndexedDB. It
// opens the desktop front end's GameWindow on the page's canvas, steps the world to its
// first picture before it asks for the WebGL context (a browser just launched is still
// starting its GPU process, which the context waits on), and lets the browser's
// animation frames drive it from then on, at most 60 game frames a second. From each
// frame's events it sends vibrations to navigator.vibrate (where the browser has it)
// and the SDK stand-ins' calls to the console, and, after the save file was written,
// writes the save folder back to IndexedDB.
//
// The page passes what it knows as arguments:
//   --os TEXT          the operating-system description made from the user agent
//   --window WxH       the canvas in CSS pixels (SDL makes it devicePixelRatio times larger)
//   --show-haptics     the edge glow for vibrations and haptic feedback
//   --autoplay A-B     the autoplayer plays levels A to B (browser_autoplay.cpp)
//   --benchmark        with --autoplay: each level's frame times (bench/web)
//
// Functions the page calls (exported; see web/page.js and web/page/layout.js):
//   chorechamp_state()            the game's state as JSON, for the page and its tests
//   chorechamp_read_save(p, n)    a save file's level and coins, or why it is refused
//                                 (the page asks before an import replaces progress)
//   chorechamp_import_save(p, n)  checks and installs a save file; "" or why it is refused
//   chorechamp_page_layout(w, h, left, right, top, bottom)
//                                 the canvas's new size in CSS pixels and the parts of it
//                                 under notches and rounded corners; the game follows
//                                 at its next frame
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/game_scripts.h"
#include "core/save_format.h"
#include "core/singleton.h"
#include "desktop/game_window.h"
#include "desktop/window.h"
#include "engine/durable_file.h"
#include "engine/trace_events.h"
#include "hud/hud.h"
#include "jobs/chop/choop.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "web/browser_page.h"

namespace chorechamp::web {

desktop::GameWindow* shownGame = nullptr;

namespace {

// Everything the page's game keeps between animation frames.
struct Page {
    platform::ScriptRegistry scripts;
    engine::WorldSettings settings;
    std::unique_ptr<desktop::GameWindow> game;
    double nextFrameMs = 0;
    bool menuShown = false;
};
Page* page = nullptr;

// JavaScript bodies: the C++ formatter would break them.
// clang-format off
EM_JS(void, vibrate, (const char* durationsJson), {
    if (typeof navigator.vibrate !== 'function') return;
    try {
        navigator.vibrate(JSON.parse(UTF8ToString(durationsJson)));
    } catch (e) {
        // A browser that refuses (no user gesture yet) leaves the game as it was.
    }
});

EM_JS(void, analyticsCall, (const char* json), {
    if (Module.chorechampAnalytics) Module.chorechampAnalytics(UTF8ToString(json));
});

EM_JS(void, saveFolderChanged, (), {
    if (Module.chorechampSaveFolderChanged) Module.chorechampSaveFolderChanged();
});

EM_JS(void, firstMenuFrame, (), {
    if (Module.chorechampFirstMenuFrame) Module.chorechampFirstMenuFrame();
});

EM_JS(void, gameFailed, (const char* message), {
    if (Module.chorechampFailed) Module.chorechampFailed(UTF8ToString(message));
});
// clang-format on

// The page's last layout not yet applied; the game changes shape between frames.
struct PageLayout {
    int width = 0;
    int height = 0;
    double left = 0, right = 0, top = 0, bottom = 0;
};
std::optional<PageLayout> pendingLayout;

// Each animation frame; the game steps at most 60 times a second however fast the
// display refreshes, and a late frame does not make the next ones hurry.
void animationFrame() {
    const double now = emscripten_get_now();
    const double frameMs = 1000.0 * double(engine::World::FRAME_SECONDS);
    if (now < page->nextFrameMs - 2.0) return;
    page->nextFrameMs = now - page->nextFrameMs > 50.0 ? now + frameMs : page->nextFrameMs + frameMs;
    applyPageLayout();
    if (!page->game->frame()) {
        emscripten_cancel_main_loop();
        return;
    }
    if (!page->menuShown && page->game->world().sceneName().rfind("Level", 0) == 0) {
        page->menuShown = true;
        firstMenuFrame();
    }
}

// An object's rectangle on the page, in CSS pixels from the canvas's top-left corner.
nlohmann::json pageRect(const platform::RectTransform& rect) {
    const auto& world = shownGame->world();
    const desktop::ViewMapping mapping =
        shownGame->window().mapping(world.resolution().width, world.resolution().height);
    const auto r = rect.screenRect();
    const platform::Vector2 topLeft = mapping.toWindow({r.left, r.bottom + r.height});
    const platform::Vector2 bottomRight = mapping.toWindow({r.left + r.width, r.bottom});
    return {{"x", topLeft.x},
            {"y", topLeft.y},
            {"width", bottomRight.x - topLeft.x},
            {"height", bottomRight.y - topLeft.y}};
}

}  // namespace

void applyPageLayout() {
    if (!pendingLayout || shownGame == nullptr) return;
    const PageLayout layout = *std::exchange(pendingLayout, std::nullopt);
    // SDL sizes the canvas's backing store to the new CSS size at the device's pixel
    // ratio and tells the game window, whose next frame takes the new screen.
    SDL_SetWindowSize(shownGame->window().sdl(), layout.width, layout.height);
    const double w = layout.width;
    const double h = layout.height;
    shownGame->world().setScreenInsets({float(layout.left / w), float(layout.right / w), float(layout.top / h),
                                        float(layout.bottom / h)});
}

void hearFrame(const std::vector<nlohmann::json>& events) {
    bool saved = false;
    for (const auto& event : events) {
        using engine::TraceEvent;
        const std::optional<TraceEvent> kind = engine::eventKindOf(event);
        if (kind == TraceEvent::Vibrate) {
            vibrate(nlohmann::json::array({event.value("milliseconds", 0L)}).dump().c_str());
        } else if (kind == TraceEvent::VibratePattern) {
            // The game's patterns start with a pause, as the browser's do; they play once.
            vibrate(event["durations"].dump().c_str());
        } else if (kind == TraceEvent::FileWritten || kind == TraceEvent::FileMovedAside) {
            saved = true;
        } else if (kind == TraceEvent::Sdk) {
            // The analytics and social-network stand-ins' calls, to the console.
            nlohmann::json call = event;
            call.erase("event");
            analyticsCall(call.dump().c_str());
        }
    }
    if (saved) saveFolderChanged();
}

engine::WorldSettings pageSettings(const std::string& operatingSystem) {
    engine::WorldSettings settings;
    settings.operatingSystem = operatingSystem;
    settings.dataDirectory = SAVE_FOLDER;
    settings.contentRoots = {"/content/source", "/content/built"};
    // The analytics and social-network stand-ins write to the browser's console only
    // (hearFrame), never to a file.
    settings.writeSdkLog = false;
    return settings;
}

void reportFailure(const std::string& message) {
    std::cerr << "chorechamp: " << message << "\n";
    gameFailed(message.c_str());
}

}  // namespace chorechamp::web

using namespace chorechamp;

namespace {

std::span<const std::uint8_t> pageBytes(const std::uint8_t* bytes, int size) {
    return {bytes, std::size_t(size > 0 ? size : 0)};
}

std::string refusal(const SaveDecodeResult& decoded) {
    return "this is not a Chore Champ save file (" + decoded.error + "); nothing was changed";
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* chorechamp_state() {
    static std::string answer;
    nlohmann::json state = nlohmann::json::object();
    if (web::shownGame != nullptr) {
        const engine::World& world = web::shownGame->world();
        state["scene"] = world.sceneName();
        state["frame"] = world.frame();
        state["operatingSystem"] = world.operatingSystem();
        state["screen"] = {{"width", world.resolution().width}, {"height", world.resolution().height}};
        const desktop::ViewMapping mapping = web::shownGame->window().mapping(1, 1);
        state["canvas"] = {{"width", mapping.drawableWidth}, {"height", mapping.drawableHeight}};
    }
    if (const Singleton* game = Singleton::Instance()) {
        state["level"] = game->currentLevel;
        state["coins"] = game->money;
        state["paused"] = game->gamePaused;
        state["soundsOn"] = !game->disableSound;
    }
    // Whether the chop job's indicator stands in the cutting zone: the tests' fingers
    // swing then, as a player's eyes tell theirs.
    if (const Choop* chop = Choop::Instance()) state["chopStrength"] = chop->strength;
    if (const HUD* hud = HUD::Instance()) {
        state["flow"] = hud->flowState();
        state["tablet"] = hud->tabletLayout();
        // Where the shown labels and buttons are, for the layout's tests.
        nlohmann::json shown = nlohmann::json::object();
        auto place = [&](const std::string& name, const platform::Component* element) {
            if (element == nullptr || !element->object().activeInHierarchy()) return;
            if (auto* rect = element->object().getComponent<platform::RectTransform>())
                shown[name] = web::pageRect(*rect);
        };
        for (const char* name : {"Level", "MoneyText", "TapToPlayText", "GameModeName"}) place(name, hud->label(name));
        for (const char* name : {"AxPick", "CarPick", "MowerPick", "SettingsButton", "Vibrations", "Sounds", "Repeat",
                                 "Skip", "CloseButton"})
            place(name, hud->button(name));
        state["hud"] = shown;
        if (platform::Text* text = hud->label("TapToPlayText")) {
            state["tapToPlayText"] = text->text();
            if (auto* rect = text->object().getComponent<platform::RectTransform>())
                state["tapToPlayTextRect"] = web::pageRect(*rect);
        }
        // The sounds button saves when pressed: the two-tab test's quickest save.
        if (platform::Button* sounds = hud->button("Sounds"))
            if (auto* rect = sounds->object().getComponent<platform::RectTransform>())
                state["soundsButton"] = web::pageRect(*rect);
        if (platform::Button* button = hud->button("TapToPlayButton")) {
            state["tapToPlayShown"] = button->object().activeInHierarchy();
            if (auto* rect = button->object().getComponent<platform::RectTransform>())
                state["tapToPlayButton"] = web::pageRect(*rect);
        }
    }
    answer = state.dump();
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void chorechamp_page_layout(int width, int height, double left, double right, double top,
                                                 double bottom) {
    if (width < 1 || height < 1) return;
    web::pendingLayout = web::PageLayout{width, height, left, right, top, bottom};
}

EMSCRIPTEN_KEEPALIVE const char* chorechamp_read_save(const std::uint8_t* bytes, int size) {
    static std::string answer;
    const SaveDecodeResult decoded = decodeSave(pageBytes(bytes, size));
    const nlohmann::json read = decoded.save
        ? nlohmann::json{{"level", decoded.save->currentLevel}, {"coins", decoded.save->money}}
        : nlohmann::json{{"error", refusal(decoded)}};
    answer = read.dump();
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* chorechamp_import_save(const std::uint8_t* bytes, int size) {
    static std::string answer;
    const std::span<const std::uint8_t> file = pageBytes(bytes, size);
    const SaveDecodeResult decoded = decodeSave(file);
    if (!decoded.save) {
        answer = refusal(decoded);
        return answer.c_str();
    }
    // The very bytes imported, as the desktop game would find them.
    answer = engine::writeFileDurably(std::string(web::SAVE_FOLDER) + "/gamesave.save", file);
    return answer.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    std::string operatingSystem = "Linux";
    desktop::GameWindow::Options options;
    std::optional<std::pair<int, int>> autoplayLevels;
    {
        // The page passes only what it has checked (a throw would stop the page: the
        // browser build does not catch).
        Arguments args(argc, argv, 1);
        while (!args.empty()) {
            const std::string option = args.next();
            if (option == "--os")
                operatingSystem = args.valueOf(option);
            else if (option == "--window")
                std::tie(options.windowWidth, options.windowHeight) = parseSize(option, args.valueOf(option));
            else if (option == "--show-haptics")
                options.showHaptics = true;
            // Each level's frame times, with each picture finished (bench/web).
            else if (option == "--benchmark")
                options.finishEachFrame = true;
            else if (option == "--autoplay")
                autoplayLevels = web::parseLevelRange(args.valueOf(option));
            else
                throw UsageError("unknown option \"" + option + "\"");
        }
    }
    if (autoplayLevels) return web::autoplayInPage(operatingSystem, options, *autoplayLevels);

    web::page = new web::Page();
    registerGameScripts(web::page->scripts);
    web::page->settings = web::pageSettings(operatingSystem);
    options.paced = false;  // the animation frames pace it
    options.heard = web::hearFrame;
    options.contextAfterFirstSteps = true;
    const desktop::WorldMaker makeWorld = [](int width, int height) {
        return makeWindowWorld(web::page->settings, web::page->scripts, width, height, "");
    };
    std::string error;
    web::page->game = desktop::GameWindow::open(options, makeWorld, error);
    if (!web::page->game) {
        web::reportFailure("the game cannot start: " + error);
        return 1;
    }
    web::shownGame = web::page->game.get();
    // The world's first frames step now, in the page's layout, and the WebGL context is
    // asked for after them; the first animation frame draws the menu they built.
    web::applyPageLayout();
    error = web::page->game->stepToFirstPicture();
    if (!error.empty()) {
        web::reportFailure("the game cannot start: " + error);
        return 1;
    }
    web::page->nextFrameMs = emscripten_get_now();
    emscripten_set_main_loop(web::animationFrame, 0, false);
    return 0;
}
