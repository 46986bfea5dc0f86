/*
 * Encodes a canvas as PNG bytes in memory: stb_image_write hands its output to append, which adds
 * it to the vector that encodePng returns.
 */
#include "png_file.h"

#include <stb_image_write.h>

#include <stdexcept>

namespace chorechamp::art {

namespace {

void append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Canvas& canvas) {
    const std::vector<std::uint8_t> pixels = canvas.rgba8();
    std::vector<std::uint8_t> out;
    // Four 8-bit channels per pixel and no padding between rows, hence a stride of width * 4.
    if (stbi_write_png_to_func(append, &out, canvas.width(), canvas.height(), 4, pixels.data(), canvas.width() * 4) ==
        0)
        throw std::runtime_error("PNG encoding failed");
    return out;
}

}  // namespace chorechamp::art
