// Window: the SDL2 window with its OpenGL 3.3 core context — on the player's display,
// or offscreen (SDL's offscreen video driver over EGL, which needs no display server)
// for screenshots and tests. It opens SDL's video, loads the OpenGL functions and
// tells the sizes the view mapping needs. The front end and the offscreen view own one.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "desktop/view_mapping.h"

namespace desktop {

// Why no window can be shown here, or nothing when one can: a display server must be
// named (DISPLAY, WAYLAND_DISPLAY) and answer, or a video driver be chosen by hand
// (SDL_VIDEODRIVER). A driver that shows no window (SDL's offscreen or dummy video,
// its fallback when the named display is not there) counts as no display unless asked for.
std::string whyNoDisplay();
bool displayAvailable();

class Window {
public:
    struct Options {
        int width = 540;
        int height = 960;
        bool offscreen = false;
        bool vsync = true;
        // In the browser: the WebGL context is asked for later, by openContext(). (A
        // desktop window has its context from open().)
        bool contextLater = false;
    };
    // None, with the reason in error, when SDL's video, the window or an OpenGL 3.3
    // core context cannot be had.
    static std::unique_ptr<Window> open(const Options& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

#ifdef __EMSCRIPTEN__
    // The canvas's WebGL2 context, for a window opened with contextLater: empty, or why
    // there is none.
    std::string openContext();
#endif
    SDL_Window* sdl() const { return window_; }
    std::uint32_t id() const { return SDL_GetWindowID(window_); }
    // The window's sizes with the game's resolution, as input and presenting need.
    ViewMapping mapping(int gameWidth, int gameHeight) const;
    // The window's full size in pixels (in the browser: the canvas's CSS size at the
    // device's pixel ratio, whatever its backing store holds now).
    int drawableWidth() const;
    int drawableHeight() const;
    void swap() { SDL_GL_SwapWindow(window_); }
    // In the browser, the canvas's backing store takes the game's resolution when the
    // game renders below the window's pixels (a phone's lowered resolution), and the
    // browser's compositor scales it up, instead of one more full-screen pass of ours;
    // otherwise it is the window's full pixel size. A desktop window's surface is its own.
    void fitBackingStore(int gameWidth, int gameHeight);
    // The context is current on one thread at a time: the one that made it, or the
    // one it is handed to (released on one thread, made current on the other).
    bool makeCurrent() const { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    void releaseCurrent() const { SDL_GL_MakeCurrent(window_, nullptr); }
    // Whether each swap waits for a display refreshing at (about) 60 Hz.
    bool vsyncPacesSixty() const;
    // "llvmpipe (LLVM 15.0.6, 256 bits)" and the like.
    std::string rendererName() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace desktop
