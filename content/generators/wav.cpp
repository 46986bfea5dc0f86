/*
 * Turns float samples into the bytes of a WAV file in memory, and puts finished bytes on disk as a
 * separate step. encodeWav sizes the whole buffer first and LittleEndianWriter then fills it from
 * front to back, so the order of the write calls is the layout of the file. writeFile knows
 * nothing of the format.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace chorechamp::sound {

namespace {

// Writes little-endian fields into a buffer sized up front (filling a sized
// buffer, rather than appending, also keeps GCC 12's overflow warnings quiet at -O3).
class LittleEndianWriter {
public:
    // Keeps a reference, so `out` must outlive the writer and already have room for all that is
    // written; no call checks the end.
    explicit LittleEndianWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    // The array of 5 is four characters and the terminator, which is not written.
    void tag(const char (&text)[5]) {
        for (int i = 0; i < 4; ++i) out_[at_++] = static_cast<std::uint8_t>(text[i]);
    }
    void u16(std::uint16_t value) {
        out_[at_++] = static_cast<std::uint8_t>(value & 0xFFU);
        out_[at_++] = static_cast<std::uint8_t>(value >> 8U);
    }
    void u32(std::uint32_t value) {
        u16(static_cast<std::uint16_t>(value & 0xFFFFU));
        u16(static_cast<std::uint16_t>(value >> 16U));
    }

private:
    std::vector<std::uint8_t>& out_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<std::uint8_t> encodeWav(const Buffer& samples, int sampleRate) {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBitsPerSample = 16;
    constexpr std::uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
    constexpr std::uint32_t kHeaderBytes = 44;
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);

    std::vector<std::uint8_t> out(kHeaderBytes + dataBytes);
    LittleEndianWriter write(out);
    write.tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 100 samples are 200 data bytes, so 236
    // here in a file of 244.
    write.u32(kHeaderBytes - 8 + dataBytes);
    write.tag("WAVE");
    write.tag("fmt ");
    write.u32(16);
    write.u16(1);  // integer PCM
    write.u16(kChannels);
    write.u32(rate);
    write.u32(rate * kBlockAlign);
    write.u16(kBlockAlign);
    write.u16(kBitsPerSample);
    write.tag("data");
    write.u32(dataBytes);
    for (const float sample : samples) {
        // 0.5 scales to 16383.5 and rounds to 16384. The clamp must come before the cast, since
        // converting a value outside the 16-bit range is undefined.
        const double scaled = std::clamp(std::round(static_cast<double>(sample) * 32767.0), -32767.0, 32767.0);
        write.u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(scaled)));
    }
    return out;
}

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a failure at that point is still seen by the test
    // below.
    file.close();
    if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace chorechamp::sound
