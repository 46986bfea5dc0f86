// Antialiasing: how smooth the renderer draws the models' edges, asked for by the front
// end, screenshots and tests when they make a WorldRenderer.
#pragma once

namespace desktop {

enum class Antialiasing {
    Auto,  // on, unless the OpenGL renderer is a software rasteriser
    On,
    Off,
};

}  // namespace desktop
