/*
 * Renders one note at a time into a sample buffer in three ways: decaying sine partials,
 * oscillators through a low-pass filter, and two-operator FM. The modal, synth and fm wrappers
 * bind a preset from voices to the matching renderer and yield an Instrument, while the drums
 * already have that call shape and are built from shared noise and sine helpers. Each renderer
 * sizes its buffer from the decay times, fills it, then shapes the edges last so that no later
 * step can disturb them. The only state that outlives a call is the caller's Rng, so adding or
 * dropping a random draw changes the noise of later notes from that generator.
 */
#include "instruments.h"

#include <algorithm>
#include <cmath>

namespace chorechamp::sound {

namespace {

// Partials at or above this frequency are skipped, because anything past half the sample rate
// would fold back as a wrong pitch. At a rate of 40 kHz the limit would be 18 kHz.
constexpr double kNyquistGuard = 0.45 * kSampleRate;
// exp(-7) is about -60 dB: a ring-out is inaudible after seven time constants.
constexpr double kRingOut = 7.0;

// Gives the factor to multiply a level by once per sample so that it falls to 1/e after `seconds`.
// The floor of 0.1 ms keeps a zero time from dividing by zero.
double perSampleDecay(double seconds) { return std::exp(-1.0 / (std::max(seconds, 1e-4) * kSampleRate)); }

// A sum of decaying noise shaped by a band-pass, added on top of `out`.
void addStrikeNoise(Buffer& out, double amp, double hz, double q, double decay, Rng& rng) {
    // Leaving before the first draw means a silent strike does not advance `rng`.
    if (amp <= 0.0) return;
    Svf filter;
    const double step = perSampleDecay(decay);
    double level = amp;
    // Stops at 1e-5 (-100 dB) or at the end of the buffer, whichever comes first; it never
    // lengthens `out`. From 0.25 with a decay of 8 ms that is about 10 time constants, or 81 ms.
    for (std::size_t i = 0; i < out.size() && level > 1e-5; ++i, level *= step) {
        out[i] += static_cast<float>(filter.process(rng.bipolar(), hz, q).band * level);
    }
}

// Fades in from exactly zero: the first sample is multiplied by 0 and the midpoint by 0.5. At
// least one sample is treated, even for a zero attack, which also keeps the division by `n` valid.
void applyAttack(Buffer& out, double attackSeconds) {
    const std::size_t n = std::min(out.size(), std::max<std::size_t>(1, samplesFor(attackSeconds)));
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(n);
        out[i] *= static_cast<float>(x * x * (3.0 - 2.0 * x));  // smoothstep
    }
}

void scale(Buffer& out, double gain) {
    for (float& sample : out) sample = static_cast<float>(sample * gain);
}

// A short fixed-pitch modal hit, used by the wood blocks and the glass clink.
Buffer knock(double hz, const std::vector<Partial>& partials, double noiseAmp, const Note& note, Rng& rng) {
    const ModalVoice voice{.partials = partials,
                           .attack = 0.001,
                           .noiseAmp = noiseAmp,
                           .noiseHz = hz * 2.0,
                           .noiseDecay = 0.004,
                           .maxSeconds = 0.6};
    // Only the caller's velocity gets through. The pitch is `hz`, and the fixed gate has no effect
    // because the voice leaves release at zero.
    return renderModal(voice, Note{hz, 0.1, note.velocity}, rng);
}

}  // namespace

// Sums the partials and the strike noise first, then applies attack, velocity and edge fades to
// the mix, so the noise is softened and scaled together with the tone.
Buffer renderModal(const ModalVoice& voice, const Note& note, Rng& rng) {
    double ring = 0.0;
    // The slowest partial decides the length. For the marimba that is 0.45 * 7 = 3.15 s, which its
    // maxSeconds then cuts to 2.5 s.
    for (const Partial& p : voice.partials) ring = std::max(ring, p.decay * kRingOut);
    double seconds = ring;
    // A damped voice needs no room for the full ring. With a release of 0.06 and a gate of 0.25 s,
    // 0.67 s is enough.
    if (voice.release > 0.0) seconds = std::min(seconds, note.gate + voice.release * kRingOut);
    // A ring longer than the voice allows is faded away gently rather than cut.
    const bool cut = seconds > voice.maxSeconds;
    // The extra 5 ms gives the closing fade of an uncut sound room beyond its ring-out.
    seconds = std::min(seconds, voice.maxSeconds) + 0.005;
    Buffer out(samplesFor(seconds), 0.0F);

    const std::size_t gateEnd = samplesFor(note.gate);
    for (const Partial& p : voice.partials) {
        const double hz = note.hz * p.ratio;
        if (hz >= kNyquistGuard) continue;
        // A rotating phasor is far cheaper than calling sin() every sample.
        const double w = kTwoPi * hz / kSampleRate;
        // Point (x, y) turns by the angle `w` each sample, so y runs through a sine that starts at
        // zero. Both new coordinates need the old x, which is why `nx` is held back until y is
        // updated.
        const double c = std::cos(w);
        const double s = std::sin(w);
        double x = 1.0;
        double y = 0.0;
        double amp = p.amp;
        const double held = perSampleDecay(p.decay);
        // The shorter of the two times wins, so a partial that already dies faster than the
        // release is not slowed down when the gate ends.
        const double damped = voice.release > 0.0 ? perSampleDecay(std::min(voice.release, p.decay)) : held;
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] += static_cast<float>(amp * y);
            const double nx = x * c - y * s;
            y = x * s + y * c;
            x = nx;
            amp *= i < gateEnd ? held : damped;
        }
    }
    addStrikeNoise(out, voice.noiseAmp, voice.noiseHz, voice.noiseQ, voice.noiseDecay, rng);
    applyAttack(out, voice.attack);
    scale(out, note.velocity);
    // A cut ring still has audible level at its end, so the last 30% is faded: about 0.75 s of a
    // 2.5 s marimba note.
    fadeEdges(out, 0.0005, cut ? 0.3 * seconds : 0.005);
    return out;
}

// Runs the oscillators sample by sample through one low-pass filter, with envelope, pitch and
// cutoff computed afresh each time. The length allows six release times after the gate, or after
// the attack if that is longer: a gate of 0.25 s and a release of 0.05 s give 0.55 s.
Buffer renderSynth(const SynthVoice& voice, const Note& note, Rng& rng) {
    const double seconds = std::min(std::max(note.gate, voice.attack) + voice.release * 6.0, voice.maxSeconds);
    Buffer out(samplesFor(seconds), 0.0F);
    const int unison = std::max(1, voice.unison);

    std::vector<double> phases(static_cast<std::size_t>(unison));
    std::vector<double> detune(static_cast<std::size_t>(unison), 1.0);
    for (int k = 0; k < unison; ++k) {
        // Random start phases keep unison oscillators from starting in step. They also take one
        // draw per oscillator, even for a voice without breath noise.
        phases[static_cast<std::size_t>(k)] = rng.uniform();
        if (unison > 1) {
            // Spreads the oscillators evenly from -1 to +1 times detuneCents: three at 9 cents
            // become -9, 0 and +9. A single oscillator must skip this, since it would divide by
            // zero.
            const double spread = 2.0 * k / (unison - 1) - 1.0;
            detune[static_cast<std::size_t>(k)] = std::pow(2.0, spread * voice.detuneCents / 1200.0);
        }
    }
    SineOsc sub;
    Svf breathFilter;
    Svf filter;

    // At least 1 ms, so that the divisions by `attack` are valid for a zero setting.
    const double attack = std::max(voice.attack, 0.001);
    // Level the envelope has reached when the key is let go.
    const double gateLevel =
        note.gate < attack ? note.gate / attack
                           : voice.sustain + (1.0 - voice.sustain) * std::exp(-(note.gate - attack) / voice.decay);

    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        double env = 0.0;
        // Release is tested first so that a note let go during its attack falls from the level it
        // had reached. With an attack of 0.35 s and a gate of 0.1 s that is about 0.29, and there
        // is no jump.
        if (t >= note.gate) {
            env = gateLevel * std::exp(-(t - note.gate) / voice.release);
        } else if (t < attack) {
            env = t / attack;
        } else {
            env = voice.sustain + (1.0 - voice.sustain) * std::exp(-(t - attack) / voice.decay);
        }

        // The scoop shrinks to zero while the bend grows to its full size, and each then stays
        // there. A scoop of 1.5 over 0.04 s is 0.75 semitones sharp after 0.02 s; a negative scoop
        // slides up from below.
        double semis = voice.scoopSemis * (1.0 - std::min(t / voice.scoopSeconds, 1.0)) +
                       voice.bendSemis * std::min(t / voice.bendSeconds, 1.0);
        if (voice.vibratoSemis > 0.0) {
            // Vibrato fades in over 0.2 s once its delay has passed, so short notes stay steady.
            const double depth = std::clamp((t - voice.vibratoDelay) / 0.2, 0.0, 1.0);
            semis += voice.vibratoSemis * depth * std::sin(kTwoPi * voice.vibratoHz * t);
        }
        const double hz = note.hz * std::pow(2.0, semis / 12.0);

        double osc = 0.0;
        for (std::size_t k = 0; k < phases.size(); ++k) {
            const double step = hz * detune[k] / kSampleRate;
            double& phase = phases[k];
            switch (voice.wave) {
                case Wave::Sine: osc += std::sin(kTwoPi * phase); break;
                case Wave::Saw: osc += blepSaw(phase, step); break;
                case Wave::Pulse: osc += blepPulse(phase, step, voice.pulseWidth); break;
            }
            // Phase is counted in cycles and wrapped into 0 to 1, so precision does not suffer on
            // long notes.
            phase += step;
            phase -= std::floor(phase);
        }
        // Averaging comes before the sub-octave and breath are added, so their amounts do not
        // depend on the unison count.
        osc /= static_cast<double>(unison);
        if (voice.octaveMix > 0.0) osc += voice.octaveMix * sub.next(hz * 0.5);
        // The noise band is centred on the current pitch and so follows scoop, bend and vibrato.
        if (voice.breath > 0.0) osc += voice.breath * 4.0 * breathFilter.process(rng.bipolar(), hz, 6.0).band;

        // With 300 Hz plus an envelope of 1500 Hz the cutoff starts at 1800 Hz and is near 852 Hz
        // after one filterDecay. The volume envelope is applied after the filter, so resonance
        // fades with the note.
        const double cutoff = voice.cutoffHz + voice.cutoffEnvHz * std::exp(-t / voice.filterDecay);
        out[i] = static_cast<float>(filter.process(osc, cutoff, voice.q).low * env * note.velocity);
    }
    fadeEdges(out, 0.001, 0.005);
    return out;
}

// Takes no random draws: the result depends on voice and note alone.
Buffer renderFm(const FmVoice& voice, const Note& note, Rng& /*rng*/) {
    const double seconds = std::min({note.gate + voice.release * kRingOut, voice.decay * kRingOut, voice.maxSeconds});
    Buffer out(samplesFor(seconds), 0.0F);
    double carrier = 0.0;
    double modulator = 0.0;
    // The level at the gate's end, from which the release carries on without a jump.
    const double gateLevel = std::exp(-note.gate / voice.decay);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        // The index sets how strong the overtones are, so a falling one makes the note bright at
        // first and mellow later. From 1.6 towards 0.2 it is about 0.72 after one indexDecay.
        const double index = voice.indexEnd + (voice.indexStart - voice.indexEnd) * std::exp(-t / voice.indexDecay);
        const double env =
            t < note.gate ? std::exp(-t / voice.decay) : gateLevel * std::exp(-(t - note.gate) / voice.release);
        out[i] =
            static_cast<float>(std::sin(kTwoPi * carrier + index * std::sin(kTwoPi * modulator)) * env * note.velocity);
        carrier += note.hz / kSampleRate;
        modulator += note.hz * voice.ratio / kSampleRate;
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
    }
    applyAttack(out, voice.attack);
    fadeEdges(out, 0.0005, 0.005);
    return out;
}

// The closure keeps its own copy of the voice, so the Instrument does not depend on the argument's
// lifetime. The same holds for the two wrappers below.
Instrument modal(ModalVoice voice) {
    return [voice](const Note& note, Rng& rng) { return renderModal(voice, note, rng); };
}

Instrument synth(SynthVoice voice) {
    return [voice](const Note& note, Rng& rng) { return renderSynth(voice, note, rng); };
}

Instrument fm(FmVoice voice) {
    return [voice](const Note& note, Rng& rng) { return renderFm(voice, note, rng); };
}

namespace voices {

ModalVoice woodPluck() {
    return {.partials = {{1.0, 1.0, 0.30}, {2.0, 0.45, 0.16}, {3.0, 0.25, 0.09}, {4.1, 0.12, 0.05}, {5.3, 0.06, 0.03}},
            .noiseAmp = 0.25,
            .noiseHz = 1800.0,
            .noiseQ = 1.2,
            .noiseDecay = 0.008,
            .maxSeconds = 1.5};
}

ModalVoice marimba() {
    // The bar's strong fourth partial (just under 4x) is what makes it a marimba.
    return {.partials = {{1.0, 1.0, 0.45}, {3.93, 0.35, 0.09}, {9.2, 0.12, 0.025}},
            .attack = 0.003,
            .noiseAmp = 0.15,
            .noiseHz = 3000.0,
            .noiseDecay = 0.004,
            .maxSeconds = 2.5};
}

// The ratios above 2 are not whole multiples, which gives the metallic, glassy colour. A full ring
// would take 9.8 s, so each note ends in the long fade of a cut ring.
ModalVoice glassBell() {
    return {.partials = {{1.0, 1.0, 1.4}, {2.0, 0.35, 0.8}, {2.76, 0.3, 0.5}, {5.4, 0.18, 0.25}, {8.93, 0.08, 0.12}},
            .noiseAmp = 0.05,
            .noiseHz = 6000.0,
            .noiseDecay = 0.003,
            .maxSeconds = 4.0};
}

ModalVoice pizzicato() {
    return {.partials = {{1.0, 1.0, 0.35},
                         {2.0, 0.6, 0.22},
                         {3.0, 0.35, 0.15},
                         {4.0, 0.2, 0.10},
                         {5.0, 0.12, 0.07},
                         {6.0, 0.07, 0.05}},
            .attack = 0.004,
            .noiseAmp = 0.08,
            .noiseHz = 1500.0,
            .noiseDecay = 0.006,
            .maxSeconds = 1.2};
}

ModalVoice ukulele() {
    return {.partials = {{1.0, 1.0, 0.6}, {2.0, 0.5, 0.35}, {3.0, 0.3, 0.2}, {4.0, 0.18, 0.12}, {5.0, 0.1, 0.08}},
            .attack = 0.003,
            .noiseAmp = 0.1,
            .noiseHz = 2500.0,
            .noiseDecay = 0.005,
            .maxSeconds = 2.0};
}

// The one modal preset with a release, so here the gate shortens the note; the other modal presets
// ring on regardless of it.
ModalVoice roundBass() {
    return {.partials = {{1.0, 1.0, 0.5}, {2.0, 0.3, 0.2}, {3.0, 0.1, 0.1}},
            .attack = 0.004,
            .release = 0.06,
            .noiseAmp = 0.05,
            .noiseHz = 800.0,
            .maxSeconds = 1.5};
}

SynthVoice bouncyBass() {
    return {.wave = Wave::Saw,
            .octaveMix = 0.5,
            .attack = 0.003,
            .decay = 0.12,
            .sustain = 0.5,
            .release = 0.05,
            .cutoffHz = 300.0,
            .cutoffEnvHz = 1500.0,
            .filterDecay = 0.08,
            .q = 1.6,
            // A little downward "boing" into each note.
            .scoopSemis = 1.5,
            .scoopSeconds = 0.04,
            .maxSeconds = 1.5};
}

SynthVoice squareLead() {
    return {.wave = Wave::Pulse,
            .pulseWidth = 0.3,
            .attack = 0.006,
            .decay = 0.2,
            .sustain = 0.6,
            .release = 0.06,
            .cutoffHz = 1800.0,
            .cutoffEnvHz = 1500.0,
            .filterDecay = 0.15,
            .q = 0.8,
            .vibratoSemis = 0.2,
            .vibratoDelay = 0.18};
}

// The two saws sit 8 cents below and above pitch. At 220 Hz they beat about twice a second.
SynthVoice organStab() {
    return {.wave = Wave::Saw,
            .unison = 2,
            .detuneCents = 8.0,
            .attack = 0.004,
            .decay = 0.1,
            .sustain = 0.4,
            .release = 0.05,
            .cutoffHz = 1200.0,
            .cutoffEnvHz = 800.0,
            .filterDecay = 0.06};
}

// Notes held for less than the 0.35 s attack do not reach full level, and the release adds up to
// 3.6 s after the gate.
SynthVoice softPad() {
    return {.wave = Wave::Saw,
            .unison = 3,
            .detuneCents = 9.0,
            .attack = 0.35,
            .decay = 1.0,
            .sustain = 0.8,
            .release = 0.6,
            .cutoffHz = 900.0,
            .cutoffEnvHz = 300.0,
            .filterDecay = 0.8,
            .q = 0.6,
            .maxSeconds = 6.0};
}

SynthVoice whistle() {
    return {.wave = Wave::Sine,
            .attack = 0.03,
            .decay = 0.3,
            .sustain = 0.85,
            .release = 0.08,
            .cutoffHz = 5000.0,
            .vibratoSemis = 0.25,
            .vibratoHz = 6.0,
            .vibratoDelay = 0.12,
            .scoopSemis = -1.0,
            .scoopSeconds = 0.05,
            .breath = 0.12};
}

SynthVoice subBass() {
    return {.wave = Wave::Sine, .attack = 0.006, .decay = 0.3, .sustain = 0.6, .release = 0.08, .cutoffHz = 2000.0};
}

FmVoice softKeys() { return {.indexStart = 1.6, .indexEnd = 0.2, .indexDecay = 0.4, .decay = 1.0, .release = 0.3}; }

}  // namespace voices

namespace drums {

namespace {

// Sine with a falling pitch: the body of a kick drum.
Buffer thump(double startHz, double endHz, double sweep, double decay, double click, const Note& note, Rng& rng) {
    Buffer out(samplesFor(decay * kRingOut), 0.0F);
    SineOsc body;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        // The pitch falls exponentially: a sweep from 140 to 48 Hz over 0.035 s passes about 82 Hz
        // after 35 ms.
        const double hz = endHz + (startHz - endHz) * std::exp(-t / sweep);
        out[i] = static_cast<float>(body.next(hz) * std::exp(-t / decay));
    }
    addStrikeNoise(out, click, 1500.0, 0.7, 0.004, rng);
    applyAttack(out, 0.001);
    scale(out, note.velocity);
    fadeEdges(out, 0.0005, 0.01);
    return out;
}

// Filtered noise with a smooth attack and an exponential tail.
Buffer hiss(double hz, double q, bool highPass, double attack, double decay, const Note& note, Rng& rng) {
    Buffer out(samplesFor(attack + decay * kRingOut), 0.0F);
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        const double env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        const Svf::Out f = filter.process(rng.bipolar(), hz, q);
        out[i] = static_cast<float>((highPass ? f.high : f.band) * env);
    }
    scale(out, note.velocity);
    fadeEdges(out, 0.0005, 0.005);
    return out;
}

}  // namespace

Buffer kick(const Note& note, Rng& rng) { return thump(140.0, 48.0, 0.035, 0.16, 0.3, note, rng); }

Buffer softKick(const Note& note, Rng& rng) { return thump(110.0, 50.0, 0.03, 0.12, 0.1, note, rng); }

Buffer snare(const Note& note, Rng& rng) {
    // The inner notes carry only the balance between body and noise. The caller's velocity is
    // applied once to the sum; passing it to the layers as well would square its effect.
    Buffer out = thump(240.0, 180.0, 0.02, 0.05, 0.0, Note{0.0, 0.0, 0.5}, rng);
    mixInto(out, hiss(2500.0, 0.6, false, 0.001, 0.09, Note{0.0, 0.0, 1.2}, rng), 0, 1.0);
    scale(out, note.velocity);
    fadeEdges(out, 0.0005, 0.01);
    return out;
}

Buffer clap(const Note& note, Rng& rng) {
    // Starts empty, so the layers rely on mixInto to make room for them.
    Buffer out;
    // Three quick slaps and a short room tail.
    for (const double at : {0.0, 0.011, 0.022}) {
        mixInto(out, hiss(1200.0, 1.5, false, 0.0005, 0.006, Note{0.0, 0.0, 1.0}, rng), samplesFor(at), 1.0);
    }
    mixInto(out, hiss(1200.0, 1.2, false, 0.002, 0.06, Note{0.0, 0.0, 0.7}, rng), samplesFor(0.03), 1.0);
    scale(out, note.velocity);
    fadeEdges(out, 0.0005, 0.01);
    return out;
}

Buffer hat(const Note& note, Rng& rng) { return hiss(7000.0, 0.7, true, 0.0005, 0.025, note, rng); }

Buffer shaker(const Note& note, Rng& rng) { return hiss(5500.0, 1.2, false, 0.012, 0.045, note, rng); }

Buffer brush(const Note& note, Rng& rng) { return hiss(3000.0, 0.8, false, 0.03, 0.12, note, rng); }

Buffer woodBlockHigh(const Note& note, Rng& rng) {
    return knock(1100.0, {{1.0, 1.0, 0.05}, {2.7, 0.35, 0.02}}, 0.2, note, rng);
}

Buffer woodBlockLow(const Note& note, Rng& rng) {
    return knock(760.0, {{1.0, 1.0, 0.06}, {2.7, 0.35, 0.025}}, 0.2, note, rng);
}

Buffer clink(const Note& note, Rng& rng) {
    // The longest partial would ring for 0.84 s, past the 0.6 s that knock allows, so the clink
    // gets the long fade while the wood blocks end by themselves.
    return knock(2600.0, {{1.0, 1.0, 0.12}, {2.76, 0.4, 0.06}, {5.4, 0.2, 0.03}}, 0.05, note, rng);
}

}  // namespace drums

}  // namespace chorechamp::sound
