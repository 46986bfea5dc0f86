// The second cue of every can colour, for players who cannot tell the colours apart:
// each colour has its own shape, printed white on the front and back of its can
// (Meshes/ + mesh) and drawn as the shelf place's label (Sprites/ + label). A shelf
// scene gives a can of colour C the mesh and material of C's row and puts C's label
// at every place whose canColors entry is C.
//
//   colour   shape     material            mesh              label
//   Red      circle    Materials/canRed    Meshes/CanRound   Sprites/ShelfLabelRed
//   Blue     square    Materials/canBlue   Meshes/CanSquare  Sprites/ShelfLabelBlue
//   Green    triangle  Materials/canGreen  Meshes/CanTriangle Sprites/ShelfLabelGreen
//   Yellow   star      Materials/canYellow Meshes/CanStar    Sprites/ShelfLabelYellow
//   Purple   diamond   Materials/canPurple Meshes/CanDiamond Sprites/ShelfLabelPurple
//   Orange   heart     Materials/canOrange Meshes/CanHeart   Sprites/ShelfLabelOrange
//
// The can meshes: slot 0 the body (the can's colour material; the shelf job reads it),
// slot 1 the lids (Materials/Metal), slot 2 the shape mark (Materials/CanMark).
#pragma once

#include <array>
#include <string_view>

namespace chorechamp::art {

enum class CanShape { Circle, Square, Triangle, Star, Diamond, Heart };

struct CanCue {
    std::string_view colour;  // the word in canColors
    CanShape shape;
    std::string_view material;  // "Materials/" + material
    std::string_view mesh;      // "Meshes/" + mesh
    std::string_view label;     // "Sprites/" + label
};

inline constexpr std::array<CanCue, 6> kCanCues = {{
    {"Red", CanShape::Circle, "canRed", "CanRound", "ShelfLabelRed"},
    {"Blue", CanShape::Square, "canBlue", "CanSquare", "ShelfLabelBlue"},
    {"Green", CanShape::Triangle, "canGreen", "CanTriangle", "ShelfLabelGreen"},
    {"Yellow", CanShape::Star, "canYellow", "CanStar", "ShelfLabelYellow"},
    {"Purple", CanShape::Diamond, "canPurple", "CanDiamond", "ShelfLabelPurple"},
    {"Orange", CanShape::Heart, "canOrange", "CanHeart", "ShelfLabelOrange"},
}};

}  // namespace chorechamp::art
