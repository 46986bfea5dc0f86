// The mark a failed job puts on what failed it (Sprites/FailMark): a thick red ring,
// drawn around the flower, can, bottle or food, with a white cross on a red badge at
// its top right. White and ink rims keep it readable over grass, shelves and sky, and
// its shape says "this one" to players who cannot tell red from green.
// The tick of a right answer (Sprites/RightMark): a white tick on a green badge with
// white and ink rims, bold enough to be read in the instant it shows.
// Also the hand that shows a job's gesture in its menu (Sprites/GestureHand): a flat
// white glove pointing up, its fingertip at the middle of the picture so the hint can
// put the middle exactly where the finger would go; the hand hangs below and to the
// right, clear of what it points at.
// And the arrow over the bottle being judged (Sprites/JudgedArrow): a fat yellow arrow
// pointing down, its tip at the bottom edge, ink and white rims for the sky behind it.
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

void rightMark(Canvas& c) {
    const Vec2 centre{128, 128};
    c.fill(circle(centre, 120), hex(0xffffff));
    c.fill(circle(centre, 113), ink());
    c.fill(circle(centre, 106), hex(0x2fa84f));
    const Vec2 a{72, 132}, b{112, 172}, d{188, 88};
    // Both strokes' rims first, so neither rim cuts across the other stroke.
    for (const bool white : {false, true})
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, d}})
            c.fill(line(from, to, white ? 26 : 38), white ? hex(0xffffff) : ink());
}

// Drawn on a 100-unit grid with the fingertip at (0, 0), then scaled into the picture.
void gestureHand(Canvas& c) {
    constexpr double s = 1.05;
    const auto at = [](double x, double y) { return Vec2{128 + x * s, 128 + y * s}; };
    const auto box = [&](double x, double y, double w, double h, double r) {
        const Vec2 corner = at(x, y);
        return roundedRect(corner.x, corner.y, w * s, h * s, r * s);
    };
    Path hand = box(-13, 0, 26, 72, 13);  // the pointing finger
    hand.add(box(-26, 48, 70, 62, 24));   // the palm
    hand.add(box(10, 42, 20, 34, 10));    // folded fingers
    hand.add(box(27, 48, 18, 32, 9));
    hand.add(ellipse(at(-26, 76), 11 * s, 22 * s, -0.5));  // the thumb
    inked(c, hand, hex(0xffffff), 5);
    c.fill(line(at(20, 66), at(20, 76), 3), withAlpha(ink(), 0.5f));
    c.fill(line(at(36, 70), at(36, 80), 3), withAlpha(ink(), 0.5f));
    // The cuff in the HUD's blue, so the glove reads over snow-white scenery too.
    const Vec2 cuff = at(-22, 104);
    inked(c, roundedRect(cuff.x, cuff.y, 62 * s, 10 * s, 4 * s), hex(0x4a90e2), 4);
}

void judgedArrow(Canvas& c) {
    Path arrow = roundedRect(92, 14, 72, 120, 14);
    arrow.add(polygon({{34, 112}, {222, 112}, {128, 246}}));
    c.fill(grown(arrow, 8), hex(0xffffff));
    inked(c, arrow, hex(0xffc400), 6);
}

}  // namespace

std::vector<SpriteEntry> markSprites() {
    return {{"Sprites/FailMark", 256, 256, failMark},
            {"Sprites/RightMark", 256, 256, rightMark},
            {"Sprites/GestureHand", 256, 256, gestureHand},
            {"Sprites/JudgedArrow", 256, 256, judgedArrow}};
}

}  // namespace chorechamp::art
