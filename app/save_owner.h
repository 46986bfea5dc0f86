// Which process owns a save: the commands that may write one (`run` headless and in a
// window, `save set`, `autoplay` in a player's folder) hold its lock (engine/save_lock.h)
// for their whole life; a second copy is told which process has it. Headless commands
// and `save set` then end with SAVE_IN_USE_EXIT; `run` in a window plays on without
// saving and shows the same words on screen (window_command.cpp). `save show` only
// reads and takes no lock.
#pragma once

#include <sys/types.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/save_lock.h"
#include "engine/world.h"

namespace chorechamp {

// The exit code of a command whose save another copy of the game holds.
inline constexpr int SAVE_IN_USE_EXIT = 4;

// The save file of a data directory.
inline std::string saveFileIn(const std::string& dataDirectory) { return dataDirectory + "/gamesave.save"; }

// "Chore Champ is already running with this save (process 1234)".
std::string saveInUseMessage(pid_t holder);

// Another process holds the save: commandLineMain says the message and exits
// SAVE_IN_USE_EXIT.
class SaveInUse : public std::runtime_error {
public:
    explicit SaveInUse(pid_t holder) : std::runtime_error(saveInUseMessage(holder)), holder_(holder) {}
    pid_t holder() const { return holder_; }

private:
    pid_t holder_;
};

// What holding a save came to: the lock, or the process that has it. Neither when the
// lock cannot be had at all (a read-only folder, say): that is said on stderr and the
// command goes on, its saves then meeting and saying the same trouble.
struct SaveHold {
    std::unique_ptr<engine::SaveLock> lock;
    pid_t holder = 0;
};
SaveHold tryToHoldSave(const std::string& savePath);
// The same, throwing SaveInUse when another process has the save.
std::unique_ptr<engine::SaveLock> holdSave(const std::string& savePath);

// A band across the top of the game's screen, kept across scenes, that says why this
// copy saves nothing (`sentence`, the message above). It catches no pointer: the game
// below plays as ever. The window calls it on its new world.
void showSaveNotice(engine::World& world, const std::string& sentence);

}  // namespace chorechamp
