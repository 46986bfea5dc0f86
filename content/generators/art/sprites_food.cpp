// The feeding job's pictures: the food (Sprites/Apple, Carrot, Corn, Fish) and its
// spoiled twins (the same name with "Bad": the job turns a bad piece good by loading
// the name with "Bad" removed), the trough that freshens food (FeedStation), a pipe
// segment, the hungry animals, the grass strip they stand on and the earth below it
// (Soil) that tall screens show.
//
// A spoiled piece never relies on its colour alone: it is browner, spotted and
// buzzed by a fly, AND it has a heavy near-black outline and a skull badge.
#include <cmath>
#include <functional>
#include <memory>

#include "paint_kit.h"
#include "sprites.h"

namespace chorechamp::art {

namespace {

// Blended into a food's own colour at 0.55, so a bad apple and a bad fish shift toward the same
// brown yet still differ from each other.
const Color kRot = hex(0x6b5a2e);
const Color kSpoiledRim = hex(0x1d1420);

// One definition serves both the good and the spoiled picture. The entries below fill it by
// position, so the field order matters. Whatever `details` paints outside `silhouette` gets no rim
// from paintFood and must bring its own edge.
struct Food {
    std::function<Path()> silhouette;             // the piece's outline, for rims
    std::function<void(Canvas&, Color)> details;  // painted over the body, in its colour
    Color colour;
};

// Spot i pairs `at[i]` with `size[i]`, so both arrays and the loop's 5 change together. The
// positions are the same for every food, and the clip removes what misses the body: the spot at
// {40, 86} reaches x 46, while the carrot's left edge is near x 49 there, so it vanishes on the
// carrot.
void spots(Canvas& c, const Path& inside) {
    c.clip(inside);
    const Vec2 at[] = {{46, 60}, {78, 82}, {60, 98}, {86, 52}, {40, 86}};
    const double size[] = {9, 7, 6, 5, 5};
    for (int i = 0; i < 5; ++i) {
        c.fill(ellipse(at[i], size[i] * 1.2, size[i]), hex(0x4a3216));
        c.fill(circle({at[i].x - 2, at[i].y - 1}, size[i] * 0.4), hex(0x2f1f0e));
    }
    c.unclip();
}

// `at` is the centre of the fly's body. The wings go first so that the body covers the point where
// they meet.
void fly(Canvas& c, Vec2 at) {
    c.fill(stroke({{at.x - 30, at.y + 18}, {at.x - 20, at.y + 8}, {at.x - 26, at.y}, {at.x - 14, at.y - 4}}, 2),
           withAlpha(ink(), 0.5f));
    inked(c, ellipse({at.x - 5, at.y - 8}, 8, 5, -0.6), withAlpha(hex(0xffffff), 0.9f), 2);
    inked(c, ellipse({at.x + 6, at.y - 9}, 8, 5, 0.6), withAlpha(hex(0xffffff), 0.9f), 2);
    c.fill(ellipse(at, 8, 6), hex(0x1d1420));
    c.fill(circle({at.x + 6, at.y - 1}, 2), hex(0xe53935));
}

void skullBadge(Canvas& c, Vec2 at) {
    c.fill(circle(at, 19), hex(0xffffff));
    // The eye sockets and the tooth gap below repeat this colour to look like holes through the
    // skull, so change all four together.
    c.fill(circle(at, 16), hex(0x3b2a4a));
    c.fill(circle({at.x, at.y - 2}, 9), hex(0xffffff));
    // The jaw starts at y + 3, above the cranium's lower edge at y + 7, and the overlap joins the
    // two into one white shape.
    c.fill(roundedRect(at.x - 5.5, at.y + 3, 11, 8, 2), hex(0xffffff));
    c.fill(circle({at.x - 3.5, at.y - 2}, 2.6), hex(0x3b2a4a));
    c.fill(circle({at.x + 3.5, at.y - 2}, 2.6), hex(0x3b2a4a));
    c.fill(rect(at.x - 0.8, at.y + 6, 1.6, 5), hex(0x3b2a4a));
}

// Paints from back to front: rim, body, details, then the marks of spoiling. The rim is the whole
// silhouette grown, so it must come before the body, which hides all but its outer band. Details
// receive the already browned colour, so shades derived from it follow the rot, while fixed
// colours such as leaves stay as they are.
void paintFood(Canvas& c, const Food& food, bool bad) {
    const Path body = food.silhouette();
    const Color colour = bad ? mix(food.colour, kRot, 0.55f) : food.colour;
    if (bad) {
        c.fill(grown(body, 9), kSpoiledRim);
    } else {
        c.fill(grown(body, 4), shade(food.colour, 0.5f));
    }
    c.fill(body, colour);
    food.details(c, colour);
    if (bad) {
        spots(c, body);
        fly(c, {104, 22});
        skullBadge(c, {100, 104});
    }
}

const Food kApple = {
    [] {
        // Three overlapping circles make one piece. grown() also strokes the arcs that lie inside
        // the apple, and the body fill covers those. The lowest circle ends at y 118, so the 9 px
        // spoiled rim reaches 127, just within the 128 px canvas.
        Path p = circle({48, 74}, 34);
        p.add(circle({80, 74}, 34));
        p.add(circle({64, 90}, 28));
        return p;
    },
    [](Canvas& c, Color colour) {
        c.fill(ellipse({44, 62}, 10, 16, 0.4), withAlpha(hex(0xffffff), 0.35f));
        c.fill(line({64, 46}, {70, 22}, 6), hex(0x6e4a2e));
        part(c, ellipse({84, 30}, 16, 8, -0.5), hex(0x4caf50), 2);
        c.fill(ellipse({64, 110}, 10, 3), shade(colour, 0.25f));
    },
    hex(0xe53935),
};

const Food kCarrot = {
    [] {
        Outline o({38, 44});
        // Three curves run clockwise on screen: the top, the right side down to the tip at {64,
        // 120}, and the left side back to the start.
        o.cubic({38, 30}, {90, 30}, {90, 44})
            .cubic({88, 70}, {72, 108}, {64, 120})
            .cubic({56, 108}, {40, 70}, {38, 44});
        return o.path();
    },
    [](Canvas& c, Color colour) {
        for (const auto& [y, x0, x1] : {std::tuple{58.0, 44.0, 58.0}, std::tuple{74.0, 70.0, 82.0},
                                        std::tuple{88.0, 52.0, 62.0}, std::tuple{102.0, 64.0, 72.0}})
            c.fill(line({x0, y}, {x1, y + 2}, 4), shade(colour, 0.3f));
        // The angle both tilts a leaf and pushes it sideways: for x 54 and a -0.4 the centre lands
        // at 54 - 18 × 0.39, about 47. The leaves reach down to about y 40, over the carrot's top
        // edge, so no gap shows.
        for (const auto& [x, a] : {std::pair{54.0, -0.4}, std::pair{64.0, 0.0}, std::pair{74.0, 0.4}})
            part(c, ellipse({x + 18 * std::sin(a), 22}, 7, 18, a), hex(0x4caf50), 2);
    },
    hex(0xf5841f),
};

const Food kCorn = {
    [] {
        return ellipse({64, 62}, 26, 46);
    },
    [](Canvas& c, Color colour) {
        // Repeats the silhouette's ellipse, so the two must change together. It trims kernels that
        // overhang the cob: in an odd row the last one is centred at 42 + 44 + 5.5 = 91.5, beyond
        // the cob's right edge at 90.
        c.clip(ellipse({64, 62}, 26, 46));
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 5; ++col) {
                // Odd rows shift by 5.5, half the 11 px column step, which staggers the kernels
                // like bricks.
                const double x = 42 + col * 11 + (row % 2) * 5.5, y = 22 + row * 9;
                c.fill(roundedRect(x - 4.5, y - 3.5, 9, 7, 3), shade(colour, -0.25f));
            }
        c.unclip();
        // `side` mirrors the husk about x 64. The husks reach x 34 and 94, outside the cob, so
        // they have to be drawn after the clip is lifted.
        for (const double side : {-1.0, 1.0}) {
            Outline husk({64, 124});
            husk.cubic({64 + side * 40, 118}, {64 + side * 44, 80}, {64 + side * 30, 50})
                .cubic({64 + side * 30, 80}, {64 + side * 20, 108}, {64, 124});
            part(c, husk.path(), hex(0x5cb85c), 3);
        }
    },
    hex(0xf7d038),
};

const Food kFish = {
    [] {
        Path p = ellipse({56, 64}, 40, 25);
        // The tail starts at x 88, inside the body, which ends at x 96, so the two shapes join
        // without a gap.
        p.add(polygon({{88, 64}, {114, 42}, {107, 64}, {114, 86}}));
        return p;
    },
    [](Canvas& c, Color colour) {
        c.fill(polygon({{50, 40}, {70, 26}, {78, 42}}), shade(colour, 0.2f));
        c.fill(strokeArc({58, 64}, 22, 22, -0.35 * kPi, 0.35 * kPi, 4), shade(colour, 0.25f));
        c.fill(circle({34, 58}, 8), hex(0xffffff));
        c.fill(circle({32, 58}, 4), ink());
        c.fill(strokeArc({22, 72}, 6, 4, 0, kPi * 0.8, 3), ink());
        c.fill(ellipse({60, 76}, 22, 6), withAlpha(hex(0xffffff), 0.25f));
    },
    hex(0x4aa3df),
};

void feedStation(Canvas& c) {
    const Color wood = hex(0xa8703f);
    // The legs come before the trough, whose lower part covers their tops from y 140 to 166.
    for (const double x : {96.0, 416.0}) inked(c, rect(x - 12, 140, 24, 48), shade(wood, 0.2f), 4);
    const Path trough = polygon({{36, 70}, {476, 70}, {444, 166}, {68, 166}});
    inked(c, trough, wood, 5);
    for (int i = 1; i < 3; ++i) c.fill(rect(40, 70 + 32.0 * i, 432, 4), shade(wood, 0.3f));
    // Fresh water up to the brim, with a glint.
    inked(c, roundedRect(40, 58, 432, 30, 14), hex(0x4fc3f7), 4);
    c.fill(stroke({{80, 70}, {110, 66}, {140, 70}, {170, 66}}, 4), withAlpha(hex(0xffffff), 0.7f));
    c.fill(stroke({{300, 70}, {330, 66}, {360, 70}}, 4), withAlpha(hex(0xffffff), 0.7f));
    for (const auto& [x, y, s] :
         {std::tuple{130.0, 28.0, 16.0}, std::tuple{256.0, 18.0, 12.0}, std::tuple{380.0, 32.0, 18.0},
          std::tuple{196.0, 40.0, 9.0}, std::tuple{320.0, 42.0, 8.0}}) {
        // A star 3 px larger goes underneath as a dark edge, so the pale sparkle stands out on
        // light backgrounds too.
        c.fill(star({x, y}, s + 3, (s + 3) * 0.32, 4), withAlpha(ink(), 0.5f));
        c.fill(star({x, y}, s, s * 0.3, 4), hex(0xfff6b0));
    }
}

void pipe(Canvas& c) {
    const Color green = hex(0x3fae49);
    // The shaft runs to y 260, past the 256 px canvas, so its lower edge lies outside the picture.
    // The collar drawn later covers its top.
    inked(c, rect(28, 44, 72, 216), green, 5);
    c.fill(rect(40, 44, 12, 212), shade(green, -0.35f));
    c.fill(rect(84, 44, 8, 212), shade(green, 0.25f));
    inked(c, roundedRect(14, 8, 100, 44, 10), green, 5);
    c.fill(roundedRect(24, 14, 14, 32, 6), shade(green, -0.35f));
    c.fill(rect(14, 40, 100, 12), shade(green, 0.2f));
}

// `gap` is the distance from the centre line to each eye, so the cow's 34 puts its eyes 68 px
// apart. Both catch-lights shift the same way, up and to the right, and are not mirrored.
void eyes(Canvas& c, double x, double y, double gap, double size) {
    for (const double dx : {-gap, gap}) {
        c.fill(ellipse({x + dx, y}, size * 0.8, size), ink());
        c.fill(circle({x + dx + size * 0.3, y - size * 0.4}, size * 0.35), hex(0xffffff));
    }
}

// `x` is the head's centre line, and `s` mirrors both the position and the tilt of each pair.
// Horns and ears are drawn before the head so that it hides their roots; the patches are clipped
// to the head.
void cow(Canvas& c, double x) {
    const Color white = hex(0xfaf7f0), pink = hex(0xf7b2c4), horn = hex(0xf2e3b3);
    for (const double s : {-1.0, 1.0}) {
        inked(c, ellipse({x + s * 70, 42}, 10, 22, s * 0.5), horn, 4);
        inked(c, ellipse({x + s * 94, 96}, 34, 16, s * 0.35), white, 4);
        c.fill(ellipse({x + s * 96, 97}, 20, 8, s * 0.35), pink);
    }
    const Path head = roundedRect(x - 78, 46, 156, 196, 70);
    inked(c, head, white, 5);
    c.clip(head);
    c.fill(ellipse({x - 56, 70}, 38, 30, 0.3), ink());
    c.fill(ellipse({x + 70, 160}, 20, 24, -0.2), ink());
    c.unclip();
    eyes(c, x, 122, 34, 12);
    inked(c, ellipse({x, 196}, 66, 42), pink, 4);
    c.fill(ellipse({x - 24, 192}, 8, 11), shade(pink, 0.45f));
    c.fill(ellipse({x + 24, 192}, 8, 11), shade(pink, 0.45f));
}

void pig(Canvas& c, double x) {
    const Color pink = hex(0xffa8c0);
    for (const double s : {-1.0, 1.0}) {
        // The ear's inner corner lies about 91 px from the head's centre, just inside its 92 px
        // radius, so the head drawn next covers the root.
        inked(c, polygon({{x + s * 40, 64}, {x + s * 96, 30}, {x + s * 84, 96}}), pink, 4);
        c.fill(polygon({{x + s * 54, 66}, {x + s * 86, 46}, {x + s * 78, 84}}), shade(pink, 0.2f));
    }
    inked(c, circle({x, 146}, 92), pink, 5);
    eyes(c, x, 118, 38, 12);
    for (const double s : {-1.0, 1.0}) c.fill(ellipse({x + s * 64, 168}, 16, 10), withAlpha(hex(0xff5c8a), 0.35f));
    inked(c, ellipse({x, 172}, 40, 28), shade(pink, 0.12f), 4);
    c.fill(ellipse({x - 14, 172}, 7, 11), shade(pink, 0.5f));
    c.fill(ellipse({x + 14, 172}, 7, 11), shade(pink, 0.5f));
}

void chicken(Canvas& c, double x) {
    const Color cream = hex(0xfff6e0), red = hex(0xe53935), beak = hex(0xffb300);
    for (int i = 0; i < 3; ++i) inked(c, circle({x - 24 + 24.0 * i, i == 1 ? 44.0 : 54.0}, 20), red, 4);
    inked(c, ellipse({x, 146}, 84, 92), cream, 5);
    eyes(c, x, 124, 32, 11);
    inked(c, ellipse({x, 196}, 14, 22), red, 3);
    // Drawn after the wattle, because the beak's tip at y 182 overlaps the wattle's top at y 174.
    inked(c, polygon({{x - 22, 150}, {x + 22, 150}, {x, 182}}), beak, 4);
    c.fill(line({x - 20, 152}, {x + 20, 152}, 3), shade(beak, 0.3f));
}

// The centres are those of three equal thirds of the 1024 px sheet (about 171, 512 and 853), so an
// animal wider than about 340 px would run into its neighbour.
void animals(Canvas& c) {
    cow(c, 171);
    pig(c, 512);
    chicken(c, 853);
}

// Tiles side by side: the blades repeat every 1024 px and no pebble crosses an edge.
// Pebbles scattered over soil inside `area` (x, y, width, height), from a seeded
// sequence; the sequence goes on for whatever the caller draws next.
struct Area {
    double x, y, width, height;
};
// Each pebble takes exactly three values, so changing `count` or the draws per pebble also changes
// what a caller gets afterwards: ground2D's 28 pebbles use 84 values before its first blade of
// grass.
std::function<double()> pebbles(Canvas& c, Color soil, unsigned seed, int count, Area area) {
    // The state is on the heap because the returned function outlives this call. Copies of that
    // function share it and continue one sequence.
    auto state = std::make_shared<unsigned>(seed);
    std::function<double()> next = [state] {
        *state = *state * 1103515245u + 12345u;
        // Gives a value from 0 to 1, both ends included.
        return static_cast<double>((*state >> 8) & 0xffff) / 65535.0;
    };
    for (int i = 0; i < count; ++i) {
        // Separate declarators are evaluated in order, which fixes which value becomes x, y and r.
        // As arguments of one call their order would be unspecified and the picture could differ
        // between compilers.
        const double x = area.x + next() * area.width, y = area.y + next() * area.height, r = 4 + next() * 6;
        c.fill(ellipse({x, y}, r * 1.4, r), shade(soil, 0.25f));
        c.fill(ellipse({x - r * 0.3, y - r * 0.3}, r * 0.5, r * 0.3), shade(soil, -0.2f));
    }
    return next;
}

void ground2D(Canvas& c) {
    const Color soil = hex(0x8d5b3a), grass = hex(0x5cbf3a);
    c.fill(rect(0, 52, 1024, 76), soil);
    // A pebble extends at most 14 px sideways and 10 px vertically from its centre, so this area
    // keeps them within x 26 to 998 and y 68 to 126, clear of the tile's sides and of the grass
    // ending at y 66.
    auto next = pebbles(c, soil, 7, 28, {40, 78, 944, 38});
    std::vector<Vec2> top = {{0, 66}, {0, 30}};
    for (int i = 0; i < 64; ++i) {
        const double x = i * 16.0;
        // Each blade is 16 px wide with its tip between y 6 and 24. Blades start and end at y 30,
        // so 64 of them fill 1024 px and the two sides of the tile meet at the same height.
        top.push_back({x + 8, 6 + 18 * next()});
        top.push_back({x + 16, 30});
    }
    top.push_back({1024, 66});
    c.fill(polygon(top), grass);
    c.fill(rect(0, 56, 1024, 10), shade(grass, 0.25f));
}

// The earth below the ground's strip, for screens taller than the scene: the strip's
// soil and pebbles, a little darker further down. Its rough top edge hides under the
// strip.
void soil(Canvas& c) {
    const Color earth = hex(0x8d5b3a);
    std::vector<Vec2> outline = {{0, 340}};
    for (int i = 0; i <= 32; ++i) outline.push_back({i * 32.0, 4.0 + 5.0 * (i % 3)});
    outline.push_back({1024, 340});
    // The colour is computed from the height alone: the shade amount goes from 0 at the top
    // through -0.125 at y 170 to -0.25 at the bottom.
    c.fill(polygon(outline), [earth](double, double y) { return shade(earth, float(-0.25 * y / 340.0)); });
    pebbles(c, earth, 11, 90, {20, 14, 984, 312});
}

}  // namespace

std::vector<SpriteEntry> foodSprites() {
    std::vector<SpriteEntry> out;
    const std::pair<const char*, const Food*> foods[] = {
        {"Apple", &kApple}, {"Carrot", &kCarrot}, {"Corn", &kCorn}, {"Fish", &kFish}};
    for (const auto& [name, food] : foods) {
        // A structured binding cannot be captured by a lambda before C++20, hence the plain
        // pointer. It stays valid whenever the painter runs, since the foods are namespace-scope
        // constants.
        const Food* f = food;
        out.push_back({std::string("Sprites/") + name, 128, 128, [f](Canvas& c) { paintFood(c, *f, false); }});
        out.push_back({std::string("Sprites/") + name + "Bad", 128, 128, [f](Canvas& c) { paintFood(c, *f, true); }});
    }
    // The painters from here on use fixed coordinates laid out for these sizes, so a new width or
    // height also means editing the painter.
    out.push_back({"Sprites/FeedStation", 512, 192, feedStation});
    out.push_back({"Sprites/Pipe", 128, 256, pipe});
    out.push_back({"Sprites/Animals", 1024, 256, animals});
    out.push_back({"Sprites/Ground2D", 1024, 128, ground2D});
    out.push_back({"Sprites/Soil", 1024, 340, soil});
    return out;
}

}  // namespace chorechamp::art
