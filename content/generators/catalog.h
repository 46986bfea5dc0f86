// Every sound the game ships, by the name it loads it under ("Sounds/NAME").
// To add a sound: write its render function (effects.cpp, or a song in songs.cpp),
// list it here, and add its name to CHORECHAMP_SOUNDS in content/CMakeLists.txt.
#pragma once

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

}  // namespace chorechamp::sound
