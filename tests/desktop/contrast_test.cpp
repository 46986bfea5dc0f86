// The big label of the menu and the end screens ("TAP TO PLAY", "NEXT JOB", "TRY
// AGAIN") stays readable over every job's scene on tall and taller phones: rendered
// offscreen through the real OpenGL renderer, its glyphs are found, and every pixel
// just outside them must stand apart from the label's own colour by a contrast ratio
// of 4.5 or more (relative luminance, as the accessibility guidelines
// measure it). Its own binary, since each screen shape needs a window of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/save_format.h"
#include "core/singleton.h"
#include "desktop/front_end.h"
#include "hud/hud.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "tests/support/test_game.h"

// Mesa and SDL keep allocations for the life of the process, which LeakSanitizer
// reports; the pictures are checked here, leaks everywhere else.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using desktop::Picture;
using desktop::Rgba;

// One window at a time: a view of another shape closes the last one first.
desktop::OffscreenView& view(int width, int height) {
    static std::unique_ptr<desktop::OffscreenView> made;
    if (!made || made->width() != width || made->height() != height) {
        made.reset();
        made = std::make_unique<desktop::OffscreenView>(width, height);
    }
    return *made;
}

double luminance(double r, double g, double b) {
    auto linear = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double contrast(Rgba a, Rgba b) {
    const double la = luminance(a.r, a.g, a.b), lb = luminance(b.r, b.g, b.b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool near(Rgba a, Rgba b, int by) {
    return std::abs(a.r - b.r) <= by && std::abs(a.g - b.g) <= by && std::abs(a.b - b.b) <= by;
}

enum class Screen { Menu, Finish, Failure };

struct Case {
    int level;
    Screen screen;
    int width, height;
};

std::string nameOf(const Case& c) {
    const char* screen = c.screen == Screen::Menu ? "Menu" : c.screen == Screen::Finish ? "Finish" : "Failure";
    return "Level" + std::to_string(c.level) + screen + std::to_string(c.width) + "x" + std::to_string(c.height);
}

void PrintTo(const Case& c, std::ostream* out) { *out << nameOf(c); }

class BigLabel : public ::testing::TestWithParam<Case> {};

TEST_P(BigLabel, StandsApartFromWhatIsAroundIt) {
    const Case& c = GetParam();
    desktop::OffscreenView& shape = view(c.width, c.height);
    testing_support::TemporaryDirectory directory;
    chorechamp::Save save = chorechamp::Singleton::newPlayerSave();
    save.currentLevel = c.level;
    testing_support::writeBytes(directory.path() + "/gamesave.save", chorechamp::encodeSave(save));
    testing_support::TestGame game(testing_support::TestGameOptions{
        .operatingSystem = "iOS 17.2",
        .screenWidth = shape.width(),
        .screenHeight = shape.height(),
        .dataDirectory = directory.path(),
        .contentRoots = {CHORECHAMP_SOURCE_CONTENT_DIR, CHORECHAMP_BUILD_CONTENT_DIR},
    });
    game.step(3);  // boot, the level scene, its first frame
    if (c.screen != Screen::Menu) {
        game.tapOn("TapToPlayButton");
        if (c.screen == Screen::Finish)
            chorechamp::HUD::Instance()->LevelFinished();
        else
            chorechamp::HUD::Instance()->GameOver();
        game.step(61);  // the end screen comes a second later
    }
    engine::World& world = game.world();
    ASSERT_EQ(world.resolution().width, shape.width());
    ASSERT_EQ(world.resolution().height, shape.height());

    platform::Object* label = platform::findObject("TapToPlayText");
    ASSERT_NE(label, nullptr);
    auto* text = label->getComponent<platform::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), c.screen == Screen::Menu     ? "TAP TO PLAY"
                            : c.screen == Screen::Finish ? "NEXT JOB"
                                                         : "TRY AGAIN");
    const Rgba ink{std::uint8_t(std::lround(text->color[0] * 255)), std::uint8_t(std::lround(text->color[1] * 255)),
                   std::uint8_t(std::lround(text->color[2] * 255)), 255};

    // The glyphs: what changes when the label alone changes colour, inside its
    // rectangle. Found so, a glyph over a scene of its own colour is still a glyph.
    const Picture shown = shape.capture(world);
    const float own[3] = {text->color[0], text->color[1], text->color[2]};
    text->color[0] = 1, text->color[1] = 0, text->color[2] = 0;
    const Picture red = shape.capture(world);
    std::copy(std::begin(own), std::end(own), text->color);
    const auto r = label->getComponent<platform::RectTransform>()->screenRect();
    const int left = std::max(0, int(r.left)), right = std::min(shown.width, int(r.left + r.width));
    const int bottom = std::max(0, int(r.bottom)), top = std::min(shown.height, int(r.bottom + r.height));
    auto glyph = [&](int x, int y) {
        if (x < left || x >= right || y < bottom || y >= top) return false;
        return near(shown.at(x, y), ink, 10) && near(red.at(x, y), Rgba{255, 0, 0, 255}, 10);
    };
    // Around each glyph, past the first pixels that blend the two colours: the ring of
    // pixels two to three pixels (at the canvas's scale) from the nearest glyph pixel,
    // what the eye sets the letters against.
    const double scale = platform::Canvas::scaleFor(shape.width(), shape.height());
    const double nearest = 2 * scale, farthest = 3 * scale;
    const int reach = int(std::ceil(farthest));
    std::vector<double> ratios;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x) {
            if (glyph(x, y)) continue;
            double closest = farthest + 1;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (glyph(x + dx, y + dy)) closest = std::min(closest, std::hypot(double(dx), double(dy)));
            if (closest >= nearest && closest <= farthest) ratios.push_back(contrast(ink, shown.at(x, y)));
        }
    ASSERT_GT(ratios.size(), 300u) << "the label hardly shows on " << nameOf(c);
    std::sort(ratios.begin(), ratios.end());
    const auto below = std::lower_bound(ratios.begin(), ratios.end(), 4.5) - ratios.begin();
    EXPECT_EQ(below, 0) << nameOf(c) << ": " << below << " of " << ratios.size()
                        << " pixels around the glyphs under 4.5:1; lowest " << ratios.front() << ":1, median "
                        << ratios[ratios.size() / 2] << ":1";
}

std::vector<Case> everyScreen() {
    std::vector<Case> cases;
    // Grouped by shape, so the window is opened once per shape in a run of them all.
    for (const auto& [width, height] : {std::pair{1080, 1920}, std::pair{1080, 2340}})
        for (int level = 1; level <= 7; ++level)
            for (Screen screen : {Screen::Menu, Screen::Finish, Screen::Failure})
                cases.push_back({level, screen, width, height});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryJob, BigLabel, ::testing::ValuesIn(everyScreen()),
                         [](const auto& tested) { return nameOf(tested.param); });

}  // namespace
