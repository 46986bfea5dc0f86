#include "desktop/view_mapping.h"

#include <algorithm>
#include <cmath>

namespace desktop {

PixelRect ViewMapping::letterbox() const {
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
    return {float(std::clamp(x, 0.0, double(gameWidth))), float(std::clamp(y, 0.0, double(gameHeight)))};
}

}  // namespace desktop
