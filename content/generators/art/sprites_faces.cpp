// The customers at the top of the screen (UI/head1 …, one for each job: the heads the
// table of jobs names), their speech bubbles (UI/bubble0, bubble1) and the emoji they
// show (Sprites/EmojiLike, EmojiAngry, EmojiHeart). People who differ in skin, hair, hat
// and face, so a player meets someone new in each kind of job. Each one also has a sad face for a failed
// job (UI/head3Sad) and a delighted one for a finished job (UI/head3Happy), the same
// person with other eyes, brows and mouth.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/job_table.h"
#include "paint_kit.h"
#include "sprites.h"

namespace chorechamp::art {

namespace {

// A new style needs a case in both backHair(), which paints behind the head, and fringe(), which
// paints over the forehead. Bun also gets a flower in drawCustomer().
enum class Hair { Short, Long, Curly, Bald, Pigtails, Spiky, Bun };
enum class Hat { None, Cap, StrawHat, Beanie, HardHat };
enum class Mouth { Open, Closed, Grin };
enum class Mood { Plain, Sad, Happy };

// kCustomers fills this by position, so the field order matters: moving one of the trailing bools
// would silently give people the wrong features. Flags left out of a row stay false.
struct Customer {
    std::uint32_t skin;
    std::uint32_t hair;
    Hair hairStyle;
    Hat hat;
    // Read for its colour only when a hat is worn; the rows with Hat::None leave it at 0.
    std::uint32_t hatColor;
    std::uint32_t shirt;
    Mouth mouth;
    bool glasses = false;
    bool beard = false;
    bool moustache = false;
    bool freckles = false;
    bool earrings = false;
};

// The head spans x 56 to 200 and y 54 to 214. Ears, eyes, hair and hats use literal coordinates
// that fit this ellipse, so moving or resizing it means adjusting them too.
constexpr Vec2 kHead{128, 134};
constexpr double kHeadRx = 72, kHeadRy = 80;

Path headShape() { return ellipse(kHead, kHeadRx, kHeadRy); }

// The hair cap over the skull: drawn behind the face, its rim shows above the brow.
Path hairCap() { return ellipse({128, 112}, 80, 70); }

// Runs before face(), so the head hides the middle and only the hair outside its outline stays
// visible.
void backHair(Canvas& c, const Customer& who) {
    const Color hair = hex(who.hair);
    switch (who.hairStyle) {
        case Hair::Long:
            part(c, roundedRect(42, 70, 172, 176, 60), hair);
            part(c, hairCap(), hair);
            break;
        case Hair::Curly:
            for (int i = 0; i < 13; ++i) {
                // With y pointing down, angles from pi to 2 pi run over the top of the head.
                // Dividing by 12 for 13 curls includes both ends: i = 0 lands at (48, 122), i = 6
                // at (128, 52) and i = 12 at (208, 122).
                const double a = kPi + kPi * i / 12.0;
                part(c, circle({128 + 80 * std::cos(a), 122 + 70 * std::sin(a)}, 24), hair);
            }
            // Covers the inner parts of the curls and leaves a bumpy rim: the top curl reaches up
            // to y 28, while this ellipse stops at y 44.
            part(c, ellipse({128, 112}, 82, 68), hair, 0);
            break;
        case Hair::Pigtails:
            for (const double x : {44.0, 212.0}) {
                part(c, ellipse({x, 170}, 22, 34), hair);
                part(c, circle({x, 138}, 9), hex(0x43a047));
            }
            part(c, hairCap(), hair);
            break;
        case Hair::Bun:
            // The bun spans y 20 to 80, and the cap painted next starts at y 42, so only the upper
            // part sticks out.
            part(c, circle({128, 50}, 30), hair);
            part(c, hairCap(), hair);
            break;
        case Hair::Short:
        // The spikes themselves come from fringe(); from behind, this style is the plain cap.
        case Hair::Spiky: part(c, hairCap(), hair); break;
        case Hair::Bald:
            // Tufts over the ears only.
            part(c, ellipse({58, 118}, 18, 26), hair);
            part(c, ellipse({198, 118}, 18, 26), hair);
            break;
    }
}

// Hair over the forehead, kept inside the hair cap so it never spills.
void fringe(Canvas& c, const Customer& who) {
    const Color hair = hex(who.hair);
    // The outline runs up the left side, across the top, down the right and then back along the
    // hairline from right to left. The loops below must keep that direction or the polygon would
    // cross itself. Its outer corners lie far outside the hair on purpose, since the clip at the
    // end trims them.
    std::vector<Vec2> edge;
    switch (who.hairStyle) {
        case Hair::Short:
        case Hair::Pigtails:
        case Hair::Bun:
            edge = {{40, 150}, {40, 20}, {216, 20}, {216, 150}, {200, 150}, {196, 98}};
            for (int i = 0; i <= 12; ++i) {
                // Steps from x 196 to x 60 with a wavy hairline. The last six points sit 6 higher,
                // which makes a parting near the middle: y is about 102 at i = 6 (x 128) and about
                // 90.5 at i = 7.
                const double x = 196 - 136.0 * i / 12;
                edge.push_back({x, 94 + 8 * std::sin(i * 1.3) - (i > 6 ? 6 : 0)});
            }
            edge.push_back({60, 100});
            edge.push_back({56, 150});
            break;
        case Hair::Long:
            // Swept to one side.
            edge = {{40, 160}, {40, 20}, {216, 20}, {216, 160}, {202, 150}, {196, 96}};
            for (int i = 0; i <= 10; ++i) {
                // The square makes the sweep start flat and then drop: y is 96 at the right end,
                // 101.5 halfway and 118 at the left end.
                const double t = i / 10.0;
                edge.push_back({196 - 140 * t, 96 + 22 * t * t});
            }
            edge.push_back({54, 150});
            break;
        case Hair::Spiky:
            edge = {{40, 150}, {40, 20}, {216, 20}, {216, 150}, {198, 140}, {198, 100}};
            for (int i = 0; i < 7; ++i) {
                // Each spike is 20 wide: the edge rises to y 82 and comes down to a tip at y 102.
                // The first tip is at x 178 and the last at x 58, where the closing point
                // continues.
                const double x = 198 - 140.0 * i / 7;
                edge.push_back({x - 10, 82});
                edge.push_back({x - 20, 102});
            }
            edge.push_back({58, 140});
            break;
        case Hair::Curly:
            // The curls form an arch over the brow, at y 104 on both ends and y 80 in the middle
            // (i = 4). They are painted directly, so this case returns without using the polygon.
            for (int i = 0; i < 9; ++i) part(c, circle({66 + 15.5 * i, 80 + 6 * std::fabs(i - 4.0)}, 15), hair, 2);
            return;
        case Hair::Bald: return;
    }
    // The clip stays on the canvas until unclip(), so the two must stay paired; otherwise the
    // flower and hat painted later would be cut to the hair as well.
    c.clip(grown(hairCap(), 1));
    c.fill(polygon(edge), hair);
    c.unclip();
}

// Called last, so a hat covers the fringe and the top of the hair.
void hat(Canvas& c, const Customer& who) {
    const Color color = hex(who.hatColor);
    switch (who.hat) {
        case Hat::None: break;
        case Hat::Cap: {
            Outline dome({44, 92});
            // The curve doesn't reach its control points: its top is at (92 + 3 * 14 + 3 * 14 +
            // 92) / 8 = 33.5, not 14. The button below is placed at y 30 to sit on that top.
            dome.cubic({44, 14}, {212, 14}, {212, 92});
            part(c, dome.path(), color);
            part(c, ellipse({128, 92}, 96, 14), shade(color, 0.15f));
            part(c, circle({128, 30}, 7), shade(color, 0.2f), 2);
            c.fill(ellipse({104, 48}, 30, 12, -0.3), withAlpha(hex(0xffffff), 0.25f));
            break;
        }
        case Hat::StrawHat:
            // The brim goes first so that the crown stands on it, and the red band has the crown's
            // exact width, x 70 to 186.
            part(c, ellipse({128, 78}, 124, 24), color);
            part(c, roundedRect(70, 20, 116, 62, 30), color);
            c.fill(rect(70, 58, 116, 14), hex(0xd64545));
            for (int i = 0; i < 6; ++i)
                c.fill(line({24.0 + 40 * i, 80}, {34.0 + 40 * i, 88}, 2), withAlpha(shade(color, 0.35f), 0.6f));
            break;
        case Hat::Beanie:
            // The bobble is painted before the knitted top, whose curve peaks at y 27, so its
            // lower half is tucked behind.
            part(c, circle({128, 26}, 16), hex(0xffffff));
            {
                Outline top({50, 84});
                top.cubic({46, 8}, {210, 8}, {206, 84});
                part(c, top.path(), color);
            }
            part(c, roundedRect(44, 72, 168, 30, 14), shade(color, 0.18f));
            // Nine ribs from x 56 to x 201, which keeps them within the cuff's 44 to 212.
            for (int i = 0; i < 9; ++i) c.fill(rect(56 + 17.5 * i, 76, 5, 22), withAlpha(shade(color, 0.4f), 0.5f));
            break;
        case Hat::HardHat: {
            Outline dome({50, 88});
            dome.cubic({48, 10}, {208, 10}, {206, 88});
            part(c, dome.path(), color);
            part(c, roundedRect(32, 80, 192, 20, 10), shade(color, 0.12f));
            c.fill(roundedRect(116, 24, 24, 60, 10), shade(color, 0.18f));
            c.fill(ellipse({96, 48}, 22, 12, -0.5), withAlpha(hex(0xffffff), 0.35f));
            break;
        }
    }
}

// Builds the face from back to front. Mood changes the eyes, brows and mouth, while everything
// else depends on the customer alone, so the three pictures of one person match.
void face(Canvas& c, const Customer& who, Mood mood) {
    const Color skin = hex(who.skin);
    const Color dark = ink();
    // Ears, then the face over them.
    for (const double x : {56.0, 200.0}) {
        // The ears are centred on the head's left and right edges, so the head painted afterwards
        // covers their inner halves.
        part(c, circle({x, 142}, 15), skin);
        c.fill(circle({x, 142}, 7), shade(skin, 0.15f));
    }
    if (who.earrings)
        for (const double x : {54.0, 202.0}) part(c, circle({x, 164}, 6), hex(0xf4c542), 2);
    part(c, headShape(), skin);

    // Eyes: dark ovals with a catch-light, under soft brows. Delight closes them into
    // arcs; sadness lifts the brows' inner ends.
    for (const double x : {101.0, 155.0}) {
        const Color brow = who.hairStyle == Hair::Bald ? shade(hex(who.hair), 0.2f) : shade(hex(who.hair), 0.1f);
        if (mood == Mood::Happy) {
            // The upper part of an ellipse, because angles between pi and 2 pi point up on screen;
            // this gives an eye closed in a smile.
            c.fill(strokeArc({x, 142}, 11, 9, kPi * 1.1, kPi * 1.9, 5), dark);
        } else {
            c.fill(ellipse({x, 138}, 8.5, 11.5), dark);
            // Both lights are shifted to the right rather than mirrored, as if from one lamp.
            c.fill(circle({x + 3, 133}, 3.2), hex(0xffffff));
        }
        if (mood == Mood::Sad) {
            // Points toward the nose from either eye. For the left eye at x 101 the brow runs from
            // (89, 126) up to (111, 116); for the right one it is mirrored, from (167, 126) to
            // (145, 116).
            const double inward = x < 128 ? 1 : -1;
            c.fill(line({x - 12 * inward, 126}, {x + 10 * inward, 116}, 5), brow);
        } else {
            // Delight also raises the brows by 4.
            c.fill(strokeArc({x, mood == Mood::Happy ? 124.0 : 128.0}, 14, 8, kPi * 1.18, kPi * 1.82, 5), brow);
        }
    }
    if (who.glasses) {
        for (const double x : {101.0, 155.0}) {
            c.fill(circle({x, 138}, 19), withAlpha(hex(0xffffff), 0.22f));
            c.fill(ring({x, 138}, 20, 16), dark);
        }
        // The rims end at x 121 and x 135, so a bridge from 119 to 137 overlaps both and leaves no
        // gap.
        c.fill(line({119, 136}, {137, 136}, 4), dark);
    }

    // Cheeks and freckles.
    for (const double x : {86.0, 170.0}) {
        c.fill(ellipse({x, 165}, 13, 8), withAlpha(hex(0xff6f7a), 0.32f));
        // Three dots per cheek, 7 apart, with the middle one 3 lower.
        if (who.freckles)
            for (int k = 0; k < 3; ++k)
                c.fill(circle({x - 7 + 7.0 * k, 158.0 + 3.0 * (k % 2)}, 1.8), shade(skin, 0.35f));
    }
    // Nose.
    c.fill(ellipse({128, 156}, 8, 6), shade(skin, 0.14f));

    if (who.beard) {
        // The beard's outline is drawn well past the jaw, and the clip gives it the shape of the
        // chin. The head ends at y 214, so the beard ends near y 216 instead of at 240.
        c.clip(grown(headShape(), 2));
        Outline beard({40, 150});
        beard.to({70, 162}).cubic({100, 150}, {156, 150}, {186, 162}).to({216, 150}).to({216, 240}).to({40, 240});
        part(c, beard.path(), hex(who.hair), 0);
        c.unclip();
    }
    // A beard brings a moustache with it, even when the moustache flag is false, as for the fourth
    // customer. Both come before the mouth so that they can't cover it.
    if (who.moustache || who.beard) {
        part(c, ellipse({114, 170}, 16, 7, 0.2), shade(hex(who.hair), 0.05f), 2);
        part(c, ellipse({142, 170}, 16, 7, -0.2), shade(hex(who.hair), 0.05f), 2);
    }

    if (mood == Mood::Sad) {
        // A frown and a tear on the cheek.
        c.fill(strokeArc({128, 188}, 20, 13, kPi * 1.15, kPi * 1.85, 5), dark);
        // Two mirrored curves that start and end at the same point, under the right eye only.
        Outline tear({170, 148});
        tear.cubic({160, 164}, {162, 174}, {170, 174}).cubic({178, 174}, {180, 164}, {170, 148});
        inked(c, tear.path(), hex(0x7cc6ff), 2);
        // Skips the switch below: a sad customer has the frown whatever mouth the table gives.
        return;
    }
    // Mouth; a delighted customer always smiles wide open.
    switch (mood == Mood::Happy ? Mouth::Open : who.mouth) {
        case Mouth::Open: {
            // Angles from 0 to pi give the lower half of the ellipse, and closing the polygon adds
            // the straight upper lip at y 176.
            auto smile = arcPoints({128, 176}, 22, 18, 0, kPi);
            const Path mouth = polygon(smile);
            // The larger dark shape goes first and the mouth on top of it, which leaves an even
            // 2.5 rim.
            c.fill(grown(mouth, 2.5), dark);
            c.fill(mouth, hex(0x9b2f3f));
            c.clip(mouth);
            // The tongue is centred on the mouth's lowest point, y 194, so the clip keeps just its
            // upper half.
            c.fill(ellipse({128, 194}, 14, 8), hex(0xff8a8a));
            c.fill(rect(100, 170, 56, 6), hex(0xffffff));
            c.unclip();
            break;
        }
        case Mouth::Closed: c.fill(strokeArc({128, 168}, 20, 14, kPi * 0.15, kPi * 0.85, 5), dark); break;
        case Mouth::Grin: {
            auto smile = arcPoints({128, 178}, 26, 12, 0, kPi);
            const Path mouth = polygon(smile);
            c.fill(grown(mouth, 2.5), dark);
            c.fill(mouth, hex(0xffffff));
            break;
        }
    }
}

// Layers the whole person from back to front; each call relies on covering what the earlier ones
// painted.
void drawCustomer(Canvas& c, const Customer& who, Mood mood) {
    // Shoulders and neck first: everything else overlaps them.
    part(c, roundedRect(52, 214, 152, 90, 44), hex(who.shirt));
    c.fill(polygon({{106, 214}, {128, 236}, {150, 214}}), shade(hex(who.shirt), 0.25f));
    // The neck starts at y 190, well above the chin at y 214, so that no gap shows between them.
    part(c, roundedRect(108, 190, 40, 36, 12), shade(hex(who.skin), 0.1f), 2);
    backHair(c, who);
    face(c, who, mood);
    fringe(c, who);
    if (who.hairStyle == Hair::Bun)
        for (int i = 0; i < 5; ++i) {
            // Five petals 72 degrees apart around (176, 70), painted after the fringe so that they
            // lie on the hair.
            const double a = 2 * kPi * i / 5;
            part(c, circle({176 + 9 * std::cos(a), 70 + 9 * std::sin(a)}, 7), hex(0xff79ad), 2);
        }
    hat(c, who);
}

// Customer n wears head n; every job's head has one drawn (the check below).
const Customer kCustomers[] = {
    // 1: the farmer in a red cap.
    {0xf6cfaa, 0x6b4226, Hair::Short, Hat::Cap, 0xe5453a, 0x3a7ee6, Mouth::Open},
    // 2: long fair hair, freckles and earrings.
    {0xe0a872, 0xf2c75c, Hair::Long, Hat::None, 0, 0xff8cc0, Mouth::Closed, false, false, false, true, true},
    // 3: curly black hair and round glasses.
    {0x8d5524, 0x2b2b2e, Hair::Curly, Hat::None, 0, 0xf5902a, Mouth::Grin, true},
    // 4: the grandfather with a white beard under a straw hat.
    {0xffd9c0, 0xdcdcdc, Hair::Bald, Hat::StrawHat, 0xe9c46a, 0x2fae7a, Mouth::Open, false, true},
    // 5: ginger pigtails and a green beanie.
    {0xc68642, 0xd9662b, Hair::Pigtails, Hat::Beanie, 0x43a047, 0x8e44c9, Mouth::Grin, false, false, false, true},
    // 6: the builder in a yellow hard hat, with a moustache.
    {0xe8b98a, 0x1f1f26, Hair::Spiky, Hat::HardHat, 0xf7c82f, 0xf5841f, Mouth::Open, false, false, true},
    // 7: grey bun with a flower, and glasses.
    {0x6b3e26, 0xc9c9c9, Hair::Bun, Hat::None, 0, 0x2ab7a9, Mouth::Closed, true, false, false, false, true},
};

constexpr bool everyHeadDrawn() {
    for (const JobRow& job : JOBS)
        if (job.head < 1 || job.head > int(sizeof(kCustomers) / sizeof(kCustomers[0]))) return false;
    return true;
}
static_assert(everyHeadDrawn(), "a job in the table of jobs wears a head that no customer here is drawn for");

// A speech bubble: a white rounded body with a tail toward the customer's head.
void bubble(Canvas& c, bool tailLeft) {
    Path body = roundedRect(46, 18, 548, 196, 70);
    // The tail's base reaches into the body so the two join. For the other side x is mirrored in
    // the 640 wide picture: the tip moves from 18 to 622.
    std::vector<Vec2> tail = {{92, 170}, {150, 200}, {18, 246}};
    if (!tailLeft)
        for (Vec2& p : tail) p.x = 640 - p.x;
    Path shape = body;
    shape.add(polygon(tail));
    c.fill(grown(shape, 6).transformed(Affine::translate(0, 6)), withAlpha(ink(), 0.22f));
    // Rims run round both the body and the tail, including where they overlap; the white fill that
    // follows hides those inner parts.
    c.fill(grown(shape, 6), ink());
    c.fill(shape, hex(0xffffff));
    // Clipped to the body alone, so the grey shading along its lower edge doesn't run down the
    // tail.
    c.clip(body);
    c.fill(rect(0, 186, 640, 40), hex(0xe9eef5));
    c.unclip();
}

// Has to be called before the features, as it fills the whole disc they lie on.
void emojiFace(Canvas& c, Color skin) {
    inked(c, circle({64, 66}, 54), skin, 4);
    c.fill(ellipse({50, 40}, 20, 10, -0.5), withAlpha(hex(0xffffff), 0.35f));
}

void emojiLike(Canvas& c) {
    emojiFace(c, hex(0xffd23f));
    // Happy closed eyes and a wide open smile.
    for (const double x : {44.0, 84.0}) c.fill(strokeArc({x, 60}, 11, 9, kPi * 1.1, kPi * 1.9, 6), ink());
    const Path mouth = polygon(arcPoints({64, 76}, 28, 24, 0, kPi));
    c.fill(grown(mouth, 2), ink());
    c.fill(mouth, hex(0x9b2f3f));
    c.clip(mouth);
    c.fill(ellipse({64, 100}, 16, 9), hex(0xff8a8a));
    c.unclip();
    for (const double x : {28.0, 100.0}) c.fill(ellipse({x, 78}, 9, 6), withAlpha(hex(0xff6f7a), 0.45f));
}

void emojiAngry(Canvas& c) {
    emojiFace(c, hex(0xff7a45));
    // Brows slanting down to the nose, narrowed eyes and a frown.
    c.fill(line({30, 40}, {54, 52}, 7), ink());
    // The left brow mirrored about x 64. The inner ends are the lower ones, the reverse of the sad
    // customers' brows.
    c.fill(line({98, 40}, {74, 52}, 7), ink());
    for (const double x : {44.0, 84.0}) c.fill(ellipse({x, 64}, 7, 8), ink());
    // An arc over the top of its ellipse, so its ends hang down.
    c.fill(strokeArc({64, 104}, 22, 16, kPi * 1.2, kPi * 1.8, 7), ink());
    // A puff of steam.
    for (int i = 0; i < 3; ++i) inked(c, circle({104 + 8.0 * i, 20 - 4.0 * i}, 7 - i), hex(0xffffff), 2.5);
}

void emojiHeart(Canvas& c) {
    const Path h = heart({64, 66}, 108);
    inked(c, h, hex(0xff4d6d), 4);
    c.fill(ellipse({42, 42}, 14, 8, -0.6), withAlpha(hex(0xffffff), 0.5f));
}

}  // namespace

std::vector<SpriteEntry> faceSprites() {
    std::vector<SpriteEntry> out;
    std::vector<int> heads;
    for (const JobRow& job : JOBS) heads.push_back(job.head);
    std::sort(heads.begin(), heads.end());
    for (const int n : heads) {
        const Customer who = kCustomers[n - 1];
        const std::string head = "UI/head" + std::to_string(n);
        out.push_back({head, 256, 256, [who](Canvas& c) { drawCustomer(c, who, Mood::Plain); }});
        out.push_back({head + "Sad", 256, 256, [who](Canvas& c) { drawCustomer(c, who, Mood::Sad); }});
        out.push_back({head + "Happy", 256, 256, [who](Canvas& c) { drawCustomer(c, who, Mood::Happy); }});
    }
    out.push_back({"UI/bubble0", 640, 256, [](Canvas& c) { bubble(c, true); }});
    out.push_back({"UI/bubble1", 640, 256, [](Canvas& c) { bubble(c, false); }});
    out.push_back({"Sprites/EmojiLike", 128, 128, emojiLike});
    out.push_back({"Sprites/EmojiAngry", 128, 128, emojiAngry});
    out.push_back({"Sprites/EmojiHeart", 128, 128, emojiHeart});
    return out;
}

}  // namespace chorechamp::art
