// Every sound the game ships, by the name it loads it under ("Sounds/NAME"), and the
// file it ships as. To add a sound: write its render function (effects.cpp, or a song
// in songs.cpp), list it here, and add its file to CHORECHAMP_MUSIC or
// CHORECHAMP_EFFECTS in content/CMakeLists.txt.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dsp.h"

namespace chorechamp::sound {

enum class SoundKind { Music, Effect };

struct SoundEntry {
    std::string name;
    SoundKind kind;
    std::function<Buffer()> render;
};

const std::vector<SoundEntry>& catalog();

// The entry called `name`, or nullptr.
const SoundEntry* findSound(const std::string& name);

// Music ships as Ogg Vorbis: the loops are long, and as WAV they were most of the
// game's download. Effects stay WAV: they are short, and nothing decodes them late.
// "background1.ogg", "Tap.wav".
std::string fileNameOf(const SoundEntry& entry);

// The bytes of that file for the rendered samples.
std::vector<std::uint8_t> encodeFile(const SoundEntry& entry, const Buffer& samples);

}  // namespace chorechamp::sound
