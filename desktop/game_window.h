// GameWindow: the game running in its window, one frame at a time — the window's
// events (closing; focus and minimising as the application pause; the mouse and
// fingers as the pointer), the world's step, its sound (once the first frame is on
// screen), the haptic glow, the input recorder and the picture, at most 60 frames a
// second. `chorechamp run` plays in one until it is closed (front_end.h); the
// autoplayer plays in one by sending mouse events into the same queue a person's
// clicks arrive in.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/antialiasing.h"
#include "desktop/view_mapping.h"
#include "engine/stop_signals.h"
#include "engine/world.h"
#include "platform/math.h"

namespace desktop {

// Makes the world for a game screen of this many pixels (the window's drawable size).
using WorldMaker = std::function<std::unique_ptr<engine::World>(int screenWidth, int screenHeight)>;
// Gives the world recorded input for this frame number (before it steps).
using InputReplay = std::function<void(engine::World& world, long frame)>;

class Window;
class AudioOutput;
class WorldRenderer;
class PointerInput;
class HapticCues;
class InputRecorder;

class GameWindow {
public:
    struct Options {
        int windowWidth = 540;
        int windowHeight = 960;
        // SDL's offscreen video, which needs no display: nobody watches, nobody hears.
        bool offscreen = false;
        bool sound = true;
        std::string mixerLibrary;  // the mixer's shared library; empty: the one the build found
        // At most 60 frames a second, with vsync where the display has it.
        bool paced = true;
        // Waits until each picture is drawn, so that its time is the frame's (benchmarks).
        bool finishEachFrame = false;
        bool showHaptics = false;
        std::string recordFile;  // writes the played pointer input here
        Antialiasing antialiasing = Antialiasing::Auto;
        // Hears each frame's events before they are let go (the browser's page sends
        // vibrations to the device and saves on to its storage from them).
        std::function<void(const std::vector<nlohmann::json>& events)> heard;
        // On a page: the WebGL context is asked for only once the world has stepped to
        // its first picture (stepToFirstPicture), not as the window opens.
        bool contextAfterFirstSteps = false;
    };

    // None, with the reason in error, when no window opens. The world is made once the
    // window tells its size.
    static std::unique_ptr<GameWindow> open(const Options& options, const WorldMaker& makeWorld, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // For a window opened with contextAfterFirstSteps, before its first frame: steps the
    // world through the frames before its first picture (the boot scene picks the
    // level, the level is built), then asks for the WebGL context and makes the
    // renderer; the next frame() draws that picture. None of those steps needs WebGL,
    // nor do the first uses of the font renderer and the PNG decoder, made in between,
    // and a browser just launched is still starting its GPU process for about half a
    // second, which a context asked for waits on: that work shortens the wait instead
    // of following it. Empty, or why there is no context.
    std::string stepToFirstPicture();
#endif
    engine::World& world() { return *world_; }
    const Window& window() const { return *window_; }
    // The speakers: none before the first frame is on screen, and none without sound.
    const AudioOutput* audio() const { return audio_.get(); }

    struct Frame {
        bool stepped = false;  // false while minimised: the game waits, as in a phone's background
        double updateSeconds = 0;
        double renderSeconds = 0;
    };
    // Reads the window's events, steps the world with the pointer (or the replayed
    // input), plays its sounds and shows its picture. None once the window is closed,
    // or once a stop signal came (engine/stop_signals.h: the owner ends by it once the
    // window and its world are gone).
    std::optional<Frame> frame(const InputReplay& replay = {});

    // Moves the mouse to this point of the game's screen (pixels from the bottom-left)
    // with its left button held or not, as SDL events that the next frame reads.
    void sendMouse(platform::Vector2 gamePoint, bool held);

private:
    GameWindow() = default;
    void pauseApplication(bool paused);
    void startSound();
    void handleWindowEvent(std::uint8_t event);
    // The game's screen from the window's drawable size (gameScreenFor).
    void followWindowSize();
    // Where the game's resolution lies in the window: for the pointer and the renderer.
    ViewMapping viewMapping() const;
    // The two halves of a frame: the window's events read and the world stepped (none
    // once the window is closed; not stepped while minimised), and its picture drawn
    // and shown, the sound started after the first one.
    std::optional<Frame> stepWorld(const InputReplay& replay, std::chrono::steady_clock::time_point& updated);
    Frame showPicture(Frame frame, std::chrono::steady_clock::time_point updated);
    void startRenderer();
    void finishRenderer();

    struct SdlSession {
        ~SdlSession();
    };
    Options options_;
    // First made, last gone: a stop signal that comes while the world finishes its
    // writes waits for them too.
    std::unique_ptr<engine::StopSignals> stopSignals_;
    std::unique_ptr<SdlSession> session_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<WorldRenderer> renderer_;
    std::unique_ptr<PointerInput> pointer_;
    std::unique_ptr<HapticCues> haptics_;
    std::unique_ptr<InputRecorder> recorder_;
    // The renderer is made, and its first frames' costs paid, on this thread while the
    // world starts on the window's own; the context comes back at the first picture.
    std::thread rendererStart_;
    std::future<void> rendererMade_;  // ready once the renderer exists (its warm-up goes on)
    std::exception_ptr rendererFailure_;
    bool shownOnce_ = false;   // nothing is drawn until the world has something to show
    bool pictureDue_ = false;  // the world stepped to its first picture, not yet drawn
    double steppedAt_ = 0;     // seconds since the window opened, at the last step: the glow's time

    std::chrono::steady_clock::time_point opened_;
    std::chrono::steady_clock::time_point nextFrame_;
    bool applicationPaused_ = false;
    bool minimised_ = false;
    std::optional<bool> pauseToDeliver_;
    bool mouseSentHeld_ = false;
    bool soundStarted_ = false;
    bool soundDue_ = false;  // on a page: the first picture is drawn, the sound starts next
};

}  // namespace desktop
