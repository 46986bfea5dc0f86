/*
 * Reads and writes PNG files through stb_image and stb_image_write, whose implementations are
 * compiled here, so no other source file may define the same two macros. Both directions flip the
 * rows, which keeps a Picture bottom row first in memory.
 */
#include "desktop/image_file.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace desktop {

// x and y must lie inside the picture, as the index is not checked. In a picture 10 wide, (3, 2)
// is pixel 23, so its bytes start at 92.
Rgba Picture::at(int x, int y) const {
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

std::optional<Picture> readPng(const std::string& file, std::string* error) {
    int width = 0, height = 0, channels = 0;
    // stb_image keeps the flip setting per thread; set it for each read.
    stbi_set_flip_vertically_on_load_thread(1);
    unsigned char* data = stbi_load(file.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        if (error != nullptr) *error = std::string("cannot read the picture ") + file + ": " + stbi_failure_reason();
        return std::nullopt;
    }
    // The final 4 given to stbi_load makes it deliver RGBA whatever the file holds, so the size
    // does not depend on channels. The pixels are copied before stb's buffer is freed.
    Picture picture{width, height,
                    std::vector<std::uint8_t>(data, data + std::size_t(width) * std::size_t(height) * 4)};
    stbi_image_free(data);
    return picture;
}

std::string writePng(const std::string& file, const Picture& picture) {
    // PNG rows go top first; ours go bottom first.
    stbi_flip_vertically_on_write(1);
    if (stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4) == 0)
        return "cannot write the picture " + file;
    return {};
}

}  // namespace desktop
