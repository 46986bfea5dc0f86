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
#include <thread>
#include <vector>

#include "desktop/audio_output.h"
#include "desktop/gl_functions.h"
#include "desktop/haptic_cues.h"
#include "desktop/input_recorder.h"
#include "desktop/pointer_input.h"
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
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // Field 22 (starttime) is the 20th after the name.
    for (int i = 3; i <= 22 && fields >> field; ++i) {}
    if (!fields) return std::nullopt;
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    const double started = std::stod(field) / double(sysconf(_SC_CLK_TCK));
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9 - started;
}

// Ends SDL as a whole once everything made with it is gone.
struct SdlSession {
    ~SdlSession() { SDL_Quit(); }
};

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(fraction * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

void reportBenchmark(const std::vector<double>& update, const std::vector<double>& render,
                     const std::vector<double>& total, const Window& window, int width, int height) {
    auto ms = [](double s) { return s * 1000.0; };
    std::printf("%zu frames at %d x %d on %s\n", total.size(), width, height, window.rendererName().c_str());
    std::printf("  frame (update + render): median %.2f ms, 99th percentile %.2f ms\n", ms(percentile(total, 0.5)),
                ms(percentile(total, 0.99)));
    std::printf("  update: median %.2f ms, 99th percentile %.2f ms\n", ms(percentile(update, 0.5)), ms(percentile(update, 0.99)));
    std::printf("  render: median %.2f ms, 99th percentile %.2f ms\n", ms(percentile(render, 0.5)), ms(percentile(render, 0.99)));
}

bool isLevelScene(const engine::World& world) { return world.sceneName().rfind("Level", 0) == 0; }

}  // namespace

PlayEnd playInWindow(const PlayOptions& options, const WorldMaker& makeWorld, std::string& message) {
    const Clock::time_point entered = Clock::now();
    const bool benchmark = options.benchmarkFrames > 0;
    // A benchmark needs no one to watch it: without a display it runs offscreen.
    const bool offscreen = benchmark && !displayAvailable();
    if (!displayAvailable() && !offscreen) {
        message = "there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return PlayEnd::NoDisplay;
    }
    SdlSession session;
    std::string error;
    auto window = Window::open({options.windowWidth, options.windowHeight, offscreen, !benchmark}, error);
    if (!window) {
        message = error;
        return PlayEnd::NoDisplay;
    }
    std::unique_ptr<AudioOutput> audio;
    if (!benchmark) {
        audio = AudioOutput::open(error);
        if (!audio) std::cerr << "chorechamp: no audio device (" << error << "); playing without sound\n";
    }
    std::unique_ptr<engine::World> world = makeWorld(window->drawableWidth(), window->drawableHeight());
    WorldRenderer renderer;
    PointerInput pointer;
    HapticCues haptics;
    std::optional<InputRecorder> recorder;
    if (!options.recordFile.empty()) recorder.emplace(options.recordFile);

    std::vector<double> updateTimes, renderTimes, frameTimes;
    bool applicationPaused = false;
    bool minimised = false;
    bool running = true;
    bool menuShown = false;
    std::optional<bool> pauseToDeliver;
    const double frameSeconds = double(engine::World::FRAME_SECONDS);
    Clock::time_point nextFrame = Clock::now();

    auto pauseApplication = [&](bool paused) {
        if (paused == applicationPaused) return;
        applicationPaused = paused;
        world->setApplicationPaused(paused);
        pauseToDeliver = paused;
    };

    while (running) {
        ViewMapping mapping = window->mapping(world->resolution().width, world->resolution().height);
        SDL_Event event;
        // Minimised, the game waits as a phone's does in the background, once it has
        // heard that it went there.
        const bool waiting = minimised && !pauseToDeliver;
        while (waiting ? SDL_WaitEventTimeout(&event, 100) != 0 : SDL_PollEvent(&event) != 0) {
            if (event.type == SDL_QUIT) {
                running = false;
            } else if (event.type == SDL_WINDOWEVENT && event.window.windowID == window->id()) {
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        pointer.releaseAll();
                        pauseApplication(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (!minimised) pauseApplication(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        minimised = true;
                        pointer.releaseAll();
                        pauseApplication(true);
                        if (audio) audio->setPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        if (minimised) {
                            minimised = false;
                            if (audio) audio->setPaused(false);
                            pauseApplication(false);
                        }
                        break;
                    default:
                        break;
                }
                mapping = window->mapping(world->resolution().width, world->resolution().height);
            } else {
                pointer.handle(event, mapping);
            }
            if (waiting) break;
        }
        if (!running) break;
        if (minimised && !pauseToDeliver) continue;

        const Clock::time_point frameStart = Clock::now();
        const long frameNumber = world->frame() + 1;
        engine::InputFrame live = pointer.nextFrame();
        if (options.replay) options.replay(*world, frameNumber);
        else world->setInput(live);
        world->step();
        if (recorder) recorder->record(world->frame(), world->input(), pauseToDeliver);
        pauseToDeliver.reset();
        const auto& events = world->trace().events();
        if (audio) audio->follow(*world, events);
        const double now = secondsSince(entered);
        if (options.showHaptics) haptics.notice(events, now);
        // What this frame added has been heard; memory stays flat over a long session.
        world->trace().clear();
        const Clock::time_point updated = Clock::now();

        renderer.render(*world, window->mapping(world->resolution().width, world->resolution().height));
        renderer.present(options.showHaptics ? haptics.glowAt(now) : std::nullopt);
        if (benchmark) gl.Finish();  // llvmpipe draws when asked to finish; count it
        const Clock::time_point rendered = Clock::now();
        window->swap();

        if (!menuShown && isLevelScene(*world)) {
            menuShown = true;
            if (benchmark) {
                std::printf("first menu frame shown %.0f ms after the window was asked for", secondsSince(entered) * 1000.0);
                if (auto sinceStart = secondsSinceProcessStart()) std::printf(", %.0f ms after the process started", *sinceStart * 1000.0);
                std::printf("\n");
            }
        }
        if (benchmark) {
            updateTimes.push_back(std::chrono::duration<double>(updated - frameStart).count());
            renderTimes.push_back(std::chrono::duration<double>(rendered - updated).count());
            frameTimes.push_back(std::chrono::duration<double>(rendered - frameStart).count());
            if (long(frameTimes.size()) >= options.benchmarkFrames) running = false;
            continue;
        }
        if (options.frames > 0 && world->frame() >= options.frames) running = false;

        // At most 60 frames a second. A 60 Hz display's vsync paces the loop by itself
        // (a clock on top would only miss its beats); elsewhere the clock does, and a
        // late frame does not make the next ones hurry.
        if (window->vsyncPacesSixty()) continue;
        nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
        const Clock::time_point afterSwap = Clock::now();
        if (nextFrame < afterSwap - std::chrono::milliseconds(50)) nextFrame = afterSwap;
        if (nextFrame > afterSwap) std::this_thread::sleep_until(nextFrame);
    }
    if (benchmark)
        reportBenchmark(updateTimes, renderTimes, frameTimes, *window, world->resolution().width, world->resolution().height);
    return PlayEnd::Closed;
}

OffscreenView::OffscreenView(int windowWidth, int windowHeight, Antialiasing antialiasing) {
    std::string error;
    window_ = Window::open({windowWidth, windowHeight, true, false}, error);
    if (!window_) throw std::runtime_error("cannot render offscreen: " + error);
    renderer_ = std::make_unique<WorldRenderer>(antialiasing);
}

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
    for (long frame = 1; frame <= options.frames; ++frame) {
        if (options.replay) options.replay(*world, frame);
        world->step();
        world->trace().clear();
    }
    const Picture picture = view.capture(*world);
    if (std::string error = writePng(options.outputFile, picture); !error.empty()) throw std::runtime_error(error);
}

}  // namespace desktop
