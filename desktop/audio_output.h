// AudioOutput: the world's audio sources made audible with SDL2_mixer. Each frame the
// front end hands it the frame's trace events; it starts a source's clip from the
// beginning on every "audio.play", cuts it on "audio.stop", on a new clip or when
// the source is disabled, and follows each playing source's volume, its object's
// state and its end (a destroyed source or object falls silent). Looping sources —
// the music — loop on their channel. The game window opens it once the first frame is
// on screen, and it then starts what the world already plays. Without an audio device,
// or without the mixer's library (loaded only here, mixer_library.h), it is never made:
// the front end says so in one line and the game plays on in silence.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/world.h"
#include "platform/audio.h"
#include "platform/handle.h"

struct Mix_Chunk;

namespace desktop {

struct MixerLibrary;

class AudioOutput {
public:
    // The mixer's shared library by its SONAME, as the package the build found names it.
    static const char* const MIXER_LIBRARY;

    // None, with the reason in error (a phrase for one line: "no audio device (...)"),
    // when no audio device opens or the mixer library cannot be loaded.
    static std::unique_ptr<AudioOutput> open(std::string& error, const std::string& mixerLibrary = MIXER_LIBRARY);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    void follow(engine::World& world, const std::vector<nlohmann::json>& events);
    // Starts, from their beginning, the clips of the sources that play in the world
    // now: those that began before the output opened.
    void startWhatPlays(engine::World& world);
    // Silences everything while the window is minimised, and brings it back.
    void setPaused(bool paused);
    // How many sources' clips are coming out of the speakers now (none while paused).
    std::size_t soundingCount() const;

private:
    explicit AudioOutput(const MixerLibrary& mix) : mix_(mix) {}
    Mix_Chunk* chunkOf(const platform::AudioClip& clip);
    void start(platform::AudioSource& source);
    void cut(const platform::AudioSource* source);

    struct Playing {
        platform::Handle<platform::AudioSource> source;
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
    };
    const MixerLibrary& mix_;
    std::vector<Playing> playing_;
    std::map<std::string, Mix_Chunk*> chunks_;  // by file
};

}  // namespace desktop
