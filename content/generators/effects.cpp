#include "effects.h"

#include <algorithm>
#include <cmath>

#include "instruments.h"

namespace chorechamp::sound::effects {

namespace {

// Every effect ends here: no offset, a smooth start and finish, the common peak.
Buffer finish(Buffer sound, double fadeOutSeconds) {
    removeDc(sound);
    fadeEdges(sound, 0.002, fadeOutSeconds);
    normalizePeak(sound, kEffectPeakDb);
    return sound;
}

// Cuts or pads a sound to exactly `seconds`.
void fitTo(Buffer& sound, double seconds) { sound.resize(samplesFor(seconds), 0.0F); }

// Band-passed noise under an envelope given as a function of time.
template <typename Envelope, typename Cutoff>
Buffer shapedNoise(double seconds, double q, Rng& rng, Envelope envelope, Cutoff cutoff) {
    Buffer out(samplesFor(seconds), 0.0F);
    Svf filter;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeAt(i);
        out[i] = static_cast<float>(filter.process(rng.bipolar(), cutoff(t), q).band * envelope(t));
    }
    return out;
}

// A sine blip that slides in pitch: it starts `scoopSemis` off and glides onto the
// note, then drifts by `bendSemis`. The body of thuds, chomps and pops.
Buffer slidingSine(const Note& note, double decay, double scoopSemis, double bendSemis, Rng& rng) {
    const SynthVoice voice{.wave = Wave::Sine,
                           .attack = 0.0015,
                           .decay = decay,
                           .sustain = 0.0,
                           .release = 0.7 * decay,
                           .scoopSemis = scoopSemis,
                           .scoopSeconds = 0.03,
                           .bendSemis = bendSemis,
                           .bendSeconds = 1.6 * decay};
    return renderSynth(voice, note, rng);
}

}  // namespace

Buffer tap() {
    Rng rng(11);
    ModalVoice v{.partials = {{1.0, 1.0, 0.012}, {2.3, 0.5, 0.006}},
                 .attack = 0.0008,
                 .noiseAmp = 0.6,
                 .noiseHz = 4000.0,
                 .noiseDecay = 0.002,
                 .maxSeconds = 0.07};
    Buffer out = renderModal(v, Note{1800.0, 0.05, 1.0}, rng);
    // A soft low body under the click keeps it from sounding thin.
    v.partials = {{1.0, 0.6, 0.012}};
    v.noiseAmp = 0.0;
    mixInto(out, renderModal(v, Note{600.0, 0.05, 1.0}, rng), 0, 1.0);
    fitTo(out, 0.07);
    return finish(out, 0.01);
}

Buffer success() {
    Rng rng(12);
    constexpr double kRing = 0.28;
    const ModalVoice voice{
        .partials = {{1.0, 1.0, kRing}, {2.0, 0.4, kRing * 0.55}, {3.0, 0.2, kRing * 0.35}, {4.2, 0.1, kRing * 0.2}},
        .noiseAmp = 0.08,
        .noiseHz = 5000.0,
        .noiseDecay = 0.003,
        .maxSeconds = 0.85};
    Buffer out = renderModal(voice, Note{midiToHz(84), 0.3, 0.8}, rng);                          // C6
    mixInto(out, renderModal(voice, Note{midiToHz(91), 0.5, 1.0}, rng), samplesFor(0.11), 1.0);  // G6
    fitTo(out, 0.95);
    return finish(out, 0.12);
}

Buffer chop(int variant) {
    Rng rng(variant == 0 ? 21U : 22U);
    const double body = variant == 0 ? 180.0 : 202.0;
    const ModalVoice wood{.partials = {{1.0, 1.0, 0.07}, {2.6, 0.5, 0.035}, {4.3, 0.3, 0.02}, {6.8, 0.15, 0.012}},
                          .attack = 0.001,
                          .noiseAmp = variant == 0 ? 0.6 : 0.7,
                          .noiseHz = variant == 0 ? 1200.0 : 1450.0,
                          .noiseQ = 0.8,
                          .noiseDecay = 0.02,
                          .maxSeconds = 0.35};
    Buffer out = renderModal(wood, Note{body, 0.2, 1.0}, rng);
    // The axe head's dull thud: a sine that drops in pitch.
    mixInto(out, slidingSine(Note{body * 0.6, 0.1, 0.9}, 0.05, 0.0, -5.0, rng), 0, 1.0);
    fitTo(out, variant == 0 ? 0.3 : 0.27);
    return finish(out, 0.03);
}

Buffer pin(int variant) {
    Rng rng(variant == 0 ? 31U : 32U);
    // Springs up a fifth onto its pitch: "bloop".
    Buffer out = slidingSine(Note{variant == 0 ? 660.0 : 880.0, 0.08, 1.0}, 0.05, -7.0, 0.0, rng);
    mixInto(out,
            shapedNoise(
                0.01, 1.0, rng, [](double t) { return 0.3 * std::exp(-t / 0.003); }, [](double) { return 2000.0; }),
            0, 1.0);
    fitTo(out, 0.2);
    return finish(out, 0.02);
}

Buffer delivered() {
    Rng rng(41);
    const ModalVoice bell{.partials = {{1.0, 1.0, 0.6}, {2.0, 0.25, 0.3}, {3.0, 0.1, 0.15}, {5.1, 0.05, 0.08}},
                          .noiseAmp = 0.05,
                          .noiseHz = 4000.0,
                          .noiseDecay = 0.003,
                          .maxSeconds = 1.1};
    Buffer out = renderModal(bell, Note{midiToHz(76), 0.3, 1.0}, rng);                         // ding: E5
    mixInto(out, renderModal(bell, Note{midiToHz(72), 0.6, 1.0}, rng), samplesFor(0.3), 1.0);  // dong: C5
    fitTo(out, 1.35);
    return finish(out, 0.2);
}

Buffer food() {
    Rng rng(51);
    Buffer out(samplesFor(0.46), 0.0F);
    // Three bites; each bite is a quick chomp and a spray of tiny crunch grains.
    for (const double bite : {0.0, 0.14, 0.28}) {
        const std::size_t biteStart = samplesFor(bite);
        mixInto(out, slidingSine(Note{150.0, 0.05, 0.5}, 0.03, 0.0, -4.0, rng), biteStart, 1.0);
        for (int grain = 0; grain < 14; ++grain) {
            const double at = 0.07 * rng.uniform() * rng.uniform();  // crowded at the start of the bite
            const double length = 0.002 + 0.004 * rng.uniform();
            const double hz = 1500.0 + 2500.0 * rng.uniform();
            const double level = (0.5 + 0.5 * rng.uniform()) * std::exp(-at / 0.05);
            Buffer crunch = shapedNoise(
                length, 1.5, rng, [length](double t) { return std::sin(kPi * t / length); },
                [hz](double) { return hz; });
            mixInto(out, crunch, biteStart + samplesFor(at), level * 2.0);
        }
    }
    fitTo(out, 0.46);
    return finish(out, 0.03);
}

Buffer firework() {
    Rng rng(61);
    constexpr double kBurst = 0.55;
    constexpr double kLength = 1.45;
    Buffer out(samplesFor(kLength), 0.0F);

    // The rocket: a whistle gliding up, louder as it climbs, gone at the burst.
    SineOsc whistle;
    Svf air;
    for (std::size_t i = 0; i < samplesFor(kBurst); ++i) {
        const double t = timeAt(i);
        const double hz = 900.0 * std::pow(2400.0 / 900.0, t / kBurst) * (1.0 + 0.01 * std::sin(kTwoPi * 14.0 * t));
        const double env = std::min(t / 0.05, 1.0) * (0.4 + 0.6 * t / kBurst) * std::min((kBurst - t) / 0.02, 1.0);
        const double breath = air.process(rng.bipolar(), hz, 10.0).band;
        out[i] += static_cast<float>((0.35 * whistle.next(hz) + 0.3 * breath) * env);
    }

    // The burst: a dark boom that opens and closes quickly.
    const Buffer boom = shapedNoise(
        0.6, 0.7, rng, [](double t) { return std::min(t / 0.004, 1.0) * std::exp(-t / 0.12); },
        [](double t) { return 300.0 + 2500.0 * std::exp(-t / 0.05); });
    mixInto(out, boom, samplesFor(kBurst), 1.6);

    // The crackle: sparkling pops, thinning out as the embers fall.
    for (int spark = 0; spark < 70; ++spark) {
        const double at = kBurst + 0.08 + 0.75 * std::pow(rng.uniform(), 1.6);
        if (at > kLength - 0.06) continue;
        const double level = 1.6 * std::exp(-(at - kBurst) / 0.45) * (0.4 + 0.6 * rng.uniform());
        const double hz = 2500.0 + 4000.0 * rng.uniform();
        const Buffer pop = shapedNoise(
            0.004, 0.9, rng, [](double t) { return std::exp(-t / 0.0012); }, [hz](double) { return hz; });
        mixInto(out, pop, samplesFor(at), level);
    }
    fitTo(out, kLength);
    return finish(out, 0.05);
}

Buffer fail() {
    Rng rng(71);
    // A muted trombone: warm saw, closed-down filter, slow wobble on the long note.
    SynthVoice horn{.wave = Wave::Saw,
                    .unison = 2,
                    .detuneCents = 6.0,
                    .attack = 0.02,
                    .decay = 0.2,
                    .sustain = 0.8,
                    .release = 0.06,
                    .cutoffHz = 500.0,
                    .cutoffEnvHz = 900.0,
                    .filterDecay = 0.12,
                    .q = 1.4};
    Buffer out = renderSynth(horn, Note{midiToHz(58), 0.17, 0.8}, rng);  // B-flat 3

    horn.bendSemis = -3.0;
    horn.bendSeconds = 0.45;
    horn.vibratoSemis = 0.35;
    horn.vibratoHz = 7.0;
    horn.vibratoDelay = 0.05;
    horn.release = 0.08;
    mixInto(out, renderSynth(horn, Note{midiToHz(57), 0.45, 1.0}, rng), samplesFor(0.22), 1.0);  // A3, sagging
    fitTo(out, 0.8);
    return finish(out, 0.05);
}

Buffer notYet() {
    Rng rng(91);
    // Two short muted notes, the second lower: a gentle "uh-uh", far lighter than a failure.
    const SynthVoice voice{.wave = Wave::Pulse,
                           .pulseWidth = 0.35,
                           .octaveMix = 0.3,
                           .attack = 0.004,
                           .decay = 0.05,
                           .sustain = 0.55,
                           .release = 0.03,
                           .cutoffHz = 800.0,
                           .cutoffEnvHz = 700.0,
                           .filterDecay = 0.05,
                           .q = 1.0,
                           .maxSeconds = 0.3};
    Buffer out = renderSynth(voice, Note{midiToHz(64), 0.07, 0.85}, rng);                         // E4
    mixInto(out, renderSynth(voice, Note{midiToHz(60), 0.09, 1.0}, rng), samplesFor(0.11), 1.0);  // C4
    fitTo(out, 0.26);
    return finish(out, 0.03);
}

Buffer paint() {
    Rng rng(81);
    constexpr double kLength = 0.42;
    Buffer out = shapedNoise(
        kLength, 1.3, rng,
        [](double t) {
            // Quick to land, slower to lift off the fence.
            const double x = t / kLength;
            return x < 0.3 ? std::sin(kPi * 0.5 * x / 0.3) : std::pow(std::cos(kPi * 0.5 * (x - 0.3) / 0.7), 2.0);
        },
        [](double t) {
            const double x = t / kLength;
            return 1200.0 + 2300.0 * std::sin(kPi * std::min(x * 1.4, 1.0));
        });
    // Take the edge off the bristles.
    OnePole soften;
    for (float& sample : out) sample = static_cast<float>(soften.lowpass(sample, 4500.0));
    return finish(out, 0.02);
}

}  // namespace chorechamp::sound::effects
