// MixerLibrary: the SDL2_mixer functions the audio output calls, as a table of our own.
// On the desktop the table is filled from the mixer's shared library, opened by name
// when the audio output first opens and not before: linked into the binary, the mixer
// and the libraries behind it (MIDI synthesis, glib, jack, FLAC, MP3, Opus ...) make
// every start several milliseconds slower before main() runs, and neither a start
// without sound nor the first frame of one with it needs them. In the browser the
// table holds the statically linked functions. AudioOutput::open (audio_output.cpp)
// is its one caller.
#pragma once

#include <string>

#include <SDL_mixer.h>

namespace desktop {

// Every function the audio output calls, each as X(name without its "Mix_").
// clang-format off
#define CHORECHAMP_MIXER_FUNCTIONS(X)                                      \
    X(OpenAudio) X(CloseAudio) X(AllocateChannels) X(LoadWAV) X(FreeChunk) \
    X(PlayChannel) X(HaltChannel) X(Playing) X(GetChunk) X(Volume)         \
    X(Pause) X(Resume) X(Paused)
// clang-format on

struct MixerLibrary {
    // The table of the library of this name, loaded once and kept for the rest of the
    // process (the libraries behind the mixer are not made to be unloaded). None, with
    // one line in error naming the library and what it lacks, when it cannot be opened
    // or lacks one of the functions. In the browser the name is not used.
    static const MixerLibrary* load(const std::string& name, std::string& error);

#define CHORECHAMP_MIXER_FIELD(name) decltype(&::Mix_##name) name = nullptr;
    CHORECHAMP_MIXER_FUNCTIONS(CHORECHAMP_MIXER_FIELD)
#undef CHORECHAMP_MIXER_FIELD
};

}  // namespace desktop
