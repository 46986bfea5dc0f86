/*
 * Turns trace events and source state into SDL2_mixer calls, and records in playing_ which source,
 * channel and chunk belong together. open readies the library and the device; after that follow
 * runs once per frame, first acting on the events through start and cut, then checking each record
 * against the world. The mixer hands a finished channel to the next sound, so a record counts only
 * while its channel still plays its chunk. Decoded chunks stay in chunks_ by file until the
 * destructor.
 */
#include "desktop/audio_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>

#include <SDL.h>

#include "desktop/mixer_library.h"
#include "engine/object_tree.h"
#include "engine/resource_store.h"
#include "engine/trace_events.h"
#include "platform/object.h"

namespace desktop {

namespace {

// Enough for the music and every effect a busy moment plays at once.
constexpr int CHANNELS = 32;

// Walks the object and its children depth first. A multimap, because one object can carry several
// sources and these share its path.
void collectSources(const platform::Object& object, std::multimap<std::string, platform::AudioSource*>& out) {
    for (std::size_t i = 0; i < object.componentCount(); ++i)
        if (auto* source = dynamic_cast<platform::AudioSource*>(&object.component(i)))
            out.emplace(engine::ObjectTree::pathOf(object), source);
    for (std::size_t i = 0; i < object.childCount(); ++i) collectSources(object.child(i), out);
}

}  // namespace

namespace {

// ALSA writes several lines of its own to stderr when it finds no sound card; the
// player gets our one line instead, so its stderr goes nowhere while the device opens.
class QuietStderr {
public:
    QuietStderr() {
        // Flushed first, so that text already buffered still reaches the real stderr.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY);
        // Redirected only when the original was saved; otherwise the destructor could not bring it
        // back.
        if (saved_ >= 0 && nowhere >= 0) dup2(nowhere, STDERR_FILENO);
        if (nowhere >= 0) close(nowhere);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

const char* const AudioOutput::MIXER_LIBRARY = CHORECHAMP_MIXER_LIBRARY;

std::unique_ptr<AudioOutput> AudioOutput::open(std::string& error, const std::string& mixerLibrary) {
    // Declared first, so every return below restores stderr. The reason for a failure therefore
    // travels in error instead of being printed here.
    QuietStderr quiet;
    const MixerLibrary* mix = MixerLibrary::load(mixerLibrary, error);
    if (mix == nullptr) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio device (") + SDL_GetError() + ")";
        return nullptr;
    }
    // 44.1 kHz, signed 16-bit, stereo; a buffer of 1024 frames is about 23 ms of sound.
    if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("no audio device (") + SDL_GetError() + ")";
        // Balances the SDL_InitSubSystem above, as no AudioOutput exists whose destructor would do
        // it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    mix->AllocateChannels(CHANNELS);
    return std::unique_ptr<AudioOutput>(new AudioOutput(*mix));
}

AudioOutput::~AudioOutput() {
    // Channels stop before the chunks they read are freed, and the mixer closes before SDL's audio
    // beneath it.
    mix_.HaltChannel(-1);
    for (auto& [file, chunk] : chunks_)
        if (chunk != nullptr) mix_.FreeChunk(chunk);
    mix_.CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* AudioOutput::chunkOf(const platform::AudioClip& clip) {
    const auto* resource = dynamic_cast<const engine::ClipResource*>(&clip);
    if (resource == nullptr) return nullptr;
    auto it = chunks_.find(resource->file());
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = mix_.LoadWAV(resource->file().c_str());
    if (chunk == nullptr) std::cerr << "chorechamp: cannot play " << resource->file() << ": " << SDL_GetError() << "\n";
    // A failed load is stored too, as null, so a broken file is reported once and not read again
    // at each play.
    return chunks_.emplace(resource->file(), chunk).first->second;
}

void AudioOutput::cut(const platform::AudioSource* source) {
    for (auto it = playing_.begin(); it != playing_.end();) {
        // Records whose source has been destroyed go at the same time, whichever source was asked
        // for.
        if (it->source.get() == source || !it->source) {
            // Only our own sound: the channel may have ended and gone to another.
            if (mix_.Playing(it->channel) != 0 && mix_.GetChunk(it->channel) == it->chunk)
                mix_.HaltChannel(it->channel);
            it = playing_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioOutput::start(platform::AudioSource& source) {
    // Comes before the checks, so a source that lost its clip or was disabled falls silent, and a
    // replayed one does not sound twice.
    cut(&source);
    if (!source.clip() || !source.enabled()) return;
    Mix_Chunk* chunk = chunkOf(*source.clip());
    if (chunk == nullptr) return;
    const int channel = mix_.PlayChannel(-1, chunk, source.loop() ? -1 : 0);
    if (channel < 0) return;  // every channel busy: this effect is dropped
    // A channel keeps the volume of its previous sound, so it is set at each start: 0.5 becomes 64
    // of 128.
    mix_.Volume(channel, int(std::lround(std::clamp(source.volume(), 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // A channel that finished for another source and now plays ours is no longer theirs.
    std::erase_if(playing_, [channel](const Playing& p) { return p.channel == channel; });
    // With both removals done, playing_ holds at most one record per source and one per channel.
    playing_.push_back({platform::Handle<platform::AudioSource>(&source), channel, chunk});
}

void AudioOutput::follow(engine::World& world, const std::vector<nlohmann::json>& events) {
    // Trace events name sources by their object's path; look them up only when needed.
    std::multimap<std::string, platform::AudioSource*> byPath;
    bool indexed = false;
    using engine::TraceEvent;
    for (const auto& e : events) {
        const std::optional<TraceEvent> kind = engine::eventKindOf(e);
        if (kind != TraceEvent::AudioPlay && kind != TraceEvent::AudioStop && kind != TraceEvent::AudioClip &&
            kind != TraceEvent::AudioEnabled)
            continue;
        if (!indexed) {
            world.tree().forEachRoot([&](const platform::Object& root) { collectSources(root, byPath); });
            indexed = true;
        }
        const std::string path = e.value("object", "");
        const auto [first, last] = byPath.equal_range(path);
        // Sources sharing a path cannot be told apart by the event, so each one's own state
        // decides.
        for (auto it = first; it != last; ++it) {
            platform::AudioSource* source = it->second;
            if (kind == TraceEvent::AudioPlay) {
                // The source shows its state after the events, so one played and then stopped
                // again does not start.
                if (source->isPlaying()) start(*source);
            } else if (kind == TraceEvent::AudioStop || kind == TraceEvent::AudioClip ||
                       (kind == TraceEvent::AudioEnabled && !source->enabled())) {
                cut(source);
            }
        }
    }
    // Whatever has ended in the world ends here too.
    for (auto& p : playing_) {
        platform::AudioSource* source = p.source.get();
        const bool ours = mix_.Playing(p.channel) != 0 && mix_.GetChunk(p.channel) == p.chunk;
        if (source == nullptr || !ours || !source->isPlaying() || !source->object().activeInHierarchy()) {
            // A channel that has passed to another sound is left alone; only the record is
            // dropped.
            if (ours) mix_.HaltChannel(p.channel);
            p.channel = -1;
            continue;
        }
        mix_.Volume(p.channel, int(std::lround(std::clamp(source->volume(), 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    }
    std::erase_if(playing_, [](const Playing& p) { return p.channel < 0; });
}

void AudioOutput::startWhatPlays(engine::World& world) {
    std::multimap<std::string, platform::AudioSource*> sources;
    world.tree().forEachRoot([&](const platform::Object& root) { collectSources(root, sources); });
    for (const auto& [path, source] : sources)
        if (source->isPlaying() && source->object().activeInHierarchy()) start(*source);
}

std::size_t AudioOutput::soundingCount() const {
    return std::size_t(std::count_if(playing_.begin(), playing_.end(), [this](const Playing& p) {
        // The mixer counts a paused channel as playing, hence the separate test.
        return p.source && mix_.Playing(p.channel) != 0 && mix_.Paused(p.channel) == 0 &&
               mix_.GetChunk(p.channel) == p.chunk;
    }));
}

void AudioOutput::setPaused(bool paused) {
    if (paused)
        mix_.Pause(-1);
    else
        mix_.Resume(-1);
}

}  // namespace desktop
