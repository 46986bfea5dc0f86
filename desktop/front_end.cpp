/*
 * Drives the game along two paths that share no window code above Window itself. Playing and
 * benchmarking loop over a GameWindow, which does the stepping, drawing and swapping, while the
 * loop here decides when to stop and gathers the timings. Screenshots use an OffscreenView, which
 * pairs a Window with a WorldRenderer directly and leaves the stepping to its caller. In both
 * paths the window opens before the world is made, because the maker needs its drawable size. A
 * window that cannot open ends play with a return value and a message, but makes the offscreen
 * path throw.
 */
#include "desktop/front_end.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "desktop/gl_functions.h"
#include "desktop/window.h"
#include "desktop/world_renderer.h"

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Seconds since this process started, from the kernel's record (10 ms steps), or
// none where it cannot be read.
std::optional<double> secondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces; the fields after it are plain.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    // Skipping two characters passes the bracket and the space, so the first word read is field 3.
    // For "42 (a b) S 1" the stream starts at "S".
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Field 22 (starttime) is the 20th after the name.
    for (int i = 3; i <= 22 && fields >> field; ++i) {}
    if (!fields) return std::nullopt;
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    // The start time counts clock ticks since boot, hence the boot-time clock above, which has the
    // same origin. With 100 ticks a second, 12345 becomes 123.45 s; at 124.00 s since boot the
    // result is 0.55 s.
    const double started = std::stod(field) / double(sysconf(_SC_CLK_TCK));
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9 - started;
}

// Takes its own copy to sort, so the caller's times stay in frame order.
double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Rounds to the nearest rank without interpolating. For 100 values and 0.99, 98.01 + 0.5 is
    // cut to index 98, the second largest; the median of 4 values is index 2, the upper middle
    // one.
    const auto index = std::size_t(fraction * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void reportBenchmark(const std::vector<double>& update, const std::vector<double>& render,
                     const std::vector<double>& total, const Window& window, int width, int height) {
    auto ms = [](double s) { return s * 1000.0; };
    std::printf("%zu frames at %d x %d on %s\n", total.size(), width, height, window.rendererName().c_str());
    std::printf("  frame (update + render): median %.2f ms, 99th percentile %.2f ms\n", ms(percentile(total, 0.5)),
                ms(percentile(total, 0.99)));
    std::printf("  update: median %.2f ms, 99th percentile %.2f ms\n", ms(percentile(update, 0.5)),
                ms(percentile(update, 0.99)));
    std::printf("  render: median %.2f ms, 99th percentile %.2f ms\n", ms(percentile(render, 0.5)),
                ms(percentile(render, 0.99)));
}

bool isLevelScene(const engine::World& world) { return world.sceneName().rfind("Level", 0) == 0; }

}  // namespace

PlayEnd playInWindow(const PlayOptions& options, const WorldMaker& makeWorld, std::string& message) {
    const Clock::time_point entered = Clock::now();
    const bool benchmark = options.benchmarkFrames > 0;
    // A benchmark needs no one to watch it: without a display it runs offscreen.
    const std::string noDisplay = whyNoDisplay();
    const bool offscreen = benchmark && !noDisplay.empty();
    if (!noDisplay.empty() && !offscreen) {
        message = noDisplay;
        return PlayEnd::NoDisplay;
    }
    GameWindow::Options windowOptions;
    windowOptions.windowWidth = options.windowWidth;
    windowOptions.windowHeight = options.windowHeight;
    windowOptions.offscreen = offscreen;
    windowOptions.sound = !benchmark;
    windowOptions.paced = !benchmark;
    // Without this, drawing still queued in the driver could fall outside the measured render
    // time, which GameWindow stops before the swap.
    windowOptions.finishEachFrame = benchmark;
    windowOptions.showHaptics = options.showHaptics;
    windowOptions.recordFile = options.recordFile;
    auto game = GameWindow::open(windowOptions, makeWorld, message);
    if (!game) return PlayEnd::NoDisplay;

    std::vector<double> updateTimes, renderTimes, frameTimes;
    bool menuShown = false;
    while (auto frame = game->frame(options.replay)) {
        // A minimised window returns frames that did not step; they must not enter the timings or
        // count towards the benchmark's total.
        if (!frame->stepped) continue;
        if (!menuShown && isLevelScene(game->world())) {
            menuShown = true;
            if (benchmark) {
                std::printf("first menu frame shown %.0f ms after the window was asked for",
                            secondsSince(entered) * 1000.0);
                if (auto sinceStart = secondsSinceProcessStart())
                    std::printf(", %.0f ms after the process started", *sinceStart * 1000.0);
                std::printf("\n");
            }
        }
        if (benchmark) {
            updateTimes.push_back(frame->updateSeconds);
            renderTimes.push_back(frame->renderSeconds);
            frameTimes.push_back(frame->updateSeconds + frame->renderSeconds);
            if (long(frameTimes.size()) >= options.benchmarkFrames) break;
        } else if (options.frames > 0 && game->world().frame() >= options.frames) {
            break;
        }
    }
    // Closing the window early still reports the frames gathered so far; with none, every
    // percentile is 0.
    if (benchmark)
        reportBenchmark(updateTimes, renderTimes, frameTimes, game->window(), game->world().resolution().width,
                        game->world().resolution().height);
    return PlayEnd::Closed;
}

OffscreenView::OffscreenView(int windowWidth, int windowHeight, Antialiasing antialiasing) {
    std::string error;
    window_ = Window::open({windowWidth, windowHeight, true, false}, error);
    if (!window_) throw std::runtime_error("cannot render offscreen: " + error);
    renderer_ = std::make_unique<WorldRenderer>(antialiasing);
}

// The renderer goes first, while the window's context still exists, and SDL ends last. Left to the
// members' own destruction, both would outlive SDL_Quit.
OffscreenView::~OffscreenView() {
    renderer_.reset();
    window_.reset();
    SDL_Quit();
}

int OffscreenView::width() const { return window_->drawableWidth(); }
int OffscreenView::height() const { return window_->drawableHeight(); }

Picture OffscreenView::capture(engine::World& world, const std::optional<EdgeGlow>& glow) {
    renderer_->render(world, window_->mapping(world.resolution().width, world.resolution().height));
    renderer_->present(glow);
    return renderer_->readPresented(width(), height());
}

void OffscreenView::show(engine::World& world) {
    renderer_->render(world, window_->mapping(world.resolution().width, world.resolution().height));
    renderer_->present();
    gl.Finish();
}

void takeScreenshot(const ScreenshotOptions& options, const WorldMaker& makeWorld) {
    OffscreenView view(options.windowWidth, options.windowHeight, options.antialiasing);
    std::unique_ptr<engine::World> world = makeWorld(view.width(), view.height());
    // Counts from 1 to match the numbers a replay gets in GameWindow, the world's frame plus one.
    // With zero frames the world is captured unstepped.
    for (long frame = 1; frame <= options.frames; ++frame) {
        if (options.replay) options.replay(*world, frame);
        world->step();
        // Nothing here reads the events, so dropping them after each step keeps memory from
        // growing with the frame count.
        world->trace().clear();
    }
    const Picture picture = view.capture(*world);
    if (std::string error = writePng(options.outputFile, picture); !error.empty()) throw std::runtime_error(error);
}

}  // namespace desktop
