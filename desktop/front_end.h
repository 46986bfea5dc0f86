// The desktop front end: the game played in a window with the mouse or a touch screen
// (`chorechamp run`, on a GameWindow), screenshots rendered offscreen (`chorechamp
// screenshot`), and the offscreen view the tests look through. The app's commands
// build the World (its data directory, operating system, content and scripts) through
// a WorldMaker once the window tells the screen size; everything SDL and OpenGL stays
// in here.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "desktop/antialiasing.h"
#include "desktop/game_window.h"
#include "desktop/haptic_cues.h"
#include "desktop/image_file.h"
#include "engine/world.h"

namespace desktop {

struct PlayOptions {
    int windowWidth = 540;
    int windowHeight = 960;
    bool showHaptics = false;
    std::string recordFile;    // writes the played pointer input here
    long frames = 0;           // stops after this many frames; 0: when the window closes
    long benchmarkFrames = 0;  // times this many frames as fast as they go, then reports
    InputReplay replay;        // plays recorded input instead of the live pointer
};

enum class PlayEnd { Closed, NoDisplay };

// Plays until the window is closed (or the frames are done). NoDisplay, with the
// reason in message, when no window can be shown here.
PlayEnd playInWindow(const PlayOptions& options, const WorldMaker& makeWorld, std::string& message);

struct ScreenshotOptions {
    int windowWidth = 540;
    int windowHeight = 960;
    long frames = 10;
    Antialiasing antialiasing = Antialiasing::Auto;
    std::string outputFile;
    InputReplay replay;
};

// Steps a new world the given frames offscreen and writes what the window would show
// as a PNG. Throws std::runtime_error when it cannot.
void takeScreenshot(const ScreenshotOptions& options, const WorldMaker& makeWorld);

class Window;
class WorldRenderer;

// An offscreen window and renderer: the picture a window of this size would show of
// a world. Opens SDL's offscreen video; throws std::runtime_error when it cannot.
class OffscreenView {
public:
    OffscreenView(int windowWidth, int windowHeight, Antialiasing antialiasing = Antialiasing::Auto);
    ~OffscreenView();
    OffscreenView(const OffscreenView&) = delete;
    OffscreenView& operator=(const OffscreenView&) = delete;

    int width() const;
    int height() const;
    const WorldRenderer& renderer() const { return *renderer_; }
    // Renders the world as it is after its last step, with the haptic glow if one is
    // given, and reads the picture back.
    Picture capture(engine::World& world, const std::optional<EdgeGlow>& glow = std::nullopt);
    // Renders and presents the world as a window does each frame, and waits until the
    // picture is done (benchmarks time it).
    void show(engine::World& world);

private:
    std::unique_ptr<Window> window_;
    std::unique_ptr<WorldRenderer> renderer_;
};

}  // namespace desktop
