#include "app/save_owner.h"

#include <iostream>

namespace chorechamp {

std::string saveInUseMessage(pid_t holder) {
    return "Chore Champ is already running with this save (process " + std::to_string(holder) + ")";
}

SaveHold tryToHoldSave(const std::string& savePath) {
    engine::SaveLock::Attempt attempt = engine::SaveLock::take(savePath);
    if (!attempt.error.empty())
        std::cerr << "chorechamp: " << attempt.error << "; going on without the lock that keeps other copies of "
                  << "the game from writing this save\n";
    return {std::move(attempt.lock), attempt.holder};
}

std::unique_ptr<engine::SaveLock> holdSave(const std::string& savePath) {
    SaveHold hold = tryToHoldSave(savePath);
    if (hold.holder > 0) throw SaveInUse(hold.holder);
    return std::move(hold.lock);
}

}  // namespace chorechamp
