// The game's window as a frame loop, offscreen: the window's own events pause and
// resume the game as a phone's background does, and mouse input sent into the
// window's queue reaches the game as the pointer a person's mouse gives.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "desktop/game_window.h"
#include "desktop/window.h"
#include "tests/support/test_game.h"

// Mesa and SDL keep allocations for the life of the process, which LeakSanitizer
// reports; the window is checked here, leaks everywhere else.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

class GameWindowTest : public ::testing::Test {
protected:
    GameWindowTest() { open("desktop_cubes"); }

    void open(const std::string& firstScene) {
        desktop::GameWindow::Options options;
        options.offscreen = true;
        options.sound = false;
        options.paced = false;
        const desktop::WorldMaker makeWorld = [this, firstScene](int width, int height) {
            engine::WorldSettings settings;
            settings.contentRoots = {CHORECHAMP_DESKTOP_FIXTURE_CONTENT_DIR};
            settings.dataDirectory = data_.path();
            settings.firstScene = firstScene;
            settings.screenWidth = width;
            settings.screenHeight = height;
            settings.writeSdkLog = false;
            auto world = std::make_unique<engine::World>(settings, scripts_);
            EXPECT_EQ(world->trace().openFile(tracePath()), "");
            return world;
        };
        std::string error;
        game_ = desktop::GameWindow::open(options, makeWorld, error);
        if (!game_) ADD_FAILURE() << error;
    }

    std::string tracePath() const { return data_.path() + "/trace.jsonl"; }

    void send(std::uint8_t windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = game_->window().id();
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }
    bool frameStepped() {
        const auto frame = game_->frame();
        EXPECT_TRUE(frame) << "the window closed";
        return frame && frame->stepped;
    }
    // The application pauses the game heard, by frame, once the window is gone.
    std::vector<std::pair<long, bool>> pausesHeard() {
        game_.reset();
        std::vector<std::pair<long, bool>> pauses;
        std::ifstream in(tracePath());
        for (std::string line; std::getline(in, line);) {
            const auto e = nlohmann::json::parse(line);
            if (e["event"] == "application.pause") pauses.emplace_back(e["frame"].get<long>(), e["paused"].get<bool>());
        }
        return pauses;
    }

    testing_support::TemporaryDirectory data_;
    platform::ScriptRegistry scripts_;
    std::unique_ptr<desktop::GameWindow> game_;
};

TEST_F(GameWindowTest, FocusAndMinimisingPauseTheGameAndComingBackResumesIt) {
    ASSERT_TRUE(game_);
    ASSERT_TRUE(frameStepped());  // frame 1
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(frameStepped());  // 2: paused
    send(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(frameStepped());  // 3: resumed
    send(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(frameStepped());  // 4: paused, and heard before the game waits
    EXPECT_FALSE(frameStepped()) << "a minimised game waits";
    EXPECT_EQ(game_->world().frame(), 4);
    send(SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(frameStepped());  // 5: resumed
    EXPECT_EQ(pausesHeard(), (std::vector<std::pair<long, bool>>{{2, true}, {3, false}, {4, true}, {5, false}}));
}

// The boot scene only picks the level: its frame is stepped, and nothing is drawn
// until a scene with a camera (or a canvas) comes.
TEST_F(GameWindowTest, NothingIsDrawnUntilTheWorldHasSomethingToShow) {
    game_.reset();
    open("desktop_empty");
    ASSERT_TRUE(game_);
    auto frame = game_->frame();
    ASSERT_TRUE(frame && frame->stepped);
    EXPECT_EQ(frame->renderSeconds, 0.0) << "a world without a camera or a canvas drew";
    game_->world().requestScene("desktop_cubes");
    frame = game_->frame();
    ASSERT_TRUE(frame && frame->stepped);
    EXPECT_GT(frame->renderSeconds, 0.0) << "the scene with a camera was not drawn";
}

// The renderer starts on a thread of its own; a window closed before it is done lets
// it go, and the next window draws as the first would have.
TEST_F(GameWindowTest, AWindowClosedBeforeItsFirstPictureLeavesTheNextOneWhole) {
    game_.reset();
    open("desktop_cubes");
    ASSERT_TRUE(game_);
    auto frame = game_->frame();
    ASSERT_TRUE(frame && frame->stepped);
    EXPECT_GT(frame->renderSeconds, 0.0);
}

TEST_F(GameWindowTest, ClosingTheWindowEndsTheLoop) {
    ASSERT_TRUE(game_);
    ASSERT_TRUE(frameStepped());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(game_->frame());
}

TEST_F(GameWindowTest, MouseSentToTheWindowIsThePointerTheGameReads) {
    ASSERT_TRUE(game_);
    const engine::InputFrame& input = game_->world().input();
    game_->sendMouse({100, 200}, true);
    ASSERT_TRUE(frameStepped());
    EXPECT_TRUE(input.primaryButtonHeld);
    EXPECT_TRUE(input.touches.empty()) << "the mouse is no finger";
    EXPECT_NEAR(input.pointer.x, 100, 0.5f);
    EXPECT_NEAR(input.pointer.y, 200, 0.5f);
    game_->sendMouse({300, 640}, true);  // a drag
    ASSERT_TRUE(frameStepped());
    EXPECT_TRUE(input.primaryButtonHeld);
    EXPECT_NEAR(input.pointer.x, 300, 0.5f);
    EXPECT_NEAR(input.pointer.y, 640, 0.5f);
    game_->sendMouse({300, 640}, false);
    ASSERT_TRUE(frameStepped());
    EXPECT_FALSE(input.primaryButtonHeld);
    // A click quicker than a frame still holds the button for one frame.
    game_->sendMouse({50, 60}, true);
    game_->sendMouse({50, 60}, false);
    ASSERT_TRUE(frameStepped());
    EXPECT_TRUE(input.primaryButtonHeld);
    ASSERT_TRUE(frameStepped());
    EXPECT_FALSE(input.primaryButtonHeld);
    // Losing focus lets the held button go.
    game_->sendMouse({50, 60}, true);
    ASSERT_TRUE(frameStepped());
    send(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(frameStepped());
    EXPECT_FALSE(input.primaryButtonHeld);
}

// Widened by the player, the window shows the 540 x 960 picture between two bars; a
// click on a bar is not a tap at the picture's edge.
TEST_F(GameWindowTest, AClickOnTheBarsOfAWidenedWindowIsNoInput) {
    ASSERT_TRUE(game_);
    SDL_SetWindowSize(game_->window().sdl(), 1080, 960);
    const engine::InputFrame& input = game_->world().input();
    auto click = [&](int x, int y) {
        SDL_Event e{};
        e.button.windowID = game_->window().id();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            e.type = type;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
        }
    };
    for (const int x : {100, 1000}) {
        click(x, 480);
        ASSERT_TRUE(frameStepped());
        EXPECT_FALSE(input.primaryButtonHeld) << "a click on the bar at x " << x;
    }
    click(540, 480);
    ASSERT_TRUE(frameStepped());
    EXPECT_TRUE(input.primaryButtonHeld) << "a click on the picture's middle";
    EXPECT_NEAR(input.pointer.x, 270, 0.5f);
    EXPECT_NEAR(input.pointer.y, 480, 0.5f);
}

}  // namespace
