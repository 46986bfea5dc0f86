// HapticCues: what the game asked the device to feel — Android vibrations ("vibrate",
// "vibrate.pattern") and iOS-style haptic feedback ("haptic") from the world's trace —
// as a brief, soft glow at the edges of the game's screen (`run --show-haptics`), so
// the feedback can be judged on a desktop that cannot shake. The front end hands it
// each frame's new trace events; the world renderer draws the glow it reports.
#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace desktop {

struct EdgeGlow {
    float colour[3] = {1, 1, 1};
    float strength = 0;  // 0..1, fading out over the cue
};

class HapticCues {
public:
    // The trace events of one frame, seen at `now` seconds of real time.
    void notice(const std::vector<nlohmann::json>& events, double now);
    std::optional<EdgeGlow> glowAt(double now) const;

    struct Cue {
        double start = 0;
        double seconds = 0;
        float colour[3] = {1, 1, 1};
    };
    // The cue one trace event makes, if it is a vibration or haptic event.
    static std::optional<Cue> cueFor(const nlohmann::json& event, double now);

private:
    std::vector<Cue> cues_;
};

}  // namespace desktop
