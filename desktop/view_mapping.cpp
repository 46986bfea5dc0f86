/*
 * Fits the game's picture into the window and converts points both ways. toGame and onPicture
 * scale window units to drawable pixels, flip y to count from the bottom, then use the letterbox;
 * toWindow runs those steps backwards. Nothing is cached, so each call follows the current sizes.
 */
#include "desktop/view_mapping.h"

#include <algorithm>
#include <cmath>

namespace desktop {

ScreenSize gameScreenFor(int drawableWidth, int drawableHeight) {
    const int height = std::max(1, drawableHeight);
    const int column = std::max(1, int(std::lround(double(height) * WIDEST_SCREEN_ASPECT)));
    const int width = std::max(1, drawableWidth);
    // At height 1080 the column is 810: a width of 811 is kept, 812 becomes 810.
    return {width > column + 1 ? column : width, height};
}

PixelRect ViewMapping::letterbox() const {
    // The smaller ratio lets both sides fit: a 300 x 400 game on 1000 x 800 scales by 2 to 600 x
    // 800, at x 200.
    const double scale = std::min(double(drawableWidth) / gameWidth, double(drawableHeight) / gameHeight);
    const int width = std::max(1, int(std::lround(gameWidth * scale)));
    const int height = std::max(1, int(std::lround(gameHeight * scale)));
    return {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
}

platform::Vector2 ViewMapping::toGame(float windowX, float windowY) const {
    const PixelRect box = letterbox();
    const double pixelX = double(windowX) * drawableWidth / windowWidth;
    const double pixelYFromBottom = drawableHeight - double(windowY) * drawableHeight / windowHeight;
    const double x = (pixelX - box.x) * gameWidth / box.width;
    const double y = (pixelYFromBottom - box.y) * gameHeight / box.height;
    // Points on the bars land on the nearest edge, so only onPicture can tell them apart. The
    // upper limit is the full size, one past the last pixel's index.
    return {float(std::clamp(x, 0.0, double(gameWidth))), float(std::clamp(y, 0.0, double(gameHeight)))};
}

bool ViewMapping::onPicture(float windowX, float windowY) const {
    const PixelRect box = letterbox();
    const double pixelX = double(windowX) * drawableWidth / windowWidth;
    const double pixelYFromBottom = drawableHeight - double(windowY) * drawableHeight / windowHeight;
    // Compared before any clamping, in drawable pixels.
    return pixelX >= box.x && pixelX <= box.x + box.width && pixelYFromBottom >= box.y &&
           pixelYFromBottom <= box.y + box.height;
}

platform::Vector2 ViewMapping::toWindow(platform::Vector2 gamePoint) const {
    const PixelRect box = letterbox();
    const double pixelX = box.x + double(gamePoint.x) * box.width / gameWidth;
    const double pixelYFromBottom = box.y + double(gamePoint.y) * box.height / gameHeight;
    // Not clamped: a point outside the game's screen maps outside the picture.
    return {float(pixelX * windowWidth / drawableWidth),
            float((drawableHeight - pixelYFromBottom) * windowHeight / drawableHeight)};
}

}  // namespace desktop
