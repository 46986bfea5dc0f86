// The built sound files, checked as the game and the player will meet them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog.h"
#include "core/job_table.h"
#include "ogg_reader.h"
#include "wav.h"
#include "wav_reader.h"

namespace chorechamp::sound {
namespace {

using testing::decodeOgg;
using testing::OggFile;
using testing::parseWav;
using testing::readBytes;
using testing::WavFile;

// What the game loads: "Sounds/NAME" for each of these; a track for every job in the
// table of jobs.
std::vector<std::string> jobMusic() {
    std::vector<std::string> names;
    for (const JobRow& job : JOBS) names.push_back("background" + std::to_string(job.mode));
    return names;
}
const std::vector<std::string> kMusic = jobMusic();
const std::vector<std::string> kEffects = {"Tap",       "Success", "Chop0",    "Chop1", "Pin0",  "Pin1",
                                           "Delivered", "Food",    "Firework", "Fail",  "Paint", "NotYet"};

// The built file of a sound: NAME.ogg for music, NAME.wav for effects.
std::string pathOf(const std::string& name) {
    const SoundEntry* entry = findSound(name);
    return std::string(CHORECHAMP_SOUNDS_DIR) + "/" + (entry != nullptr ? fileNameOf(*entry) : name + ".unknown");
}

// Vorbis keeps the sound, not the waveform: this much signal over the difference is
// clean music at the game's rate; a broken encoder or a shifted stream falls far below.
constexpr double kMinimumMusicSnrDb = 15.0;

double dbfs(double level) { return 20.0 * std::log10(std::max(level, 1e-9) / 32767.0); }

double peakOf(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (const std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

double rmsOf(const std::vector<std::int16_t>& samples) {
    double sum = 0.0;
    for (const std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

// What a player hears from a built file, whatever its format.
struct Heard {
    unsigned sampleRate = 0;
    std::vector<std::int16_t> samples;
};

double secondsOf(const Heard& wav) { return static_cast<double>(wav.samples.size()) / wav.sampleRate; }

// The value below which `fraction` of the entries lie.
double quantile(std::vector<double> values, double fraction) {
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

WavFile loadWav(const std::string& name) {
    WavFile wav = parseWav(readBytes(pathOf(name)));
    EXPECT_EQ(wav.error, "") << pathOf(name);
    return wav;
}

OggFile loadOgg(const std::string& name) {
    OggFile ogg = decodeOgg(readBytes(pathOf(name)));
    EXPECT_EQ(ogg.error, "") << pathOf(name);
    return ogg;
}

Heard load(const std::string& name) {
    if (pathOf(name).ends_with(".ogg")) {
        OggFile ogg = loadOgg(name);
        return {static_cast<unsigned>(ogg.sampleRate), std::move(ogg.samples)};
    }
    WavFile wav = loadWav(name);
    return {wav.sampleRate, std::move(wav.samples)};
}

class EverySound : public ::testing::TestWithParam<std::string> {};
class MusicTrack : public ::testing::TestWithParam<std::string> {};
class Effect : public ::testing::TestWithParam<std::string> {};

TEST_P(Effect, IsAMono16BitPcmWavAtTheGameRate) {
    ASSERT_TRUE(std::filesystem::is_regular_file(pathOf(GetParam()))) << pathOf(GetParam()) << " was not built";
    const WavFile wav = loadWav(GetParam());
    ASSERT_EQ(wav.error, "");
    EXPECT_EQ(wav.format, 1);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.sampleRate, 22050U);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.blockAlign, 2);
    EXPECT_EQ(wav.byteRate, 44100U);
    EXPECT_EQ(wav.riffSize + 8U, wav.fileBytes);
    EXPECT_EQ(wav.fileBytes, 44U + 2U * wav.samples.size());
}

// The music as the game and a browser decode it: one Vorbis channel at the game's
// rate, exactly as long as the loop that was rendered (a longer or shorter stream
// would put a gap or a jump at every repeat), and close to it sample by sample.
TEST_P(MusicTrack, IsAMonoVorbisStreamAtTheGameRateAndSoundsLikeItsRender) {
    ASSERT_TRUE(std::filesystem::is_regular_file(pathOf(GetParam()))) << pathOf(GetParam()) << " was not built";
    const OggFile ogg = loadOgg(GetParam());
    ASSERT_EQ(ogg.error, "");
    EXPECT_EQ(ogg.channels, 1);
    EXPECT_EQ(ogg.sampleRate, kSampleRate);
    const Buffer rendered = findSound(GetParam())->render();
    EXPECT_EQ(ogg.declaredSamples, static_cast<std::int64_t>(rendered.size()));
    ASSERT_EQ(ogg.samples.size(), rendered.size());
    double signal = 0.0;
    double noise = 0.0;
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        const double want = static_cast<double>(rendered[i]) * 32767.0;
        signal += want * want;
        noise += (ogg.samples[i] - want) * (ogg.samples[i] - want);
    }
    EXPECT_GT(10.0 * std::log10(signal / std::max(noise, 1.0)), kMinimumMusicSnrDb) << "the encoding is too lossy";
}

TEST_P(EverySound, IsAudibleAndNeverClips) {
    const Heard wav = load(GetParam());
    ASSERT_FALSE(wav.samples.empty());
    EXPECT_GT(dbfs(rmsOf(wav.samples)), -40.0);
    // Nothing reaches full scale: the loudest sounds peak 3 dB below it.
    EXPECT_LT(dbfs(peakOf(wav.samples)), -1.0);
}

TEST_P(MusicTrack, LastsSixteenToTwentyFourSecondsAndSitsUnderTheEffects) {
    const Heard wav = load(GetParam());
    EXPECT_GE(secondsOf(wav), 16.0);
    EXPECT_LE(secondsOf(wav), 24.0);
    EXPECT_LE(dbfs(peakOf(wav.samples)), -5.0);
    const double rms = dbfs(rmsOf(wav.samples));
    EXPECT_GT(rms, -32.0);
    EXPECT_LT(rms, -14.0);
}

// Played on repeat, the join from the last sample back to the first must look like
// any other moment of the track: no jump in level and no kink in its slope.
TEST_P(MusicTrack, LoopsWithoutAClick) {
    const Heard wav = load(GetParam());
    const std::vector<std::int16_t>& s = wav.samples;
    ASSERT_GT(s.size(), 3U);
    const std::size_t n = s.size();
    std::vector<double> steps;
    std::vector<double> kinks;
    for (std::size_t i = 2; i < n; ++i) {
        steps.push_back(std::abs(s[i] - s[i - 1]));
        kinks.push_back(std::abs(s[i] - 2 * s[i - 1] + s[i - 2]));
    }
    const double seamStep = std::abs(s[0] - s[n - 1]);
    const double seamKink = std::abs(s[0] - 2 * s[n - 1] + s[n - 2]);
    EXPECT_LE(seamStep, quantile(steps, 0.99)) << "the loop jumps at the join";
    EXPECT_LE(seamKink, quantile(kinks, 0.99)) << "the loop's slope breaks at the join";
}

TEST_P(Effect, IsShortStartsAndEndsInSilenceAndPeaksNearMinus3Db) {
    const Heard wav = load(GetParam());
    EXPECT_GE(secondsOf(wav), 0.05);
    EXPECT_LE(secondsOf(wav), 1.5);
    EXPECT_NEAR(dbfs(peakOf(wav.samples)), -3.0, 0.5);
    ASSERT_FALSE(wav.samples.empty());
    // A sound that starts or stops mid-wave clicks.
    EXPECT_LE(std::abs(wav.samples.front()), 64);
    EXPECT_LE(std::abs(wav.samples.back()), 64);
    // And it eases in and out rather than jumping in the first or last millisecond.
    const std::size_t edge = wav.sampleRate / 1000;
    for (std::size_t i = 0; i < edge; ++i) {
        EXPECT_LE(std::abs(wav.samples[i]), 16384) << "sample " << i;
        EXPECT_LE(std::abs(wav.samples[wav.samples.size() - 1 - i]), 16384) << "sample from the end " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Music, EverySound, ::testing::ValuesIn(kMusic));
INSTANTIATE_TEST_SUITE_P(Effects, EverySound, ::testing::ValuesIn(kEffects));
INSTANTIATE_TEST_SUITE_P(Music, MusicTrack, ::testing::ValuesIn(kMusic));
INSTANTIATE_TEST_SUITE_P(Effects, Effect, ::testing::ValuesIn(kEffects));

// Compressed, the music is no longer most of what a web page downloads.
TEST(SoundSet, MusicShipsAtASixthOfItsSizeAsWav) {
    for (const std::string& name : kMusic) {
        const OggFile ogg = loadOgg(name);
        const auto wavBytes = 44U + 2U * ogg.samples.size();
        EXPECT_LT(std::filesystem::file_size(pathOf(name)) * 6U, wavBytes) << name;
    }
}

TEST(SoundSet, StaysSmallEnoughToShip) {
    std::uintmax_t total = 0;
    for (const auto& list : {kMusic, kEffects}) {
        for (const std::string& name : list) total += std::filesystem::file_size(pathOf(name));
    }
    EXPECT_LT(total, 8U * 1024U * 1024U);
}

// The build must give the same bytes every time, whatever order the sounds are made
// in: render a track and an effect on their own, twice, and compare with the files.
TEST(SoundSet, RendersTheSameBytesAsTheBuiltFiles) {
    for (const std::string name : {"background3", "Food"}) {
        const SoundEntry* entry = findSound(name);
        ASSERT_NE(entry, nullptr) << name;
        const std::vector<std::uint8_t> first = encodeFile(*entry, entry->render());
        EXPECT_EQ(first, encodeFile(*entry, entry->render())) << name << " differs between two renders";
        EXPECT_EQ(first, readBytes(pathOf(name))) << name << " differs from the built file";
    }
}

}  // namespace
}  // namespace chorechamp::sound
