// Every material the game loads ("Materials/NAME"), with its colour: the one palette
// of the 3D world. The art tool writes each as resources/Materials/NAME.material.json
// with "name" = NAME (the shelf job compares can material names with colour words);
// the shop icons paint their items from the same entries, so an icon always shows its
// model's colours.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace chorechamp::art {

struct MaterialEntry {
    std::string_view name;
    std::uint32_t rgb;
    float alpha = 1.0f;
};

const std::vector<MaterialEntry>& materialPalette();

// The palette colour of `name`; throws for a name the palette does not hold.
Color materialColor(std::string_view name);

std::string materialJson(const MaterialEntry& entry);

}  // namespace chorechamp::art
