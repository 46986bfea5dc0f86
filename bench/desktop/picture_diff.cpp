// Compares two pictures of the same size pixel by pixel, for checking that a renderer
// change left the screenshots as they were: how many pixels differ at all, how many
// by more than a few steps of one channel (what an eye could see), the largest
// difference and the box around the differing pixels. Exit 0 when they are the same,
// 1 when they differ, 2 when they cannot be compared. With a third name it also
// writes the after picture with every differing pixel in magenta, to find them.
//   picture_diff BEFORE.png AFTER.png [MARKED.png]
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: picture_diff BEFORE.png AFTER.png [MARKED.png]\n");
        return 2;
    }
    int w[2], h[2], n = 0;
    unsigned char* p[2];
    for (int i = 0; i < 2; ++i) {
        p[i] = stbi_load(argv[i + 1], &w[i], &h[i], &n, 4);
        if (p[i] == nullptr) {
            std::fprintf(stderr, "picture_diff: cannot read %s: %s\n", argv[i + 1], stbi_failure_reason());
            return 2;
        }
    }
    if (w[0] != w[1] || h[0] != h[1]) {
        std::printf("sizes differ: %d x %d and %d x %d\n", w[0], h[0], w[1], h[1]);
        return 1;
    }
    constexpr int VISIBLE = 8;  // steps of 255 in one channel
    long differing = 0, visible = 0;
    int largest = 0, left = w[0], right = -1, top = h[0], bottom = -1;
    for (int y = 0; y < h[0]; ++y)
        for (int x = 0; x < w[0]; ++x) {
            const std::size_t at = (std::size_t(y) * std::size_t(w[0]) + std::size_t(x)) * 4;
            int d = 0;
            for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(p[0][at + c]) - int(p[1][at + c])));
            if (d == 0) continue;
            if (argc == 4) {
                p[1][at] = 255;
                p[1][at + 1] = 0;
                p[1][at + 2] = 255;
            }
            ++differing;
            if (d > VISIBLE) ++visible;
            largest = std::max(largest, d);
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (argc == 4 && stbi_write_png(argv[3], w[1], h[1], 4, p[1], w[1] * 4) == 0) {
        std::fprintf(stderr, "picture_diff: cannot write %s\n", argv[3]);
        return 2;
    }
    if (differing == 0) {
        std::printf("identical (%d x %d)\n", w[0], h[0]);
        return 0;
    }
    std::printf(
        "%ld of %d pixels differ, %ld by more than %d; largest difference %d; within x %d-%d, y %d-%d (from the top)\n",
        differing, w[0] * h[0], visible, VISIBLE, largest, left, right, top, bottom);
    return 1;
}
