#include "desktop/window.h"

#include <cstdlib>
#include <string_view>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "desktop/gl_functions.h"

namespace desktop {

// The browser's canvas opens in browser_window.cpp.
#ifndef __EMSCRIPTEN__
namespace {

// SDL's video drivers that draw where no one can see: they run the game invisibly.
bool showsNoWindow(std::string_view driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

// Whether SDL_VIDEODRIVER (a name, or names separated by commas) asks for this driver.
bool chosenByHand(std::string_view driver) {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen == nullptr) return false;
    std::string_view names = chosen;
    while (!names.empty()) {
        const std::size_t comma = names.find(',');
        const std::string name(names.substr(0, comma));
        if (SDL_strcasecmp(name.c_str(), std::string(driver).c_str()) == 0) return true;
        if (comma == std::string_view::npos) break;
        names.remove_prefix(comma + 1);
    }
    return false;
}

// The display variables that are set, as "DISPLAY=:99", for the message.
std::string displaysNamed() {
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || value[0] == '\0') continue;
        if (!named.empty()) named += ", ";
        named += std::string(name) + "=" + value;
    }
    return named;
}

// Why the video driver SDL started shows no window, or nothing when it shows one.
std::string windowlessDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || !showsNoWindow(driver) || chosenByHand(driver)) return {};
    return "there is no display here: no display server answers at " + displaysNamed() +
           ", and SDL's only video was its " + driver + " driver, which shows no window";
}

// The player's own choice of driver, not one an offscreen window left behind.
void useTheDisplaysDriver() { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }

// The heap grows in large steps, and large blocks come from it rather than from
// mappings of their own. Each step or mapping changes the address space, which holds
// up every other thread's page faults meanwhile; from the window's start on a dozen
// threads allocate at once (the rasteriser's, the texture jobs, the renderer's start),
// and a software rasteriser's textures and buffers are large and come and go. Freed
// blocks are then used again instead of being mapped and faulted in anew.
void growTheHeapInLargeSteps() {
#ifdef __GLIBC__
    constexpr int STEP = 32 << 20;
    mallopt(M_TOP_PAD, STEP);
    mallopt(M_MMAP_THRESHOLD, STEP);
#endif
}

}  // namespace

std::string whyNoDisplay() {
    if (displaysNamed().empty()) return "there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    // A display variable may be a leftover (over SSH, in a container) that no server
    // answers: where SDL then falls back to a driver that shows nothing, that is no display.
    useTheDisplaysDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("there is no display here: ") + SDL_GetError();
    std::string reason = windowlessDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return reason;
}

bool displayAvailable() { return whyNoDisplay().empty(); }

std::unique_ptr<Window> Window::open(const Options& options, std::string& error) {
    growTheHeapInLargeSteps();
    // Offscreen is asked for by name; otherwise SDL picks the display's driver.
    if (options.offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    else
        useTheDisplaysDriver();
    // Mouse and touch stay apart: each is read as itself, never echoed as the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // A click that focuses the window is a click in the game, as a tap is on a phone.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL's video does not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> made(new Window());
    if (!options.offscreen) {
        if (std::string windowless = windowlessDriver(); !windowless.empty()) {
            error = windowless;
            return nullptr;
        }
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The game is drawn straight into the window when it has no framebuffer of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!options.offscreen) flags |= SDL_WINDOW_RESIZABLE;
    made->window_ = SDL_CreateWindow("Chore Champ", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                     options.height, flags);
    if (made->window_ == nullptr) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(made->window_, 90, 160);
    made->context_ = SDL_GL_CreateContext(made->window_);
    if (made->context_ == nullptr) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    if (std::string missing = loadGlFunctions(); !missing.empty()) {
        error = missing;
        return nullptr;
    }
    // Vsync where the driver has it; the front end caps the rate either way.
    if (options.vsync)
        SDL_GL_SetSwapInterval(1);
    else
        SDL_GL_SetSwapInterval(0);
    return made;
}
#endif

Window::~Window() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

ViewMapping Window::mapping(int gameWidth, int gameHeight) const {
    ViewMapping m;
    SDL_GetWindowSize(window_, &m.windowWidth, &m.windowHeight);
#ifdef __EMSCRIPTEN__
    // The canvas's backing store as it is, which may be the game's lowered resolution
    // (fitBackingStore); SDL reports the window's full pixels.
    emscripten_get_canvas_element_size("#canvas", &m.drawableWidth, &m.drawableHeight);
#else
    SDL_GL_GetDrawableSize(window_, &m.drawableWidth, &m.drawableHeight);
#endif
    m.gameWidth = gameWidth > 0 ? gameWidth : 1;
    m.gameHeight = gameHeight > 0 ? gameHeight : 1;
    if (m.windowWidth < 1) m.windowWidth = 1;
    if (m.windowHeight < 1) m.windowHeight = 1;
    return m;
}

#ifndef __EMSCRIPTEN__
void Window::fitBackingStore(int, int) {}

bool Window::vsyncPacesSixty() const {
    if (SDL_GL_GetSwapInterval() != 1) return false;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return false;
    return mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
}
#endif

std::string Window::rendererName() const {
    const auto* name = gl.GetString(GL_RENDERER);
    return name != nullptr ? reinterpret_cast<const char*>(name) : "an unknown renderer";
}

}  // namespace desktop
