// The pointer as the game receives it from the window: positions from the window's
// top-left corner become the game's screen pixels from the bottom-left, through the
// drawable surface and a lowered render resolution; clicks and fingers become the
// same input a headless run is given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/pointer_input.h"
#include "desktop/view_mapping.h"

namespace {

using desktop::PixelRect;
using desktop::ViewMapping;
using platform::Vector2;

// One row feeds toGame with `window` and expects `game`. The six numbers of `mapping` are three
// width and height pairs in the order window, drawable, game, so a row can change one pair and
// keep the others.
struct MappingCase {
    const char* what;
    ViewMapping mapping;   // window, drawable, game
    Vector2 window;        // from the top-left, in window units
    Vector2 game;          // from the bottom-left, in game pixels
    bool onScreen = true;  // a point beside the screen comes back at its edge
};

// The suite runs each row in both directions where that is possible: window to game, then the game
// point back to the window.
class WindowToGame : public ::testing::TestWithParam<MappingCase> {};

TEST_P(WindowToGame, PointLandsWhereTheGameDrawsIt) {
    const auto& c = GetParam();
    // The point is scaled to the drawable, taken relative to the picture's box, scaled to game
    // pixels and measured from the bottom. With a 540x960 window and a 378x672 game the scale is
    // 0.7, so (100, 60) becomes x 70 and y 672 - 42 = 630.
    const Vector2 got = c.mapping.toGame(c.window.x, c.window.y);
    EXPECT_NEAR(got.x, c.game.x, 1e-3) << c.what;
    EXPECT_NEAR(got.y, c.game.y, 1e-3) << c.what;
    // Input sent to the window (the autoplayer's mouse) goes the way back.
    if (!c.onScreen) return;
    // A point on a bar has no way back, because toGame has already moved it to the picture's edge:
    // window x 100 gives game x 0, which maps back to 270, not 100.
    const Vector2 back = c.mapping.toWindow(c.game);
    EXPECT_NEAR(back.x, c.window.x, 1e-3) << c.what;
    EXPECT_NEAR(back.y, c.window.y, 1e-3) << c.what;
}

// The rows cover the plain flip, a smaller game, a denser drawable, side bars and a shrunk window.
// On the denser drawable, (270, 240) is drawable pixel (540, 480), and 1920 - 480 gives y 1440. In
// the 1080 wide window the 540 wide picture starts at x 270, so 540 becomes 270.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowToGame,
    ::testing::Values(
        MappingCase{"top-left corner is the top of the screen", {540, 960, 540, 960, 540, 960}, {0, 0}, {0, 960}},
        MappingCase{"bottom-right corner", {540, 960, 540, 960, 540, 960}, {540, 960}, {540, 0}},
        MappingCase{"y flips, x stays", {540, 960, 540, 960, 540, 960}, {100, 200}, {100, 760}},
        MappingCase{"Android's lowered resolution", {540, 960, 540, 960, 378, 672}, {270, 480}, {189, 336}},
        MappingCase{"Android, near the top", {540, 960, 540, 960, 378, 672}, {100, 60}, {70, 630}},
        MappingCase{
            "a scaled display has twice the pixels", {540, 960, 1080, 1920, 1080, 1920}, {270, 240}, {540, 1440}},
        MappingCase{"a widened window centres the screen", {1080, 960, 1080, 960, 540, 960}, {540, 480}, {270, 480}},
        MappingCase{"left edge of the centred screen", {1080, 960, 1080, 960, 540, 960}, {270, 0}, {0, 960}},
        MappingCase{"the bar beside the screen keeps to its edge",
                    {1080, 960, 1080, 960, 540, 960},
                    {100, 300},
                    {0, 660},
                    false},
        MappingCase{"a tablet window", {768, 1024, 768, 1024, 768, 1024}, {384, 256}, {384, 768}},
        MappingCase{"a shrunk window scales up", {270, 480, 270, 480, 540, 960}, {135, 120}, {270, 720}}),
    [](const auto& tested) { return "case" + std::to_string(tested.index); });

// `box` is x, y, width and height in drawable pixels, not in window units or game pixels.
struct LetterboxCase {
    ViewMapping mapping;
    PixelRect box;
};

class Letterbox : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(Letterbox, PictureFitsTheSurfaceWholeAndCentred) { EXPECT_EQ(GetParam().mapping.letterbox(), GetParam().box); }

// The picture is scaled by the smaller of the two ratios and the spare room is halved. A 540x1200
// surface leaves 240 rows, so the box starts at y 120. A 378x672 game still fills 540x960, and in
// the last row a 540x960 game doubles to fill its 1080x1920 drawable.
INSTANTIATE_TEST_SUITE_P(Table, Letterbox,
                         ::testing::Values(LetterboxCase{{540, 960, 540, 960, 540, 960}, {0, 0, 540, 960}},
                                           LetterboxCase{{540, 960, 540, 960, 378, 672}, {0, 0, 540, 960}},
                                           LetterboxCase{{1080, 960, 1080, 960, 540, 960}, {270, 0, 540, 960}},
                                           LetterboxCase{{540, 1200, 540, 1200, 540, 960}, {0, 120, 540, 960}},
                                           LetterboxCase{{540, 960, 1080, 1920, 540, 960}, {0, 0, 1080, 1920}}));

// `screen` is the game size expected for a drawable of the given width and height.
struct ScreenCase {
    int drawableWidth, drawableHeight;
    desktop::ScreenSize screen;
};

class GameScreen : public ::testing::TestWithParam<ScreenCase> {};

// The whole surface up to a 4:3 tablet's shape; wider ones get a centred column of it.
TEST_P(GameScreen, IsTheWholeSurfaceUpToATabletsShapeAndAColumnBeyond) {
    const ScreenCase c = GetParam();
    const desktop::ScreenSize screen = desktop::gameScreenFor(c.drawableWidth, c.drawableHeight);
    EXPECT_EQ(screen, c.screen);
    // Window and drawable get the same size here, so the box depends only on the chosen screen and
    // the surface.
    const ViewMapping mapping{c.drawableWidth, c.drawableHeight, c.drawableWidth, c.drawableHeight, screen.width,
                              screen.height};
    const PixelRect box = mapping.letterbox();
    EXPECT_EQ(box.width, screen.width) << "never scaled: drawn at its own size";
    EXPECT_EQ(box.height, screen.height);
    // Compares the bar on the left with what remains on the right. One pixel of difference is
    // allowed because an odd remainder cannot be halved: 2402 - 811 leaves 1591, which splits into
    // 795 and 796.
    EXPECT_LE(std::abs(box.x - (c.drawableWidth - box.x - box.width)), 1) << "centred";
}

// A surface that is too wide gets three quarters of its height as width: 768 gives 576, and 1081
// gives 810.75, rounded to 811. Width 812 at that height is slightly over the shape and is still
// kept whole. An empty surface must give a 1x1 screen, and its letterbox must be 1x1 as well.
INSTANTIATE_TEST_SUITE_P(Table, GameScreen,
                         ::testing::Values(ScreenCase{540, 960, {540, 960}}, ScreenCase{768, 1024, {768, 1024}},
                                           ScreenCase{1024, 768, {576, 768}}, ScreenCase{1280, 800, {600, 800}},
                                           ScreenCase{1920, 1080, {810, 1080}}, ScreenCase{2402, 1081, {811, 1081}},
                                           // a page's 3:4 rounded to device pixels is taken whole
                                           ScreenCase{812, 1081, {812, 1081}}, ScreenCase{1081, 2402, {1081, 2402}},
                                           ScreenCase{0, 0, {1, 1}}),
                         [](const auto& tested) {
                             // The size names the test, and GoogleTest needs distinct names within
                             // a suite, so two rows cannot share a drawable size.
                             return std::to_string(tested.param.drawableWidth) + "x" +
                                    std::to_string(tested.param.drawableHeight);
                         });

// SDL events as the window delivers them.
SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Sets a position but no button state, so a drag in these tests gets its hold from an earlier
// button-down event.
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger positions are fractions of the window, from 0 to 1, while mouse positions are in window
// units. On PHONE, (0.5, 0.25) is window point (270, 240), which is game point (270, 720).
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    // An ordinary touch device. The echo test replaces this id with SDL_MOUSE_TOUCHID.
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// All three sizes agree, so x is unchanged and y becomes 960 minus y.
const ViewMapping PHONE{540, 960, 540, 960, 540, 960};

// Both events arrive before the first nextFrame. If only the latest button state were reported,
// the press would be lost, so it has to be remembered until one frame has shown it.
TEST(PointerInput, AClickBetweenTwoFramesStillHoldsTheButtonForOneFrame) {
    desktop::PointerInput input;
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 270, 860), PHONE);
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 270, 860), PHONE);
    const auto first = input.nextFrame();
    EXPECT_TRUE(first.primaryButtonHeld);
    EXPECT_EQ(first.pointer, (Vector2{270, 100}));
    EXPECT_FALSE(input.nextFrame().primaryButtonHeld);
}

TEST(PointerInput, HeldMouseDragsThePointerFrameByFrame) {
    desktop::PointerInput input;
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 900), PHONE);
    EXPECT_TRUE(input.nextFrame().primaryButtonHeld);
    // No new button event comes with the motion: the hold carries over from the frame before, and
    // y 500 becomes 460.
    input.handle(mouseMotion(300, 500), PHONE);
    const auto dragged = input.nextFrame();
    EXPECT_TRUE(dragged.primaryButtonHeld);
    EXPECT_EQ(dragged.pointer, (Vector2{300, 460}));
    EXPECT_TRUE(dragged.touches.empty()) << "the mouse is no touch";
}

TEST(PointerInput, FingersAreTouchesWithTheLowestFreeIdAndLeadThePointer) {
    desktop::PointerInput input;
    input.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), PHONE);
    input.handle(finger(SDL_FINGERDOWN, 78, 0.1f, 0.9f), PHONE);
    auto frame = input.nextFrame();
    ASSERT_EQ(frame.touches.size(), 2u);
    EXPECT_EQ(frame.touches[0].id, 0);
    EXPECT_EQ(frame.touches[0].position, (Vector2{270, 720}));
    EXPECT_EQ(frame.touches[1].id, 1);
    // 0.1f and 0.9f are not exact in binary, so this finger is compared with a tolerance, unlike
    // the first.
    EXPECT_NEAR(frame.touches[1].position.x, 54, 1e-3);
    EXPECT_NEAR(frame.touches[1].position.y, 96, 1e-3);
    EXPECT_EQ(frame.pointer, frame.touches[0].position);
    EXPECT_FALSE(frame.primaryButtonHeld);

    // Finger 77 has already been shown in a frame, so its release takes effect at once and its id
    // 0 is free for finger 79 before the next frame.
    input.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.25f), PHONE);
    input.handle(finger(SDL_FINGERDOWN, 79, 0.9f, 0.5f), PHONE);
    frame = input.nextFrame();
    ASSERT_EQ(frame.touches.size(), 2u);
    // Touches are listed in order of arrival, not by id, so id 1 now comes before id 0.
    EXPECT_EQ(frame.touches[0].id, 1) << "the finger that stayed";
    EXPECT_EQ(frame.touches[1].id, 0) << "the newcomer takes the freed id";
}

TEST(PointerInput, ATapBetweenTwoFramesShowsForOneFrame) {
    desktop::PointerInput input;
    input.handle(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), PHONE);
    input.handle(finger(SDL_FINGERUP, 5, 0.5f, 0.5f), PHONE);
    EXPECT_EQ(input.nextFrame().touches.size(), 1u);
    EXPECT_TRUE(input.nextFrame().touches.empty());
}

// SDL can synthesize mouse events from touches and touches from the mouse, marked by these special
// ids. Counting them would report one press as two inputs.
TEST(PointerInput, EchoesOfTheOtherDeviceAreIgnored) {
    desktop::PointerInput input;
    SDL_Event fromTouch = mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    input.handle(fromTouch, PHONE);
    SDL_Event fromMouse = finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
    fromMouse.tfinger.touchId = SDL_MOUSE_TOUCHID;
    input.handle(fromMouse, PHONE);
    const auto frame = input.nextFrame();
    EXPECT_FALSE(frame.primaryButtonHeld);
    EXPECT_TRUE(frame.touches.empty());
}

// After a resize the picture has bars beside it (or above and below): only the picture
// takes input.
const ViewMapping WIDENED{1080, 960, 1080, 960, 540, 960};     // picture at x 270 to 809
const ViewMapping HEIGHTENED{540, 1200, 540, 1200, 540, 960};  // picture at y 120 to 1079 from the top

struct BarCase {
    const char* what;
    ViewMapping mapping;
    int x, y;  // a click there, from the window's top-left
    bool counts;
};

class ClickBesideThePicture : public ::testing::TestWithParam<BarCase> {};

// Press and release both come before the frame, so on the picture the click shows through the
// one-frame hold, and on a bar it must leave no trace.
TEST_P(ClickBesideThePicture, CountsOnlyOnThePicture) {
    const auto& c = GetParam();
    desktop::PointerInput input;
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y), c.mapping);
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, c.x, c.y), c.mapping);
    EXPECT_EQ(input.nextFrame().primaryButtonHeld, c.counts) << c.what;
    // A finger at the middle of that pixel does the same.
    desktop::PointerInput touch;
    // The half pixel keeps the fraction away from a pixel boundary, where rounding could choose
    // the neighbour: pixel 269 becomes 269.5 of 1080, clearly left of the picture's start at 270.
    touch.handle(finger(SDL_FINGERDOWN, 3, (float(c.x) + 0.5f) / float(c.mapping.windowWidth),
                        (float(c.y) + 0.5f) / float(c.mapping.windowHeight)),
                 c.mapping);
    EXPECT_EQ(touch.nextFrame().touches.size(), c.counts ? 1u : 0u) << c.what;
}

// Each edge of the picture is tested with the pixel just inside and the one just outside, so a
// shift of one pixel in the bounds fails a row.
INSTANTIATE_TEST_SUITE_P(Table, ClickBesideThePicture,
                         ::testing::Values(BarCase{"the left bar", WIDENED, 100, 300, false},
                                           BarCase{"the left bar's last pixel", WIDENED, 269, 480, false},
                                           BarCase{"the picture's first pixel", WIDENED, 270, 480, true},
                                           BarCase{"the picture's last pixel", WIDENED, 809, 480, true},
                                           BarCase{"the right bar's first pixel", WIDENED, 810, 480, false},
                                           BarCase{"the top bar", HEIGHTENED, 270, 119, false},
                                           BarCase{"the picture's top row", HEIGHTENED, 270, 120, true},
                                           BarCase{"the picture's bottom row", HEIGHTENED, 270, 1079, true},
                                           BarCase{"the bottom bar", HEIGHTENED, 270, 1080, false},
                                           BarCase{"no bars: the window's corner", PHONE, 539, 959, true}),
                         [](const auto& tested) { return "case" + std::to_string(tested.index); });

TEST(PointerInput, APressDraggedOffThePictureIsLetGoAndStaysSoComingBack) {
    desktop::PointerInput input;
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 480), WIDENED);
    input.handle(finger(SDL_FINGERDOWN, 9, 0.5f, 0.25f), WIDENED);
    auto frame = input.nextFrame();
    EXPECT_TRUE(frame.primaryButtonHeld);
    EXPECT_EQ(frame.touches.size(), 1u);

    // Both leave to the right of the picture, which ends at x 809: the mouse at 900 and the finger
    // at 0.95 of 1080, which is 1026.
    input.handle(mouseMotion(900, 480), WIDENED);
    input.handle(finger(SDL_FINGERMOTION, 9, 0.95f, 0.25f), WIDENED);
    frame = input.nextFrame();
    EXPECT_FALSE(frame.primaryButtonHeld);
    EXPECT_TRUE(frame.touches.empty());
    // The last mouse position on the picture was x 500, and 500 - 270 is 230. It is neither moved
    // to the picture's edge nor taken from the finger, which was at (270, 720).
    EXPECT_EQ(frame.pointer, (Vector2{230, 480})) << "the pointer stays where the picture last saw it";

    // Back on the picture, still held: a press needs a new click or a new finger.
    input.handle(mouseMotion(500, 480), WIDENED);
    input.handle(finger(SDL_FINGERMOTION, 9, 0.5f, 0.25f), WIDENED);
    frame = input.nextFrame();
    EXPECT_FALSE(frame.primaryButtonHeld);
    EXPECT_TRUE(frame.touches.empty());
}

// Bars refuse presses but must not swallow releases, or the button would stay held after the mouse
// was let go outside the picture.
TEST(PointerInput, AReleaseOnABarLetsGo) {
    desktop::PointerInput input;
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 480), WIDENED);
    EXPECT_TRUE(input.nextFrame().primaryButtonHeld);
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 100, 480), WIDENED);
    EXPECT_FALSE(input.nextFrame().primaryButtonHeld);
}

// No frame is taken before releaseAll, so it must also drop presses that no frame has shown yet,
// unlike an ordinary release, which leaves them visible for one frame.
TEST(PointerInput, LosingFocusLetsEverythingGo) {
    desktop::PointerInput input;
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), PHONE);
    input.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), PHONE);
    input.releaseAll();
    const auto frame = input.nextFrame();
    EXPECT_FALSE(frame.primaryButtonHeld);
    EXPECT_TRUE(frame.touches.empty());
}

}  // namespace
