/*
 * Keeps an audio source's playback as a flag and a start time on the world's clock; no sound is
 * mixed here. isPlaying() works out from these whether the clip still runs, so nothing has to be
 * updated as time passes. Each change is also written to the world's trace. The reader at the end
 * builds a source from scene JSON through the same setters, so loading is traced too.
 */
#include "platform/audio.h"

#include "engine/component_settings.h"
#include "engine/content_error.h"
#include "engine/object_tree.h"
#include "engine/scene_loader.h"
#include "engine/world.h"

namespace platform {

namespace {
// A source whose object is not live in the tree changes state without a trace entry.
void traceAudio(const AudioSource& source, engine::TraceEvent event, nlohmann::json fields = nlohmann::json::object()) {
    auto& world = engine::World::current();
    if (!engine::ObjectTree::live(source.object())) return;
    fields["object"] = engine::ObjectTree::pathOf(source.object());
    world.trace().add(event, std::move(fields));
}
}  // namespace

// Setting a clip stops playback, even when it is the same clip; play() must follow.
void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    playing_ = false;
    traceAudio(*this, engine::TraceEvent::AudioClip, {{"clip", clip_ ? nlohmann::json(clip_->path()) : nlohmann::json()}});
}

void AudioSource::play() {
    if (!enabled() || !object().activeInHierarchy()) return;
    // Without a clip nothing plays, yet the call is still traced, with a null clip.
    playing_ = clip_ != nullptr;
    startedAt_ = engine::World::current().time();
    traceAudio(*this, engine::TraceEvent::AudioPlay, {{"clip", clip_ ? nlohmann::json(clip_->path()) : nlohmann::json()}});
}

void AudioSource::stop() {
    playing_ = false;
    traceAudio(*this, engine::TraceEvent::AudioStop);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip_ || !enabled()) return false;
    // A 0.5 s clip started at 10.0 plays until just before 10.5; a looping one has no end.
    return loop_ || engine::World::current().time() - startedAt_ < double(clip_->duration());
}

void AudioSource::setEnabled(bool enabled) {
    if (enabled == this->enabled()) return;
    Component::setEnabled(enabled);
    // Enabling again does not resume the clip; play() has to be called anew.
    if (!enabled) playing_ = false;
    traceAudio(*this, engine::TraceEvent::AudioEnabled, {{"enabled", enabled}});
}

std::unique_ptr<Component> AudioSource::copy() const {
    auto made = std::make_unique<AudioSource>();
    made->clip_ = clip_;
    made->loop_ = loop_;
    made->volume_ = volume_;
    return made;
}

}  // namespace platform

namespace engine {
// {"type": "AudioSource", "clip": "Sounds/Tap", "loop": true, "volume": 0.8, "enabled": true}
void readAudioSource(platform::Object& object, const nlohmann::json& spec, const std::string& where) {
    auto& source = object.addComponent<platform::AudioSource>();
    const ComponentSettings settings(spec, where, "AudioSource");
    settings.each([&](const std::string& key, const nlohmann::json& value) {
        if (key == "loop") {
            source.setLoop(settings.boolean(value, key));
        } else if (key == "volume") {
            source.setVolume(settings.number(value, key));
        } else if (key == "enabled") {
            source.setEnabled(settings.boolean(value, key));
        } else if (key == "clip") {
            const std::string path = settings.text(value, key);
            auto typed = std::dynamic_pointer_cast<const platform::AudioClip>(World::current().resources().load(path));
            // The cast also gives null for a resource of another type.
            if (!typed) throw ContentError(where + ".clip: no audio clip \"" + path + "\"");
            source.setClip(std::move(typed));
        } else {
            // Makes each() throw a ContentError naming the unknown key.
            return false;
        }
        return true;
    });
}
}  // namespace engine
