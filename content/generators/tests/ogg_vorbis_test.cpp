// The Ogg Vorbis encoder's promises, checked by decoding with libvorbisfile: any
// length comes back exactly, settings libvorbis refuses are a clear error, and the
// game's resource store reads a track's playing time from the file it ships as.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog.h"
#include "engine/resource_store.h"
#include "ogg_reader.h"
#include "ogg_vorbis.h"
#include "wav_reader.h"

namespace chorechamp::sound {
namespace {

using testing::decodeOgg;
using testing::OggFile;
using testing::readBytes;

Buffer tone(std::size_t count, int sampleRate) {
    Buffer samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<float>(0.5 * std::sin(kTwoPi * 440.0 * static_cast<double>(i) / sampleRate));
    }
    return samples;
}

struct Length {
    std::size_t samples;
    int sampleRate;
};

class EncodedLength : public ::testing::TestWithParam<Length> {};

// Lengths around the encoder's block and chunk sizes, and at two rates.
TEST_P(EncodedLength, DecodesToExactlyTheSamplesGiven) {
    const Buffer samples = tone(GetParam().samples, GetParam().sampleRate);
    const OggFile ogg = decodeOgg(encodeOggVorbis(samples, GetParam().sampleRate));
    ASSERT_EQ(ogg.error, "");
    EXPECT_EQ(ogg.channels, 1);
    EXPECT_EQ(ogg.sampleRate, GetParam().sampleRate);
    EXPECT_EQ(ogg.samples.size(), samples.size());
    EXPECT_EQ(ogg.declaredSamples, static_cast<std::int64_t>(samples.size()));
    // Not silence: the tone's level survives (0.5 peak is about 11585 RMS).
    double sum = 0.0;
    for (const std::int16_t s : ogg.samples) sum += static_cast<double>(s) * s;
    EXPECT_NEAR(std::sqrt(sum / static_cast<double>(ogg.samples.size())), 11585.0, 11585.0 * 0.2);
}

INSTANTIATE_TEST_SUITE_P(Table, EncodedLength,
                         ::testing::Values(Length{1000, kSampleRate}, Length{4096, kSampleRate},
                                           Length{4097, kSampleRate}, Length{3 * kSampleRate + 7, kSampleRate},
                                           Length{44100, 44100}),
                         [](const auto& tested) { return "case" + std::to_string(tested.index); });

TEST(Encoder, RefusesSettingsLibvorbisCannotEncode) {
    const Buffer samples = tone(1000, kSampleRate);
    EXPECT_THROW(encodeOggVorbis(samples, kSampleRate, 3.0f), std::runtime_error);
    EXPECT_THROW(encodeOggVorbis(samples, kSampleRate, -0.5f), std::runtime_error);
    EXPECT_THROW(encodeOggVorbis(samples, 0), std::runtime_error);
    EXPECT_THROW(encodeOggVorbis(samples, -22050), std::runtime_error);
}

// The store's clip length is what says when a sound that does not loop has ended.
TEST(MusicClip, TheStoreReadsItsPlayingTimeFromTheOggFile) {
    engine::ResourceStore store({CHORECHAMP_BUILD_CONTENT_DIR});
    for (const SoundEntry& entry : catalog()) {
        if (entry.kind != SoundKind::Music) continue;
        const auto clip = std::dynamic_pointer_cast<const engine::ClipResource>(store.load("Sounds/" + entry.name));
        ASSERT_NE(clip, nullptr) << entry.name;
        EXPECT_TRUE(clip->file().ends_with(".ogg")) << clip->file();
        const OggFile ogg = decodeOgg(readBytes(clip->file()));
        ASSERT_EQ(ogg.error, "") << clip->file();
        EXPECT_NEAR(clip->duration(), static_cast<double>(ogg.samples.size()) / kSampleRate, 1e-4) << entry.name;
    }
}

}  // namespace
}  // namespace chorechamp::sound
