#include "desktop/window.h"

#include <cstdlib>

#include "desktop/gl_functions.h"

namespace desktop {

// The browser's canvas opens in browser_window.cpp.
#ifndef __EMSCRIPTEN__
bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return true;
    }
    return false;
}

std::unique_ptr<Window> Window::open(const Options& options, std::string& error) {
    // The offscreen driver is SDL's own choice only when asked for by name.
    if (options.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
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
    if (options.vsync) SDL_GL_SetSwapInterval(1);
    else SDL_GL_SetSwapInterval(0);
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
    SDL_GL_GetDrawableSize(window_, &m.drawableWidth, &m.drawableHeight);
    m.gameWidth = gameWidth > 0 ? gameWidth : 1;
    m.gameHeight = gameHeight > 0 ? gameHeight : 1;
    if (m.windowWidth < 1) m.windowWidth = 1;
    if (m.windowHeight < 1) m.windowHeight = 1;
    return m;
}

#ifndef __EMSCRIPTEN__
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
