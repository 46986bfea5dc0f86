// The device the game runs on: operating-system description, screen and resolution,
// frame timing, vibration and iOS-style haptic feedback. The engine binds each to a
// back end (a real window, or headless recorders that tests and traces read).
#pragma once

#include <span>
#include <string>

namespace platform {

// The operating-system description, e.g. "Android OS 14 / API-34" or "Windows 11".
// Platform differences are substring tests on it, made at each use.
const std::string& operatingSystem();

// The screen size in pixels the game renders at and reads input in: the native size
// until the game asks for another resolution, then that one (as on a phone).
int screenWidth();
int screenHeight();

struct Resolution {
    int width = 0;
    int height = 0;
};
Resolution currentResolution();
void setResolution(int width, int height, bool fullScreen);
// The display's own size in pixels, before any resolution the game asked for. It
// changes when the window or the page changes shape (a phone turned, a window
// resized); the resolution then follows it at the scale the game chose.
Resolution nativeScreen();

// The part of the screen clear of notches, rounded corners and the home indicator, in
// pixels of the current resolution from the bottom-left: the interface lays its
// labels and buttons out inside it, the scene is drawn beneath all of it.
struct SafeArea {
    float left = 0;
    float bottom = 0;
    float width = 0;
    float height = 0;
};
SafeArea safeArea();

void setTargetFrameRate(int framesPerSecond);
// Duration of the current frame, in seconds.
float frameTime();
// Game time since start, in seconds.
double timeSinceStart();

// Android vibration: one pulse, or a pattern of alternating wait and vibrate durations
// starting with a wait, repeated from repeatIndex (-1: played once).
void vibrate(long milliseconds);
void vibratePattern(std::span<const long> durations, int repeatIndex);

// iOS-style system haptic feedback.
enum class HapticFeedback { ImpactLight, Success, Failure };
void hapticFeedback(HapticFeedback type);

}  // namespace platform
