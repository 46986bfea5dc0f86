// The sequencer's two promises: patterns that do not fit are refused, and sound
// that rings past the end of the loop comes back in at the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "music.h"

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

}  // namespace
}  // namespace chorechamp::sound
