#include "core/singleton.h"

#include <chrono>
#include <ctime>

#include "core/audio_effects.h"
#include "core/save_format.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/scenes.h"
#include "platform/sdk.h"
#include "platform/storage.h"

namespace chorechamp {

namespace {
platform::Handle<Singleton> instance;

// "20261223T014512Z": when an unreadable save was put aside.
std::string utcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    // The text takes 16 characters and its terminator. It has no colons or spaces, which suits a
    // file name.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}
}  // namespace

Singleton* Singleton::Instance() { return instance.get(); }

void fillUpOwnedList(std::vector<bool>& owned) {
    if (owned.size() <= 6) owned.resize(7, false);
}

Save Singleton::newPlayerSave() {
    Save save;
    // The first item of each kind is owned from the start; filling up adds six unowned entries
    // behind it.
    save.axesOwned = save.carsOwned = save.mowersOwned = {true};
    fillUpOwnedList(save.axesOwned);
    fillUpOwnedList(save.carsOwned);
    fillUpOwnedList(save.mowersOwned);
    return save;
}

std::int32_t Singleton::sceneNumberOf(std::int32_t level) {
    // The same as subtracting LEVELS_COUNT while above it, without a loop of millions
    // for a large level. A level below 1 (never written by the game) opens scene 1
    // rather than a scene that does not exist.
    if (level < 1) return 1;
    // Counting from zero keeps the last scene in range: level 28 gives 27 % 28 + 1 = 28, and level
    // 29 gives scene 1.
    return (level - 1) % LEVELS_COUNT + 1;
}

// Scene 7 is mode 7 and scene 8 is mode 1 again. As 28 is a multiple of 7, the modes also run on
// evenly when the scenes start over.
std::int32_t Singleton::gameModeOf(std::int32_t sceneNumber) { return (sceneNumber - 1) % GAME_MODE_COUNT + 1; }

std::string Singleton::saveFilePath() { return platform::persistentDataPath() + "/gamesave.save"; }

void Singleton::onCreate() {
    // A second manager removes its own object and returns before loading, so the live one keeps
    // its progress.
    if (Singleton* live = Instance(); live != nullptr && live != this) {
        platform::destroy(object());
        return;
    }
    instance = this;
    platform::keepAcrossScenes(object());
    gamePaused = true;
    // Measured once, before OpenLevel changes the resolution, so the scales never compound: a
    // width of 1000 becomes 700 at each opening, not 490 at the second.
    width = platform::screenWidth();
    height = platform::screenHeight();
    LoadGame();
    // Needed before OpenLevel, which starts the music; without a source PlayBackgroundMusic
    // returns silently.
    audioSource = object().getComponent<platform::AudioSource>();
    OpenLevel();
}

void Singleton::onSceneStart() {
    platform::setTargetFrameRate(60);
    platform::analytics::initialise();
}

void Singleton::OpenLevel() {
    const std::int32_t scene = sceneNumberOf(currentLevel);
    mode = gameModeOf(scene);
    const float scale = JOBS[mode - 1].pictureScale;
    // The display's own size, never a lowered one, so repeated openings do not shrink
    // the picture; a phone turned or a window resized since creation is the new base.
    const platform::Resolution native = platform::nativeScreen();
    width = native.width;
    height = native.height;
    if (platform::operatingSystem().find("Android") != std::string::npos) {
        const float scaledWidth = static_cast<float>(width) * scale;
        const float scaledHeight = static_cast<float>(height) * scale;
        platform::setResolution(static_cast<int>(scaledWidth), static_cast<int>(scaledHeight), true);
    }
    platform::loadScene("Level" + std::to_string(scene));
    if (currentLevel != lastLevel) {
        lastLevel = currentLevel;
        PlayBackgroundMusic();
    }
}

void Singleton::PlayBackgroundMusic() {
    if (!audioSource) return;
    audioSource->setEnabled(!disableSound);
    // The clip is set even with the sound off; only playing it depends on the setting.
    audioSource->setClip(platform::load<platform::AudioClip>("Sounds/background" + std::to_string(mode)));
    if (!disableSound) audioSource->play();
}

void Singleton::buttonHandler(std::string name) {
    // Calling an empty std::function would throw, so without a routing only the tap is played.
    if (buttonRouting) buttonRouting(name);
    if (AudioEffects* effects = AudioEffects::Instance()) effects->Tap();
}

void Singleton::SetButtonRouting(std::function<void(const std::string& name)> routing) {
    buttonRouting = std::move(routing);
}

// Despite its name this follows disableSound, which the caller must change first: off stops the
// track, on starts it again.
void Singleton::PauseBackgroundMusic() {
    if (disableSound) {
        if (audioSource) audioSource->stop();
    } else {
        PlayBackgroundMusic();
    }
}

bool Singleton::LoadGame() {
    const std::string path = saveFilePath();
    // A run that died mid-save left its temporary beside the file; nothing of ours
    // writes before this point.
    platform::removeStaleTemporaries(path);
    Save save = newPlayerSave();
    bool existed = false;
    using Outcome = platform::FileContents::Outcome;
    const platform::FileContents file = platform::readFile(path);
    std::string damage;
    if (file.outcome == Outcome::Read) {
        SaveDecodeResult decoded = decodeSave(file.bytes);
        if (decoded.save) {
            save = std::move(*decoded.save);
            existed = true;
        } else {
            damage = decoded.error;
        }
    } else if (file.outcome == Outcome::Unusable) {
        damage = file.error;
    } else if (file.outcome == Outcome::Failed) {
        // The file may hold the player's whole progress: leave it alone, write nothing
        // over it in this run, and let the next start read it again.
        saveHeld_ = true;
        heldReason_ = file.error;
        platform::reportProblem("the save file " + path + " cannot be read just now (" + file.error +
                                "); playing with a new player's progress, leaving the file as it is and saving "
                                "nothing over it in this run; the next start tries again");
    }
    if (!damage.empty()) {
        // Never overwrite what we cannot read: put it aside, then start afresh.
        const std::string base = path + ".unreadable-" + utcTimestamp();
        std::string aside = base;
        std::string moveError = platform::moveFileAside(path, aside);
        for (int n = 2; !moveError.empty() && platform::fileExists(aside) && n < 100; ++n) {
            aside = base + "-" + std::to_string(n);
            moveError = platform::moveFileAside(path, aside);
        }
        if (!moveError.empty()) {
            // Still where it was: keep it safe from our saves as well.
            saveHeld_ = true;
            heldReason_ = "it could not be moved aside";
        }
        platform::reportProblem("the save file " + path + " cannot be read (" + damage + "); " +
                                (moveError.empty() ? "it was moved to " + aside
                                                   : "it could not be moved aside: " + moveError +
                                                         "; nothing is saved over it in this run") +
                                "; starting with a new player's progress");
    }
    adopt(std::move(save));
    return existed;
}

void Singleton::adopt(Save save) {
    currentLevel = save.currentLevel;
    money = save.money;
    disableVib = save.disableVib;
    disableSound = save.disableSound;
    axesOwned = std::move(save.axesOwned);
    carsOwned = std::move(save.carsOwned);
    mowersOwned = std::move(save.mowersOwned);
    currentAx = save.currentAx;
    currentCar = save.currentCar;
    currentMower = save.currentMower;
    fillUpOwnedList(axesOwned);
    fillUpOwnedList(carsOwned);
    fillUpOwnedList(mowersOwned);
}

void Singleton::SaveGame() {
    Save save;
    save.currentLevel = currentLevel;
    save.disableVib = disableVib;
    save.disableSound = disableSound;
    save.axesOwned = axesOwned;
    save.carsOwned = carsOwned;
    save.mowersOwned = mowersOwned;
    save.currentAx = currentAx;
    save.currentCar = currentCar;
    save.currentMower = currentMower;
    save.money = money;
    const std::string path = saveFilePath();
    // Writing here would replace a file that may still hold the player's progress, so the request
    // is reported and dropped.
    if (saveHeld_) {
        platform::reportProblem("not saved: the save file " + path + " was not read at the start (" + heldReason_ +
                                ") and is left as it is until the next start");
        return;
    }
    // An empty string means the write succeeded.
    const std::string error = platform::writeFile(path, encodeSave(save));
    if (!error.empty()) platform::reportProblem("the game could not be saved to " + path + ": " + error);
}

void Singleton::StartOver() {
    Save fresh = newPlayerSave();
    fresh.disableVib = disableVib;
    fresh.disableSound = disableSound;
    adopt(std::move(fresh));
    SaveGame();
    // The new player meets level 1 in its menu, as at a first start.
    gamePaused = true;
    OpenLevel();
}

}  // namespace chorechamp
