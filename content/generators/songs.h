// The background music: one looping track for each of the seven jobs.
#pragma once

#include "music.h"

namespace chorechamp::sound {

inline constexpr int kJobCount = 7;

// job 1 chop logs, 2 deliver packages, 3 feed animals, 4 inspect bottles,
// 5 paint a fence, 6 fill shelves, 7 mow a lawn.
Song jobSong(int job);

}  // namespace chorechamp::sound
