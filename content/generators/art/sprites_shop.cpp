// The shop's item icons, UI/ax0 … ax5, UI/car0 … car5 and UI/mower0 … mower5: each is
// the item's own 3D model rendered with the very materials the job dresses it in
// (items.h), so the icon and the item in the scene always agree. Plus
// UI/UndefinedIcon, the crate shown for an item that is not in the shop yet, and
// UI/Lock, the padlock on an item the player cannot afford yet.
#include <cmath>

#include "items.h"
#include "materials.h"
#include "model_view.h"
#include "models.h"
#include "paint_kit.h"
#include "sprites.h"

namespace chorechamp::art {

namespace {

constexpr int kIconSize = 260;
// The item icons, three of which every menu shows, are a power of two a side: the
// renderer pads a texture to one, which at 260 would be four times the pixels to
// allocate and mipmap before the first menu.
constexpr int kItemIconSize = 256;

Mesh meshOf(std::string_view name) {
    if (name == "ax0") return simpleAxMesh();
    if (name == "ax1") return doubleAxMesh();
    if (name == "van") return vanMesh();
    if (name == "car2") return car2Mesh();
    if (name == "car3") return car3Mesh();
    if (name == "car4") return car4Mesh();
    if (name == "car5") return car5Mesh();
    if (name == "car7") return car7Mesh();
    if (name == "Mower0") return mower0Mesh();
    return mower1Mesh();
}

void itemIcon(Canvas& c, const ItemDress& dress, const ModelView& view) {
    std::vector<Color> colours;
    for (const auto name : dress.materials) colours.push_back(withAlpha(materialColor(name), 1.0f));
    const Canvas item = renderModel(meshOf(dress.mesh), colours, c.width(), c.height(), view);
    // A soft shadow on the floor, then the item with a white and an ink rim.
    c.fill(ellipse({c.width() / 2.0, c.height() - 34.0}, c.width() * 0.34, 14), withAlpha(ink(), 0.16f));
    c.draw(outlined(item, {{5, hex(0xffffff)}, {3, ink()}}));
}

void undefinedIcon(Canvas& c) {
    const Color wood = hex(0xd9a066);
    const Path box = roundedRect(40, 48, 180, 170, 14);
    c.fill(ellipse({130, 226}, 96, 12), withAlpha(ink(), 0.16f));
    inked(c, box, wood, 5);
    // Planks and a frame, then the question mark on a light plate.
    for (int i = 1; i < 4; ++i) c.fill(rect(40, 48 + 42.5 * i - 2, 180, 4), shade(wood, 0.25f));
    for (const double x : {40.0, 196.0}) c.fill(rect(x, 48, 24, 170), shade(wood, 0.15f));
    c.fill(rect(40, 48, 180, 22), shade(wood, 0.15f));
    c.fill(rect(40, 196, 180, 22), shade(wood, 0.15f));
    inked(c, circle({130, 133}, 52), hex(0xfff8ec), 4);
    Path mark = strokeArc({130, 118}, 20, 18, kPi * 1.05, kPi * 2.3, 13);
    mark.add(stroke({{130 + 20 * std::cos(kPi * 2.3), 118 + 18 * std::sin(kPi * 2.3)}, {130, 140}, {130, 146}}, 13));
    mark.add(circle({130, 166}, 8));
    c.fill(mark, hex(0x4a90e2));
}

void lock(Canvas& c) {
    const Color gold = hex(0xf2b134);
    // The shackle: a thick arch standing in the body.
    c.fill(strokeArc({80, 70}, 34, 36, kPi, kPi * 2, 22), ink());
    c.fill(strokeArc({80, 70}, 34, 36, kPi, kPi * 2, 14), hex(0xb8c0cc));
    for (const double x : {39.0, 107.0}) c.fill(rect(x, 66, 14, 16), hex(0xb8c0cc));
    inked(c, roundedRect(30, 78, 100, 70, 14), gold, 5);
    c.fill(rect(30, 78, 100, 12), shade(gold, -0.3f));  // a light band along the top
    // The keyhole.
    Path hole = circle({80, 106}, 10);
    hole.add(rect(75, 106, 10, 24));
    c.fill(hole, ink());
}

}  // namespace

std::vector<SpriteEntry> shopSprites() {
    std::vector<SpriteEntry> out;
    for (int n = 0; n < kItemsPerKind; ++n) {
        out.push_back({"UI/ax" + std::to_string(n), kItemIconSize, kItemIconSize, [n](Canvas& c) {
                           itemIcon(c, axDress(n), {20, 12, -40, 26});
                       }});
        out.push_back({"UI/car" + std::to_string(n), kItemIconSize, kItemIconSize, [n](Canvas& c) {
                           itemIcon(c, carDress(n), {-38, 24, 0, 22});
                       }});
        out.push_back({"UI/mower" + std::to_string(n), kItemIconSize, kItemIconSize, [n](Canvas& c) {
                           itemIcon(c, mowerDress(n), {140, 26, 0, 26});
                       }});
    }
    out.push_back({"UI/UndefinedIcon", kIconSize, kIconSize, undefinedIcon});
    out.push_back({"UI/Lock", 160, 160, lock});
    return out;
}

}  // namespace chorechamp::art
