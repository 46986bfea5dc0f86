// Decodes an Ogg Vorbis file with Debian's libvorbisfile, for the tests: an
// independent decoder of what sound_synth encodes, reading it as a player's would.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Only our own callbacks: the header's stdio ones would be unused statics here.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace chorechamp::sound::testing {

struct OggFile {
    std::string error;  // empty when the whole stream was decoded
    int channels = 0;
    long sampleRate = 0;
    std::int64_t declaredSamples = 0;  // what the stream says it holds
    std::vector<std::int16_t> samples;
};

// libvorbisfile reads through callbacks; these read a buffer in memory.
struct MemoryStream {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;

    static std::size_t read(void* out, std::size_t size, std::size_t count, void* self) {
        auto& s = *static_cast<MemoryStream*>(self);
        const std::size_t wanted = size * count;
        const std::size_t given = std::min(wanted, s.bytes->size() - s.at);
        if (given > 0) std::memcpy(out, s.bytes->data() + s.at, given);
        s.at += given;
        return size == 0 ? 0 : given / size;
    }
    static int seek(void* self, ogg_int64_t offset, int whence) {
        auto& s = *static_cast<MemoryStream*>(self);
        const auto size = static_cast<ogg_int64_t>(s.bytes->size());
        const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.at) : size;
        if (base + offset < 0 || base + offset > size) return -1;
        s.at = static_cast<std::size_t>(base + offset);
        return 0;
    }
    static long tell(void* self) { return static_cast<long>(static_cast<MemoryStream*>(self)->at); }
};

inline OggFile decodeOgg(const std::vector<std::uint8_t>& bytes) {
    OggFile ogg;
    OggVorbis_File file;
    MemoryStream stream{&bytes};
    const ov_callbacks callbacks{MemoryStream::read, MemoryStream::seek, nullptr, MemoryStream::tell};
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) {
        ogg.error = "not an Ogg Vorbis stream";
        return ogg;
    }
    const vorbis_info* info = ov_info(&file, -1);
    ogg.channels = info->channels;
    ogg.sampleRate = info->rate;
    ogg.declaredSamples = ov_pcm_total(&file, -1);
    char buffer[8192];
    int section = 0;
    for (;;) {
        const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) {
            ogg.error = "damaged audio data (libvorbisfile error " + std::to_string(got) + ")";
            break;
        }
        for (long i = 0; i + 1 < got; i += 2) {
            const auto low = static_cast<std::uint8_t>(buffer[i]);
            const auto high = static_cast<std::uint8_t>(buffer[i + 1]);
            ogg.samples.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8U)));
        }
    }
    ov_clear(&file);
    return ogg;
}

}  // namespace chorechamp::sound::testing
