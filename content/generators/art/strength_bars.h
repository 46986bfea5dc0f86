// The cutting zone of each strength bar picture "UI/ChoopBar" + i, as fractions of the
// picture's width (0 = left edge, 1 = right edge). The art tool paints the green zone
// from this table; the chop scenes time the indicator clip "StrengthIndicator" + i by
// it: an event calling StrengthBarTrigger.SetStrength(true) when the indicator's
// centre crosses `start` and SetStrength(false) when it crosses `end` (with the
// indicator moving at constant speed across the whole width in T seconds, the event
// times are start*T and end*T, mirrored on the way back).
//
// Variants 0-1 are the forgiving bars of the first chop scenes, 4-5 the tight ones.
//
//   variant  start  end    width
//   0        0.35   0.65   0.30
//   1        0.50   0.76   0.26
//   2        0.20   0.40   0.20
//   3        0.60   0.76   0.16
//   4        0.42   0.54   0.12
//   5        0.70   0.80   0.10
#pragma once

#include <array>

namespace chorechamp::art {

struct StrengthZone {
    float start;
    float end;
};

inline constexpr std::array<StrengthZone, 6> kStrengthZones = {{
    {0.35f, 0.65f},
    {0.50f, 0.76f},
    {0.20f, 0.40f},
    {0.60f, 0.76f},
    {0.42f, 0.54f},
    {0.70f, 0.80f},
}};

// The bar picture's size in pixels.
inline constexpr int kStrengthBarWidth = 900;
inline constexpr int kStrengthBarHeight = 90;

}  // namespace chorechamp::art
