// The HUD's pictures: the settings toggles (note the crossed names the settings code
// uses: "UI/VibrationsOn" is shown while vibrations are switched OFF, so it is the
// phone with a slash; "UI/VibrationsOff" is the buzzing phone), the shop's button
// backgrounds, the menu buttons, coin, progress bar, panel, end-screen pieces and the
// chop job's strength bars.
#include <algorithm>
#include <cmath>

#include "paint_kit.h"
#include "sprites.h"
#include "strength_bars.h"

namespace chorechamp::art {

namespace {

const Color kBlue = hex(0x4a90e2);
const Color kOff = hex(0x8a97a8);  // a switched-off toggle: grey, and slashed
const Color kGreen = hex(0x4cc35a);
const Color kGold = hex(0xffc83d);
const Color kRed = hex(0xe5533d);
const Color kOrange = hex(0xf5a623);

// A white slash over a glyph, with a gap in the button's colour so it reads on top.
void slash(Canvas& c, Color base) {
    c.fill(line({30, 30}, {98, 98}, 20), base);
    glyph(c, line({30, 30}, {98, 98}, 10));
}

Path speaker() {
    Path p = roundedRect(26, 50, 20, 28, 3);
    p.add(polygon({{40, 52}, {62, 32}, {62, 96}, {40, 76}}));
    return p;
}

void sound(Canvas& c, bool on) {
    const Color base = on ? kBlue : kOff;
    roundButton(c, base);
    Path icon = speaker();
    if (on) {
        icon.add(strokeArc({60, 64}, 16, 16, -0.28 * kPi, 0.28 * kPi, 7));
        icon.add(strokeArc({60, 64}, 30, 30, -0.28 * kPi, 0.28 * kPi, 7));
    }
    glyph(c, icon);
    if (!on) slash(c, base);
}

void phone(Canvas& c, Color base) {
    glyph(c, roundedRect(46, 26, 36, 74, 9));
    c.fill(roundedRect(52, 35, 24, 50, 3), base);
    c.fill(circle({64, 92}, 3.5), base);
}

void vibrations(Canvas& c, bool buzzing) {
    const Color base = buzzing ? kBlue : kOff;
    roundButton(c, base);
    phone(c, base);
    if (buzzing) {
        Path waves;
        for (const double side : {-1.0, 1.0}) {
            const double x = 64 + side * 28;
            waves.add(stroke({{x, 44}, {x + side * 6, 54}, {x, 64}, {x + side * 6, 74}, {x, 84}}, 5));
            const double x2 = 64 + side * 40;
            waves.add(stroke({{x2, 52}, {x2 + side * 5, 60}, {x2, 68}, {x2 + side * 5, 76}}, 5));
        }
        glyph(c, waves);
    } else {
        slash(c, base);
    }
}

Path gear(Vec2 centre, double outer, double inner, double hole, int teeth) {
    std::vector<Vec2> points;
    for (int i = 0; i < teeth; ++i) {
        const double a = 2 * kPi * i / teeth;
        const double step = 2 * kPi / teeth;
        for (const auto& [offset, r] :
             {std::pair{-0.3, inner}, std::pair{-0.18, outer}, std::pair{0.18, outer}, std::pair{0.3, inner}})
            points.push_back(
                {centre.x + r * std::cos(a + offset * step * 1.6), centre.y + r * std::sin(a + offset * step * 1.6)});
    }
    Path p(points);
    auto h = arcPoints(centre, hole, hole, 0, 2 * kPi);
    h.pop_back();
    p.addHole(h);
    return p;
}

void settings(Canvas& c) {
    roundButton(c, kBlue);
    glyph(c, gear({64, 62}, 36, 27, 11, 8));
}

void menuButton(Canvas& c) { roundButton(c, kBlue); }

void repeat(Canvas& c) {
    roundButton(c, kOrange);
    Path arrow = strokeArc({64, 62}, 28, 28, -0.05 * kPi, 1.55 * kPi, 12);
    // The head at the arc's open end, pointing along the turn.
    const double a = -0.05 * kPi;
    const Vec2 tip{64 + 28 * std::cos(a), 62 + 28 * std::sin(a)};
    arrow.add(polygon({{tip.x - 16, tip.y - 2}, {tip.x + 16, tip.y - 2}, {tip.x, tip.y + 18}}));
    glyph(c, arrow);
}

void closeButton(Canvas& c) {
    roundButton(c, kRed);
    Path x = line({44, 42}, {84, 82}, 14);
    x.add(line({84, 42}, {44, 82}, 14));
    glyph(c, x);
}

void coinPicture(Canvas& c, Vec2 centre, double r) {
    c.fill(circle(centre, r + r * 0.07), ink());
    c.fill(circle(centre, r), shade(kGold, 0.25f));
    c.fill(circle({centre.x, centre.y - r * 0.06}, r * 0.93), kGold);
    c.fill(ring({centre.x, centre.y - r * 0.06}, r * 0.74, r * 0.64), shade(kGold, 0.18f));
    c.fill(star({centre.x, centre.y - r * 0.06}, r * 0.44, r * 0.2, 5), shade(kGold, 0.2f));
    c.fill(star({centre.x, centre.y - r * 0.1}, r * 0.4, r * 0.18, 5), hex(0xfff1b8));
    c.fill(ellipse({centre.x - r * 0.35, centre.y - r * 0.5}, r * 0.28, r * 0.12, -0.6),
           withAlpha(hex(0xffffff), 0.5f));
}

void coin(Canvas& c) { coinPicture(c, {64, 64}, 56); }

void tapHand(Canvas& c) {
    const Color glove = hex(0xffffff);
    // Ripples around the fingertip, then the hand pointing up at them.
    c.fill(strokeArc({92, 30}, 26, 26, kPi * 1.05, kPi * 1.95, 6), withAlpha(ink(), 0.5f));
    c.fill(strokeArc({92, 30}, 40, 40, kPi * 1.1, kPi * 1.9, 5), withAlpha(ink(), 0.3f));
    Path hand = roundedRect(60, 92, 82, 84, 30);
    hand.add(roundedRect(78, 22, 28, 100, 14));
    hand.add(roundedRect(104, 78, 24, 46, 12));
    hand.add(roundedRect(124, 86, 22, 44, 11));
    hand.add(ellipse({60, 120}, 14, 30, -0.5));
    inked(c, hand, glove, 5);
    c.fill(line({106, 104}, {106, 120}, 3), withAlpha(ink(), 0.5f));
    c.fill(line({126, 108}, {126, 124}, 3), withAlpha(ink(), 0.5f));
    // A blue cuff, so the white glove reads on a white panel too.
    inked(c, roundedRect(64, 164, 74, 22, 8), hex(0x4a90e2), 4);
}

void wrong(Canvas& c) {
    Path x = line({46, 46}, {146, 146}, 42);
    x.add(line({146, 46}, {46, 146}, 42));
    c.fill(grown(x, 12), ink());
    c.fill(grown(x, 7), hex(0xffffff));
    c.fill(x, hex(0xe53935));
    c.fill(line({40, 40}, {60, 60}, 10), withAlpha(hex(0xffffff), 0.4f));
}

void sparkle(Canvas& c, Vec2 at, double size, Color color) { c.fill(star(at, size, size * 0.3, 4), color); }

void reward(Canvas& c) {
    // Ribbon tails behind a golden plaque; the HUD writes "+50" over the middle.
    const Color ribbon = hex(0xe5533d);
    for (const double side : {-1.0, 1.0}) {
        const double x = 200 + side * 140;
        Path tail = polygon({{x, 62}, {x + side * 50, 62}, {x + side * 34, 92}, {x + side * 50, 122}, {x, 122}});
        inked(c, tail, ribbon, 4);
    }
    buttonBody(c, 54, 30, 292, 104, 48, kGold);
    c.fill(roundedRect(74, 46, 252, 64, 30), withAlpha(hex(0xffffff), 0.18f));
    sparkle(c, {36, 30}, 16, hex(0xffffff));
    sparkle(c, {366, 28}, 12, hex(0xffffff));
    sparkle(c, {360, 138}, 14, hex(0xfff1b8));
}

// Track of the progress bar: the fill picture (600 × 40) sits exactly over its inside.
void progressFrame(Canvas& c) {
    c.fill(grown(roundedRect(8, 8, 624, 48, 24), 4), ink());
    c.fill(roundedRect(8, 8, 624, 48, 24), hex(0xffffff));
    c.fill(roundedRect(20, 12, 600, 40, 20), hex(0x3d4358));
    c.fill(roundedRect(20, 12, 600, 8, 4), withAlpha(hex(0x000000), 0.2f));
}

void progressFill(Canvas& c) {
    c.fill(roundedRect(0, 0, 600, 40, 20), shade(kGreen, 0.2f));
    c.fill(roundedRect(0, 0, 600, 34, 17), kGreen);
    c.fill(roundedRect(14, 6, 572, 9, 4.5), withAlpha(hex(0xffffff), 0.45f));
}

void panel(Canvas& c) {
    c.fill(grown(roundedRect(12, 16, 488, 488, 48), 6).transformed(Affine::translate(0, 6)), withAlpha(ink(), 0.25f));
    c.fill(grown(roundedRect(12, 12, 488, 488, 48), 6), ink());
    c.fill(roundedRect(12, 12, 488, 488, 48), hex(0xe7dccb));
    c.fill(roundedRect(12, 12, 488, 472, 48), hex(0xfff8ec));
}

void pickButton(Canvas& c) { buttonBody(c, 8, 8, 274, 104, 34, kGreen); }

void watchButton(Canvas& c) {
    buttonBody(c, 8, 8, 274, 104, 34, hex(0x3a8ee6));
    c.fill(grown(circle({58, 56}, 28), 3), ink());
    c.fill(circle({58, 56}, 28), hex(0xffffff));
    c.fill(polygon({{49, 40}, {75, 56}, {49, 72}}), hex(0x3a8ee6));
}

void priceButton(Canvas& c) {
    buttonBody(c, 8, 8, 274, 104, 34, kGold);
    coinPicture(c, {58, 55}, 30);
}

void strengthBar(Canvas& c, StrengthZone zone) {
    const double w = kStrengthBarWidth, h = kStrengthBarHeight;
    const Path body = roundedRect(6, 8, w - 12, h - 16, (h - 16) / 2);
    const Path track = roundedRect(14, 16, w - 28, h - 32, (h - 32) / 2);
    c.fill(grown(body, 4), ink());
    c.fill(body, hex(0xffffff));
    // Weak to strong along the bar, red to orange, the zone green: and striped and
    // edged in white as its second cue.
    c.fill(track, [&](double x, double) { return mix(hex(0xe53935), hex(0xff9f43), static_cast<float>(x / w)); });
    c.clip(track);
    const double x0 = zone.start * w, x1 = zone.end * w;
    c.fill(rect(x0, 0, x1 - x0, h), hex(0x2ecc52));
    Path stripes;
    for (double x = x0 - h; x < x1; x += 22) stripes.add(polygon({{x, h}, {x + 10, h}, {x + 10 + h, 0}, {x + h, 0}}));
    // The clip holds the track; the zone's own sides cut the stripes (under the white
    // edges drawn next, so the cut needs no smoothing).
    c.fill(stripes, [&](double x, double) {
        return x >= x0 && x <= x1 ? withAlpha(hex(0xffffff), 0.3f) : Color{0, 0, 0, 0};
    });
    c.fill(rect(x0, 0, 4, h), hex(0xffffff));
    c.fill(rect(x1 - 4, 0, 4, h), hex(0xffffff));
    c.fill(rect(0, 16, w, 10), withAlpha(hex(0xffffff), 0.2f));
    c.unclip();
    // Notches over and under each edge of the zone.
    for (const double x : {x0, x1}) {
        c.fill(polygon({{x - 7, 0}, {x + 7, 0}, {x, 12}}), ink());
        c.fill(polygon({{x - 7, h}, {x + 7, h}, {x, h - 12}}), ink());
    }
}

// The strength bar's needle: a dark stem with a pointer over and under the bar, edged
// in white so it shows on the red, orange and green of every bar variant.
void strengthNeedle(Canvas& c) {
    const double w = 44, h = 150;
    Path needle = roundedRect(w / 2 - 6, 18, 12, h - 36, 6);
    needle.add(polygon({{5, 5}, {w - 5, 5}, {w / 2, 34}}));
    needle.add(polygon({{5, h - 5}, {w - 5, h - 5}, {w / 2, h - 34}}));
    c.fill(grown(needle, 4), hex(0xffffff));
    c.fill(needle, ink());
}

}  // namespace

std::vector<SpriteEntry> hudSprites() {
    std::vector<SpriteEntry> out = {
        {"UI/SoundOn", 128, 128, [](Canvas& c) { sound(c, true); }},
        {"UI/SoundOff", 128, 128, [](Canvas& c) { sound(c, false); }},
        {"UI/VibrationsOff", 128, 128, [](Canvas& c) { vibrations(c, true); }},
        {"UI/VibrationsOn", 128, 128, [](Canvas& c) { vibrations(c, false); }},
        {"UI/Settings", 128, 128, settings},
        {"UI/MenuButton", 128, 128, menuButton},
        {"UI/Repeat", 128, 128, repeat},
        {"UI/Close", 128, 128, closeButton},
        {"UI/Coin", 128, 128, coin},
        {"UI/TapHand", 192, 192, tapHand},
        {"UI/Wrong", 192, 192, wrong},
        {"UI/Reward", 400, 160, reward},
        {"UI/ProgressFrame", 640, 64, progressFrame},
        {"UI/ProgressFill", 600, 40, progressFill},
        {"UI/Panel", 512, 512, panel},
        {"UI/PickButton", 290, 120, pickButton},
        {"UI/WatchButton", 290, 120, watchButton},
        {"UI/PriceButton", 290, 120, priceButton},
        {"UI/StrengthNeedle", 44, 150, strengthNeedle},
    };
    for (std::size_t i = 0; i < kStrengthZones.size(); ++i) {
        const StrengthZone zone = kStrengthZones[i];
        out.push_back({"UI/ChoopBar" + std::to_string(i), kStrengthBarWidth, kStrengthBarHeight,
                       [zone](Canvas& c) { strengthBar(c, zone); }});
    }
    return out;
}

}  // namespace chorechamp::art
