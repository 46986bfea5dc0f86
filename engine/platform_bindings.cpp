// The platform functions the game calls, bound to the current World and its headless
// back ends.
#include <sys/stat.h>

#include <cerrno>

#include "engine/durable_file.h"
#include "engine/object_tree.h"
#include "engine/scene_loader.h"
#include "engine/world.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/resources.h"
#include "platform/scenes.h"
#include "platform/script_registry.h"
#include "platform/sdk.h"
#include "platform/storage.h"

namespace platform {

namespace {
// Looked up on each call instead of being kept, so these functions follow whichever world is
// current.
engine::World& world() { return engine::World::current(); }

const char* hapticName(HapticFeedback type) {
    switch (type) {
        case HapticFeedback::ImpactLight: return "ImpactLight";
        case HapticFeedback::Success: return "Success";
        case HapticFeedback::Failure: return "Failure";
    }
    // Reached only by a value outside the cases above, such as one cast from an integer.
    return "unknown";
}
}  // namespace

// Scripts.
std::unique_ptr<Behaviour> ScriptRegistry::make(std::string_view name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    auto script = it->second();
    // Behaviour::copy() hands this name back to make(), so it has to be the key the factory is
    // registered under.
    script->typeName_ = it->first;
    return script;
}

void Behaviour::startRoutine(Routine routine) { world().startRoutine(*this, std::move(routine)); }

// The copy is a fresh script from the factory of the same name; none of this script's field values
// are carried over here. The result is null when the name is not registered.
std::unique_ptr<Component> Behaviour::copy() const { return world().scripts().make(typeName_); }

// Scenes.
void loadScene(std::string_view name) { world().requestScene(std::string(name)); }
const std::string& currentSceneName() { return world().sceneName(); }

// Resources.
std::shared_ptr<const Resource> loadResource(std::string_view path) {
    // A path that names nothing is not remembered by the store, so each request for it adds
    // another missing event. A file that exists but cannot be read throws ContentError instead and
    // leaves no such event.
    auto resource = world().resources().load(path);
    if (!resource) world().trace().add(engine::TraceEvent::ResourceMissing, {{"path", path}});
    return resource;
}

Object* spawn(const Prefab& prefab) {
    auto* tree = dynamic_cast<const engine::PrefabResource*>(&prefab);
    // Only the engine's own prefab class carries the JSON tree to build from; a prefab of another
    // class gives null and no event.
    if (tree == nullptr) return nullptr;
    engine::SceneLoader loader(world().scripts(), world().resources());
    auto root = loader.instantiate(tree->tree(), "prefab " + prefab.path());
    // The loader builds the root before the world's tree takes it over. The result comes from
    // addRoot because the local pointer has been moved from; callers get a plain pointer and do
    // not own the object.
    Object& made = world().tree().addRoot(std::move(root), true);
    world().trace().add(engine::TraceEvent::ObjectSpawned, {{"object", made.name()}, {"prefab", prefab.path()}});
    return &made;
}

// Device.
const std::string& operatingSystem() { return world().operatingSystem(); }
int screenWidth() { return world().resolution().width; }
int screenHeight() { return world().resolution().height; }
Resolution currentResolution() { return world().resolution(); }
void setResolution(int width, int height, bool fullScreen) { world().setResolution(width, height, fullScreen); }
Resolution nativeScreen() { return world().nativeScreen(); }
SafeArea safeArea() { return world().safeArea(); }
void setTargetFrameRate(int framesPerSecond) { world().setTargetFrameRate(framesPerSecond); }
// Answers a constant of World, so a rate passed to setTargetFrameRate does not change it.
float frameTime() { return engine::World::FRAME_SECONDS; }
double timeSinceStart() { return world().time(); }

void vibrate(long milliseconds) { world().trace().add(engine::TraceEvent::Vibrate, {{"milliseconds", milliseconds}}); }

void vibratePattern(std::span<const long> durations, int repeatIndex) {
    // A span only views the caller's numbers; the vector copy turns them into a JSON array that
    // belongs to the event.
    world().trace().add(engine::TraceEvent::VibratePattern, {{"durations", std::vector<long>(durations.begin(), durations.end())},
                                            {"repeat", repeatIndex}});
}

void hapticFeedback(HapticFeedback type) { world().trace().add(engine::TraceEvent::Haptic, {{"type", hapticName(type)}}); }

// SDK stand-ins.
namespace social {
void initialise(std::function<void()> onInitialised) { world().socialInitialise(std::move(onInitialised)); }
bool isInitialised() { return world().socialIsInitialised(); }
void activateApp() { world().socialActivateApp(); }
}  // namespace social

namespace analytics {
void initialise() { world().analyticsInitialise(); }
void progressionEvent(ProgressionStatus status, std::string_view progression) {
    world().analyticsProgression(status, progression);
}
}  // namespace analytics

// Storage.
const std::string& persistentDataPath() { return world().settings().dataDirectory; }

bool fileExists(const std::string& path) {
    // Used to find a free name: anything there, even a dangling link, takes the name.
    struct stat info {};
    // Only ENOENT counts as free. With another error, such as EACCES from a folder that may not be
    // searched, the name is treated as taken, because nothing shows that it is unused.
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

FileContents readFile(const std::string& path) {
    engine::FileRead read = engine::readFileRetrying(path);
    FileContents contents;
    contents.bytes = std::move(read.bytes);
    contents.error = std::move(read.error);
    // Translates the engine's outcome into the platform's, so callers need no engine types. Only
    // Failed leaves a trace event; the other outcomes, Missing and Unusable included, are just
    // returned.
    switch (read.outcome) {
        case engine::ReadOutcome::Read: contents.outcome = FileContents::Outcome::Read; break;
        case engine::ReadOutcome::Missing: contents.outcome = FileContents::Outcome::Missing; break;
        case engine::ReadOutcome::Unusable: contents.outcome = FileContents::Outcome::Unusable; break;
        case engine::ReadOutcome::Failed:
            contents.outcome = FileContents::Outcome::Failed;
            // The reason is read from contents because read.error was moved out above.
            world().trace().add(engine::TraceEvent::FileReadFailed, {{"path", path}, {"reason", contents.error}});
            break;
    }
    return contents;
}

void removeStaleTemporaries(const std::string& path) {
    // The files are already gone when the loop starts; it only records one event for each name
    // returned.
    for (const std::string& name : engine::removeStaleTemporaries(path))
        world().trace().add(engine::TraceEvent::FileStaleTemporaryRemoved, {{"path", path}, {"name", name}});
}

std::string writeFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    return world().writeFile(path, bytes);
}

std::string moveFileAside(const std::string& from, const std::string& to) {
    // The setting is switch and message in one: a non-empty text refuses the move before the disk
    // is touched and is returned as the error. An empty return therefore means the file was moved.
    if (const std::string& refused = world().settings().writesRefused; !refused.empty()) return refused;
    std::string error = engine::moveFileAside(from, to);
    if (error.empty()) world().trace().add(engine::TraceEvent::FileMovedAside, {{"from", from}, {"to", to}});
    return error;
}

void reportProblem(const std::string& message) { world().reportProblem(message); }

// Input.
int touchCount() { return int(world().input().touches.size()); }
Touch touch(int index) {
    const auto& touches = world().input().touches;
    // An index outside the list, negative ones included, gives a default Touch. With two touches,
    // 0 and 1 are answered from the list and 2 gets the default.
    return index >= 0 && std::size_t(index) < touches.size() ? touches[std::size_t(index)] : Touch{};
}
bool primaryButtonHeld() { return world().input().primaryButtonHeld; }
Vector2 pointerPosition() {
    const auto& input = world().input();
    // While the screen is touched, the first touch stands in for the pointer; the mouse position
    // counts only without touches, as in PressSystem.
    return input.touches.empty() ? input.pointer : input.touches.front().position;
}

}  // namespace platform
