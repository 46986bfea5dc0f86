// The sequencer's promises: patterns that do not fit are refused, sound that rings
// past the end of the loop comes back in at the start, and so every job's track
// played on repeat is exactly the song carrying on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "music.h"
#include "songs.h"

namespace chorechamp::sound {
namespace {

Song oneBellSong(const std::string& pattern) {
    Song song;
    song.name = "test";
    song.bpm = 50;  // a bar long enough to hold the bell's whole ring
    song.bars = 1;
    song.chords = "1 - - -";
    Part bell;
    bell.kind = PartKind::Melody;
    bell.instrument = modal(voices::glassBell());
    bell.pattern = pattern;
    song.parts = {bell};
    return song;
}

double peakBetween(const Buffer& buffer, std::size_t from, std::size_t to) {
    double peak = 0.0;
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, static_cast<double>(std::fabs(buffer[i])));
    return peak;
}

TEST(Sequencer, RefusesABarWithAStepMissing) {
    EXPECT_THROW(renderSong(oneBellSong(". . . 1 | . . .")), std::invalid_argument);
    EXPECT_THROW(renderSong(oneBellSong(". . . 9 . . . .")), std::invalid_argument);
}

TEST(Sequencer, TheLastNoteRingsOnIntoTheStartOfTheLoop) {
    // One bell struck on the final eighth of the bar.
    const Buffer loop = renderSong(oneBellSong(". . . . . . . 1"));
    ASSERT_EQ(loop.size(), loopSamples(oneBellSong(". . . . . . . 1")));
    const std::size_t lastStep = 7 * stepSamples(oneBellSong(". . . . . . . 1"));
    const double struck = peakBetween(loop, lastStep, loop.size());
    const double wrapped = peakBetween(loop, 0, samplesFor(0.2));
    // The bell's tail, not silence, is what the loop opens with...
    EXPECT_GT(wrapped, 0.2 * struck);
    // ...and joins the end no more sharply than the ringing bell moves anyway.
    double ringingStep = 0.0;
    for (std::size_t i = loop.size() - 200; i < loop.size(); ++i) {
        ringingStep = std::max(ringingStep, static_cast<double>(std::fabs(loop[i] - loop[i - 1])));
    }
    EXPECT_LE(std::fabs(loop.front() - loop.back()), ringingStep);
}

class JobTrack : public ::testing::TestWithParam<int> {};

TEST_P(JobTrack, PlayedTwiceIsTheSameLoopTwiceWithNoSeam) {
    const Song song = jobSong(GetParam());
    const Buffer once = renderSong(song);
    const Buffer twice = renderSong(song, 2);
    ASSERT_EQ(twice.size(), 2 * once.size());
    // In `twice` the first pass's last notes and echoes ring on into the second pass
    // with no wrapping involved there; `once` must already hold them at its start.
    double worst = 0.0;
    std::size_t worstAt = 0;
    for (std::size_t i = 0; i < twice.size(); ++i) {
        const double difference = std::fabs(twice[i] - once[i % once.size()]);
        if (difference > worst) {
            worst = difference;
            worstAt = i;
        }
    }
    EXPECT_LT(worst, 1e-4) << song.name << " differs at " << timeAt(worstAt) << " s";
}

INSTANTIATE_TEST_SUITE_P(AllJobs, JobTrack, ::testing::Range(1, JOB_COUNT + 1));

}  // namespace
}  // namespace chorechamp::sound
