// Pictures in memory and on disk: RGBA pixels with the bottom row first (as OpenGL
// reads and takes them), PNG files read with stb_image (the game's sprites) and
// written with stb_image_write (screenshots). Screenshots and tests read the pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, bottom row first

    // The pixel at x, y from the bottom-left corner.
    Rgba at(int x, int y) const;
};

// The PNG file's pixels, or none with the reason in *error.
std::optional<Picture> readPng(const std::string& file, std::string* error);
// Empty on success, else the reason.
std::string writePng(const std::string& file, const Picture& picture);

}  // namespace desktop
