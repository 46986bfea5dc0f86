// AnimationClip: what one clip holds — its length, its curves (which object, which
// property, keys over time) and its events — read from a scene file's Animation
// component or from a clip file, and shared, unchanged, by every component and copy
// that plays it. The motion module's AnimationPlayer samples it.
//
// A clip in a file (inline in the component, or alone in
// resources/Animations/NAME.clip.json):
//   {"length": 0.4,
//    "curves": [{"path": "", "property": "rotation", "keys": [[0, [0, 0, 0]], [0.2, [0, 0, -80]]]},
//               {"path": "Blade", "property": "active", "keys": [[0, true], [0.3, false]]}],
//    "events": [{"time": 0.1, "method": "SetStrength", "argument": 1}]}
// property: "position", "rotation" (Euler degrees) or "scale" with [x, y, z] values,
// "anchoredPosition" (an interface element's place, Rect "position") with [x, y]
// values, or "active" with true/false. Keys are in seconds, in increasing order. "length"
// defaults to the latest key or event; "argument" to 0.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"

namespace engine {

enum class CurveProperty { Position, Rotation, Scale, AnchoredPosition, Active };

struct AnimationCurve {
    std::string path;
    CurveProperty property = CurveProperty::Position;
    std::vector<float> times;
    std::vector<platform::Vector3> values;  // "active": x is 1 or 0; "anchoredPosition": z is 0

    // In a straight line between keys ("active": the key at or before the time).
    platform::Vector3 sample(double time) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    int argument = 0;
};

struct AnimationClip {
    float length = 0.0f;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // by time; events at the same time in file order
};

// The named clips of one Animation component.
struct AnimationClipSet {
    std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> clips;
    // The index of the named clip, or -1.
    int find(std::string_view name) const;
};

// Throws ContentError, naming `where`, for anything it cannot use.
AnimationClip readAnimationClip(const nlohmann::json& spec, const std::string& where);

}  // namespace engine
