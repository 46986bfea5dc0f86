// A tiny step sequencer for the background music.
//
// A song is a key, a tempo, a chord line and a handful of parts. Each part is a line
// of whitespace-separated tokens, one token per step (steps are stepsPerBeat to the
// beat); '|' marks bar lines for the reader and is otherwise ignored. A part's line
// repeats until the song is full, so a one-bar drum groove is written once.
//
//   every part   .  rest          -  hold the previous note one more step
//   melody       5  scale degree of the key (1-7), b5 / #5 flattened / sharpened,
//                   5' an octave up, 5, an octave down
//   harmony      1 3 5 7 8  root, third, fifth, seventh, octave of the current chord;
//                   c  the whole chord; octave marks as for the melody
//   drum         x  hit   X  accented hit   o  ghost hit
//   any note may end in ! (accent) or ? (softer)
//
// The chord line has one token per beat: a scale degree for the diatonic triad on it
// ("5"), "57" for its seventh chord, "-" to keep the chord.
//
// The song renders as one seamless loop: time wraps round, so the ring-out of the
// last bar's notes (and their echoes) sounds over the first bar exactly as it would
// when the track repeats. Playing the file on repeat is the same as the song
// carrying on for ever.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dsp.h"
#include "instruments.h"

namespace chorechamp::sound {

enum class PartKind { Melody, Harmony, Drum };

struct Part {
    PartKind kind = PartKind::Melody;
    Instrument instrument;
    std::string pattern;
    double gain = 1.0;
    int baseNote = 60;          // melody: MIDI note of degree 1; harmony: lowest note chords sit on
    double legato = 0.9;        // fraction of the written length a note is held
    double strumSeconds = 0.0;  // whole chords: delay between successive chord tones
};

struct Song {
    std::string name;
    int tonic = 60;  // MIDI note of the key's tonic (any octave)
    double bpm = 120.0;
    int beatsPerBar = 4;
    int stepsPerBeat = 2;
    int bars = 8;
    double swing = 0.0;  // fraction of a step every off-beat step is played late
    std::string chords;
    std::vector<Part> parts;
    double echoSeconds = 0.0;
    double echoFeedback = 0.0;
    double echoMix = 0.0;
    // Tracks are levelled to the same average loudness, but never let a peak
    // above the ceiling, which keeps the music well under the -3 dB effects.
    double loudnessDb = -21.0;  // RMS
    double peakCeilingDb = -6.0;
    std::uint64_t seed = 1;
};

// Samples in one step; the loop is a whole number of steps and so of bars.
std::size_t stepSamples(const Song& song);
std::size_t loopSamples(const Song& song);

// The finished loop, exactly loopSamples(song) long, or that loop played through
// `playThroughs` times back to back (which is how the seam is checked: a seamless
// loop played twice is the same loop twice). Throws std::invalid_argument when a
// pattern cannot be read or does not fit the song's length.
Buffer renderSong(const Song& song, int playThroughs = 1);

}  // namespace chorechamp::sound
