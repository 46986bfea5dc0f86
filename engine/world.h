// World: the running game — the scene tree, the frame loop, routines, resources and
// the headless back ends of every service. One World is current at a time; the
// platform functions the game calls act on it. The command line, the desktop front end
// and the tests make a World and drive it frame by frame.
//
// One frame (step), always in this order:
//   1. a pending scene switch (the first frame loads the first scene): creations, then
//      scene starts of the new scene's scripts;
//   2. input sample: the touches and mouse state given for this frame become current;
//   3. fixed physics steps of 0.02 s, with their contact callbacks;
//   4. presses on colliders and interface clicks;
//   5. per-frame updates (onFrame) in hierarchy order, each script's scene start first
//      if it has not had one;
//   6. routines whose wait is over, then the social-network stand-in's "initialised"
//      reply once its frames have passed (its callback runs like a routine's step);
//   7. animation (with clip events) and particles;
//   8. deferred destroys;
//   9. render.
// Headless, every frame lasts exactly 1/60 s, so the same input gives the same result.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/durable_file_writer.h"
#include "engine/object_tree.h"
#include "engine/resource_store.h"
#include "engine/trace.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/player_view.h"
#include "platform/routine.h"
#include "platform/script_registry.h"
#include "platform/sdk.h"

namespace engine {

struct WorldSettings {
    // Folders searched for scenes ("scenes/NAME.json"), prefabs and resources, in order.
    std::vector<std::string> contentRoots;
    std::string dataDirectory;    // the persistent data directory
    std::string operatingSystem;  // the description the game sees
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::string firstScene = "Boot";
    // Frames after initialise() when the social-network stand-in reports it is done.
    int socialInitialiseFrames = 1;
    // The SDK stand-ins append each call here; empty: dataDirectory + "/sdk-calls.jsonl".
    std::string sdkLogPath;
    bool writeSdkLog = true;
    // Durable writes (the save file) on a writer thread, so that no frame waits for the
    // disk; off, each write is done before writeFile returns (what tests read at once).
    bool writeInBackground = false;
    // Not empty: another process owns the save, and this world writes and moves no file
    // (writeFile and moveFileAside answer with this reason); it plays on without saving.
    std::string writesRefused;
    // Off: the data directory is a scratch folder the run made and removes at its end,
    // and its writes skip the flushes to disk (engine/durable_file.h). A player's
    // folder, or one given with --data-dir, is always flushed.
    bool flushWrites = true;
};

// The pointer state of one frame, as a phone, a mouse or an autoplayer gives it.
using InputFrame = platform::PlayerInput;

// Engine parts that take part in the frame (physics, interface, animation, render).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void fixedStep(float /*seconds*/) {}
    virtual void handlePresses() {}
    virtual void animate(float /*seconds*/) {}
    virtual void render() {}
    virtual void sceneChanged() {}
};

class World {
public:
    World(WorldSettings settings, const platform::ScriptRegistry& scripts);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the platform functions act on: the most recently made live one. Worlds
    // are made and destroyed in nested order (a new one only after the last one went,
    // or inside its life).
    static World& current();
    static bool hasCurrent();

    static constexpr float FRAME_SECONDS = 1.0f / 60.0f;
    static constexpr float PHYSICS_SECONDS = 0.02f;

    void step();
    void run(long frames);

    long frame() const { return frame_; }
    double time() const { return time_; }
    const WorldSettings& settings() const { return settings_; }
    Trace& trace() { return trace_; }
    ObjectTree& tree() { return tree_; }
    ResourceStore& resources() { return resources_; }
    const platform::ScriptRegistry& scripts() const { return scripts_; }

    // Input for the next frames (kept until changed).
    void setInput(InputFrame input) { pendingInput_ = std::move(input); }
    const InputFrame& input() const { return input_; }

    // The application goes to the background (true) or comes back (false); scripts
    // hear of it with the next frame's input sample.
    void setApplicationPaused(bool paused) { pendingPauses_.push_back(paused); }

    void requestScene(std::string name);
    const std::string& sceneName() const { return sceneName_; }

    void addSystem(WorldSystem& system) { systems_.push_back(&system); }
    // Like addSystem, and the world keeps it until it is destroyed.
    void adoptSystem(std::unique_ptr<WorldSystem> system);
    // The first system of type T, or none.
    template <class T>
    T* system() const {
        for (auto* s : systems_)
            if (auto* typed = dynamic_cast<T*>(s)) return typed;
        return nullptr;
    }
    void removeSystem(WorldSystem& system);

    // Routines.
    void startRoutine(platform::Behaviour& owner, platform::Routine routine);
    std::size_t routineCount() const { return routines_.size(); }

    // Device state the game set, for tests and front ends.
    const std::string& operatingSystem() const { return settings_.operatingSystem; }
    platform::Resolution resolution() const { return resolution_; }
    void setResolution(int width, int height, bool fullScreen);
    // The display's size, as the front end last told it (at first the settings' size).
    platform::Resolution nativeScreen() const { return {settings_.screenWidth, settings_.screenHeight}; }
    // The window or page changed shape: a new native screen size, and the resolution
    // with it (a lowered resolution keeps its scale). Traced as "screen.changed" when
    // anything changed; scripts read the new sizes from their next frame on.
    void setScreen(int width, int height);
    // Screen edges covered by notches and rounded corners, as fractions of the screen's
    // width (left, right) and height (top, bottom); what safeArea() leaves out.
    struct ScreenInsets {
        float left = 0;
        float right = 0;
        float top = 0;
        float bottom = 0;
        bool operator==(const ScreenInsets&) const = default;
    };
    void setScreenInsets(const ScreenInsets& insets);
    const ScreenInsets& screenInsets() const { return insets_; }
    platform::SafeArea safeArea() const;
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps);

    // SDK stand-ins.
    void socialInitialise(std::function<void()> onInitialised);
    bool socialIsInitialised();
    void socialActivateApp();
    void analyticsInitialise();
    void analyticsProgression(platform::analytics::ProgressionStatus status, std::string_view progression);

    void reportProblem(const std::string& message);

    // A durable write of the whole file; refused (traced as "file.writeRefused") while
    // settings().writesRefused says why. At once: empty or the reason, traced as
    // "file.written" or "file.writeFailed". In the background: traced as
    // "file.writeRequested" now and, at the start of a later frame (or in finishWrites),
    // as "file.written", "file.writeSuperseded" (newer bytes took its place) or
    // "file.writeFailed" with a problem report; it returns empty.
    std::string writeFile(const std::string& path, std::span<const std::uint8_t> bytes);
    // Waits for the background writes asked for so far and traces how they ended. The
    // destructor does it too: a world never ends with a save still on its way.
    void finishWrites();

private:
    void traceFinishedWrites();
    Flush flushMode() const { return settings_.flushWrites ? Flush::Synced : Flush::Unsynced; }
    void switchScene();
    void runFrameUpdates();
    void resumeRoutines();
    // Step 6's end: the social-network stand-in answers initialise() when its frames are up.
    void finishSocialInitialise();
    void logSdkCall(nlohmann::json call);

    struct RoutineEntry {
        std::coroutine_handle<platform::Routine::promise_type> handle;
        platform::Handle<platform::Behaviour> owner;
        double resumeAt = 0.0;
    };

    WorldSettings settings_;
    const platform::ScriptRegistry& scripts_;
    World* previous_ = nullptr;
    Trace trace_;
    ResourceStore resources_;
    // Before the tree, so systems outlive the objects. Components never reach the world
    // from their destructors; systems keep Handles and skip what is gone.
    std::vector<std::unique_ptr<WorldSystem>> ownedSystems_;
    ObjectTree tree_;
    std::vector<WorldSystem*> systems_;

    long frame_ = 0;
    double time_ = 0.0;
    double physicsTime_ = 0.0;
    std::optional<std::string> pendingScene_;
    std::string sceneName_;

    void deliverApplicationPause(bool paused);

    InputFrame pendingInput_;
    std::vector<bool> pendingPauses_;
    InputFrame input_;

    std::vector<RoutineEntry> routines_;
    std::vector<platform::Behaviour*> updateList_;

    platform::Resolution resolution_;
    // The resolution the game last asked for, and the screen it asked on.
    bool requested_ = false;
    platform::Resolution resolutionAsked_;
    platform::Resolution requestedFor_;
    ScreenInsets insets_;
    int targetFrameRate_ = -1;

    bool socialInitialising_ = false;
    bool socialInitialised_ = false;
    bool sdkLogFailed_ = false;  // reported once, then the stand-ins go on without it
    long socialReadyFrame_ = 0;
    std::function<void()> socialCallback_;

    std::unique_ptr<DurableFileWriter> writer_;  // with writeInBackground only
};

}  // namespace engine
