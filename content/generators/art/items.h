// How the jobs dress each shop item (the chosen axe, car and mower): which mesh it
// shows and which material goes into each of its mesh's slots. These rows repeat the
// game's own tables (Choop::ChangeAx, Delivery::ChangeCar, Mow::ChangeMower); the
// models are built part by part to match them, and the shop icons (sprites_shop.cpp)
// render each model with exactly these materials so an icon looks like the item.
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace chorechamp::art {

struct ItemDress {
    std::string_view mesh;                    // "Meshes/" + mesh
    std::vector<std::string_view> materials;  // slot k, "Materials/" + name
};

inline constexpr int kItemsPerKind = 6;

// Axe n: Meshes/ax0 for n = 0, Meshes/ax1 otherwise; slots blade, handle, grip take
// "ax" + n + "a", "c", "b" (that order is the game's).
inline ItemDress axDress(int n) {
    static const std::array<std::string_view, 18> names = {"ax0a", "ax0c", "ax0b", "ax1a", "ax1c", "ax1b",
                                                           "ax2a", "ax2c", "ax2b", "ax3a", "ax3c", "ax3b",
                                                           "ax4a", "ax4c", "ax4b", "ax5a", "ax5c", "ax5b"};
    const auto k = static_cast<std::size_t>(n) * 3;
    return {n == 0 ? "ax0" : "ax1", {names[k], names[k + 1], names[k + 2]}};
}

inline ItemDress carDress(int n) {
    static const std::array<ItemDress, kItemsPerKind> rows = {{
        {"van", {"vanRed"}},
        {"car3", {"tires", "car3orange", "wheels3", "windows", "lights", "backLights0"}},
        {"car5",
         {"tiresInside", "car5red", "wheels5", "backLights0", "lights", "windows", "windows", "windows", "windows"}},
        {"car2", {"tiresInside", "tires", "car2pink", "wheels2", "wheels2", "lights", "backLights0"}},
        {"car4", {"wheels1", "tires", "car4b", "car4a", "wheels1", "windows", "backLights0", "lights", "car2blue"}},
        {"car7",
         {"tiresInside", "tires", "car7blue", "car7blue", "windows", "lights", "backLights0", "backLights0",
          "backLights0"}},
    }};
    return rows[static_cast<std::size_t>(n)];
}

// Mower m: slots 0 (handle) and 1 (engine) keep the scene's materials; the icons show
// them as Materials/tires and Materials/Metal, which is what the scenes put there.
inline ItemDress mowerDress(int m) {
    static const std::array<std::string_view, kItemsPerKind> bodies = {"mower0", "mower1", "mower2",
                                                                       "mower3", "mower4", "mower5"};
    static const std::array<std::string_view, 3> wheels = {"mowerWheels0", "mowerWheels1", "mowerWheels2"};
    const auto k = static_cast<std::size_t>(m);
    if (m <= 2) return {"Mower0", {"tires", "Metal", bodies[k], wheels[k]}};
    return {"Mower1", {"tires", "Metal", bodies[k], bodies[k]}};
}

}  // namespace chorechamp::art
