// The mark a failed job puts on what failed it (Sprites/FailMark): a thick red ring,
// drawn around the flower, can, bottle or food, with a white cross on a red badge at
// its top right. White and ink rims keep it readable over grass, shelves and sky, and
// its shape says "this one" to players who cannot tell red from green.
#include "paint_kit.h"
#include "sprites.h"

namespace chorechamp::art {

namespace {

Color red() { return hex(0xe53935); }

void failMark(Canvas& c) {
    const Vec2 centre{128, 136};
    c.fill(ring(centre, 112, 76), hex(0xffffff));
    c.fill(ring(centre, 107, 81), ink());
    c.fill(ring(centre, 102, 86), red());
    const Vec2 badge{200, 56};
    c.fill(circle(badge, 50), hex(0xffffff));
    c.fill(circle(badge, 45), ink());
    c.fill(circle(badge, 40), red());
    // Both strokes' rims first, so neither rim cuts across the other stroke.
    for (const bool white : {false, true})
        for (const double turn : {1.0, -1.0})
            c.fill(line({badge.x - 20, badge.y - 20 * turn}, {badge.x + 20, badge.y + 20 * turn}, white ? 11 : 17),
                   white ? hex(0xffffff) : ink());
}

}  // namespace

std::vector<SpriteEntry> markSprites() { return {{"Sprites/FailMark", 256, 256, failMark}}; }

}  // namespace chorechamp::art
