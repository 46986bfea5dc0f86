// Ogg Vorbis encoding of a mono buffer, through Debian's libvorbisenc: the format the
// music loops ship in, a tenth of their size as WAV. sound_synth and the sound tests
// call it; SDL_mixer decodes the result on the desktop and in the browser.
#pragma once

#include <cstdint>
#include <vector>

#include "dsp.h"

namespace chorechamp::sound {

// Variable-bitrate quality on libvorbis's scale (-0.1 … 1.0). 0.3 keeps the mixes clean
// at about 45 kbit/s mono at the game's rate.
inline constexpr float kMusicQuality = 0.3f;

// The complete .ogg file: one logical stream, mono, at `sampleRate`, whose decoded
// length is exactly samples.size(). The same samples give the same bytes every time
// (the stream's serial number is fixed rather than random). Throws std::runtime_error
// for a quality outside libvorbis's scale or a rate it refuses.
std::vector<std::uint8_t> encodeOggVorbis(const Buffer& samples, int sampleRate = kSampleRate,
                                          float quality = kMusicQuality);

}  // namespace chorechamp::sound
