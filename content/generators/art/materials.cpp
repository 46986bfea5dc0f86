#include "materials.h"

#include <cstdio>
#include <stdexcept>
#include <string>

namespace chorechamp::art {

const std::vector<MaterialEntry>& materialPalette() {
    static const std::vector<MaterialEntry> palette = {
        // Axes: a = blade, b = grip band, c = handle. Each axe its own scheme so the
        // shop rows never show two alike.
        {"ax0a", 0xa7b1bb},
        {"ax0b", 0xd9483b},
        {"ax0c", 0xc98a4b},  // steel, red grip, pine
        {"ax1a", 0xd4dbe2},
        {"ax1b", 0x2f6fd6},
        {"ax1c", 0x8a5a33},  // silver, blue, walnut
        {"ax2a", 0xf4c542},
        {"ax2b", 0x1f1f26},
        {"ax2c", 0x3d2b24},  // gold, black, dark oak
        {"ax3a", 0xe8553e},
        {"ax3b", 0x2ea36b},
        {"ax3c", 0xe2c08f},  // red, green, ash
        {"ax4a", 0x7d5ce6},
        {"ax4b", 0xf7d154},
        {"ax4c", 0x4a4f57},  // purple, yellow, graphite
        {"ax5a", 0x45d3e6},
        {"ax5b", 0xff79ad},
        {"ax5c", 0xf3f1ea},  // crystal, pink, white

        // Cars.
        {"vanRed", 0xe0443a},
        {"tires", 0x2a2b30},
        {"tiresInside", 0x55585f},
        {"wheels1", 0xc9ced6},
        {"wheels2", 0xf5f5f0},
        {"wheels3", 0xe9b53f},
        {"wheels5", 0x8f98a3},
        {"windows", 0x9ad8f5, 0.9f},
        {"lights", 0xfff4b8},
        {"backLights0", 0xe8313b},
        {"car2pink", 0xff8cc0},
        {"car2blue", 0x3a7ee6},
        {"car3orange", 0xf5902a},
        {"car4a", 0xf4efe3},
        {"car4b", 0x2fae7a},
        {"car5red", 0xc9162f},
        {"car7blue", 0x2667c9},

        // Mowers: body colours, and the wheels of the small mowers 0-2.
        {"mower0", 0xe5453a},
        {"mower1", 0x3fa34d},
        {"mower2", 0xf2c230},
        {"mower3", 0x2f80e0},
        {"mower4", 0x8d4fd1},
        {"mower5", 0xf27c1e},
        {"mowerWheels0", 0x2b2d33},
        {"mowerWheels1", 0x5a4334},
        {"mowerWheels2", 0x3c5566},

        // The scenes. The paint is a strong red, far from raw wood in hue and
        // saturation and from the sky and the grass behind the fence, so a painted
        // board reads as painted at a glance (a pale paint looked like primer).
        {"Paint", 0xe8453c},
        {"FenceRaw", 0xb07d4c},
        {"Wood", 0xc3915e},
        {"Bark", 0x6e4a2e},
        {"Grass", 0x4fae3b},
        {"Ground", 0x8fcf62},
        {"Road", 0x5b6069},
        {"RoadLine", 0xf5f2e8},
        {"Roof", 0xd9573f},
        {"Wall", 0xf3e6cf},
        {"Package", 0xc9965c},
        {"Tape", 0xead39c},
        {"StopMarker", 0xffc928},
        {"Flower", 0xff6fa5},
        {"FlowerCenter", 0xffd23f},
        {"Leaves", 0x3f9e45},
        {"Metal", 0x9aa3ad},
        {"Glass", 0xbfe6f2, 0.6f},
        {"Belt", 0x3b3f47},
        // Good glass is clear green; a bad bottle is murky brown AND has a broken,
        // cracked model (Meshes/BottleBad), so colour is never the only cue.
        {"BottleOK", 0x4fbf6a, 0.85f},
        {"BottleBad", 0x8a6a3c, 0.92f},
        {"BottleCrack", 0x2e221a},
        {"BottleLabel", 0xfaf6ea},

        // Cans: each name holds its colour word, which the shelf job matches against
        // the shelf place's colour; the white mark carries the shape (can_shapes.h).
        {"canRed", 0xe53935},
        {"canBlue", 0x1e6fe0},
        {"canGreen", 0x2fa84f},
        {"canYellow", 0xf7d038},
        {"canPurple", 0x8e44c9},
        {"canOrange", 0xf5841f},
        {"CanMark", 0xffffff},
    };
    return palette;
}

Color materialColor(std::string_view name) {
    for (const auto& entry : materialPalette())
        if (entry.name == name) return hex(entry.rgb, entry.alpha);
    throw std::runtime_error("no material called " + std::string(name));
}

std::string materialJson(const MaterialEntry& entry) {
    const Color c = hex(entry.rgb, entry.alpha);
    char text[160];
    if (entry.alpha < 1.0f)
        std::snprintf(text, sizeof text, "{\"color\": [%.4f, %.4f, %.4f, %.4f], \"name\": \"", c.r, c.g, c.b, c.a);
    else
        std::snprintf(text, sizeof text, "{\"color\": [%.4f, %.4f, %.4f], \"name\": \"", c.r, c.g, c.b);
    return std::string(text) + std::string(entry.name) + "\"}\n";
}

}  // namespace chorechamp::art
