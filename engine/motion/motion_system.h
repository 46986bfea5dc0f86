// MotionSystem: the animation step (frame step 7) of the motion module — it advances
// every playing Animation (poses, then clip events) and then every playing
// ParticleSystem by the frame's time. Components sign in when they start playing and
// are dropped when they stop or are gone, so the step costs nothing for the many
// clips and effects that stand idle in a scene. Components of hidden objects, or
// disabled ones, stay signed in and stand still.
//
// AnimationPlayer and ParticleSimulator hold the per-component work (and the
// scene-file readers) with access to the components' playback state.
//
// Scene files:
//   {"type": "Animation", "default": "AxCut", "wrapMode": "once" | "loop",
//    "playOnStart": false, "enabled": true,
//    "clips": {"AxCut": {clip, see animation_clip.h}, "AxFail": "Animations/AxFail"}}
//   — a clip given as a path is read from resources/Animations/AxFail.clip.json in
//   the first content folder that has it, once per world.
//   {"type": "ParticleSystem", "burst": 12, "rate": 0, "duration": 1, "loop": false,
//    "lifetime": 0.8, "speed": 2, "gravity": -4, "color": [r, g, b(, a)], "size": 0.1,
//    "maxParticles": 500, "seed": 1, "playOnStart": false, "enabled": true,
//    "shapes": ["square", "strip", "triangle", "disc"], "colors": [[r, g, b], ...],
//    "sizeSpread": 0.5, "spin": 1.5}
// A component that plays on start begins when its object is made (loaded, spawned or
// copied); its first step is that frame's animation step.
//
// Trace: "animation.play" {object, clip}, "animation.stop" {object},
// "animation.event" {object, clip, method, argument} (before the scripts hear it),
// "particles.play" {object}, "particles.stop" {object}.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/motion/animation_clip.h"
#include "engine/world.h"
#include "platform/animation.h"
#include "platform/handle.h"
#include "platform/particles.h"

namespace engine {

class ModuleInstaller;

struct AnimationPlayer {
    static void advance(platform::Animation& animation, float seconds);
    static void read(platform::Object& object, const nlohmann::json& spec, const std::string& where);
    // Whether the next step has anything to do.
    static bool busy(const platform::Animation& a) { return a.playing_; }
    static bool& tracked(platform::Animation& a) { return a.tracked_; }
};

struct ParticleSimulator {
    static void advance(platform::ParticleSystem& system, float seconds);
    static void read(platform::Object& object, const nlohmann::json& spec, const std::string& where);
    // Stopped systems still move the particles they have out.
    static bool busy(const platform::ParticleSystem& s) { return s.playing_ || !s.particles_.empty(); }
    static bool& tracked(platform::ParticleSystem& s) { return s.tracked_; }
};

class MotionSystem final : public WorldSystem {
public:
    // The system of the current world; none in a world without this module.
    static MotionSystem* current();

    void animate(float seconds) override;

    // Sign-ins, from the components when they start playing; once is enough.
    void track(platform::Animation& animation);
    void track(platform::ParticleSystem& system);

    // The clip of a clip file ("Animations/AxFail"), read once per world.
    std::shared_ptr<const AnimationClip> clipFile(const std::string& path, const std::string& where);

private:
    std::vector<platform::Handle<platform::Animation>> animations_;
    std::vector<platform::Handle<platform::ParticleSystem>> particleSystems_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clipFiles_;
};

void installMotion(ModuleInstaller& installer);

}  // namespace engine
