/*
 * Drives a game world in frames of fixed length: step() moves the clock, then takes scene switch,
 * input, physics, scripts, routines, animation, destroys and rendering in a set order. Scene
 * requests wait in a pending slot for the next step, so a script never loses its scene in the
 * middle of a call. Screen, SDK and file calls act at once or hand work to a background writer,
 * and leave events in the trace. A world is the current one of its thread from construction on and
 * puts the previous one back when it goes, so nested worlds must end in reverse order.
 */
#include "engine/world.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <utility>

#include "engine/content_error.h"
#include "engine/durable_file.h"
#include "engine/engine_modules.h"
#include "engine/scene_loader.h"

namespace engine {

namespace {
thread_local World* currentWorld = nullptr;

const char* statusName(platform::analytics::ProgressionStatus status) {
    switch (status) {
        case platform::analytics::ProgressionStatus::Start: return "start";
        case platform::analytics::ProgressionStatus::Complete: return "complete";
        case platform::analytics::ProgressionStatus::Fail: return "fail";
    }
    return "unknown";
}
}  // namespace

// previous_ is read in the initialiser list, before the body makes this world current. The first
// scene is only noted here and loads in the first step(). Modules are installed last, when the
// settings, resolution and writer they might ask for are in place.
World::World(WorldSettings settings, const platform::ScriptRegistry& scripts)
    : settings_(std::move(settings)),
      scripts_(scripts),
      previous_(currentWorld),
      resources_(settings_.contentRoots),
      tree_(*this) {
    currentWorld = this;
    resolution_ = {settings_.screenWidth, settings_.screenHeight};
    if (settings_.sdkLogPath.empty() && !settings_.dataDirectory.empty())
        settings_.sdkLogPath = settings_.dataDirectory + "/sdk-calls.jsonl";
    pendingScene_ = settings_.firstScene;
    if (settings_.writeInBackground) writer_ = std::make_unique<DurableFileWriter>(flushMode());
    installModules(*this);
}

// The body runs while all members still exist: outstanding writes are finished and traced first,
// then the suspended coroutines are freed, since a bare handle does not free its frame. Only after
// that does the thread's current world change.
World::~World() {
    finishWrites();
    for (auto& r : routines_) r.handle.destroy();
    routines_.clear();
    currentWorld = previous_;
}

// Needs a live world on this thread; ask hasCurrent() first where that is not certain, as the
// assert is gone in NDEBUG builds.
World& World::current() {
    assert(currentWorld != nullptr);
    return *currentWorld;
}

bool World::hasCurrent() { return currentWorld != nullptr; }

void World::adoptSystem(std::unique_ptr<WorldSystem> system) {
    systems_.push_back(system.get());
    ownedSystems_.push_back(std::move(system));
}

// Takes the system out of the calling list only; an adopted one stays owned. Not to be called from
// inside a system's step callbacks, because step() is then iterating over this same list.
void World::removeSystem(WorldSystem& system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

void World::run(long frames) {
    for (long i = 0; i < frames; ++i) step();
}

void World::step() {
    // Frame 1 is at time 0, frame 2 at one FRAME_SECONDS.
    ++frame_;
    // Time is a product, not a running sum, so long runs do not drift.
    time_ = double(frame_ - 1) * double(FRAME_SECONDS);
    trace_.setFrame(frame_);
    // Comes after setFrame(), so results of background writes carry the number of the frame that
    // noticed them.
    if (writer_) traceFinishedWrites();

    if (pendingScene_) switchScene();  // 1
    input_ = pendingInput_;            // 2
    // The queue is emptied before delivery, so a pause queued by a script during it waits for the
    // next frame.
    for (bool paused : std::exchange(pendingPauses_, {})) deliverApplicationPause(paused);
    // Physics catches up with the clock in steps of its own length, so a frame may run none, one
    // or several. physicsTime_ is a running sum; the 1e-9 keeps a rounding error from pushing a
    // due step into the next frame.
    while (physicsTime_ + PHYSICS_SECONDS <= time_ + 1e-9) {  // 3
        physicsTime_ += PHYSICS_SECONDS;
        for (auto* s : systems_) s->fixedStep(PHYSICS_SECONDS);
    }
    for (auto* s : systems_) s->handlePresses();         // 4
    runFrameUpdates();                                   // 5
    resumeRoutines();                                    // 6
    finishSocialInitialise();                            //   and the SDK's reply
    for (auto* s : systems_) s->animate(FRAME_SECONDS);  // 7
    // After the last script and routine call of the frame, and before render(), so drawing starts
    // from a tree with the destroys done.
    tree_.flushDestroys();                               // 8
    for (auto* s : systems_) s->render();                // 9
}

void World::switchScene() {
    // The request is taken out before anything can throw, so a missing or broken scene is not
    // tried again each frame.
    const std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    const std::string file = resources_.sceneFile(name);
    if (file.empty()) throw ContentError("no scene named \"" + name + "\"");
    // The new scene is read in full before the old one goes, so a broken file leaves
    // the running scene as it was.
    SceneLoader loader(scripts_, resources_);
    auto roots = loader.loadScene(file);
    tree_.clearScene();
    // Routines whose owner went with the old scene are freed; those of surviving owners go on.
    // Erasing is fine here because step 1 is never inside the loop of resumeRoutines().
    std::erase_if(routines_, [](RoutineEntry& r) {
        if (r.owner) return false;
        r.handle.destroy();
        return true;
    });
    // Systems hear of the change between the two scenes: the old tree is cleared, the new roots
    // are not in yet, and sceneName_ still holds the old name.
    for (auto* s : systems_) s->sceneChanged();
    for (auto& r : roots) tree_.addRoot(std::move(r), false);
    sceneName_ = name;
    trace_.add(TraceEvent::SceneLoaded, {{"scene", name}});
    // Last, so the name is right and SceneLoaded is already traced when the new scene's own events
    // begin.
    tree_.createAndStartScene();
}

void World::runFrameUpdates() {
    tree_.collectBehaviours(updateList_);
    // Scripts may show, hide or destroy others as we go; destroys wait until step 8, so
    // the pointers stay valid, and each is checked again before its call.
    for (platform::Behaviour* script : updateList_) {
        if (!ObjectTree::runsCallbacks(*script)) continue;
        if (!ObjectTree::started(*script)) {
            // Marked before the call, so a script whose onSceneStart() throws is not started a
            // second time.
            ObjectTree::markStarted(*script);
            script->onSceneStart();
            // onSceneStart() may have hidden or destroyed its own object.
            if (!ObjectTree::runsCallbacks(*script)) continue;
        }
        script->onFrame();
    }
}

// Runs the routine up to its first wait at once, inside the caller. One that ends there is never
// listed; otherwise it is due at the current time plus its wait: started at 2.0 s with a wait of
// 0.5, at 2.5 s. After release() the handle is this world's to destroy.
void World::startRoutine(platform::Behaviour& owner, platform::Routine routine) {
    auto handle = routine.release();
    if (!handle) return;
    handle.resume();
    if (handle.done()) {
        handle.destroy();
        return;
    }
    routines_.push_back({handle, platform::Handle<platform::Behaviour>(&owner), time_ + handle.promise().waitSeconds});
}

void World::resumeRoutines() {
    // Routines started while resuming are appended and wait for a later frame.
    const std::size_t count = routines_.size();
    // Goes by index because a resumed routine may start others, and the append can move the
    // vector. Finished entries are only blanked here and swept after the loop, so the indexes
    // hold.
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = routines_[i];
        if (!entry.handle) continue;
        if (!entry.owner) {
            entry.handle.destroy();
            entry.handle = {};
            continue;
        }
        if (time_ + 1e-9 < entry.resumeAt) continue;
        // A copy, since `entry` may dangle once resume() has run.
        auto handle = entry.handle;
        handle.resume();
        RoutineEntry& after = routines_[i];  // the vector may have grown
        if (handle.done()) {
            handle.destroy();
            after.handle = {};
        } else {
            // The next wait counts from this frame, not from the time it was due: due at 2.50 s,
            // resumed at 2.51 s, a wait of 1 ends at 3.51 s. A wait of 0 means the next frame, as
            // each entry is visited once per call.
            after.resumeAt = time_ + handle.promise().waitSeconds;
        }
    }
    std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

void World::finishSocialInitialise() {
    // Asked for in frame 10 with socialInitialiseFrames at 3, the reply comes in frame 13.
    if (socialInitialising_ && frame_ >= socialReadyFrame_) {
        socialInitialising_ = false;
        // Set before the callback, so a script that asks socialIsInitialised() from within it
        // hears true.
        socialInitialised_ = true;
        trace_.add(TraceEvent::Sdk, {{"sdk", "social"}, {"call", "initialised"}});
        if (auto callback = std::move(socialCallback_)) callback();
    }
}

void World::deliverApplicationPause(bool paused) {
    trace_.add(TraceEvent::ApplicationPause, {{"paused", paused}});
    tree_.collectBehaviours(updateList_);
    for (platform::Behaviour* script : updateList_)
        if (ObjectTree::runsCallbacks(*script)) script->onApplicationPause(paused);
}

void World::requestScene(std::string name) {
    trace_.add(TraceEvent::SceneRequested, {{"scene", name}});
    // A later request before the next step replaces this one, though both are traced.
    pendingScene_ = std::move(name);
}

void World::setResolution(int width, int height, bool fullScreen) {
    resolution_ = resolutionAsked_ = {width, height};
    // The screen at the time of asking is kept with the request; setScreen() needs both to work
    // out the fraction.
    requestedFor_ = nativeScreen();
    requested_ = true;
    trace_.add(TraceEvent::ResolutionRequested, {{"width", width}, {"height", height}, {"fullScreen", fullScreen}});
}

void World::setScreen(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    const platform::Resolution before = nativeScreen();
    if (before.width == width && before.height == height) return;
    settings_.screenWidth = width;
    settings_.screenHeight = height;
    // A resolution the game asked for (a phone's 70 %) stays at its fraction of the
    // screen it was asked on, so that turning there and back gives it back exactly.
    if (requested_ && requestedFor_.width > 0 && requestedFor_.height > 0) {
        // 64 bits, so the product cannot overflow. 756x1344 asked on a 1080x1920 screen becomes,
        // turned to 1920x1080, 1920 * 756 / 1080 = 1344 by 1080 * 1344 / 1920 = 756.
        auto scaled = [](int size, int part, int whole) { return std::max(1, int(std::int64_t(size) * part / whole)); };
        const platform::Resolution asked = resolutionAsked_;
        resolution_ = {scaled(width, asked.width, requestedFor_.width), scaled(height, asked.height, requestedFor_.height)};
    } else {
        resolution_ = {width, height};
    }
    trace_.add(TraceEvent::ScreenChanged, {{"width", width},
                                  {"height", height},
                                  {"resolutionWidth", resolution_.width},
                                  {"resolutionHeight", resolution_.height}});
}

void World::setScreenInsets(const ScreenInsets& insets) {
    // With at most 0.45 on each side, about a tenth of the screen is left in both directions; NaN
    // and infinity count as no inset.
    auto fraction = [](float f) { return std::isfinite(f) ? std::clamp(f, 0.0f, 0.45f) : 0.0f; };
    const ScreenInsets kept{fraction(insets.left), fraction(insets.right), fraction(insets.top),
                            fraction(insets.bottom)};
    if (kept == insets_) return;
    insets_ = kept;
    trace_.add(TraceEvent::ScreenInsets,
               {{"left", kept.left}, {"right", kept.right}, {"top", kept.top}, {"bottom", kept.bottom}});
}

// The vertical origin is the bottom edge: at height 2000 with insets of 0.02 below and 0.05 above,
// the area starts at 40 and is 1860 high.
platform::SafeArea World::safeArea() const {
    const float w = float(resolution_.width);
    const float h = float(resolution_.height);
    return {w * insets_.left, h * insets_.bottom, w * (1.0f - insets_.left - insets_.right),
            h * (1.0f - insets_.top - insets_.bottom)};
}

void World::setTargetFrameRate(int fps) {
    targetFrameRate_ = fps;
    trace_.add(TraceEvent::FrameRateSet, {{"fps", fps}});
}

void World::logSdkCall(nlohmann::json call) {
    // The first failed append ends file logging for this world, so one bad disk gives one problem
    // report rather than one per call. The trace still gets every call.
    if (settings_.writeSdkLog && !settings_.sdkLogPath.empty() && !sdkLogFailed_) {
        nlohmann::json line = call;
        line["frame"] = frame_;
        // Never through a link planted in the data directory (durable_file.h).
        if (std::string error = appendToFile(settings_.sdkLogPath, line.dump() + "\n"); !error.empty()) {
            sdkLogFailed_ = true;
            reportProblem("the SDK calls are no longer logged: " + error);
        }
    }
    trace_.add(TraceEvent::Sdk, std::move(call));
}

void World::socialInitialise(std::function<void()> onInitialised) {
    logSdkCall({{"sdk", "social"}, {"call", "initialise"}});
    // A repeated call is logged but changes nothing, and its callback is not kept.
    if (socialInitialised_ || socialInitialising_) return;
    socialInitialising_ = true;
    socialReadyFrame_ = frame_ + settings_.socialInitialiseFrames;
    socialCallback_ = std::move(onInitialised);
}

bool World::socialIsInitialised() {
    logSdkCall({{"sdk", "social"}, {"call", "isInitialised"}, {"result", socialInitialised_}});
    return socialInitialised_;
}

void World::socialActivateApp() { logSdkCall({{"sdk", "social"}, {"call", "activateApp"}}); }

void World::analyticsInitialise() { logSdkCall({{"sdk", "analytics"}, {"call", "initialise"}}); }

void World::analyticsProgression(platform::analytics::ProgressionStatus status, std::string_view progression) {
    logSdkCall(
        {{"sdk", "analytics"}, {"call", "progression"}, {"status", statusName(status)}, {"progression", progression}});
}

// Returns the error, or an empty string. With a background writer, empty means only that the write
// was accepted; its outcome shows up in the trace at a later step() or in finishWrites().
std::string World::writeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (!settings_.writesRefused.empty()) {
        trace_.add(TraceEvent::FileWriteRefused, {{"path", path}, {"reason", settings_.writesRefused}});
        return settings_.writesRefused;
    }
    if (writer_) {
        trace_.add(TraceEvent::FileWriteRequested, {{"path", path}, {"bytes", bytes.size()}});
        // Copied, because the caller's bytes need not outlive this call.
        writer_->write(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        return {};
    }
    std::string error = writeFileDurably(path, bytes, flushMode());
    if (error.empty())
        trace_.add(TraceEvent::FileWritten, {{"path", path}, {"bytes", bytes.size()}});
    else
        trace_.add(TraceEvent::FileWriteFailed, {{"path", path}, {"reason", error}});
    return error;
}

void World::finishWrites() {
    if (!writer_) return;
    writer_->finish();
    traceFinishedWrites();
}

// Needs writer_; both callers check it. A failure is reported as a problem here because
// writeFile() returned long before it was known, while a direct write hands its error to the
// caller.
void World::traceFinishedWrites() {
    for (const auto& done : writer_->takeFinished()) {
        if (done.superseded) {
            trace_.add(TraceEvent::FileWriteSuperseded, {{"path", done.path}, {"bytes", done.bytes}});
        } else if (done.error.empty()) {
            trace_.add(TraceEvent::FileWritten, {{"path", done.path}, {"bytes", done.bytes}});
        } else {
            trace_.add(TraceEvent::FileWriteFailed, {{"path", done.path}, {"reason", done.error}});
            reportProblem("the game could not be saved to " + done.path + ": " + done.error);
        }
    }
}

void World::reportProblem(const std::string& message) {
    trace_.add(TraceEvent::Problem, {{"message", message}});
    std::cerr << "chorechamp: " << message << "\n";
}

}  // namespace engine
