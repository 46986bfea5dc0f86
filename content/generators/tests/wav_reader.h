// Reads back a WAV file the way a strict loader would, for the tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace chorechamp::sound::testing {

// parseWav fills this in file order and stops at the first fault, so after an error the fields
// already read keep their values and the rest stay zero. Test error before relying on any of them.
struct WavFile {
    std::string error;  // empty when the file was read
    std::uint64_t fileBytes = 0;
    std::uint32_t riffSize = 0;
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bitsPerSample = 0;
    std::vector<std::int16_t> samples;
};

// Starts at the highest byte and shifts down to the first, so 44 AC 00 00 gives 0xAC44, which is
// 44100. It checks no bounds: the caller must know that `width` bytes exist at `at`, and more than
// 4 would not fit the result.
inline std::uint32_t readLe(const std::vector<std::uint8_t>& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = (value << 8U) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

// Walks the chunks after the 12-byte RIFF header, skips the ones it does not know and returns at
// the first data chunk. Whatever follows that chunk is not looked at.
inline WavFile parseWav(const std::vector<std::uint8_t>& bytes) {
    WavFile wav;
    wav.fileBytes = bytes.size();
    const auto tagAt = [&](std::size_t at) {
        return std::string(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + 4));
    };
    // The size test comes first because tagAt(8) reads up to byte 11.
    if (bytes.size() < 12 || tagAt(0) != "RIFF" || tagAt(8) != "WAVE") {
        wav.error = "not a RIFF/WAVE file";
        return wav;
    }
    wav.riffSize = readLe(bytes, 4, 4);
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = tagAt(at);
        const std::uint32_t size = readLe(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) {
            wav.error = "chunk '" + id + "' runs past the end of the file";
            return wav;
        }
        if (id == "fmt " && size >= 16) {
            wav.format = static_cast<std::uint16_t>(readLe(bytes, body, 2));
            wav.channels = static_cast<std::uint16_t>(readLe(bytes, body + 2, 2));
            wav.sampleRate = readLe(bytes, body + 4, 4);
            wav.byteRate = readLe(bytes, body + 8, 4);
            wav.blockAlign = static_cast<std::uint16_t>(readLe(bytes, body + 12, 2));
            wav.bitsPerSample = static_cast<std::uint16_t>(readLe(bytes, body + 14, 2));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                wav.error = "data comes before fmt";
                return wav;
            }
            // An odd last byte is half a sample and is dropped: a size of 5 gives two samples.
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(readLe(bytes, body + i, 2)));
            }
            return wav;
        }
        // Chunks start at even offsets, so a 5-byte body is followed by one padding byte and the
        // walk moves on by 6.
        at = body + size + (size & 1U);
    }
    wav.error = "no data chunk";
    return wav;
}

// A file that cannot be opened gives an empty vector, which parseWav reports as not a RIFF/WAVE
// file.
inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace chorechamp::sound::testing
