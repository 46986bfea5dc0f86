// Animation: the clips of one scene object and the playback of one of them at a time
// — the axe's swings, the strength bar's sweeping indicator, a customer's head, a
// button's press. Scripts play the default clip or a named one, stop, and choose
// between playing once and looping; the engine's motion module advances the playing
// clip once per frame, in the animation step (frame step 7), by the frame's time.
//
// A clip moves the animated object, or an object below it named by a path relative to
// it ("" is the object itself, "Blade" or "Head/Eye" one below), by keys over time:
// local position, local rotation (Euler degrees) and local scale in straight lines
// between keys, and the active flag in steps (each key holds until the next). Before
// its first key a curve holds the first key's value, after its last the last.
//
// A clip may also carry events: at a time, a named method with an int argument,
// delivered as Behaviour::onAnimationEvent(method, argument) to every enabled script
// on the animated object itself (not to the objects below it). Each event fires
// exactly once each time playback passes its time: an event at 0 when the clip starts
// (and again at every loop wrap), one at the clip's end when it gets there.
//
// Timing: play() starts the clip at 0; the first animation step after it shows the
// pose at 0 and fires the events at 0, and every later step moves on by the frame's
// time. A clip that reaches its end playing once keeps its last pose and stops; one
// that loops starts over. While its object is hidden or the component disabled, a
// clip stands still and goes on where it was when shown again.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace engine {
struct AnimationPlayer;
struct AnimationClipSet;
}  // namespace engine

namespace platform {

class Object;

enum class WrapMode { Once, Loop };

class Animation : public Component {
public:
    // Plays the default clip; false (and nothing changes) when there is none.
    bool play();
    // Stops whatever plays here and starts the named clip from its beginning, also
    // when it is the one playing. False, and nothing changes, for an unknown name.
    bool play(std::string_view clip);
    // The pose stays as it is.
    void stop();
    bool isPlaying() const { return playing_; }

    // For the clip playing now and every clip played later.
    WrapMode wrapMode() const { return wrapMode_; }
    void setWrapMode(WrapMode mode) { wrapMode_ = mode; }

    const std::string& defaultClip() const { return defaultClip_; }
    bool hasClip(std::string_view name) const;
    // The clip playing, or the one that played last; empty before any.
    const std::string& currentClip() const;
    // Seconds into the current clip's present pass.
    double time() const { return time_; }

    // A copy has the same clips and settings; it plays only if it plays on start.
    std::unique_ptr<Component> copy() const override;

private:
    friend struct engine::AnimationPlayer;
    void start(int clip);

    std::shared_ptr<const engine::AnimationClipSet> clips_;
    std::string defaultClip_;
    WrapMode wrapMode_ = WrapMode::Once;
    bool playOnStart_ = false;

    int current_ = -1;
    double time_ = 0.0;
    bool playing_ = false;
    bool atStart_ = false;                 // the next step shows time 0
    bool traced_ = true;                   // the start has been written to the trace
    bool tracked_ = false;                 // signed in with the engine's animation step
    unsigned generation_ = 0;              // counts starts and stops, so an event handler's play()
                                           // or stop() ends the pass being delivered
    std::vector<Handle<Object>> targets_;  // per curve of the current clip
};

}  // namespace platform
