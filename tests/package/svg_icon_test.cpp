// The desktop icon drawn from the page's icon.svg: the colours land where the SVG puts
// them at 256 px, and SVG the drawer does not read is refused by name, never drawn wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "svg_icon.h"

namespace {

// Reads the whole file into a string. A file that cannot be opened yields an empty string here,
// not an error.
std::string pageIcon() {
    std::ifstream in(CHORECHAMP_PAGE_ICON);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One pixel to check; rgb is written 0xRRGGBB, and is ignored where alpha is 0.
struct Probe {
    const char* what;
    int x, y;  // pixels of the 256 px icon: the SVG's 512 units halved
    std::uint32_t rgb;
    int alpha;
};

TEST(SvgIcon, ThePageIconAt256PixelsHasItsColoursWhereTheSvgPutsThem) {
    const auto canvas = chorechamp::packaging::drawSvgIcon(pageIcon(), 256);
    // Asserted first, because the pixel index below counts on rows of exactly 256.
    ASSERT_EQ(canvas.width(), 256);
    ASSERT_EQ(canvas.height(), 256);
    const auto rgba = canvas.rgba8();
    const Probe probes[] = {
        {"the rounded corner, left clear", 2, 2, 0, 0},
        {"the green field", 10, 128, 0x2f7d4a, 255},
        {"the coin's rim", 128, 185, 0xffd34d, 255},
        {"the coin's face", 128, 165, 0xf2b807, 255},
        {"the tick", 120, 135, 0xffffff, 255},
        {"the bar, white at 0.9 over the green", 128, 214, 0xeaf2ed, 255},
    };
    for (const auto& p : probes) {
        // Four bytes a pixel, row by row: (10, 128) starts at byte (128 * 256 + 10) * 4 = 131112.
        const std::uint8_t* px = &rgba[(std::size_t(p.y) * 256 + std::size_t(p.x)) * 4];
        EXPECT_NEAR(px[3], p.alpha, 2) << p.what;
        // A fully clear pixel shows no colour, so its colour bytes are not compared.
        if (p.alpha == 0) continue;
        // The bar's expected red, for example, is 0.9 * 255 + 0.1 * 47 = 234, or 0xea, with 47
        // being the green field's red.
        EXPECT_NEAR(px[0], int(p.rgb >> 16), 3) << p.what;
        EXPECT_NEAR(px[1], int((p.rgb >> 8) & 0xff), 3) << p.what;
        EXPECT_NEAR(px[2], int(p.rgb & 0xff), 3) << p.what;
    }
}

TEST(SvgIcon, RefusesWhatItDoesNotDrawAndNamesIt) {
    // A valid square opening, so that only the piece added to it can be refused. The svg delimiter
    // is needed because text such as rotate(4)" would end a plain raw string early. The last two
    // cases leave this opening out, as there the svg element itself is wrong or absent.
    const std::string open = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">)svg";
    const struct {
        std::string svg;
        std::string named;
    } cases[] = {
        {open + R"svg(<ellipse cx="1" cy="1" rx="2" ry="3" fill="#fff"/></svg>)svg", "<ellipse>"},
        {open + R"svg(<rect width="5" height="5" transform="rotate(4)" fill="#fff"/></svg>)svg", "transform"},
        {open + R"svg(<path d="M0 0 C 1 1 2 2 3 3" stroke="#fff" stroke-linecap="round" stroke-linejoin="round"/></svg>)svg", "C"},
        {open + R"svg(<path d="M0 0 l5 5" stroke="#fff" stroke-linecap="butt" stroke-linejoin="round"/></svg>)svg", "butt"},
        {open + R"svg(<circle cx="1" cy="1" r="2" fill="red"/></svg>)svg", "red"},
        {R"svg(<svg viewBox="0 0 512 256"></svg>)svg", "square"},
        {R"svg(<circle cx="1" cy="1" r="2" fill="#fff"/>)svg", "<svg viewBox>"},
    };
    for (const auto& c : cases) {
        try {
            chorechamp::packaging::drawSvgIcon(c.svg, 64);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "drawn: " << c.svg;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

}  // namespace
