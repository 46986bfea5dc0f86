// Window in the browser: the page's canvas with a WebGL2 context (OpenGL ES 3.0 to
// SDL), in place of window.cpp in the emscripten build. The page lays the canvas out
// in CSS pixels (web/page/layout.js) and tells the game each new size; SDL makes its
// backing store that many device pixels (devicePixelRatio), which is the game's
// screen, or the game's lowered resolution where it asks for one (fitBackingStore). Its events (the fingers, the mouse,
// the page hidden and shown) come through SDL's emscripten video as on the desktop.
#include "desktop/window.h"

#include <emscripten/html5.h>

#include "desktop/gl_functions.h"

namespace desktop {

// The canvas is always there to draw on.
std::string whyNoDisplay() { return {}; }
bool displayAvailable() { return true; }

std::unique_ptr<Window> Window::open(const Options& options, std::string& error) {
    // Mouse and touch stay apart, as on the desktop: a finger is a touch, never a click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL's keyboard handler would swallow the page's keys (none of which the game uses).
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    // SDL would yield to the browser inside every swap when asyncify is linked in (the
    // page's autoplayer has it); the animation frames already give the browser its turn.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL's video does not start: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> made(new Window());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    made->window_ = SDL_CreateWindow("Chore Champ", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, options.width,
                                     options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    if (made->window_ == nullptr) {
        error = std::string("no canvas: ") + SDL_GetError();
        return nullptr;
    }
    if (!options.contextLater) {
        error = made->openContext();
        if (!error.empty()) return nullptr;
    }
    return made;
}

std::string Window::openContext() {
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) return std::string("no WebGL2 context: ") + SDL_GetError();
    return loadGlFunctions();
}

void Window::fitBackingStore(int gameWidth, int gameHeight) {
    int cssWidth = 0, cssHeight = 0;
    SDL_GetWindowSize(window_, &cssWidth, &cssHeight);
    // The window's full pixels, counted as SDL counts them when it sizes the canvas.
    const double ratio = emscripten_get_device_pixel_ratio();
    const int fullWidth = int(cssWidth * ratio);
    const int fullHeight = int(cssHeight * ratio);
    const bool lowered = gameWidth > 0 && gameHeight > 0 && gameWidth < fullWidth && gameHeight < fullHeight;
    const int width = lowered ? gameWidth : fullWidth;
    const int height = lowered ? gameHeight : fullHeight;
    int storeWidth = 0, storeHeight = 0;
    emscripten_get_canvas_element_size("#canvas", &storeWidth, &storeHeight);
    // A new size clears the canvas: only when it changes (a level of another scale, a turn).
    if (storeWidth != width || storeHeight != height) emscripten_set_canvas_element_size("#canvas", width, height);
}

// The browser's animation frames pace the loop; there is no swap interval to ask.
bool Window::vsyncPacesSixty() const { return true; }

}  // namespace desktop
