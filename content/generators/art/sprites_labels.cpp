// The shelf places' labels, Sprites/ShelfLabel + colour: the place's colour in the
// shape of that colour (can_shapes.h), the same shape the matching cans carry, so a
// player who cannot tell red from green still matches circle to circle.
#include "can_shapes.h"
#include "materials.h"
#include "paint_kit.h"
#include "sprites.h"

namespace chorechamp::art {

namespace {

void label(Canvas& c, const CanCue& cue) {
    std::vector<Vec2> outline;
    for (const Vec2 p : cueOutline(cue.shape, 240)) outline.push_back({64 + p.x * 46, 64 - p.y * 46});
    const Path shape = polygon(outline);
    c.fill(grown(shape, 10), ink());
    c.fill(grown(shape, 6), hex(0xffffff));
    c.fill(shape, withAlpha(materialColor(cue.material), 1.0f));
}

}  // namespace

std::vector<SpriteEntry> labelSprites() {
    std::vector<SpriteEntry> out;
    for (const CanCue& cue : kCanCues)
        out.push_back({"Sprites/" + std::string(cue.label), 128, 128, [cue](Canvas& c) { label(c, cue); }});
    return out;
}

}  // namespace chorechamp::art
