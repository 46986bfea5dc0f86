// 16-bit PCM mono WAV encoding, the format the game's audio loader reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"

namespace chorechamp::sound {

// The complete file: a 44-byte RIFF/WAVE header followed by the samples, each
// rounded to 16 bits and held inside the legal range.
std::vector<std::uint8_t> encodeWav(const Buffer& samples, int sampleRate = kSampleRate);

// Writes `bytes` to `path`; throws std::runtime_error when the file cannot be written.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace chorechamp::sound
