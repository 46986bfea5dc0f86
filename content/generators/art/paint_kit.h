// Small painting habits every sprite group shares, so the whole game has one look:
// the ink colour of outlines, parts drawn with a darker rim of their own colour, the
// chunky "pressable" button body and the round menu button. Used by sprites_*.cpp.
#pragma once

#include "canvas.h"
#include "shapes.h"

namespace chorechamp::art {

// The dark blue-grey of every outline and glyph shadow: softer than black.
inline Color ink() { return hex(0x2d3142); }

// `shape` in `fill` with a rim `rim` px wide in a darker shade of the same colour.
inline void part(Canvas& c, const Path& shape, Color fill, double rim = 3, float darker = 0.38f) {
    if (rim > 0) c.fill(grown(shape, rim), shade(fill, darker));
    c.fill(shape, fill);
}

// `shape` in `fill` with an ink rim.
inline void inked(Canvas& c, const Path& shape, Color fill, double rim = 4) {
    if (rim > 0) c.fill(grown(shape, rim), ink());
    c.fill(shape, fill);
}

// A rounded button body: a darker lip below (it looks pressable), the face, a soft
// highlight across the top half, and an ink rim around it all.
inline void buttonBody(Canvas& c, double x, double y, double w, double h, double radius, Color base) {
    const double lip = h * 0.09;
    c.fill(grown(roundedRect(x, y, w, h, radius), 4), ink());
    c.fill(roundedRect(x, y, w, h, radius), shade(base, 0.3f));
    c.fill(roundedRect(x, y, w, h - lip, radius), base);
    c.fill(roundedRect(x + radius * 0.35, y + h * 0.08, w - radius * 0.7, (h - lip) * 0.36, radius * 0.5),
           withAlpha(hex(0xffffff), 0.28f));
}

// The round menu button the HUD's small icons sit on.
inline void roundButton(Canvas& c, Color base) {
    const double size = c.width();
    const Vec2 centre{size / 2, size / 2};
    const double r = size * 0.44;
    c.fill(circle(centre, r + 4), ink());
    c.fill(circle(centre, r), shade(base, 0.3f));
    c.fill(circle({centre.x, centre.y - r * 0.08}, r * 0.92), base);
    c.fill(ellipse({centre.x, centre.y - r * 0.45}, r * 0.55, r * 0.25), withAlpha(hex(0xffffff), 0.25f));
}

// A white glyph with an ink shadow under it, for icons on coloured buttons.
inline void glyph(Canvas& c, const Path& shape, double shadow = 3) {
    c.fill(shape.transformed(Affine::translate(0, shadow)), withAlpha(ink(), 0.45f));
    c.fill(shape, hex(0xffffff));
}

}  // namespace chorechamp::art
