/*
 * Turns a song written as text patterns into a sample buffer that loops without a seam. The chord
 * line is parsed first because harmony parts look up their chords by beat; each part then becomes
 * a list of timed events, whose notes are rendered by the part's instrument and added on a
 * circular timeline. Echo, DC removal and loudness follow on the finished mix, in that order. Song
 * text that cannot be read stops the render with an exception naming the song.
 */
#include "music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace chorechamp::sound {

namespace {

constexpr std::array<int, 7> kMajorScale = {0, 2, 4, 5, 7, 9, 11};

// Semitones above the tonic of scale degree `degree` (1 = tonic, 8 = tonic an octave up).
int degreeSemis(int degree) {
    // Degrees below 1 count as 1. Degree 9 gives index 8, one octave plus 2, so 14 semitones;
    // chord building needs such degrees because it adds up to 6 to the root's degree.
    const int zeroBased = std::max(degree, 1) - 1;
    return (zeroBased / 7) * 12 + kMajorScale[static_cast<std::size_t>(zeroBased % 7)];
}

// The remainder of a negative number is negative in C++, so 12 is added and reduced again: -3
// becomes 9.
int wrap12(int semis) { return ((semis % 12) + 12) % 12; }

struct Chord {
    int degree = 1;
    bool seventh = false;
};

struct Event {
    // Position and length are counted in steps, and the length includes the step on which the note
    // starts.
    int step = 0;
    int length = 1;
    std::vector<double> notes;  // MIDI numbers (empty for drums)
    double velocity = 1.0;
};

[[noreturn]] void fail(const Song& song, const std::string& what) {
    throw std::invalid_argument(song.name + ": " + what);
}

// Splits a line into tokens. Where the line marks bar lines, every bar must hold
// exactly `perBar` tokens, which catches a missing or extra step while composing.
std::vector<std::string> tokensOf(const Song& song, const std::string& line, int perBar) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    std::string token;
    bool marked = false;
    std::size_t barStart = 0;
    // Earlier bars are known to be full, so the bar number is exact: 32 tokens at 16 per bar means
    // bar 3. Bar lines belong only between bars, since one at the start or end of the line closes
    // an empty bar and fails.
    const auto closeBar = [&] {
        if (tokens.size() - barStart != static_cast<std::size_t>(perBar)) {
            fail(song, "bar " + std::to_string(barStart / static_cast<std::size_t>(perBar) + 1) + " of '" +
                           line.substr(0, 24) + "...' has " + std::to_string(tokens.size() - barStart) +
                           " steps, not " + std::to_string(perBar));
        }
        barStart = tokens.size();
    };
    while (in >> token) {
        if (token == "|") {
            marked = true;
            closeBar();
        } else {
            tokens.push_back(token);
        }
    }
    // The last bar has no bar line after it, so it is checked here. Lines without bar lines are
    // not checked per bar.
    if (marked) closeBar();
    return tokens;
}

std::vector<Chord> parseChords(const Song& song) {
    std::vector<Chord> beats;
    for (const std::string& token : tokensOf(song, song.chords, song.beatsPerBar)) {
        if (token == "-") {
            if (beats.empty()) fail(song, "the chord line starts with a hold");
            // The list holds one chord per beat, so a hold repeats the previous one: "1 - 5 -"
            // becomes 1, 1, 5, 5.
            beats.push_back(beats.back());
            continue;
        }
        // A second character '7' adds the seventh, so "57" is degree 5 with its seventh, not two
        // chords.
        const bool seventh = token.size() == 2 && token[1] == '7';
        if (token.empty() || token[0] < '1' || token[0] > '7' || (token.size() > 1 && !seventh)) {
            fail(song, "unknown chord '" + token + "'");
        }
        beats.push_back(Chord{token[0] - '0', seventh});
    }
    const int totalBeats = song.bars * song.beatsPerBar;
    // 16 chord beats fit a song of 32, but 12 do not. The empty check must come first, or the
    // remainder would divide by zero.
    if (beats.empty() || totalBeats % static_cast<int>(beats.size()) != 0) {
        fail(song, "the chord line does not divide the song into whole repeats");
    }
    return beats;
}

// Reads octave marks and accents after a token's pitch; returns semitones to add.
int readSuffix(const Song& song, const std::string& token, std::size_t from, double& velocity) {
    // Marks add up and may be mixed: "5'!" rises 12 semitones and is played 1.25 times as hard.
    // The velocity is changed in place.
    int semis = 0;
    for (std::size_t i = from; i < token.size(); ++i) {
        switch (token[i]) {
            case '\'': semis += 12; break;
            case ',': semis -= 12; break;
            case '!': velocity *= 1.25; break;
            case '?': velocity *= 0.6; break;
            default: fail(song, "cannot read '" + token + "'");
        }
    }
    return semis;
}

// Pitches of a harmony token over `chord`, voiced from the part's base note up.
std::vector<double> harmonyNotes(const Song& song, const Part& part, const Chord& chord, const std::string& token,
                                 double& velocity) {
    const int rootPitch = song.tonic + degreeSemis(chord.degree);
    // Moves the root into the octave that starts at the base note. With tonic 60, degree 5 is 67;
    // over base note 48 it becomes 55.
    const int root = part.baseNote + wrap12(rootPitch - part.baseNote);
    // Stacking scale degrees and subtracting the root makes the chord major or minor by itself:
    // the third is 5 - 2 = 3 semitones on degree 2 and 11 - 7 = 4 on degree 5.
    std::vector<int> tones = {0, degreeSemis(chord.degree + 2) - degreeSemis(chord.degree),
                              degreeSemis(chord.degree + 4) - degreeSemis(chord.degree)};
    if (chord.seventh) tones.push_back(degreeSemis(chord.degree + 6) - degreeSemis(chord.degree));

    const int shift = readSuffix(song, token, 1, velocity);
    std::vector<double> notes;
    switch (token[0]) {
        case 'c':
            // Close voicing folded into the octave above the base note, so chord
            // changes move by small steps.
            for (const int tone : tones) {
                notes.push_back(part.baseNote + wrap12(root + tone - part.baseNote) + shift);
            }
            // Folding can put the fifth below the root: 55, 59, 62 over base 48 gives 55, 59, 50.
            // Sorting restores low to high, the order in which the notes are strummed.
            std::sort(notes.begin(), notes.end());
            break;
        case '1': notes.push_back(root + shift); break;
        case '3': notes.push_back(root + tones[1] + shift); break;
        case '5': notes.push_back(root + tones[2] + shift); break;
        // Works on any chord, including one not marked as a seventh, which is why it does not read
        // `tones`.
        case '7': notes.push_back(root + degreeSemis(chord.degree + 6) - degreeSemis(chord.degree) + shift); break;
        case '8': notes.push_back(root + 12 + shift); break;
        default: fail(song, "unknown harmony token '" + token + "'");
    }
    return notes;
}

double melodyNote(const Song& song, const Part& part, const std::string& token, double& velocity) {
    std::size_t at = 0;
    int accidental = 0;
    if (token[at] == 'b' || token[at] == '#') {
        accidental = token[at] == 'b' ? -1 : 1;
        ++at;
    }
    // The length test catches an accidental with no digit after it.
    if (at >= token.size() || token[at] < '1' || token[at] > '7') fail(song, "unknown melody note '" + token + "'");
    const int degree = token[at] - '0';
    const int shift = readSuffix(song, token, at + 1, velocity);
    // Degree 1 is the part's base note, not the song's tonic, so changing the tonic alone does not
    // move a melody. "b7" over base 60 is 60 + 11 - 1 = 70.
    return part.baseNote + degreeSemis(degree) + accidental + shift;
}

std::vector<Event> parsePart(const Song& song, const Part& part, const std::vector<Chord>& chords) {
    const std::vector<std::string> tokens = tokensOf(song, part.pattern, song.beatsPerBar * song.stepsPerBeat);
    const int totalSteps = song.bars * song.beatsPerBar * song.stepsPerBeat;
    if (tokens.empty() || totalSteps % static_cast<int>(tokens.size()) != 0) {
        fail(song, "a part of " + std::to_string(tokens.size()) + " steps does not fit " + std::to_string(totalSteps) +
                       " steps");
    }
    std::vector<Event> events;
    bool sounding = false;
    for (int step = 0; step < totalSteps; ++step) {
        const std::string& token = tokens[static_cast<std::size_t>(step) % tokens.size()];
        if (token == "-") {
            // A hold after a rest only prolongs the silence, and at the very start there is no
            // event to extend. As the pattern repeats, a leading hold extends the note that ended
            // the previous repeat.
            if (sounding) ++events.back().length;
            continue;
        }
        if (token == ".") {
            sounding = false;
            continue;
        }
        Event event;
        event.step = step;
        switch (part.kind) {
            case PartKind::Melody: event.notes.push_back(melodyNote(song, part, token, event.velocity)); break;
            case PartKind::Harmony: {
                // The chord is chosen where the note starts; a held note keeps it even if the
                // chord changes underneath.
                const int beat = step / song.stepsPerBeat;
                const Chord& chord = chords[static_cast<std::size_t>(beat) % chords.size()];
                event.notes = harmonyNotes(song, part, chord, token, event.velocity);
                break;
            }
            case PartKind::Drum:
                if (token[0] == 'X') {
                    event.velocity = 1.25;
                } else if (token[0] == 'o') {
                    event.velocity = 0.45;
                } else if (token[0] != 'x') {
                    fail(song, "unknown drum hit '" + token + "'");
                }
                // Only the accents matter here. The returned semitones are dropped, so octave
                // marks do nothing on drums.
                readSuffix(song, token, 1, event.velocity);
                break;
        }
        events.push_back(event);
        sounding = true;
    }
    return events;
}

// Adds `note` into the loop at `start`, wrapping past the end back to the beginning.
void mixWrapped(Buffer& loop, const Buffer& note, std::size_t start, double gain) {
    for (std::size_t i = 0; i < note.size(); ++i) {
        loop[(start + i) % loop.size()] += static_cast<float>(note[i] * gain);
    }
}

// A feedback echo on a circular timeline: each repeat lands `delay` later, wrapping
// round, so the echoes of the last bar fall into the first.
void echoWrapped(Buffer& loop, double delaySeconds, double feedback, double mix) {
    if (delaySeconds <= 0.0 || mix <= 0.0) return;
    const std::size_t n = loop.size();
    const std::size_t delay = samplesFor(delaySeconds) % n;
    // Every repeat is taken from this copy. Reading the loop while adding to it would echo the
    // echoes again.
    const Buffer dry = loop;
    double level = mix;
    // Each repeat is weaker by `feedback` until it is too quiet to matter. A mix of 0.3 with
    // feedback 0.5 gives six repeats, the last near 0.009.
    for (std::size_t offset = delay; level > 0.005; offset = (offset + delay) % n, level *= feedback) {
        for (std::size_t i = 0; i < n; ++i) loop[(i + offset) % n] += static_cast<float>(dry[i] * level);
        if (feedback <= 0.0) break;
    }
}

}  // namespace

std::size_t stepSamples(const Song& song) { return samplesFor(60.0 / (song.bpm * song.stepsPerBeat)); }

std::size_t loopSamples(const Song& song) {
    // Multiplying the rounded step, rather than rounding the whole duration, keeps the loop an
    // exact number of steps, so the grid meets itself at the seam.
    return stepSamples(song) * static_cast<std::size_t>(song.bars * song.beatsPerBar * song.stepsPerBeat);
}

Buffer renderSong(const Song& song, int playThroughs) {
    const std::vector<Chord> chords = parseChords(song);
    const std::size_t step = stepSamples(song);
    const std::size_t length = loopSamples(song);
    const auto copies = static_cast<std::size_t>(std::max(playThroughs, 1));
    Buffer loop(length * copies, 0.0F);
    // Every note sounds once per play-through, from the very same rendered buffer.
    const auto place = [&](const Buffer& sound, std::size_t start, double gain) {
        // A sound as long as the loop would overlap its own next repeat.
        if (sound.size() >= length) fail(song, "a note rings longer than the whole loop");
        // Tails of one play-through run into the next, and those of the last wrap to the
        // beginning.
        for (std::size_t copy = 0; copy < copies; ++copy) mixWrapped(loop, sound, start + copy * length, gain);
    };
    // Swing is a fraction of a step: at 0.2, steps 1, 3, 5 and so on start a fifth of a step late.
    const auto swingDelay = static_cast<std::size_t>(std::llround(song.swing * static_cast<double>(step)));

    for (std::size_t index = 0; index < song.parts.size(); ++index) {
        const Part& part = song.parts[index];
        // Each part has its own noise so editing one part leaves the others untouched.
        Rng rng(song.seed * 1000003ULL + index);
        for (const Event& event : parsePart(song, part, chords)) {
            const std::size_t start =
                static_cast<std::size_t>(event.step) * step + (event.step % 2 == 1 ? swingDelay : 0);
            const double gate = static_cast<double>(event.length * step) * part.legato / kSampleRate;
            // A little life in the dynamics: no two hits quite alike.
            const double velocity = event.velocity * (1.0 + 0.06 * rng.bipolar());
            if (event.notes.empty()) {
                place(part.instrument(Note{0.0, gate, velocity}, rng), start, part.gain);
                continue;
            }
            for (std::size_t k = 0; k < event.notes.size(); ++k) {
                // Each further chord note starts later by strumSeconds: 0, 20 and 40 ms for 0.02.
                const std::size_t strum = samplesFor(part.strumSeconds * static_cast<double>(k));
                place(part.instrument(Note{midiToHz(event.notes[k]), gate, velocity}, rng), start + strum, part.gain);
            }
        }
    }
    echoWrapped(loop, song.echoSeconds, song.echoFeedback, song.echoMix);
    removeDc(loop);
    const double peak = peakOf(loop);
    const double rms = rmsOf(loop);
    if (peak > 0.0) {
        // The smaller gain wins, so the target loudness is reached only if the peak stays under
        // the ceiling. If loudness asks for 2.0 and the ceiling allows 1.11, 1.11 is used. The
        // peak test above keeps a silent song from dividing by zero.
        const double gain = std::min(dbToGain(song.loudnessDb) / rms, dbToGain(song.peakCeilingDb) / peak);
        for (float& sample : loop) sample = static_cast<float>(sample * gain);
    }
    return loop;
}

}  // namespace chorechamp::sound
