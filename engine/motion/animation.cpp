// The Animation component: what scripts ask of it, its playback in the animation step
// and its scene-file reader.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/component_settings.h"
#include "engine/motion/motion_system.h"
#include "engine/object_tree.h"
#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace platform {

namespace {

// Plays keyframed clips on an object and the objects below it, and calls scripts at the times the
// clips mark. Starting a clip only sets playback state and signs the component in with the motion
// system; the animation step then finds the curves' objects, poses them and delivers the events
// that fell due. Both sides share the clip index, the clip time, the playing and first-step flags,
// and a generation counter that start() and stop() raise so that a running step notices the
// change. The reader and copy() fill in the clips first and start playback last.
void trace(const Animation& a, engine::TraceEvent event, nlohmann::json fields = nlohmann::json::object()) {
    fields["object"] = engine::ObjectTree::pathOf(a.object());
    engine::World::current().trace().add(event, std::move(fields));
}

const std::string NO_CLIP;

}  // namespace

bool Animation::play() { return play(defaultClip_); }

// An unknown name, or a component without clips, returns false and leaves whatever is playing
// untouched. Playing the current clip again restarts it from 0.
bool Animation::play(std::string_view clip) {
    const int index = clips_ ? clips_->find(clip) : -1;
    if (index < 0) return false;
    start(index);
    // Comes after start(), which clears traced_. For an object that is not live yet the flag stays
    // false, and the first advance() writes the record instead.
    if (engine::ObjectTree::live(object())) {
        trace(*this, engine::TraceEvent::AnimationPlay, {{"clip", clip}});
        traced_ = true;
    }
    return true;
}

// Takes an index that must be valid in clips_, because advance() and currentClip() use it
// unchecked. Nothing is posed here; that waits for the component's next step.
void Animation::start(int clip) {
    current_ = clip;
    time_ = 0.0;
    playing_ = true;
    atStart_ = true;
    traced_ = false;
    // Raised even when the same clip restarts, which a comparison of clip indices in advance()
    // would miss.
    ++generation_;
    if (auto* motion = engine::MotionSystem::current()) motion->track(*this);
}

// Leaves the pose and current_ as they are, so currentClip() still names the stopped clip. The
// motion system drops the component at the end of its next pass, not here.
void Animation::stop() {
    playing_ = false;
    ++generation_;
    if (engine::ObjectTree::live(object())) trace(*this, engine::TraceEvent::AnimationStop);
}

bool Animation::hasClip(std::string_view name) const { return clips_ && clips_->find(name) >= 0; }

const std::string& Animation::currentClip() const {
    return current_ >= 0 ? clips_->clips[std::size_t(current_)].first : NO_CLIP;
}

// The copy shares the clip set by pointer but not the playback position: it starts from 0 or
// stands idle, even if the original is halfway through a clip. It has no object yet, so it goes
// through start(); play() would ask for object().
std::unique_ptr<Component> Animation::copy() const {
    auto made = std::make_unique<Animation>();
    made->clips_ = clips_;
    made->defaultClip_ = defaultClip_;
    made->wrapMode_ = wrapMode_;
    made->playOnStart_ = playOnStart_;
    if (playOnStart_ && clips_ && clips_->find(defaultClip_) >= 0) made->start(clips_->find(defaultClip_));
    return made;
}

}  // namespace platform

namespace engine {

using platform::Animation;
using platform::Object;

namespace {

// The object at a path below `from` ("" is `from` itself), hidden ones included, so a
// clip can show what it hid.
Object* below(Object& from, const std::string& path) {
    Object* current = &from;
    std::size_t start = 0;
    while (current != nullptr && start < path.size()) {
        // The last name has no slash after it, so the end of the path stands in. For "Arm/Blade"
        // the first round reads "Arm" and moves start to 4; the second reads up to 9 and leaves
        // start at 10, which ends the loop.
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view name(path.data() + start, slash - start);
        Object* next = nullptr;
        for (std::size_t i = 0; i < current->childCount() && next == nullptr; ++i) {
            Object& child = current->child(i);
            // A child about to be destroyed is passed over, so a replacement of the same name is
            // found. Among equal names the first child wins.
            if (child.name() == name && !ObjectTree::pendingDestroy(child)) next = &child;
        }
        current = next;
        start = slash + 1;
    }
    return current;
}

// targets[i] belongs to clip.curves[i], so the list must have been built from this same clip. A
// curve whose object is gone is skipped and the others still apply.
void applyPose(const AnimationClip& clip, const std::vector<platform::Handle<Object>>& targets, double time) {
    for (std::size_t i = 0; i < clip.curves.size(); ++i) {
        Object* target = targets[i].get();
        if (target == nullptr) continue;
        const AnimationCurve& curve = clip.curves[i];
        const platform::Vector3 value = curve.sample(time);
        switch (curve.property) {
            case CurveProperty::Position: target->setLocalPosition(value); break;
            case CurveProperty::Rotation:
                // The curve is sampled in degrees and turned into a quaternion afterwards: halfway
                // between 0 and -80 about z the object stands at -40.
                target->setLocalRotation(platform::Quaternion::fromEulerDegrees(value));
                break;
            case CurveProperty::Scale: target->setLocalScale(value); break;
            case CurveProperty::AnchoredPosition:
                // Only an interface element has a place among its anchors.
                if (auto* rect = target->getComponent<platform::RectTransform>())
                    rect->setAnchoredPosition({value.x, value.y});
                break;
            // Called on each step; setActive() returns at once when the state is unchanged, so
            // only real changes are traced.
            case CurveProperty::Active: target->setActive(value.x > 0.5f); break;
        }
    }
}

// Every enabled script on the animated object hears the event, in component order.
void deliver(Animation& a, const AnimationEvent& event) {
    Object& object = a.object();
    World::current().trace().add(engine::TraceEvent::AnimationEvent, {{"object", ObjectTree::pathOf(object)},
                                                     {"clip", a.currentClip()},
                                                     {"method", event.method},
                                                     {"argument", event.argument}});
    // The count is read again on each round because a script may add components while it handles
    // the event. A script that stops the clip does not keep the later scripts from hearing this
    // event.
    for (std::size_t i = 0; i < object.componentCount(); ++i)
        if (auto* script = dynamic_cast<platform::Behaviour*>(&object.component(i)))
            if (ObjectTree::runsCallbacks(*script)) script->onAnimationEvent(event.method, event.argument);
}

// A stretch of clip time whose events are due: (from, to], or [from, to] where a pass
// begins.
struct Stretch {
    double from;
    double to;
    // Keeps an event on the border of two steps from firing twice: a step ending at 0.5 fires the
    // event at 0.5, and the next stretch, open at 0.5, leaves it out.
    bool fromIncluded;
    bool holds(float t) const { return (fromIncluded ? double(t) >= from : double(t) > from) && double(t) <= to; }
};

// A clip far shorter than a frame wraps many times in one step; beyond this many, the
// wraps in between are skipped rather than each firing its events.
constexpr int MOST_WRAPS_PER_STEP = 8;

}  // namespace

// Expects a playing component with a valid current_; the motion system checks busy() before it
// calls.
void AnimationPlayer::advance(Animation& a, float seconds) {
    const AnimationClip& clip = *a.clips_->clips[std::size_t(a.current_)].second;
    if (!a.traced_) {
        a.traced_ = true;
        World::current().trace().add(engine::TraceEvent::AnimationPlay,
                                     {{"object", ObjectTree::pathOf(a.object())}, {"clip", a.currentClip()}});
    }

    // Room for one stretch per counted wrap and the last, partial one.
    std::array<Stretch, MOST_WRAPS_PER_STEP + 1> due{};
    std::size_t dueCount = 0;
    bool ended = false;
    // The first step ignores the frame time: it poses the clip at 0 and fires the events at 0.
    // Targets are looked up only here, so a child added later is not animated until the clip
    // starts again.
    if (a.atStart_) {
        a.atStart_ = false;
        a.time_ = 0.0;
        a.targets_.clear();
        for (const auto& curve : clip.curves) a.targets_.emplace_back(below(a.object(), curve.path));
        due[dueCount++] = {0.0, 0.0, true};
        // A clip without length ends after this one pose, even when looping, so the wrapping below
        // only sees lengths above 0.
        ended = clip.length <= 0.0f;
    } else {
        double from = a.time_;
        double to = from + double(seconds);
        bool fromIncluded = false;
        const double length = double(clip.length);
        if (a.wrapMode_ == platform::WrapMode::Loop) {
            // With length 1, time 0.9 and a step of 0.3, the stretches are (0.9, 1] and then [0,
            // 0.2], and the clip goes on from 0.2.
            for (int wraps = 0; to >= length && wraps < MOST_WRAPS_PER_STEP; ++wraps) {
                due[dueCount++] = {from, length, fromIncluded};
                to -= length;
                from = 0.0;
                fromIncluded = true;
            }
            // Reached when the wrap limit cut the loop short: 10.5 with length 1 leaves 2.5 after
            // eight wraps, and this brings it to 0.5.
            if (to >= length) to = std::fmod(to, length);
        } else if (to >= length) {
            // Stopping exactly at the length holds the final pose and still fires events placed at
            // the very end.
            to = length;
            ended = true;
        }
        due[dueCount++] = {from, to, fromIncluded};
        a.time_ = to;
    }

    // Posed once, at the final time, and before the events, so that handlers see the object where
    // this step leaves it.
    applyPose(clip, a.targets_, a.time_);

    // A handler that plays or stops this component ends the pass it was called from.
    const unsigned generation = a.generation_;
    for (std::size_t s = 0; s < dueCount; ++s)
        for (const auto& event : clip.events) {
            // Events are sorted by time, so the rest lie beyond this stretch too.
            if (double(event.time) > due[s].to) break;
            if (!due[s].holds(event.time)) continue;
            deliver(a, event);
            // Returning here also skips the line that clears playing_, which would otherwise end a
            // clip the handler has just started.
            if (a.generation_ != generation) return;
        }
    if (ended) a.playing_ = false;
}

// Keys may come in any order, so the default clip is checked against the set only after all of
// them are read, and playback starts last.
void AnimationPlayer::read(Object& object, const nlohmann::json& spec, const std::string& where) {
    auto& a = object.addComponent<Animation>();
    auto clips = std::make_shared<AnimationClipSet>();
    ComponentSettings settings(spec, where, "Animation");
    settings.each([&](const std::string& key, const nlohmann::json& v) {
        if (key == "default") {
            a.defaultClip_ = settings.text(v, key);
        } else if (key == "wrapMode") {
            const std::string mode = v.is_string() ? v.get<std::string>() : "";
            if (mode != "once" && mode != "loop") settings.fail(key, "\"once\" or \"loop\"");
            a.wrapMode_ = mode == "loop" ? platform::WrapMode::Loop : platform::WrapMode::Once;
        } else if (key == "playOnStart") {
            a.playOnStart_ = settings.boolean(v, key);
        } else if (key == "enabled") {
            a.setEnabled(settings.boolean(v, key));
        } else if (key == "clips") {
            if (!v.is_object()) settings.fail(key, "{\"name\": clip or clip file path, ...}");
            for (const auto& [name, clip] : v.items()) {
                const std::string at = where + ".clips." + name;
                auto* motion = MotionSystem::current();
                // A path goes through the motion system, which keeps each file's clip and shares
                // it; an inline clip is parsed for this component alone.
                if (clip.is_string() && motion != nullptr)
                    clips->clips.emplace_back(name, motion->clipFile(clip.get<std::string>(), at));
                else
                    clips->clips.emplace_back(name, std::make_shared<const AnimationClip>(readAnimationClip(clip, at)));
            }
        } else {
            return false;
        }
        return true;
    });
    if (!a.defaultClip_.empty() && clips->find(a.defaultClip_) < 0)
        settings.fail("default", "the name of one of the clips");
    if (a.playOnStart_ && a.defaultClip_.empty()) settings.fail("playOnStart", "a default clip to play");
    a.clips_ = std::move(clips);
    if (a.playOnStart_) a.start(a.clips_->find(a.defaultClip_));
}

}  // namespace engine
