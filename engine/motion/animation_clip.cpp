/*
 * Turns clip JSON into checked curves and events, and samples the curves at a given time.
 * readAnimationClip hands each array entry to readCurve or readEvent, extending the location text
 * on the way down so that an error names the exact entry. The first bad value throws and no
 * partial clip is returned. Sampling and playback rely on what is enforced here: at least one key
 * per curve, strictly increasing key times, and events sorted within the clip's length.
 */
#include "engine/motion/animation_clip.h"

#include <algorithm>

#include "engine/content_error.h"

namespace engine {

using nlohmann::json;
using platform::Vector3;

// Times outside the keys hold the nearest end value, and a curve without keys gives a default
// vector.
Vector3 AnimationCurve::sample(double time) const {
    if (times.empty()) return {};
    if (time <= double(times.front())) return values.front();
    if (time >= double(times.back())) return values.back();
    // The first key after the time; the one before it is where this stretch starts.
    const auto after = std::size_t(std::upper_bound(times.begin(), times.end(), float(time)) - times.begin());
    const std::size_t before = after - 1;
    // Switches do not blend: with keys true at 0 and false at 0.3, time 0.2 still gives the first
    // value.
    if (property == CurveProperty::Active) return values[before];
    const double span = double(times[after]) - double(times[before]);
    // Keys at 0 and 0.2 sampled at 0.05 give f = 0.25, so a z going from 0 to -80 comes out as
    // -20.
    const float f = span > 0.0 ? float((time - double(times[before])) / span) : 1.0f;
    const Vector3& a = values[before];
    const Vector3& b = values[after];
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

// The first match wins. Components keep the returned index while playing, so the order of clips
// must not change under them.
int AnimationClipSet::find(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].first == name) return int(i);
    return -1;
}

namespace {

// Being noreturn lets property end in a call to this without returning a value.
[[noreturn]] void fail(const std::string& where, const std::string& why) { throw ContentError(where + ": " + why); }

float time(const json& v, const std::string& where) {
    // The negated comparison rejects NaN as well as negative numbers, which a plain "< 0" would
    // let through.
    if (!v.is_number() || !(v.get<float>() >= 0.0f)) fail(where, "expected a time in seconds, not below 0");
    return v.get<float>();
}

CurveProperty property(const json& v, const std::string& where) {
    const std::string name = v.is_string() ? v.get<std::string>() : "";
    if (name == "position") return CurveProperty::Position;
    if (name == "rotation") return CurveProperty::Rotation;
    if (name == "scale") return CurveProperty::Scale;
    if (name == "anchoredPosition") return CurveProperty::AnchoredPosition;
    if (name == "active") return CurveProperty::Active;
    fail(where, "expected \"position\", \"rotation\", \"scale\", \"anchoredPosition\" or \"active\"");
}

Vector3 keyValue(CurveProperty p, const json& v, const std::string& where) {
    if (p == CurveProperty::Active) {
        if (!v.is_boolean()) fail(where, "expected true or false");
        return {v.get<bool>() ? 1.0f : 0.0f, 0.0f, 0.0f};
    }
    if (p == CurveProperty::AnchoredPosition) {
        // The size is tested before the elements because indexing a const JSON array past its end
        // is undefined.
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) fail(where, "expected [x, y]");
        return {v[0].get<float>(), v[1].get<float>(), 0.0f};
    }
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        fail(where, "expected [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

AnimationCurve readCurve(const json& spec, const std::string& where) {
    if (!spec.is_object()) fail(where, "expected {\"path\", \"property\", \"keys\"}");
    AnimationCurve curve;
    for (const auto& [key, value] : spec.items()) {
        if (key == "path") {
            if (!value.is_string()) fail(where + ".path", "expected a path below the animated object");
            curve.path = value.get<std::string>();
        } else if (key != "property" && key != "keys") {
            // Unknown settings are errors, so a misspelt name is reported instead of silently
            // ignored.
            fail(where, "a curve has no setting \"" + key + "\"");
        }
    }
    // Read outside the loop because keyValue needs the property first, whatever order the settings
    // come in. A missing one arrives as null and is rejected like any other wrong value.
    curve.property = property(spec.value("property", json()), where + ".property");
    // value returns a copy, which this reference keeps alive until the function ends.
    const json& keys = spec.value("keys", json());
    if (!keys.is_array() || keys.empty()) fail(where + ".keys", "expected [[time, value], ...] with at least one key");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string at = where + ".keys[" + std::to_string(i) + "]";
        if (!keys[i].is_array() || keys[i].size() != 2) fail(at, "expected [time, value]");
        const float t = time(keys[i][0], at);
        // Equal times fail too: 0, 0.2, 0.2 is rejected at keys[2]. The binary search in sample
        // needs this order.
        if (!curve.times.empty() && t <= curve.times.back()) fail(at, "keys must come in increasing time");
        curve.times.push_back(t);
        curve.values.push_back(keyValue(curve.property, keys[i][1], at));
    }
    return curve;
}

AnimationEvent readEvent(const json& spec, const std::string& where) {
    if (!spec.is_object()) fail(where, "expected {\"time\", \"method\", \"argument\"}");
    AnimationEvent event;
    // A flag is needed because 0 is a valid time and cannot stand for "not given".
    bool hasTime = false;
    for (const auto& [key, value] : spec.items()) {
        if (key == "time") {
            event.time = time(value, where + ".time");
            hasTime = true;
        } else if (key == "method") {
            if (!value.is_string() || value.get<std::string>().empty())
                fail(where + ".method", "expected a method name");
            event.method = value.get<std::string>();
        } else if (key == "argument") {
            // Tests the JSON type, so 1.0 is refused although its value is whole.
            if (!value.is_number_integer()) fail(where + ".argument", "expected a whole number");
            event.argument = value.get<int>();
        } else {
            fail(where, "an event has no setting \"" + key + "\"");
        }
    }
    if (!hasTime || event.method.empty()) fail(where, "an event needs a \"time\" and a \"method\"");
    return event;
}

}  // namespace

AnimationClip readAnimationClip(const json& spec, const std::string& where) {
    if (!spec.is_object()) fail(where, "expected a clip {\"length\", \"curves\", \"events\"}");
    AnimationClip clip;
    float latest = 0.0f;
    bool hasLength = false;
    for (const auto& [key, value] : spec.items()) {
        if (key == "length") {
            clip.length = time(value, where + ".length");
            hasLength = true;
        } else if (key == "curves" || key == "events") {
            if (!value.is_array()) fail(where + "." + key, "expected an array");
            for (std::size_t i = 0; i < value.size(); ++i) {
                const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
                if (key == "curves") {
                    clip.curves.push_back(readCurve(value[i], at));
                    // Taking back() is valid because readCurve rejects a curve without keys.
                    latest = std::max(latest, clip.curves.back().times.back());
                } else {
                    clip.events.push_back(readEvent(value[i], at));
                    latest = std::max(latest, clip.events.back().time);
                }
            }
        } else {
            fail(where, "a clip has no setting \"" + key + "\"");
        }
    }
    // Waits until every entry is read, since "length" may come before or after them. A last key at
    // 0.3 and an event at 0.1 give 0.3, while an explicit 0 is kept.
    if (!hasLength) clip.length = latest;
    // Playback does not go past the length, so such an event would never fire. Keys beyond the
    // length are allowed and still shape the curve leading towards them.
    for (const auto& e : clip.events)
        if (e.time > clip.length) fail(where + ".events", "an event lies after the clip's end");
    // advance stops at the first event past its stretch, so an unsorted list would lose events.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

}  // namespace engine
