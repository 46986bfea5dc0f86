// The pixels a texture is uploaded with: premultiplied alpha, the padding to sides that
// are powers of two and the mipmap levels, against the arithmetic written out by hand.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

#include "desktop/gl_program.h"

namespace desktop {
namespace {

TEST(TextureImage, PremultipliesEveryAlphaTheSameWay) {
    struct Case {
        std::array<unsigned char, 4> in, out;
    };
    const Case cases[] = {
        {{200, 100, 7, 255}, {200, 100, 7, 255}},  // opaque: unchanged
        {{200, 100, 7, 0}, {0, 0, 0, 0}},          // clear: black
        {{255, 128, 1, 128}, {128, 64, 1, 128}},   // half: rounded to nearest
        {{255, 255, 255, 1}, {1, 1, 1, 1}},
        {{10, 250, 99, 254}, {10, 249, 99, 254}},
    };
    std::vector<unsigned char> pixels;
    for (const Case& c : cases) pixels.insert(pixels.end(), c.in.begin(), c.in.end());
    premultiplyAlpha(pixels.data(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        for (std::size_t channel = 0; channel < 4; ++channel)
            EXPECT_EQ(pixels[i * 4 + channel], cases[i].out[channel]) << "pixel " << i << " channel " << channel;
}

// The mean of the (up to) four pixels below, each side's last pixel repeated past an
// odd edge: the level below a level of `width` x `height`.
std::vector<unsigned char> halvedByHand(const std::vector<unsigned char>& level, int width, int height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<unsigned char> out(std::size_t(w * h * 4));
    auto at = [&](int x, int y, int c) {
        return unsigned(level[std::size_t(((std::min(y, height - 1)) * width + std::min(x, width - 1)) * 4 + c)]);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c)
                out[std::size_t((y * w + x) * 4 + c)] = static_cast<unsigned char>(
                    (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                     at(2 * x + 1, 2 * y + 1, c) + 2) / 4);
    return out;
}

TEST(TextureImage, PadsToPowersOfTwoAndHalvesEveryLevel) {
    struct Case {
        int width, height;
    };
    for (const Case size : {Case{8, 4}, Case{5, 3}, Case{1, 6}, Case{16, 1}}) {
        std::vector<unsigned char> pixels(std::size_t(size.width * size.height * 4));
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>((i * 37 + i / 5) % 256);
        const TextureImage image = prepareTexture(size.width, size.height, pixels.data(), true);
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        EXPECT_EQ(image.width, size.width);
        EXPECT_EQ(image.height, size.height);
        int w = image.paddedWidth, h = image.paddedHeight;
        EXPECT_GE(w, size.width);
        EXPECT_GE(h, size.height);
        EXPECT_EQ(w & (w - 1), 0);
        EXPECT_EQ(h & (h - 1), 0);
        // The picture in the corner, its last column and row repeated into the padding.
        ASSERT_EQ(image.levels[0].size(), std::size_t(w * h * 4));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(image.levels[0][std::size_t((y * w + x) * 4 + c)],
                              pixels[std::size_t((std::min(y, size.height - 1) * size.width +
                                                  std::min(x, size.width - 1)) * 4 + c)]);
        // Down to one pixel, each level the mean of the one above.
        for (std::size_t level = 1; level < image.levels.size(); ++level) {
            EXPECT_EQ(image.levels[level], halvedByHand(image.levels[level - 1], w, h)) << "level " << level;
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
        }
        EXPECT_EQ(w, 1);
        EXPECT_EQ(h, 1);
    }
}

}  // namespace
}  // namespace desktop
