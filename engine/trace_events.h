// The kinds of trace event, each defined once with the name its trace lines carry
// ("audio.play"). The engine writes events only by kind (Trace::add); the front ends
// that follow the trace (desktop/audio_output, desktop/haptic_cues, the browser page)
// and the content check read them by kind, so a renamed event cannot leave a reader
// matching a name nobody writes. What an event's other members are is said where it
// is written.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Each kind and its name, in one list.
#define CHORECHAMP_TRACE_EVENTS(EVENT)                      \
    EVENT(AnimationEvent, "animation.event")                \
    EVENT(AnimationPlay, "animation.play")                  \
    EVENT(AnimationStop, "animation.stop")                  \
    EVENT(ApplicationPause, "application.pause")            \
    EVENT(AudioClip, "audio.clip")                          \
    EVENT(AudioEnabled, "audio.enabled")                    \
    EVENT(AudioPlay, "audio.play")                          \
    EVENT(AudioStop, "audio.stop")                          \
    EVENT(ButtonInteractable, "button.interactable")        \
    EVENT(Click, "click")                                   \
    EVENT(Collision2DBegin, "collision2d.begin")            \
    EVENT(FileMovedAside, "file.movedAside")                \
    EVENT(FileReadFailed, "file.readFailed")                \
    EVENT(FileStaleTemporaryRemoved, "file.staleTemporaryRemoved") \
    EVENT(FileWriteFailed, "file.writeFailed")              \
    EVENT(FileWriteRefused, "file.writeRefused")            \
    EVENT(FileWriteRequested, "file.writeRequested")        \
    EVENT(FileWriteSuperseded, "file.writeSuperseded")      \
    EVENT(FileWritten, "file.written")                      \
    EVENT(FrameRateSet, "frameRate.set")                    \
    EVENT(Haptic, "haptic")                                 \
    EVENT(ImageFill, "image.fill")                          \
    EVENT(ImageSprite, "image.sprite")                      \
    EVENT(LookupMissed, "lookup.missed")                    \
    EVENT(MaterialsSet, "materials.set")                    \
    EVENT(MeshSet, "mesh.set")                              \
    EVENT(ObjectCopied, "object.copied")                    \
    EVENT(ObjectDestroyed, "object.destroyed")              \
    EVENT(ObjectHidden, "object.hidden")                    \
    EVENT(ObjectShown, "object.shown")                      \
    EVENT(ObjectSpawned, "object.spawned")                  \
    EVENT(ParticlesPlay, "particles.play")                  \
    EVENT(ParticlesStop, "particles.stop")                  \
    EVENT(Press, "press")                                   \
    EVENT(Problem, "problem")                               \
    EVENT(RendererEnabled, "renderer.enabled")              \
    EVENT(ResolutionRequested, "resolution.requested")      \
    EVENT(ResourceMissing, "resource.missing")              \
    EVENT(SceneLoaded, "scene.loaded")                      \
    EVENT(SceneRequested, "scene.requested")                \
    EVENT(ScreenChanged, "screen.changed")                  \
    EVENT(ScreenInsets, "screen.insets")                    \
    EVENT(ScrollPosition, "scroll.position")                \
    EVENT(Sdk, "sdk")                                       \
    EVENT(SpriteSet, "sprite.set")                          \
    EVENT(TextSet, "text.set")                              \
    EVENT(TriggerEnter, "trigger.enter")                    \
    EVENT(Vibrate, "vibrate")                               \
    EVENT(VibratePattern, "vibrate.pattern")

enum class TraceEvent {
#define CHORECHAMP_TRACE_EVENT_KIND(kind, name) kind,
    CHORECHAMP_TRACE_EVENTS(CHORECHAMP_TRACE_EVENT_KIND)
#undef CHORECHAMP_TRACE_EVENT_KIND
};

// The name a trace line carries as its "event".
constexpr std::string_view eventName(TraceEvent kind) {
    switch (kind) {
#define CHORECHAMP_TRACE_EVENT_NAME(kind, name) \
    case TraceEvent::kind: return name;
        CHORECHAMP_TRACE_EVENTS(CHORECHAMP_TRACE_EVENT_NAME)
#undef CHORECHAMP_TRACE_EVENT_NAME
    }
    return {};
}

// The kind of a trace line's event, or none for a name no kind has.
std::optional<TraceEvent> eventKind(std::string_view name);
// The kind of an event as Trace holds it ({"event": name, ...}), or none.
std::optional<TraceEvent> eventKindOf(const nlohmann::json& event);

}  // namespace engine
