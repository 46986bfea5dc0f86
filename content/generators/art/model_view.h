// Renders a model into a picture for the shop icons: an orthographic view from a
// given direction, flat-shaded like the game's low-poly look, each submesh in its
// material's colour, supersampled 4 × 4 so the edges are smooth. Called by
// sprites_shop.cpp.
#pragma once

#include <vector>

#include "canvas.h"
#include "mesh.h"

namespace chorechamp::art {

struct ModelView {
    double yawDegrees = 30;    // 0 looks at the model's −z side; positive swings toward +x
    double pitchDegrees = 20;  // how far above the model the eye is
    double rollDegrees = 0;    // turns the picture itself, clockwise (an axe lying at a slant)
    double margin = 20;        // pixels kept free around the model
};

Canvas renderModel(const Mesh& mesh, const std::vector<Color>& slotColors, int width, int height,
                   const ModelView& view);

}  // namespace chorechamp::art
