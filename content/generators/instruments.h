// The generator's instruments. Each one turns a note (pitch, how long the key is
// held, how hard it is struck) into a buffer that starts and ends at silence and
// holds the whole ring-out, so the sequencer only has to place buffers in time.
#pragma once

#include <functional>
#include <vector>

#include "dsp.h"

namespace chorechamp::sound {

struct Note {
    double hz = 440.0;
    double gate = 0.25;  // seconds the note is held
    double velocity = 1.0;
};

using Instrument = std::function<Buffer(const Note&, Rng&)>;

// One decaying sine partial of a struck or plucked body.
struct Partial {
    double ratio;  // to the note's pitch
    double amp;
    double decay;  // seconds to fall to 1/e
};

// Struck and plucked sounds: wood, marimba bars, bells, glass, plucked strings.
struct ModalVoice {
    std::vector<Partial> partials;
    double attack = 0.002;
    double release = 0.0;   // > 0: the body is damped this fast once the gate ends
    double noiseAmp = 0.0;  // strike noise (mallet, pick, knock)
    double noiseHz = 2000.0;
    double noiseQ = 1.0;
    double noiseDecay = 0.01;
    double maxSeconds = 3.0;
};
Buffer renderModal(const ModalVoice& voice, const Note& note, Rng& rng);

enum class Wave { Sine, Saw, Pulse };

// Oscillators through a resonant low-pass: bass, leads, pads, whistles, horns.
struct SynthVoice {
    Wave wave = Wave::Saw;
    double pulseWidth = 0.5;
    int unison = 1;
    double detuneCents = 0.0;
    double octaveMix = 0.0;  // a sine one octave down, for weight
    double attack = 0.005;
    double decay = 0.2;
    double sustain = 0.7;
    double release = 0.08;
    double cutoffHz = 2000.0;
    double cutoffEnvHz = 0.0;  // added at the strike, falling away with filterDecay
    double filterDecay = 0.1;
    double q = 0.7;
    double vibratoSemis = 0.0;
    double vibratoHz = 5.5;
    double vibratoDelay = 0.15;
    double scoopSemis = 0.0;  // the note starts this far off pitch and slides in
    double scoopSeconds = 0.03;
    double bendSemis = 0.0;  // then drifts this far over bendSeconds
    double bendSeconds = 0.5;
    double breath = 0.0;  // band-passed noise riding on the pitch
    double maxSeconds = 4.0;
};
Buffer renderSynth(const SynthVoice& voice, const Note& note, Rng& rng);

// Two-operator FM: soft electric keys, glassy tines.
struct FmVoice {
    double ratio = 1.0;  // modulator to carrier
    double indexStart = 2.0;
    double indexEnd = 0.3;
    double indexDecay = 0.3;
    double attack = 0.004;
    double decay = 0.8;  // seconds to 1/e while held
    double release = 0.25;
    double maxSeconds = 4.0;
};
Buffer renderFm(const FmVoice& voice, const Note& note, Rng& rng);

Instrument modal(ModalVoice voice);
Instrument synth(SynthVoice voice);
Instrument fm(FmVoice voice);

// The melodic sounds the tracks are built from.
namespace voices {
ModalVoice woodPluck();
ModalVoice marimba();
ModalVoice glassBell();
ModalVoice pizzicato();
ModalVoice ukulele();
ModalVoice roundBass();
SynthVoice bouncyBass();
SynthVoice squareLead();
SynthVoice organStab();
SynthVoice softPad();
SynthVoice whistle();
SynthVoice subBass();
FmVoice softKeys();
}  // namespace voices

// Light percussion. Drums ignore the note's pitch and gate; velocity still counts.
namespace drums {
Buffer kick(const Note& note, Rng& rng);
Buffer softKick(const Note& note, Rng& rng);
Buffer snare(const Note& note, Rng& rng);
Buffer clap(const Note& note, Rng& rng);
Buffer hat(const Note& note, Rng& rng);
Buffer shaker(const Note& note, Rng& rng);
Buffer brush(const Note& note, Rng& rng);
Buffer woodBlockHigh(const Note& note, Rng& rng);
Buffer woodBlockLow(const Note& note, Rng& rng);
Buffer clink(const Note& note, Rng& rng);
}  // namespace drums

}  // namespace chorechamp::sound
