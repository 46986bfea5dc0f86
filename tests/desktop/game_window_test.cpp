// The game's window as a frame loop, offscreen: the window's own events pause and
// resume the game as a phone's background does, mouse input sent into the window's
// queue reaches the game as the pointer a person's mouse gives, and the sound (with the
// mixer's library) starts once the first frame is on screen.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_scripts.h"
#include "core/singleton.h"
#include "desktop/audio_output.h"
#include "desktop/game_window.h"
#include "desktop/window.h"
#include "platform/audio.h"
#include "hud/hud.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "tests/desktop/loaded_libraries.h"
#include "tests/support/test_game.h"

// Mesa and SDL keep allocations for the life of the process, which LeakSanitizer
// reports; the window is checked here, leaks everywhere else.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

// A game window on one of the fixture scenes, its world's trace written to tracePath().
class WindowFixture : public ::testing::Test {
protected:
    void openOn(const desktop::GameWindow::Options& options, const std::string& scene,
                const std::vector<std::string>& contentRoots) {
        const desktop::WorldMaker makeWorld = [&](int width, int height) {
            engine::WorldSettings settings;
            settings.contentRoots = contentRoots;
            settings.dataDirectory = data_.path();
            settings.firstScene = scene;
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

    testing_support::TemporaryDirectory data_;
    platform::ScriptRegistry scripts_;
    std::unique_ptr<desktop::GameWindow> game_;
};

class GameWindowTest : public WindowFixture {
protected:
    GameWindowTest() { open("desktop_cubes"); }

    void open(const std::string& firstScene) {
        desktop::GameWindow::Options options;
        options.offscreen = true;
        options.sound = false;
        options.paced = false;
        openOn(options, firstScene, {CHORECHAMP_DESKTOP_FIXTURE_CONTENT_DIR});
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

// Widened by the player past a tablet's shape, the window shows the game as a 720 x 960
// column (3:4) between two bars; a click on a bar is not a tap at the picture's edge.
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
    EXPECT_NEAR(input.pointer.x, 360, 0.5f);
    EXPECT_NEAR(input.pointer.y, 480, 0.5f);
}

// The real game in a window resized mid-level, as `run`'s window is by a player: the
// game's screen, the camera's fit, the HUD's layout and the mouse's mapping follow
// without a reload, and a click on the new layout's button still lands on it.
TEST_F(WindowFixture, AWindowResizedMidLevelReLaysTheGameOut) {
    chorechamp::registerGameScripts(scripts_);
    desktop::GameWindow::Options options;
    options.offscreen = true;
    options.sound = false;
    options.paced = false;
    openOn(options, "Boot", {CHORECHAMP_SOURCE_CONTENT_DIR, CHORECHAMP_BUILD_CONTENT_DIR});
    ASSERT_TRUE(game_);
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(frameStepped());
    ASSERT_EQ(game_->world().sceneName(), "Level1");
    auto* hud = chorechamp::HUD::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_FALSE(hud->tabletLayout());
    const float phoneFov = platform::mainCamera()->verticalFieldOfView();

    struct Size {
        int width, height;      // the window
        int screenW, screenH;   // the game's screen in it
        bool tablet;
    };
    for (const Size size : {Size{768, 1024, 768, 1024, true}, Size{1280, 800, 600, 800, true},
                            Size{540, 1170, 540, 1170, false}, Size{540, 960, 540, 960, false}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        SDL_SetWindowSize(game_->window().sdl(), size.width, size.height);
        ASSERT_TRUE(frameStepped());
        EXPECT_EQ(game_->world().resolution().width, size.screenW);
        EXPECT_EQ(game_->world().resolution().height, size.screenH);
        EXPECT_EQ(hud->tabletLayout(), size.tablet);
        // The camera keeps the scene's width on a narrower screen (a wider view), its
        // height on a wider one.
        const float fov = platform::mainCamera()->verticalFieldOfView();
        if (size.screenW * 16 < size.screenH * 9)
            EXPECT_GT(fov, phoneFov + 1.0f);
        else
            EXPECT_FLOAT_EQ(fov, phoneFov);
    }

    // On a sideways window, a click on "TAP TO PLAY" where the column shows it plays.
    SDL_SetWindowSize(game_->window().sdl(), 1280, 800);
    ASSERT_TRUE(frameStepped());
    const auto r = platform::findObject("TapToPlayText")->getComponent<platform::RectTransform>()->screenRect();
    game_->sendMouse({r.left + r.width / 2, r.bottom + r.height / 2}, true);
    ASSERT_TRUE(frameStepped());
    game_->sendMouse({r.left + r.width / 2, r.bottom + r.height / 2}, false);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(frameStepped());
    EXPECT_EQ(hud->flowState(), "IG");
    EXPECT_FALSE(chorechamp::Singleton::Instance()->gamePaused);
}

// Plays its object's audio source when its scene starts, as the game manager starts
// the menu music.
class PlayAtStart : public platform::Behaviour {
public:
    void onSceneStart() override { object().getComponent<platform::AudioSource>()->play(); }
};

// The window as a player has it, with sound: SDL's offscreen video named by hand stands
// in for a display (as in the start benchmarks), its dummy audio driver for a sound
// card. Once loaded, the mixer stays for the rest of the process: ctest gives each test
// a process of its own, and in one run of the whole binary the two tests that look for
// the mixer not yet loaded come first.
class WindowSoundTest : public WindowFixture {
protected:
    void open(bool sound, const std::string& firstScene = "desktop_music_at_start",
              const std::string& mixerLibrary = {}) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        scripts_.add<PlayAtStart>("PlayAtStart");
        desktop::GameWindow::Options options;
        options.sound = sound;
        options.mixerLibrary = mixerLibrary;
        options.paced = false;
        openOn(options, firstScene, {CHORECHAMP_DESKTOP_FIXTURE_CONTENT_DIR, CHORECHAMP_BUILD_CONTENT_DIR});
        ASSERT_TRUE(game_);
    }
    std::size_t sounding() const { return game_->audio() ? game_->audio()->soundingCount() : 0; }
};

TEST_F(WindowSoundTest, WithSoundOffTheMixerIsNeverLoaded) {
    ASSERT_NO_FATAL_FAILURE(open(false));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(frameStepped());
    EXPECT_FALSE(game_->audio());
    EXPECT_FALSE(testing_support::mixerLoaded());
}

// As the game starts: a boot scene with nothing to show, then the level, whose music
// starts in its first frame, the first one shown.
TEST_F(WindowSoundTest, TheSoundStartsOnceTheFirstFrameIsShownWithTheMusicAlreadyPlaying) {
    ASSERT_NO_FATAL_FAILURE(open(true, "desktop_empty"));
    EXPECT_FALSE(testing_support::mixerLoaded()) << "loaded before the first frame";
    ASSERT_TRUE(frameStepped());
    EXPECT_FALSE(game_->audio()) << "the sound started before anything was shown";
    game_->world().requestScene("desktop_music_at_start");
    ASSERT_TRUE(frameStepped());  // the music starts in it, before there are speakers
    EXPECT_TRUE(testing_support::mixerLoaded());
    ASSERT_TRUE(game_->audio());
    EXPECT_EQ(sounding(), 1u) << "the music that began before the speakers opened is heard";
    platform::findObject("Effects")->getComponent<platform::AudioSource>()->play();
    ASSERT_TRUE(frameStepped());
    EXPECT_EQ(sounding(), 2u) << "what the next frames play is heard as well";
}

TEST_F(WindowSoundTest, MinimisedBeforeTheSoundStartsItIsSilentUntilTheWindowComesBack) {
    ASSERT_NO_FATAL_FAILURE(open(true));
    send(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(frameStepped());  // the pause is heard, the first picture shown
    ASSERT_TRUE(game_->audio());
    EXPECT_EQ(sounding(), 0u);
    send(SDL_WINDOWEVENT_RESTORED);
    // Minimised, the window takes its events one a frame; the sound's own (its device
    // came) may be ahead of the restoring one.
    int waited = 0;
    while (!frameStepped() && ++waited < 5) EXPECT_EQ(sounding(), 0u);
    EXPECT_LT(waited, 5) << "the window did not come back";
    EXPECT_EQ(sounding(), 1u);
}

TEST_F(WindowSoundTest, AMixerLibraryThatCannotBeOpenedIsOneLineAndTheGamePlaysOnInSilence) {
    ASSERT_NO_FATAL_FAILURE(open(true, "desktop_music_at_start", "libchorechamp-no-such-mixer.so.0"));
    testing::internal::CaptureStderr();
    const bool stepped = frameStepped() && frameStepped();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(stepped);
    EXPECT_FALSE(game_->audio());
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("chorechamp: the sound mixer library libchorechamp-no-such-mixer.so.0 cannot be opened", 0),
              0u)
        << said;
    EXPECT_NE(said.find("; playing without sound\n"), std::string::npos) << said;
}

}  // namespace
