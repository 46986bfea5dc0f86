// The jobs' little tunes. Each job gets its own key, tempo and instruments so the player
// can tell the jobs apart by ear; all of them are major-key, bouncy and kept soft so
// the game's effects sit clearly on top. Every melody's last bar leads back into its
// first, because the tracks loop for as long as the job lasts.
#include "songs.h"

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace chorechamp::sound {

namespace {

Part melody(Instrument instrument, int baseNote, double gain, std::string pattern) {
    Part part;
    part.kind = PartKind::Melody;
    part.instrument = std::move(instrument);
    part.baseNote = baseNote;
    part.gain = gain;
    part.pattern = std::move(pattern);
    return part;
}

Part harmony(Instrument instrument, int baseNote, double gain, std::string pattern) {
    Part part = melody(std::move(instrument), baseNote, gain, std::move(pattern));
    part.kind = PartKind::Harmony;
    return part;
}

// A part whose notes sound for their whole written length.
Part held(Part part) {
    part.legato = 1.0;
    return part;
}

// Whole chords spread a little in time, like a hand strumming down the strings.
Part strummed(Part part, double secondsBetweenStrings) {
    part.strumSeconds = secondsBetweenStrings;
    return part;
}

Part drum(Buffer (*hit)(const Note&, Rng&), double gain, std::string pattern) {
    Part part;
    part.kind = PartKind::Drum;
    part.instrument = hit;
    part.gain = gain;
    part.pattern = std::move(pattern);
    return part;
}

// Chop logs: woody plucks over a steady axe-like wood-block backbeat. G major.
Song chopLogs() {
    return {
        .name = "chop logs",
        .tonic = 67,
        .bpm = 112,
        .bars = 8,
        .chords = "1 - - - | 4 - - - | 5 - - - | 1 - - - | 6 - - - | 4 - - - | 2 - 5 - | 57 - - -",
        .parts =
            {
                melody(modal(voices::woodPluck()), 67, 0.55,
                       "1 . 3 . 5 - 3 . | 4 . 6 . 1' - 6 . | 5 . 7 . 2' - 7 5 | 3 - 5 - 1' - . . | "
                       "6 . 1' . 3' - 2' 1' | 1' . 6 . 4 - 6 . | 2 . 4 . 5 . 7 . | 2' - 1' 7 6 - 5 ."),
                harmony(modal(voices::woodPluck()), 55, 0.22, ". . c . . . c ."),
                harmony(modal(voices::roundBass()), 43, 0.65, "1 . . 1 5 . . ."),
                drum(drums::softKick, 0.7, "x . . . x . . ."),
                drum(drums::woodBlockLow, 0.7, ". . x . . . x . | . . x . . . x . | . . x . . . x . | . . x . . . x x"),
                drum(drums::shaker, 0.5, "x o x o x o x o"),
            },
        .seed = 101,
    };
}

// Deliver packages: a bouncy octave bass and a chirpy square lead, like driving a
// little van down a sunny street. F major, the quickest of the set.
Song deliverPackages() {
    return {
        .name = "deliver packages",
        .tonic = 65,
        .bpm = 132,
        .bars = 12,
        .chords =
            "1 - - - | 4 - - - | 5 - - - | 1 - - - | 1 - - - | 4 - - - | "
            "2 - - - | 5 - - - | 6 - - - | 4 - - - | 1 - - - | 57 - - -",
        .parts =
            {
                melody(synth(voices::squareLead()), 65, 0.38,
                       "5 . 5 6 5 . 3 . | 4 . 4 5 6 . 4 . | 2 . 5 . 7, . 2 . | 1 - 3 - 5 - . . | "
                       "5 . 5 6 5 . 3 . | 4 . 6 . 1' . 6 . | 2' . 1' . 6 . 4 . | 5 - - . 7, . 2 . | "
                       "3 . 6 . 1' - 6 . | 4 . 6 . 1' - 2' . | 3' - 1' . 5 . 1' . | 2' . 7 . 5 . 7 ."),
                harmony(synth(voices::organStab()), 57, 0.3, ". c . c . c . c"),
                harmony(synth(voices::bouncyBass()), 41, 0.55, "1 . 8 . 1 5 8 ."),
                drum(drums::kick, 0.6, "x . . x x . . ."),
                drum(drums::snare, 0.8, ". . x . . . x . | . . x . . . x . | . . x . . . x . | . . x . . x x X"),
                drum(drums::hat, 0.7, "x o x o x o x o"),
            },
        .seed = 202,
    };
}

// Feed animals: a marimba waltz, oom-pah-pah, light as a hen's step. C major, 3/4.
Song feedAnimals() {
    return {
        .name = "feed animals",
        .tonic = 72,
        .bpm = 150,
        .beatsPerBar = 3,
        .bars = 16,
        .chords =
            "1 - - | 1 - - | 4 - - | 1 - - | 5 - - | 5 - - | 1 - - | 1 - - | "
            "4 - - | 4 - - | 1 - - | 6 - - | 2 - - | 5 - - | 1 - - | 57 - -",
        .parts =
            {
                melody(modal(voices::marimba()), 72, 0.6,
                       "3 - 4 . 5 . | 1' - 5 . 3 . | 4 - 6 . 1' . | 5 - - - . . | "
                       "2 - 4 . 7 . | 2' - 7 . 5 . | 3 - 5 . 1' . | 1' - - - . . | "
                       "6 - 1' . 6 . | 4 - 6 . 4 . | 3 - 5 . 3 . | 6, - 1 . 3 . | "
                       "2 - 4 . 6 . | 5 - 7 . 2' . | 1' - 5 . 3 . | 2 - 5, . 7, ."),
                harmony(modal(voices::marimba()), 60, 0.22, ". . c . c ."),
                harmony(modal(voices::roundBass()), 48, 0.8, "1 . . . . . | 5, . . . . ."),
                drum(drums::softKick, 0.55, "x . . . . ."),
                drum(drums::shaker, 0.4, "x o x o x o"),
                drum(drums::woodBlockHigh, 0.4, ". . . . . . | . . . . . . | . . . . . . | . . x . x x"),
            },
        .seed = 303,
    };
}

// Inspect bottles: glassy bells and a twinkling arpeggio with little bottle clinks,
// in a gentle echo. E major, unhurried.
Song inspectBottles() {
    return {
        .name = "inspect bottles",
        .tonic = 76,
        .bpm = 100,
        .bars = 8,
        .chords = "1 - - - | 3 - - - | 4 - - - | 5 - - - | 6 - - - | 4 - - - | 2 - - - | 57 - - -",
        .parts =
            {
                melody(modal(voices::glassBell()), 76, 0.45,
                       "5 - - - 3 - 1 - | 5 - - - 7 - 5 - | 6 - - - 4 - 1' - | 7 - - - 5 - 2' - | "
                       "1' - - - 6 - 3 - | 4 - 6 - 1' - 6 - | 2' - 1' - 6 - 4 - | 5 - - - 7 - - -"),
                harmony(modal(voices::glassBell()), 64, 0.16, "1 3 5 8 5 3 5 8"),
                harmony(synth(voices::subBass()), 40, 0.55, "1 - - - 5 - - -"),
                drum(drums::softKick, 0.5, "x . . . . . x ."),
                drum(drums::clink, 0.35, ". . . x . . . x"),
                drum(drums::shaker, 0.45, "o o x o o o x o"),
            },
        .echoSeconds = 0.45,  // a dotted eighth
        .echoFeedback = 0.35,
        .echoMix = 0.3,
        .seed = 404,
    };
}

// Paint a fence: warm pads and soft electric keys with brush swishes, a lazy summer
// afternoon. D major, the slowest of the set, with a little swing.
Song paintFence() {
    return {
        .name = "paint a fence",
        .tonic = 62,
        .bpm = 88,
        .bars = 8,
        .swing = 0.15,
        .chords = "1 - - - | 5 - - - | 6 - - - | 4 - - - | 1 - - - | 5 - - - | 4 - - - | 5 - - -",
        .parts =
            {
                melody(fm(voices::softKeys()), 74, 0.45,
                       "3 - - 2 1 - 2 3 | 2 - - - 7, - 5, - | 1 - - 2 3 - 5 - | 6 - - - 4 - . . | "
                       "3 - - 2 1 - 2 3 | 5 - - 4 2 - 7, - | 1 - 4 - 6 - 4 - | 5 - - - - - 2 -"),
                held(harmony(synth(voices::softPad()), 57, 0.35, "c - - - - - - -")),
                harmony(synth(voices::subBass()), 38, 0.4, "1 - - - - . 1 -"),
                drum(drums::softKick, 0.45, "x . . . . . . ."),
                drum(drums::brush, 0.7, ". . x . . . x ."),
            },
        .echoSeconds = 0.34,  // an eighth
        .echoFeedback = 0.3,
        .echoMix = 0.25,
        .seed = 505,
    };
}

// Fill shelves: busy pizzicato strings with a tick-tock wood-block clock, stacking
// tins in neat rows. B-flat major.
Song fillShelves() {
    return {
        .name = "fill shelves",
        .tonic = 70,
        .bpm = 104,
        .bars = 8,
        .chords = "1 - - - | 4 - - - | 5 - - - | 1 - - - | 6 - - - | 2 - - - | 4 - - - | 57 - - -",
        .parts =
            {
                melody(modal(voices::pizzicato()), 70, 0.5,
                       "1 3 5 3 1' . 5 . | 6 . 4 6 1' . 6 . | 7 . 5 7 2' . 7 . | 1' . 5 3 1 . . . | "
                       "3 5 6 5 3 . 1 . | 2 4 6 4 2 . 4 . | 4 6 1' 6 4 . 6 . | 5 . 7 . 2' . 7 5"),
                harmony(modal(voices::pizzicato()), 58, 0.28, "1 . 5 . 8 . 5 ."),
                harmony(modal(voices::pizzicato()), 46, 0.75, "1 . . . 5, . . ."),
                drum(drums::softKick, 0.5, "x . . . x . . ."),
                drum(drums::woodBlockHigh, 0.5, "x . . . x . . ."),
                drum(drums::woodBlockLow, 0.5, ". . x . . . x ."),
                drum(drums::hat, 0.8, ". x . x . x . x"),
            },
        .seed = 606,
    };
}

// Mow a lawn: a carefree whistled tune over a strummed ukulele and hand claps.
// A major.
Song mowLawn() {
    return {
        .name = "mow a lawn",
        .tonic = 69,
        .bpm = 144,
        .bars = 12,
        .chords =
            "1 - - - | 4 - - - | 1 - - - | 5 - - - | 6 - - - | 4 - - - | "
            "1 - - - | 5 - - - | 4 - - - | 5 - - - | 1 - - - | 57 - - -",
        .parts =
            {
                melody(synth(voices::whistle()), 69, 0.5,
                       "5 - - 3 5 - 1' - | 6 - - - 4 - - - | 3 - 5 - 1' - 3' - | 2' - - - 7 - . . | "
                       "1' - - 6 3 - 6 - | 4 - 6 - 1' - 6 - | 5 - - 3 1 - 3 - | 2 - - - . . 5 - | "
                       "6 - 1' - 2' - 1' - | 7 - 5 - 2' - 7 - | 1' - 5 - 3 - 5 - | 2' - - - 7 - 5 -"),
                strummed(harmony(modal(voices::ukulele()), 57, 0.16, "c . c c . c c ."), 0.012),
                harmony(modal(voices::roundBass()), 45, 0.75, "1 . . . 5 . . ."),
                drum(drums::kick, 0.5, "x . . . x . . ."),
                drum(drums::clap, 1.0, ". . x . . . x ."),
                drum(drums::shaker, 0.35, "x o x o x o x o"),
            },
        .seed = 707,
    };
}

}  // namespace

Song jobSong(int job) {
    const JobRow* row = jobOfMode(job);
    if (row == nullptr) throw std::out_of_range("there is no job " + std::to_string(job));
    static const std::map<std::string_view, Song (*)()> SONGS{
        {"chopLogs", chopLogs},     {"deliverPackages", deliverPackages}, {"feedAnimals", feedAnimals},
        {"inspectBottles", inspectBottles}, {"paintFence", paintFence},   {"fillShelves", fillShelves},
        {"mowLawn", mowLawn},
    };
    const auto song = SONGS.find(row->song);
    if (song == SONGS.end())
        throw std::out_of_range("job " + std::to_string(job) + " plays the song \"" + row->song +
                                "\", which content/generators/songs.cpp does not have");
    return song->second();
}

}  // namespace chorechamp::sound
