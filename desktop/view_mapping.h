// ViewMapping: how the game's screen sits in the window. The game renders at its own
// resolution (the window's drawable size, or the smaller one it asks for on Android);
// the picture is scaled to fit the window whole, centred, with bars where the shapes
// differ. The pointer input converts window positions to the game's screen pixels
// through it and leaves out those on the bars; the world renderer presents the
// picture through it. Pure arithmetic, so the tests check it as a table.
#pragma once

#include "platform/math.h"

namespace desktop {

// A rectangle in pixels, from the bottom-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The game's screen for a window's drawable surface: all of it, up to the widest shape
// the scenes are made for (a 4:3 tablet held upright); a wider window shows the game
// as a centred column of that shape, never a stretched or cut picture. A surface at
// most a pixel wider than that shape (a page's size rounded to device pixels) is taken whole.
inline constexpr float WIDEST_SCREEN_ASPECT = 3.0f / 4.0f;
struct ScreenSize {
    int width = 1;
    int height = 1;
    bool operator==(const ScreenSize&) const = default;
};
ScreenSize gameScreenFor(int drawableWidth, int drawableHeight);

struct ViewMapping {
    // The window in the units its events use (points; pixels unless the display is
    // scaled), its drawable surface in pixels, and the game's render resolution.
    int windowWidth = 1;
    int windowHeight = 1;
    int drawableWidth = 1;
    int drawableHeight = 1;
    int gameWidth = 1;
    int gameHeight = 1;

    // Where the game's picture goes on the drawable surface.
    PixelRect letterbox() const;
    // A window position (from the top-left, in window units) as a point on the game's
    // screen (pixels from the bottom-left), kept on the screen as a finger is.
    platform::Vector2 toGame(float windowX, float windowY) const;
    // Whether a window position (from the top-left, in window units) falls on the
    // game's picture rather than on a bar beside it; its edges count as the picture.
    bool onPicture(float windowX, float windowY) const;
    // Where a point of the game's screen is in the window (from the top-left, in window
    // units): the way back of toGame, for input sent to the window.
    platform::Vector2 toWindow(platform::Vector2 gamePoint) const;
};

}  // namespace desktop
