// The player's progress as the game keeps it in memory: the one record that
// gamesave.save holds. The save file code (core/save_format.h) turns it into bytes
// and back; gameplay code reads and updates it.
#pragma once

#include <cstdint>
#include <vector>

namespace chorechamp {

struct Save {
    std::int32_t currentLevel = 1;
    std::int32_t money = 0;
    bool disableVib = false;
    bool disableSound = false;
    std::int32_t currentAx = 0;
    std::int32_t currentCar = 0;
    std::int32_t currentMower = 0;
    // One entry per item in the shop, true once the player owns it.
    std::vector<bool> axesOwned, carsOwned, mowersOwned;

    bool operator==(const Save&) const = default;
};

}  // namespace chorechamp
