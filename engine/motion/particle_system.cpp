// The ParticleSystem component: play and stop, the headless simulation in the
// animation step and its scene-file reader.
#include <algorithm>
#include <cmath>

#include "engine/component_settings.h"
#include "engine/motion/motion_system.h"
#include "engine/object_tree.h"
#include "platform/object.h"
#include "platform/particles.h"

namespace platform {

namespace {

// Throws particles from an object and moves them by arithmetic alone, without drawing anything.
// start() resets the emission state and signs the component in; each animation step then moves the
// particles already out, drops the expired ones, throws new ones and ends playback once nothing is
// left. Playing and emitting are separate flags, so particles live on after the last one is
// thrown. Directions and looks come from two generators, both restarted from the seed, so settings
// must be in place before start().
void trace(const ParticleSystem& s, engine::TraceEvent event) {
    engine::World::current().trace().add(event, {{"object", engine::ObjectTree::pathOf(s.object())}});
}

}  // namespace

// start() clears traced_, so the flag is set after it. When the object is not live, the first
// advance() writes the record.
void ParticleSystem::play() {
    start();
    if (engine::ObjectTree::live(object())) {
        trace(*this, engine::TraceEvent::ParticlesPlay);
        traced_ = true;
    }
}

// Particles still out from an earlier play are kept, and they count toward maxParticles.
void ParticleSystem::start() {
    playing_ = true;
    emitting_ = true;
    atStart_ = true;
    traced_ = false;
    cycleTime_ = 0.0;
    emissionCarry_ = 0.0f;
    // Every play throws the same particles: the generator starts over from the seed.
    random_ = settings.seed ^ 0x9E3779B9u;
    // A xorshift state of 0 stays 0 for good, and the mix above gives 0 when the seed equals the
    // constant.
    if (random_ == 0) random_ = 1;
    // This state is a plain counter, so 0 is as good a start as any other value.
    looks_ = settings.seed;
    if (auto* motion = engine::MotionSystem::current()) motion->track(*this);
}

// Particles already out are not removed: busy() counts them, so the motion system keeps stepping
// them until they expire.
void ParticleSystem::stop() {
    playing_ = false;
    emitting_ = false;
    if (engine::ObjectTree::live(object())) trace(*this, engine::TraceEvent::ParticlesStop);
}

// Takes the settings but no particles, and a copy that plays on start begins again from the seed.
// It has no object yet, hence start() and not play().
std::unique_ptr<Component> ParticleSystem::copy() const {
    auto made = std::make_unique<ParticleSystem>();
    made->settings = settings;
    if (settings.playOnStart) made->start();
    return made;
}

}  // namespace platform

namespace engine {

using platform::ParticleSystem;
using platform::Vector3;

namespace {

// xorshift32: small, fast and the same on every machine.
float nextUnit(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The largest result
    // is 16777215/16777216, so 1 is never returned.
    return float(state >> 8) * (1.0f / 16777216.0f);
}

// A direction in the upper half of space, spread evenly over it.
Vector3 upwardDirection(std::uint32_t& state) {
    // Equal bands of height on a sphere have equal area, so an evenly drawn y spreads the
    // directions evenly. The rest of the unit length goes sideways: y 0.6 leaves 0.8. Height is
    // drawn before turn, and swapping them would change what a seed throws.
    const float y = nextUnit(state);
    const float turn = nextUnit(state) * 6.28318530718f;
    const float across = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {across * std::cos(turn), y, across * std::sin(turn)};
}

// The looks' generator: a counter through a strong mix, so that even the first few
// particles of a small burst differ.
float nextLook(std::uint32_t& state) {
    // The constant is odd, so the counter passes through all 2^32 values before it repeats.
    std::uint32_t z = (state += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    z ^= z >> 16;
    return float(z >> 8) * (1.0f / 16777216.0f);
}

// The looks of one particle. A system that asks for no looks draws nothing from the
// generator, so its particles are what they always were.
platform::Particle withLooks(platform::Particle p, const platform::ParticleSettings& set, std::uint32_t& state) {
    // The order of the draws below is part of what a seed means: moving one, or adding one before
    // the others, changes the looks that existing seeds give. Directions stay as they are, since
    // they use the other generator.
    p.size = set.size;
    // The draw picks an index: 0.8 with four shapes gives 3.2, so the last one. The min keeps the
    // index inside the list.
    if (!set.shapes.empty())
        p.shape = set.shapes[std::min(set.shapes.size() - 1, std::size_t(nextLook(state) * float(set.shapes.size())))];
    if (set.colors.size() > 1)
        p.colour = std::uint8_t(std::min(set.colors.size() - 1, std::size_t(nextLook(state) * float(set.colors.size()))));
    // The spread only shrinks: size 0.1 with spread 0.5 gives sizes from just above 0.05 up to
    // 0.1.
    if (set.sizeSpread > 0.0f) p.size = set.size * (1.0f - set.sizeSpread * nextLook(state));
    if (set.spin != 0.0f) {
        p.turn = nextLook(state);
        // Maps the draw to both directions of turning: spin 1.5 with a draw of 0.25 gives -0.75.
        p.spin = set.spin * (2.0f * nextLook(state) - 1.0f);
    }
    return p;
}

}  // namespace

void ParticleSimulator::advance(ParticleSystem& s, float seconds) {
    const platform::ParticleSettings& set = s.settings;
    if (!s.traced_) {
        s.traced_ = true;
        World::current().trace().add(engine::TraceEvent::ParticlesPlay, {{"object", ObjectTree::pathOf(s.object())}});
    }

    // Runs before new particles are thrown, so a new one stays at its origin with age 0 until the
    // next step. Velocity changes before position; the other order would give different paths.
    for (auto& p : s.particles_) {
        p.age += seconds;
        p.velocity.y += set.gravity * seconds;
        p.position = p.position + p.velocity * seconds;
    }
    // Done before the room is counted, so that expired particles make way for new ones in the same
    // step.
    std::erase_if(s.particles_, [&](const platform::Particle& p) { return p.age >= set.lifetime; });

    if (s.emitting_) {
        int count = 0;
        // The first step throws the burst alone; the rate and the cycle clock begin with the next
        // one.
        if (s.atStart_) {
            s.atStart_ = false;
            count = set.burst;
        } else {
            double emitting = seconds;  // the part of this step that lies in a cycle
            s.cycleTime_ += seconds;
            if (s.cycleTime_ >= double(set.duration)) {
                if (set.loop && set.duration > 0.0f) {
                    // With duration 1, a clock at 0.9 and a step of 0.3, the new cycle starts at
                    // 0.2 and throws its burst. A step that spans several cycles still adds a
                    // single burst.
                    s.cycleTime_ = std::fmod(s.cycleTime_, double(set.duration));
                    count += set.burst;
                } else {
                    // Takes off the part beyond the end: in that same case without looping, 0.2
                    // lies past the end and only 0.1 of the step emits.
                    emitting -= s.cycleTime_ - double(set.duration);
                    s.emitting_ = false;
                }
            }
            // Fractions carry over, so low rates work at short steps: rate 10 with steps of 0.25
            // gives 2.5, which throws two, and then 3.0, which throws three.
            s.emissionCarry_ += set.rate * float(std::max(0.0, emitting));
            const float whole = std::floor(s.emissionCarry_);
            s.emissionCarry_ -= whole;
            count += int(whole);
        }
        // Particles beyond the limit are dropped, not postponed, since the carry has already been
        // reduced.
        count = std::min(count, std::max(0, set.maxParticles - int(s.particles_.size())));
        // The world position at the moment of throwing; particles do not follow the object when it
        // moves on.
        const Vector3 origin = s.object().position();
        for (int i = 0; i < count; ++i) {
            platform::Particle thrown{origin, upwardDirection(s.random_) * set.speed, 0.0f};
            s.particles_.push_back(withLooks(thrown, set, s.looks_));
        }
    }
    // Once this is cleared, busy() is false and the motion system signs the component out at the
    // end of the pass.
    if (!s.emitting_ && s.particles_.empty()) s.playing_ = false;
}

namespace {

std::array<float, 4> colourOf(const ComponentSettings& settings, const nlohmann::json& v, const std::string& key) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) settings.fail(key, "[r, g, b] or [r, g, b, a]");
    // Starts opaque white, so a colour given as three numbers keeps an alpha of 1.
    std::array<float, 4> c{1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < v.size(); ++i) c[i] = settings.number(v[i], key);
    return c;
}

platform::ParticleShape shapeNamed(const ComponentSettings& settings, const nlohmann::json& v, const std::string& key) {
    using platform::ParticleShape;
    static const std::pair<const char*, ParticleShape> names[] = {{"square", ParticleShape::Square},
                                                                  {"strip", ParticleShape::Strip},
                                                                  {"triangle", ParticleShape::Triangle},
                                                                  {"disc", ParticleShape::Disc}};
    if (v.is_string())
        for (const auto& [name, shape] : names)
            if (v.get<std::string>() == name) return shape;
    settings.fail(key, "a list of \"square\", \"strip\", \"triangle\", \"disc\"");
}

}  // namespace

// Settings that depend on each other are checked after the loop, because keys may come in any
// order. start() comes last, as it reads the seed.
void ParticleSimulator::read(platform::Object& object, const nlohmann::json& spec, const std::string& where) {
    auto& system = object.addComponent<ParticleSystem>();
    platform::ParticleSettings& set = system.settings;
    ComponentSettings settings(spec, where, "ParticleSystem");
    settings.each([&](const std::string& key, const nlohmann::json& v) {
        if (key == "burst")
            set.burst = settings.count(v, key);
        else if (key == "rate")
            set.rate = settings.notNegative(v, key);
        else if (key == "duration")
            set.duration = settings.notNegative(v, key);
        else if (key == "loop")
            set.loop = settings.boolean(v, key);
        else if (key == "lifetime")
            set.lifetime = settings.positive(v, key);
        else if (key == "speed")
            set.speed = settings.number(v, key);
        else if (key == "gravity")
            set.gravity = settings.number(v, key);
        else if (key == "size")
            set.size = settings.positive(v, key);
        else if (key == "maxParticles")
            set.maxParticles = settings.count(v, key);
        else if (key == "seed")
            set.seed = settings.seed(v, key);
        else if (key == "playOnStart")
            set.playOnStart = settings.boolean(v, key);
        else if (key == "enabled")
            system.setEnabled(settings.boolean(v, key));
        else if (key == "sizeSpread") {
            set.sizeSpread = settings.notNegative(v, key);
            if (set.sizeSpread > 1.0f) settings.fail(key, "a number from 0 to 1");
        } else if (key == "spin")
            set.spin = settings.notNegative(v, key);
        else if (key == "shapes") {
            if (!v.is_array() || v.empty()) settings.fail(key, "a list of \"square\", \"strip\", \"triangle\", \"disc\"");
            // A list in the file replaces what the settings held before instead of adding to it.
            set.shapes.clear();
            for (const auto& name : v) set.shapes.push_back(shapeNamed(settings, name, key));
        } else if (key == "colors") {
            // A particle keeps its colour index in 8 bits, which the limit of 255 entries
            // respects.
            if (!v.is_array() || v.empty() || v.size() > 255) settings.fail(key, "a list of [r, g, b] or [r, g, b, a]");
            set.colors.clear();
            for (const auto& each : v) set.colors.push_back(colourOf(settings, each, key));
        } else if (key == "color") {
            const auto c = colourOf(settings, v, key);
            std::copy(c.begin(), c.end(), set.color);
        } else {
            return false;
        }
        return true;
    });
    if (set.loop && set.duration <= 0.0f) settings.fail("duration", "a number above 0 for a looping system");
    if (set.playOnStart) system.start();
}

}  // namespace engine
