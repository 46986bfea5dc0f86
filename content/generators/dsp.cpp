/*
 * Generates, filters and finishes sound samples. Noise, the sine oscillator and the filters handle
 * one sample per call and carry state between calls, so each independent signal needs its own
 * object, fed in order. The saw and pulse keep no state and take their phase from the caller. On
 * finished buffers, remove the offset before fading, since a later shift would lift the ends off
 * zero, and set the peak last, since a fade can lower it.
 */
#include "dsp.h"

#include <algorithm>
#include <cmath>

namespace chorechamp::sound {

std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kSampleRate));
}

double timeAt(std::size_t index) { return static_cast<double>(index) / kSampleRate; }

double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double dbToGain(double db) { return std::pow(10.0, db / 20.0); }

namespace {
constexpr std::uint64_t kPcgMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kPcgIncrement = 1442695040888963407ULL;
}  // namespace

// The first step moves the state off zero; the second carries the added seed through the
// multiplier before any output is used.
Rng::Rng(std::uint64_t seed) {
    next();
    state_ += seed;
    next();
}

std::uint32_t Rng::next() {
    const std::uint64_t old = state_;
    state_ = old * kPcgMultiplier + kPcgIncrement;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    // The rotation is the state's top five bits, 0 to 31. For 0, the mask turns a left shift by
    // 32, which is undefined, into a shift by 0.
    return (xorShifted >> rotation) | (xorShifted << ((32U - rotation) & 31U));
}

double Rng::uniform() { return static_cast<double>(next()) / 4294967296.0; }

double Rng::bipolar() { return 2.0 * uniform() - 1.0; }

Svf::Out Svf::process(double input, double cutoffHz, double q) {
    // The tangent below grows without bound towards half the sample rate, so the cutoff stops at
    // 9922.5 Hz.
    const double cutoff = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(kPi * cutoff / kSampleRate);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // Both integrator memories feed v1 and v2, so they may change only once those are computed.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, input - k * v1 - v2};
}

double OnePole::lowpass(double input, double cutoffHz) {
    const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
    state_ += a * (input - state_);
    return state_;
}

namespace {
// Correction around a waveform jump at phase 0, spread over one sample either side.
double polyBlep(double t, double dt) {
    // Just after the jump the result climbs from -1 to 0, and just before it from 0 to 1.
    // Subtracted from the saw, this brings both sides of the jump to 0.
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}
}  // namespace

double blepSaw(double phase, double phaseStep) { return 2.0 * phase - 1.0 - polyBlep(phase, phaseStep); }

double blepPulse(double phase, double phaseStep, double width) {
    // Measures phase from the falling edge: with width 0.35, phase 0.6 becomes 1.25 and wraps to
    // 0.25.
    double shifted = phase + 1.0 - width;
    shifted -= std::floor(shifted);
    const double naive = phase < width ? 1.0 : -1.0;
    // Subtracting the pulse's average keeps narrow pulses centred on zero.
    return naive + polyBlep(phase, phaseStep) - polyBlep(shifted, phaseStep) - (2.0 * width - 1.0);
}

double SineOsc::next(double hz) {
    const double value = std::sin(kTwoPi * phase_);
    phase_ += hz / kSampleRate;
    phase_ -= std::floor(phase_);
    return value;
}

void mixInto(Buffer& target, const Buffer& source, std::size_t offset, double gain) {
    if (target.size() < offset + source.size()) target.resize(offset + source.size(), 0.0F);
    for (std::size_t i = 0; i < source.size(); ++i) {
        target[offset + i] += static_cast<float>(source[i] * gain);
    }
}

void fadeEdges(Buffer& buffer, double fadeInSeconds, double fadeOutSeconds) {
    const std::size_t n = buffer.size();
    // A minimum of one sample avoids dividing by zero and still silences the end sample when the
    // fade is zero. In short buffers the two fades may overlap, and their gains multiply.
    const std::size_t fadeIn = std::min(n, std::max<std::size_t>(1, samplesFor(fadeInSeconds)));
    const std::size_t fadeOut = std::min(n, std::max<std::size_t>(1, samplesFor(fadeOutSeconds)));
    for (std::size_t i = 0; i < fadeIn; ++i) {
        buffer[i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(fadeIn));
    }
    for (std::size_t i = 0; i < fadeOut; ++i) {
        buffer[n - 1 - i] *= static_cast<float>(static_cast<double>(i) / static_cast<double>(fadeOut));
    }
}

double peakOf(const Buffer& buffer) {
    double peak = 0.0;
    for (const float sample : buffer) peak = std::max(peak, static_cast<double>(std::fabs(sample)));
    return peak;
}

double rmsOf(const Buffer& buffer) {
    if (buffer.empty()) return 0.0;
    double sum = 0.0;
    for (const float sample : buffer) sum += static_cast<double>(sample) * sample;
    return std::sqrt(sum / static_cast<double>(buffer.size()));
}

void normalizePeak(Buffer& buffer, double peakDb) {
    const double peak = peakOf(buffer);
    if (peak <= 0.0) return;
    const double scale = dbToGain(peakDb) / peak;
    for (float& sample : buffer) sample = static_cast<float>(sample * scale);
}

void removeDc(Buffer& buffer) {
    if (buffer.empty()) return;
    double sum = 0.0;
    for (const float sample : buffer) sum += sample;
    const double mean = sum / static_cast<double>(buffer.size());
    for (float& sample : buffer) sample = static_cast<float>(sample - mean);
}

}  // namespace chorechamp::sound
