// Small signal-processing toolkit for the sound generator: a seeded noise source,
// oscillators, a state-variable filter and the helpers every sound ends with.
// Everything works on mono float buffers at one fixed sample rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace chorechamp::sound {

inline constexpr int kSampleRate = 22050;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

// Number of samples in `seconds` (rounded to the nearest sample).
std::size_t samplesFor(double seconds);

// Seconds since the start of a buffer at sample `index`.
double timeAt(std::size_t index);

// Equal temperament, A4 = 440 Hz = MIDI note 69.
double midiToHz(double note);

// Decibels relative to full scale to a linear gain.
double dbToGain(double db);

// PCG32: tiny, fast, and the same numbers on every platform for the same seed, so
// every noise burst in the game is reproducible byte for byte.
class Rng {
public:
    explicit Rng(std::uint64_t seed);
    std::uint32_t next();
    double uniform();  // [0, 1)
    double bipolar();  // [-1, 1)

private:
    std::uint64_t state_ = 0;
};

// Topology-preserving state-variable filter. The cutoff may move every sample.
class Svf {
public:
    struct Out {
        double low;
        double band;
        double high;
    };
    Out process(double input, double cutoffHz, double q);

private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

// One-pole low-pass, for gentle smoothing.
class OnePole {
public:
    double lowpass(double input, double cutoffHz);

private:
    double state_ = 0.0;
};

// Band-limited sawtooth and pulse (PolyBLEP); `phase` is in cycles [0, 1).
double blepSaw(double phase, double phaseStep);
double blepPulse(double phase, double phaseStep, double width);

// Sine oscillator that keeps its own phase so the pitch can glide smoothly.
class SineOsc {
public:
    explicit SineOsc(double startPhase = 0.0) : phase_(startPhase) {}
    double next(double hz);

private:
    double phase_;
};

// Adds `source * gain` into `target` starting at sample `offset`, growing `target`
// when needed.
void mixInto(Buffer& target, const Buffer& source, std::size_t offset, double gain);

// Linear fade-in and fade-out so a sound starts and ends exactly at silence.
void fadeEdges(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds);

// Largest absolute sample value.
double peakOf(const Buffer& buffer);

// Root-mean-square level (linear).
double rmsOf(const Buffer& buffer);

// Scales the buffer so its peak sits at `peakDb` dBFS. A silent buffer is left alone.
void normalizePeak(Buffer& buffer, double peakDb);

// Removes any constant offset.
void removeDc(Buffer& buffer);

}  // namespace chorechamp::sound
