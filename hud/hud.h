// HUD: the screen interface of every level scene, on the interface's root object. It
// finds the labels and buttons by name once, lays out tablet screens, wires every
// button to its action and the tap sound, and carries the level flow (menu, play, the
// two end screens, repeat and skip), the settings toggles and the shop. Jobs call
// SetHead through HUD::Instance() at their scene start and everything else through
// Singleton::Instance()->hud.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace chorechamp {

class HUD : public platform::Behaviour {
public:
    static HUD* Instance();

    // Scene-set references.
    platform::Handle<platform::Object> pick;
    platform::Handle<platform::Object> strengthBar;
    platform::Handle<platform::Object> wrong;
    platform::Handle<platform::Object> reward;
    platform::Handle<platform::Object> emojis;
    // The settings panel (shown by the settings button, hidden by the close button).
    platform::Handle<platform::Object> settingsPanel;

    void declareFields(platform::FieldDeclarations& fields) override;
    void onCreate() override;
    void onSceneStart() override;
    // Follows a change of the screen's shape, watches for taps on the shop's locked
    // slots, which as buttons take none, and puts the menu's strip of jobs away once
    // play starts.
    void onFrame() override;

    // Called by jobs.
    void SetHead(int headIndex, int bubbleIndex, const std::string& gameMode);
    void UpdateProgress(float val);
    void Wrong();
    void GameOver();
    void LevelFinished();
    // The skip action: a finish (refused while paused), then the strength bar hidden.
    void RewardedAdSuccess();
    // Shows bar variant `index` and restarts the indicator with its clip.
    void ChangeStrengthBar(int index);
    void UpdateMoney();

    // The shop.
    void OnPickPressed(const std::string& mode);
    void OnPickButtonPressed(int index, int price, const std::string& mode);
    // The live job of a kind hands over, at its scene start, what re-dresses it when the
    // shop picks another item ("ax": Choop::ChangeAx, "car": Delivery::ChangeCar,
    // "mower": Mow::ChangeMower), so the HUD never calls into the jobs.
    void SetItemChanger(const std::string& mode, std::function<void()> change);

    const std::string& flowState() const { return state; }
    // True from "Repeat" until the level reopens: the pause flag must stay set.
    bool leavingLevel() const { return leaving; }
    bool tabletLayout() const { return tablet; }
    // What the menu's strip of jobs says of a level: its round and its job ("ROUND 2 · PAINT").
    static std::string jobStripText(std::int32_t level);
    // A registered label or button by object name, or none.
    platform::Text* label(const std::string& name) const;
    platform::Button* button(const std::string& name) const;

private:
    // The customer's head shows its face for `mood` ("Sad", "Happy"); customer_mood.cpp.
    void showCustomerMood(const std::string& mood);
    void OnTapToPlayPressed();
    void OnRepeatPressed();
    void OnVibrationsPressed(bool set);
    void OnSoundsPressed(bool set);
    void OnSettingsPressed();
    void OnClosePressed();
    platform::Routine EndLevelUI(bool finished);
    platform::Routine RepeatLevel();

    // The tablet layout at scene start, and again whenever the screen changes shape
    // (a phone turned, a window resized): tablet-shaped screens get the tablet
    // positions, the others the scene's own.
    void applyTabletLayout();
    void layOutForScreen();
    void followScreen();
    // The menu's strip of the seven jobs (job_strip.cpp): lit for `level`, gone once
    // play starts.
    void showJobStrip(std::int32_t level);
    void hideJobStripOutsideTheMenu();
    void wireButtons();
    // The settings panel's buttons (hidden at set-up, so not among the buttons above):
    // "Start over", and its confirmation's yes and no.
    void wireSettingsPanel(const platform::ClickAction& tapSound);
    void askToStartOver(bool asked);
    void setEmojis(const char* spritePath);
    void playSound(const char* soundPath);
    int fillSlot(int item, platform::Button& slot, const std::vector<bool>& owned, int current,
                 const std::array<std::int32_t, 6>& prices, bool secondRow);
    void setSlotAction(platform::Button& slot, int item, int price, const std::string& mode);
    void lockSlot(platform::Button& slot, int missing);
    // The main screen's coin counter, hidden while the shop shows its own.
    void showMainCoins(bool shown);
    void showPurchase(const std::string& mode, int item);
    platform::Routine ShakeLock(platform::Handle<platform::Object> lock, platform::Vector2 rest);
    platform::Routine PurchaseMoment(platform::Handle<platform::Object> shown);

    std::map<std::string, platform::Handle<platform::Button>> buttonDict;
    // In registration order, which the first texts follow.
    std::vector<std::pair<std::string, platform::Handle<platform::Text>>> textDict;
    platform::Handle<platform::Image> slider;
    platform::Handle<platform::Object> progress;
    platform::Handle<platform::Object> jobStrip;
    platform::Vector2 scrollPosition;
    std::string state = "Menu";
    bool tablet = false;
    struct LayoutGroup {
        platform::Handle<platform::RectTransform> rect;
        platform::Vector2 scenePosition;
        platform::Vector2 tabletPosition;
    };
    std::vector<LayoutGroup> layoutGroups;
    platform::Resolution laidOutFor;
    bool once = true;
    bool leaving = false;
    std::optional<std::vector<platform::Handle<platform::Object>>> runTimeObjects;
    // The open shop's slots that the player cannot afford yet, with their padlocks.
    struct LockedSlot {
        platform::Handle<platform::Object> slot;
        platform::Handle<platform::Object> lock;
        platform::Vector2 rest;
    };
    std::vector<LockedSlot> lockedSlots;
    bool pointerDown = false;
    platform::Handle<platform::AudioSource> audioSource;
    std::map<std::string, std::function<void()>> itemChangers;
};

// Adds without overflowing: coins and levels stop at the top of the 32-bit range.
std::int32_t addSaturating(std::int32_t value, std::int32_t amount);

}  // namespace chorechamp
