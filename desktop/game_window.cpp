#include "desktop/game_window.h"

#include <SDL.h>

#include <cmath>
#include <iostream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "desktop/audio_output.h"
#include "desktop/gl_functions.h"
#include "desktop/haptic_cues.h"
#include "desktop/input_recorder.h"
#include "desktop/pointer_input.h"
#include "desktop/window.h"
#include "desktop/world_renderer.h"
#include "platform/camera.h"
#include "platform/ui.h"

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#include <SDL_ttf.h>

#include "desktop/image_file.h"
#include "engine/resource_store.h"
#endif

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// The boot scene picks the level in its first frame and the level is built in the
// second; a world without a picture after this many goes on stepping frame by frame.
constexpr int FIRST_STEPS_AT_MOST = 10;
#endif

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The first active object of the world's tree for which `wanted` holds, or none.
const platform::Object* findActive(engine::World& world, const std::function<bool(const platform::Object&)>& wanted) {
    const platform::Object* found = nullptr;
    std::function<void(const platform::Object&)> look = [&](const platform::Object& object) {
        if (found != nullptr || !object.activeSelf()) return;
        if (wanted(object)) found = &object;
        for (std::size_t i = 0; i < object.childCount() && found == nullptr; ++i) look(object.child(i));
    };
    world.tree().forEachRoot(look);
    return found;
}

// Whether the world draws anything but the sky: a camera or an interface canvas. The
// boot scene, which only picks the level, has neither.
bool hasPicture(engine::World& world) {
    if (platform::mainCamera() != nullptr) return true;
    return findActive(world, [](const platform::Object& object) {
               return object.getComponent<platform::Canvas>() != nullptr;
           }) != nullptr;
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// The page's WebAssembly is compiled a function at a time as it first runs, and the
// first label and picture of a start pay for the font renderer's code and FreeType's
// start (about 12 ms) and the PNG decoder's. One throwaway label and one of the
// world's interface pictures, made before the WebGL context is asked for, pay that
// while a browser just launched is still starting its GPU process; the renderer's
// own labels and pictures are made as ever in the first frame.
void warmUpDecoders(engine::World& world) {
    if (TTF_Init() == 0) {
        if (TTF_Font* font = TTF_OpenFont(CHORECHAMP_FONT_BOLD, 32)) {
            TTF_SetFontOutline(font, 2);  // the outlined labels' stroker too
            SDL_Surface* label = TTF_RenderUTF8_Blended_Wrapped(font, "Chore Champ", SDL_Color{255, 255, 255, 255}, 0);
            SDL_Surface* pixels =
                label != nullptr ? SDL_ConvertSurfaceFormat(label, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
            SDL_FreeSurface(pixels);
            SDL_FreeSurface(label);
            TTF_CloseFont(font);
        }
        TTF_Quit();
    }
    auto spriteFile = [](const platform::Object& object) -> const engine::SpriteResource* {
        const auto* image = object.getComponent<platform::Image>();
        return image != nullptr ? dynamic_cast<const engine::SpriteResource*>(image->sprite().get()) : nullptr;
    };
    if (const platform::Object* shown =
            findActive(world, [&](const platform::Object& o) { return spriteFile(o) != nullptr; })) {
        std::string error;  // a file that cannot be read is the renderer's to report
        readPng(spriteFile(*shown)->file(), &error);
    }
}
#endif

}  // namespace

// SDL as a whole ends once everything made with it is gone.
GameWindow::SdlSession::~SdlSession() { SDL_Quit(); }

std::unique_ptr<GameWindow> GameWindow::open(const Options& options, const WorldMaker& makeWorld, std::string& error) {
    std::unique_ptr<GameWindow> made(new GameWindow());
    made->options_ = options;
    made->opened_ = Clock::now();
    // SIGINT and SIGTERM are ours, as SIGHUP and SIGQUIT are: SDL would make a closed
    // window of them, and the process must end by the signal once its save is written.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    made->stopSignals_ = std::make_unique<engine::StopSignals>();
    made->session_ = std::make_unique<SdlSession>();
    Window::Options window{options.windowWidth, options.windowHeight, options.offscreen, options.paced};
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    window.contextLater = options.contextAfterFirstSteps;
#endif
    made->window_ = Window::open(window, error);
    if (!made->window_) return nullptr;
    if (!window.contextLater) made->startRenderer();
    const ScreenSize screen = gameScreenFor(made->window_->drawableWidth(), made->window_->drawableHeight());
    made->world_ = makeWorld(screen.width, screen.height);
    made->pointer_ = std::make_unique<PointerInput>();
    made->haptics_ = std::make_unique<HapticCues>();
    if (!options.recordFile.empty()) made->recorder_ = std::make_unique<InputRecorder>(options.recordFile);
    made->nextFrame_ = Clock::now();
    return made;
}

// A software rasteriser spends its first frames compiling shader variants and touching
// the window's buffers for the first time, tens of milliseconds in which the world's
// start (its scene files, its first steps) needs none of it: the two go side by side.
void GameWindow::startRenderer() {
    const Antialiasing antialiasing = options_.antialiasing;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    window_->releaseCurrent();
    std::promise<void> made;
    rendererMade_ = made.get_future();
    rendererStart_ = std::thread([this, antialiasing, made = std::move(made)]() mutable {
        try {
            if (!window_->makeCurrent()) throw std::runtime_error(std::string("the OpenGL context: ") + SDL_GetError());
            renderer_ = std::make_unique<WorldRenderer>(antialiasing);
            made.set_value();
            renderer_->warmUp();
        } catch (...) {
            rendererFailure_ = std::current_exception();
            if (!renderer_) made.set_value();
        }
        window_->releaseCurrent();
    });
#else
    renderer_ = std::make_unique<WorldRenderer>(antialiasing);
    renderer_->warmUp();
#endif
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
std::string GameWindow::stepToFirstPicture() {
    for (int frames = 0; frames < FIRST_STEPS_AT_MOST && !shownOnce_; ++frames) {
        Clock::time_point updated;
        const std::optional<Frame> stepped = stepWorld({}, updated);
        if (!stepped) break;
        if (stepped->stepped && hasPicture(*world_)) shownOnce_ = pictureDue_ = true;
    }
    if (renderer_) return {};
    if (shownOnce_) warmUpDecoders(*world_);
    if (std::string why = window_->openContext(); !why.empty()) return why;
    startRenderer();
    return {};
}
#endif

void GameWindow::finishRenderer() {
    if (!rendererStart_.joinable()) return;
    // The first picture's sprites and labels are read while the warm-up finishes.
    rendererMade_.wait();
    if (renderer_) renderer_->prefetch(*world_);
    rendererStart_.join();
    window_->makeCurrent();
    if (rendererFailure_) std::rethrow_exception(std::exchange(rendererFailure_, nullptr));
}

GameWindow::~GameWindow() {
    // The renderer lets its objects go with the context current here.
    if (rendererStart_.joinable()) {
        rendererStart_.join();
        window_->makeCurrent();
    }
}

// The sound starts once the first frame is on screen, so that the player sees the game
// before the mixer and its libraries are loaded; what the world already plays by then
// (the menu music) starts sounding, and the following frames' events are heard as they come.
void GameWindow::startSound() {
    soundStarted_ = true;
    if (!options_.sound || options_.offscreen) return;
    std::string why;
    audio_ = options_.mixerLibrary.empty() ? AudioOutput::open(why) : AudioOutput::open(why, options_.mixerLibrary);
    if (!audio_) {
        std::cerr << "chorechamp: " << why << "; playing without sound\n";
        return;
    }
    audio_->startWhatPlays(*world_);
    // A window minimised before the sound started stays silent until it comes back.
    if (minimised_) audio_->setPaused(true);
}

void GameWindow::pauseApplication(bool paused) {
    if (paused == applicationPaused_) return;
    applicationPaused_ = paused;
    world_->setApplicationPaused(paused);
    pauseToDeliver_ = paused;
}

ViewMapping GameWindow::viewMapping() const {
    return window_->mapping(world_->resolution().width, world_->resolution().height);
}

void GameWindow::followWindowSize() {
    const ScreenSize screen = gameScreenFor(window_->drawableWidth(), window_->drawableHeight());
    world_->setScreen(screen.width, screen.height);
}

void GameWindow::handleWindowEvent(std::uint8_t event) {
    switch (event) {
        // The window changed shape (resized by hand, a page turned): the game's screen
        // follows mid-level, and with it the camera's fit, the interface's layout and
        // its labels' sizes, all read from the screen each frame.
        case SDL_WINDOWEVENT_SIZE_CHANGED: followWindowSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            pointer_->releaseAll();
            pauseApplication(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!minimised_) pauseApplication(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            pointer_->releaseAll();
            pauseApplication(true);
            if (audio_) audio_->setPaused(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (minimised_) {
                minimised_ = false;
                if (audio_) audio_->setPaused(false);
                pauseApplication(false);
            }
            break;
        default: break;
    }
}

std::optional<GameWindow::Frame> GameWindow::frame(const InputReplay& replay) {
    // The picture the world's first steps left (stepToFirstPicture) is drawn first.
    if (std::exchange(pictureDue_, false)) return showPicture(Frame{true, 0, 0}, Clock::now());
    Clock::time_point updated;
    const std::optional<Frame> stepped = stepWorld(replay, updated);
    if (!stepped || !stepped->stepped) return stepped;
    // Until the world shows something, nothing is drawn: the window stays as it opened.
    if (!shownOnce_ && !hasPicture(*world_)) return stepped;
    shownOnce_ = true;
    return showPicture(*stepped, updated);
}

std::optional<GameWindow::Frame> GameWindow::stepWorld(const InputReplay& replay, Clock::time_point& updated) {
    SDL_Event event;
    // Minimised, the game waits as a phone's does in the background, once it has heard
    // that it went there.
#ifdef __EMSCRIPTEN__
    // A hidden page gets no animation frames: nothing waits here (SDL's wait would
    // need the whole frame unwound by asyncify).
    const bool waiting = false;
#else
    const bool waiting = minimised_ && !pauseToDeliver_;
#endif
    if (engine::StopSignals::received() != 0) return std::nullopt;
    while (waiting ? SDL_WaitEventTimeout(&event, 100) != 0 : SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) return std::nullopt;
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == window_->id())
            handleWindowEvent(event.window.event);
        else
            pointer_->handle(event, viewMapping());
        if (waiting) break;
    }
    if (minimised_ && !pauseToDeliver_) return Frame{};

    const Clock::time_point start = Clock::now();
    const long frameNumber = world_->frame() + 1;
    engine::InputFrame live = pointer_->nextFrame();
    if (replay)
        replay(*world_, frameNumber);
    else
        world_->setInput(live);
    world_->step();
    if (recorder_) recorder_->record(world_->frame(), world_->input(), pauseToDeliver_);
    pauseToDeliver_.reset();
    const auto& events = world_->trace().events();
    if (audio_) audio_->follow(*world_, events);
    steppedAt_ = secondsBetween(opened_, Clock::now());
    if (options_.showHaptics) haptics_->notice(events, steppedAt_);
    if (options_.heard) options_.heard(events);
    // What this frame added has been heard; memory stays flat over a long session.
    world_->trace().clear();
    updated = Clock::now();
    return Frame{true, secondsBetween(start, updated), 0};
}

GameWindow::Frame GameWindow::showPicture(Frame frame, Clock::time_point updated) {
    finishRenderer();
    window_->fitBackingStore(world_->resolution().width, world_->resolution().height);
    renderer_->render(*world_, viewMapping());
    renderer_->present(options_.showHaptics ? haptics_->glowAt(steppedAt_) : std::nullopt);
    if (options_.finishEachFrame) gl.Finish();  // llvmpipe draws when asked to finish
    const Clock::time_point rendered = Clock::now();
    window_->swap();
#ifdef __EMSCRIPTEN__
    // A page shows the canvas only once this frame's callback has returned, and the
    // mixer's start (the music decoded) would come before that: there the sound starts
    // with the next frame.
    if (!soundStarted_ && std::exchange(soundDue_, true)) startSound();
#else
    if (!soundStarted_) startSound();
#endif

    // A 60 Hz display's vsync paces the loop by itself (a clock on top would only miss
    // its beats); elsewhere the clock does, and a late frame does not make the next
    // ones hurry.
    if (options_.paced && !window_->vsyncPacesSixty()) {
        nextFrame_ += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(double(engine::World::FRAME_SECONDS)));
        const Clock::time_point afterSwap = Clock::now();
        if (nextFrame_ < afterSwap - std::chrono::milliseconds(50)) nextFrame_ = afterSwap;
        if (nextFrame_ > afterSwap) std::this_thread::sleep_until(nextFrame_);
    }
    frame.renderSeconds = secondsBetween(updated, rendered);
    return frame;
}

void GameWindow::sendMouse(platform::Vector2 gamePoint, bool held) {
    const platform::Vector2 at = viewMapping().toWindow(gamePoint);
    const int x = int(std::lround(at.x));
    const int y = int(std::lround(at.y));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = window_->id();
    motion.motion.state = mouseSentHeld_ ? SDL_BUTTON_LMASK : 0;
    motion.motion.x = x;
    motion.motion.y = y;
    SDL_PushEvent(&motion);
    if (held == mouseSentHeld_) return;
    mouseSentHeld_ = held;
    SDL_Event button{};
    button.type = held ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    button.button.windowID = window_->id();
    button.button.button = SDL_BUTTON_LEFT;
    button.button.state = held ? SDL_PRESSED : SDL_RELEASED;
    button.button.clicks = 1;
    button.button.x = x;
    button.button.y = y;
    SDL_PushEvent(&button);
}

}  // namespace desktop
