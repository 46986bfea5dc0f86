// The game's icon, drawn from web/page/icon.svg (the page's icon) by our own canvas
// rasteriser, so the desktop's icon is the page's at any size. Only the few SVG forms
// the icon is made of are read: rectangles with rounded corners, circles and paths of
// straight lines, filled or stroked with round ends, at an opacity; anything else is
// refused with its name, so a changed icon can never come out silently wrong. Called
// by icon_gen (the build's icon step) and its test.
#pragma once

#include <string>

#include "canvas.h"

namespace chorechamp::packaging {

// The picture `svg` (the text of an SVG file) describes, `size` pixels square;
// std::runtime_error names what is not understood.
art::Canvas drawSvgIcon(const std::string& svg, int size);

}  // namespace chorechamp::packaging
