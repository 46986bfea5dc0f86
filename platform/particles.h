// ParticleSystem: a small effect of points thrown out from a scene object — the
// success confetti, the burst after a right answer, the grass cut by the mower. The
// jobs play and stop it (often on a copy spawned from a "Prefabs/..." resource); the
// engine's motion module moves the particles once per frame, in the animation step
// (frame step 7), so tests and the trace see what played, and the renderer draws the
// particles it lists.
//
// A play is one emission cycle of `duration` seconds: `burst` particles at its start
// and `rate` per second during it; a looping system starts the next cycle when one
// ends. Each particle leaves the object's position at that moment with `speed` in a
// direction of the upper half of space, falls with `gravity` (a vertical
// acceleration: negative pulls down) and dies after `lifetime` seconds. Particles
// move in world space: moving the object later does not carry them along. Directions
// come from a generator seeded with `seed`, so the same play gives the same particles.
//
// Each particle also has its own looks, drawn from a second generator of the same seed
// (so a system that asks for none moves exactly as before): one of `shapes`, a size
// between `size` × (1 − `sizeSpread`) and `size`, one of `colors` (or `color`), and a
// turn of up to `spin` turns a second either way — confetti pieces, wood chips.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace engine {
struct ParticleSimulator;
}

namespace platform {

// What a particle looks like; the renderer draws each as a flat piece facing the camera.
enum class ParticleShape : std::uint8_t {
    Square,
    Strip,     // three times as long as it is wide: a paper streamer, a splinter
    Triangle,
    Disc,
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;  // seconds since it was emitted
    float size = 0.1f;
    ParticleShape shape = ParticleShape::Square;
    std::uint8_t colour = 0;  // index into the system's colors (0 when it has none)
    float turn = 0.0f;        // its angle at emission, in turns
    float spin = 0.0f;        // turns a second
};

struct ParticleSettings {
    int burst = 0;
    float rate = 0.0f;
    float duration = 1.0f;
    bool loop = false;
    float lifetime = 1.0f;
    float speed = 1.0f;
    float gravity = 0.0f;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float size = 0.1f;
    // The looks of each particle (above); none given: squares of `color`, all of `size`.
    std::vector<ParticleShape> shapes;
    std::vector<std::array<float, 4>> colors;
    float sizeSpread = 0.0f;  // 0 .. 1
    float spin = 0.0f;
    // No more are emitted while this many are alive, to bound the cost of a frame.
    int maxParticles = 500;
    std::uint32_t seed = 1;
    bool playOnStart = false;
};

class ParticleSystem : public Component {
public:
    ParticleSettings settings;

    // Starts a new emission cycle from its beginning; particles already out live on.
    void play();
    // Ends the emission; particles already out live out their lifetime.
    void stop();
    // From play() until stop(), or until a system that does not loop has ended its
    // cycle and its last particle has died.
    bool isPlaying() const { return playing_; }

    std::size_t aliveParticles() const { return particles_.size(); }
    std::span<const Particle> particles() const { return particles_; }

    // A copy has the same settings and no particles; it plays only if it plays on start.
    std::unique_ptr<Component> copy() const override;

private:
    friend struct engine::ParticleSimulator;
    void start();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    bool atStart_ = false;  // the next step emits the burst
    bool traced_ = true;    // the start has been written to the trace
    bool tracked_ = false;  // signed in with the engine's animation step
    double cycleTime_ = 0.0;
    float emissionCarry_ = 0.0f;  // the part of a particle the rate has owed so far
    std::uint32_t random_ = 0;    // generator state; 0: not seeded yet
    std::uint32_t looks_ = 0;     // the looks' generator state
};

}  // namespace platform
