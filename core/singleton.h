// Singleton: the game manager — the one scene object that lives for the whole run. It
// owns the player's progress (level, coins, owned and chosen items), the two settings,
// the pause flag every job obeys, the shop's price tables and the background music; it
// decides which scene and game mode a level opens, scales the resolution on Android,
// and loads and writes the save file. Every other script reaches it through
// Singleton::Instance().
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/job_table.h"
#include "core/save_record.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/handle.h"

namespace chorechamp {

class HUD;

class Singleton : public platform::Behaviour {
public:
    // From the table of jobs (jobs/jobs.cmake): a game mode per job, each with its scenes.
    static constexpr std::int32_t GAME_MODE_COUNT = JOB_COUNT;
    static constexpr std::int32_t LEVELS_COUNT = JOB_COUNT * SCENES_PER_JOB;

    // The live game manager, or none.
    static Singleton* Instance();

    bool gamePaused = false;
    bool disableVib = false;
    bool disableSound = false;
    std::int32_t currentLevel = 1;
    std::int32_t money = 0;
    std::vector<bool> axesOwned;
    std::vector<bool> carsOwned;
    std::vector<bool> mowersOwned;
    std::int32_t currentAx = 0;
    std::int32_t currentCar = 0;
    std::int32_t currentMower = 0;
    platform::Handle<HUD> hud;

    const std::array<std::int32_t, 6> CAR_PRICES{-1, 200, 400, 600, 800, 1000};
    const std::array<std::int32_t, 6> AX_PRICES{-1, 200, 400, 600, 800, 1000};
    const std::array<std::int32_t, 6> MOWER_PRICES{-1, 200, 400, 600, 800, 1000};

    void onCreate() override;
    void onSceneStart() override;

    // Opens the scene of currentLevel; the switch happens at the next frame boundary.
    void OpenLevel();
    // (Re)starts the music of the current game mode.
    void PlayBackgroundMusic();
    // Applies a changed sound setting to the music.
    void PauseBackgroundMusic();
    // Routes a press on an in-scene button ("buttonOK", "buttonBad") to the routing the
    // live bottle-inspection job handed over at its scene start, then plays the tap.
    void buttonHandler(std::string name);
    void SetButtonRouting(std::function<void(const std::string& name)> routing);
    // Writes the progress to the save file; a failed write is reported and play goes on.
    // Writes nothing (and says so) in a run whose start could not read the file.
    void SaveGame();
    // The settings panel's "Start over": a new player's progress (the two settings
    // stay the player's), saved at once the same way as every save, and level 1 opened.
    void StartOver();

    // Scene number (1 … LEVELS_COUNT) of a level, and game mode (1 … GAME_MODE_COUNT) of a scene.
    static std::int32_t sceneNumberOf(std::int32_t level);
    static std::int32_t gameModeOf(std::int32_t sceneNumber);

    std::int32_t gameMode() const { return mode; }
    // The save file's path: the data directory followed by "/gamesave.save".
    static std::string saveFilePath();
    // A new player's values, filled up as loading does.
    static Save newPlayerSave();

private:
    std::function<void(const std::string& name)> buttonRouting;
    bool LoadGame();
    // Takes a save's values as the game's own.
    void adopt(Save save);

    std::int32_t width = 0;
    std::int32_t height = 0;
    platform::Handle<platform::AudioSource> audioSource;
    std::int32_t lastLevel = 0;
    std::int32_t mode = 0;
    // Set when the save file is there but could not be read or put aside: this run
    // never writes over it.
    bool saveHeld_ = false;
    std::string heldReason_;
};

// Owned lists of 6 or fewer entries are filled up with false to exactly 7; longer
// lists are kept as they are.
void fillUpOwnedList(std::vector<bool>& owned);

}  // namespace chorechamp
