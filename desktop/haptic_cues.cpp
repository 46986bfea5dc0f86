/*
 * Turns vibration and haptic trace events into short coloured glows that fade out linearly.
 * notice() drops the finished cues and appends one for each event cueFor() recognises, so the list
 * stays in order of arrival. glowAt() searches it from the back and changes nothing, so both calls
 * need times from the same clock.
 */
#include "desktop/haptic_cues.h"

#include <algorithm>

#include "engine/trace_events.h"

namespace desktop {

namespace {

// Short enough to stay out of the way, long enough to be seen.
constexpr double SHORTEST = 0.1;
constexpr double LONGEST = 0.3;

}  // namespace

std::optional<HapticCues::Cue> HapticCues::cueFor(const nlohmann::json& event, double now) {
    using engine::TraceEvent;
    const std::optional<TraceEvent> kind = engine::eventKindOf(event);
    Cue cue;
    cue.start = now;
    auto paint = [&cue](float r, float g, float b) {
        cue.colour[0] = r;
        cue.colour[1] = g;
        cue.colour[2] = b;
    };
    if (kind == TraceEvent::Vibrate) {
        // A 40 ms vibration is raised to 0.1 s and a 2000 ms one cut to 0.3 s; a missing length
        // counts as 0 and also gives 0.1 s. The lower bound keeps glowAt() from dividing by zero.
        cue.seconds = std::clamp(double(event.value("milliseconds", 0L)) / 1000.0, SHORTEST, LONGEST);
        paint(1.0f, 0.93f, 0.78f);
    } else if (kind == TraceEvent::VibratePattern) {
        long total = 0;
        if (event.contains("durations") && event["durations"].is_array())
            for (const auto& d : event["durations"])
                if (d.is_number_integer()) total += d.get<long>();
        cue.seconds = std::clamp(double(total) / 1000.0, SHORTEST, LONGEST);
        paint(1.0f, 0.93f, 0.78f);
    } else if (kind == TraceEvent::Haptic) {
        const std::string type = event.value("type", "");
        if (type == "Success") {
            cue.seconds = 0.25;
            paint(0.55f, 1.0f, 0.6f);
        } else if (type == "Failure") {
            cue.seconds = LONGEST;
            paint(1.0f, 0.45f, 0.4f);
        } else {
            cue.seconds = 0.12;
            paint(1.0f, 1.0f, 1.0f);
        }
    } else {
        return std::nullopt;
    }
    return cue;
}

void HapticCues::notice(const std::vector<nlohmann::json>& events, double now) {
    std::erase_if(cues_, [now](const Cue& c) { return now > c.start + c.seconds; });
    for (const auto& e : events)
        if (auto cue = cueFor(e, now)) cues_.push_back(*cue);
}

std::optional<EdgeGlow> HapticCues::glowAt(double now) const {
    // The newest cue that is still going shows; an older one gives way to it.
    for (auto it = cues_.rbegin(); it != cues_.rend(); ++it) {
        // A 0.25 s cue asked about 0.1 s after its start has t = 0.4 and so strength 0.6.
        const double t = (now - it->start) / it->seconds;
        // Skipping rather than stopping lets an older, longer cue show again once a newer, shorter
        // one has ended.
        if (t < 0.0 || t > 1.0) continue;
        EdgeGlow glow;
        std::copy(std::begin(it->colour), std::end(it->colour), std::begin(glow.colour));
        glow.strength = float(1.0 - t);
        return glow;
    }
    return std::nullopt;
}

}  // namespace desktop
