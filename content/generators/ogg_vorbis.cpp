#include "ogg_vorbis.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <ogg/ogg.h>
#include <vorbis/vorbisenc.h>

namespace chorechamp::sound {

namespace {

// Any fixed value: players never see it, and a random one would make every build's
// files differ.
constexpr int kStreamSerial = 0x43484d50;

// Frames handed to the encoder at a time; any size gives the same stream.
constexpr std::size_t kChunk = 4096;

// libvorbis and libogg keep their state in C structs that must be cleared in reverse
// order on every path out, a throw included.
class Encoder {
public:
    Encoder(int sampleRate, float quality) {
        // libvorbis quietly clamps a quality outside its scale; a caller asking for
        // one has made a mistake worth hearing about.
        if (!(quality >= -0.1f && quality <= 1.0f))
            throw std::runtime_error("Vorbis quality " + std::to_string(quality) + " is outside -0.1 … 1.0");
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, 1, sampleRate, quality) != 0) {
            vorbis_info_clear(&info_);
            throw std::runtime_error("libvorbis cannot encode mono at " + std::to_string(sampleRate) +
                                     " Hz with quality " + std::to_string(quality));
        }
        vorbis_comment_init(&comment_);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, kStreamSerial);
    }
    ~Encoder() {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    // The three header packets, on pages of their own as the format asks, so a
    // decoder has the whole setup before the first audio page.
    void writeHeaders() {
        ogg_packet identification;
        ogg_packet comments;
        ogg_packet codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &identification, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &identification);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) append(page);
    }

    // Samples in; an empty span marks the end of the stream.
    void write(const float* samples, std::size_t count) {
        if (count > 0) {
            float** channels = vorbis_analysis_buffer(&dsp_, static_cast<int>(count));
            std::copy(samples, samples + count, channels[0]);
        }
        vorbis_analysis_wrote(&dsp_, static_cast<int>(count));
        drain();
    }

    std::vector<std::uint8_t> finish() {
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) append(page);
        return std::move(bytes_);
    }

private:
    void drain() {
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page) != 0) append(page);
            }
        }
    }

    void append(const ogg_page& page) {
        bytes_.insert(bytes_.end(), page.header, page.header + page.header_len);
        bytes_.insert(bytes_.end(), page.body, page.body + page.body_len);
    }

    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::vector<std::uint8_t> encodeOggVorbis(const Buffer& samples, int sampleRate, float quality) {
    Encoder encoder(sampleRate, quality);
    encoder.writeHeaders();
    for (std::size_t at = 0; at < samples.size(); at += kChunk) {
        encoder.write(samples.data() + at, std::min(kChunk, samples.size() - at));
    }
    encoder.write(nullptr, 0);
    return encoder.finish();
}

}  // namespace chorechamp::sound
