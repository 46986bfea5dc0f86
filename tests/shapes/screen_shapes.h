// The screen shapes the game is checked on, from a 4:3 tablet to a 21:9 phone, and the
// two phone systems, for the shape tests: the safe-area check and the autoplay table.
#pragma once

#include <array>
#include <ostream>
#include <string>

namespace shapes_testing {

struct ScreenShape {
    int width;
    int height;
    const char* what;
};

inline constexpr std::array<ScreenShape, 9> SCREEN_SHAPES{{
    {1536, 2048, "4:3 tablet"},
    {1668, 2388, "10.9-inch tablet"},
    {1080, 1920, "16:9 phone, the shape the scenes are made for"},
    {1080, 2160, "18:9 phone"},
    {1080, 2340, "19.5:9 phone"},
    {1080, 2400, "20:9 phone"},
    {1170, 2532, "19.5:9 phone at 1170 wide"},
    {1440, 3200, "20:9 phone at 1440 wide"},
    {1080, 2520, "21:9 phone"},
}};

inline constexpr std::array<const char*, 2> PHONE_SYSTEMS{{"Android 14", "iOS 17"}};

inline std::string sizeText(const ScreenShape& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
inline void PrintTo(const ScreenShape& s, std::ostream* out) { *out << sizeText(s) << " (" << s.what << ")"; }

}  // namespace shapes_testing
