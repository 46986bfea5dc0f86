// PNG encoding of a finished canvas (through stb_image_write), for the art tool that
// writes the sprites and for the tests that check the tool's files byte for byte.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace chorechamp::art {

std::vector<std::uint8_t> encodePng(const Canvas& canvas);

}  // namespace chorechamp::art
