// The life of one level on screen: the menu's tap to play, the progress bar, wrong
// moves, the finish and the failure with their end screens a second later, "Repeat"
// and the skip action.
#include <string>

#include "core/job_table.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "hud/scene_lookup.h"
#include "platform/animation.h"
#include "platform/device.h"
#include "platform/sdk.h"

namespace chorechamp {

namespace {

bool onWindows() { return contains(platform::operatingSystem(), "Windows"); }

void sendProgression(platform::analytics::ProgressionStatus status, std::int32_t level) {
    if (!onWindows()) platform::analytics::progressionEvent(status, "Level" + std::to_string(level));
}

void playDefaultClip(platform::Object* object) {
    if (auto* animation = componentOf<platform::Animation>(object)) animation->play();
}

}  // namespace

void HUD::OnTapToPlayPressed() {
    Singleton* game = Singleton::Instance();
    if (game == nullptr) return;
    // The level is on its way out: a tap now would start a job that is about to go.
    if (leaving) return;
    if (state == "Menu") {
        game->gamePaused = false;
        if (platform::Button* tap = button("TapToPlayButton")) tap->object().setActive(false);
        if (platform::Text* text = label("TapToPlayText")) text->object().setActive(false);
        if (platform::Text* coins = label("MoneyText")) setActive(coins->object().parent(), false);
        state = "IG";
        setActive(progress.get(), true);
        setActive(platform::findObject("MenuButtonsR"), false);
        setActive(platform::findObject("MenuButtonsL"), false);
        sendProgression(platform::analytics::ProgressionStatus::Start, game->currentLevel);
    } else if (state == "GameOver" || state == "Finish") {
        game->OpenLevel();
    }
}

void HUD::playSound(const char* soundPath) {
    const Singleton* game = Singleton::Instance();
    if ((game != nullptr && game->disableSound) || !audioSource) return;
    audioSource->setClip(platform::load<platform::AudioClip>(soundPath));
    audioSource->play();
}

void HUD::LevelFinished() {
    Singleton* game = Singleton::Instance();
    // Refused while paused: a finish is paid exactly once.
    if (game == nullptr || game->gamePaused) return;
    game->gamePaused = true;
    state = "Finish";
    if (platform::Text* text = label("TapToPlayText")) text->setText("NEXT JOB");
    game->money = addSaturating(game->money, 50);
    playSound("Sounds/Firework");
    showCustomerMood("Happy");
    // The level just finished, which at the top of the range is also the next one.
    const std::int32_t finished = game->currentLevel;
    game->currentLevel = addSaturating(game->currentLevel, 1);
    game->SaveGame();
    sendProgression(platform::analytics::ProgressionStatus::Complete, finished);
    startRoutine(EndLevelUI(true));
}

void HUD::GameOver() {
    Singleton* game = Singleton::Instance();
    if (game == nullptr) return;
    // Android only: there is no iOS feedback for a failure here.
    if (!game->disableVib && contains(platform::operatingSystem(), "Android")) platform::vibrate(55);
    setEmojis("Sprites/EmojiAngry");
    showCustomerMood("Sad");
    Wrong();
    game->gamePaused = true;
    state = "GameOver";
    if (platform::Text* text = label("TapToPlayText")) text->setText("TRY AGAIN");
    startRoutine(EndLevelUI(false));
    sendProgression(platform::analytics::ProgressionStatus::Fail, game->currentLevel);
    game->SaveGame();
}

platform::Routine HUD::EndLevelUI(bool finished) {
    setActive(platform::findObject("Job/Bubble"), false);
    playDefaultClip(platform::findObject("Job/Head"));
    co_await platform::seconds(1.0f);
    const Singleton* game = Singleton::Instance();
    if (game == nullptr || !game->gamePaused) co_return;
    setActive(reward.get(), finished);
    if (platform::Button* tap = button("TapToPlayButton")) tap->object().setActive(true);
    if (platform::Text* text = label("TapToPlayText")) text->object().setActive(true);
}

void HUD::Wrong() {
    if (wrong) {
        wrong->setActive(true);
        playDefaultClip(wrong.get());
    }
    playSound("Sounds/Fail");
}

void HUD::UpdateProgress(float val) {
    if (slider) slider->setFillAmount(val);
}

void HUD::OnRepeatPressed() {
    if (platform::Button* repeat = button("Repeat")) playDefaultClip(&repeat->object());
    if (Singleton* game = Singleton::Instance()) game->gamePaused = true;
    // Nothing may lift the pause again before the level reopens: not the menu's tap,
    // not a job re-arming itself.
    leaving = true;
    startRoutine(RepeatLevel());
}

platform::Routine HUD::RepeatLevel() {
    // No skip, and no tap sound from it, in the second before the level reopens.
    if (platform::Button* skip = button("Skip")) skip->removeAllClickActions();
    co_await platform::seconds(1.0f);
    if (Singleton* game = Singleton::Instance()) game->OpenLevel();
}

void HUD::RewardedAdSuccess() {
    LevelFinished();
    setActive(strengthBar.get(), false);
}

void HUD::setEmojis(const char* spritePath) {
    if (!emojis) return;
    const auto sprite = platform::load<platform::Sprite>(spritePath);
    for (platform::Image* image : emojis->getComponentsInChildren<platform::Image>())
        if (image->object().activeInHierarchy()) image->setSprite(sprite);
}

void HUD::SetHead(int headIndex, int bubbleIndex, const std::string& gameMode) {
    if (auto* head = componentAt<platform::Image>("Job/Head"))
        head->setSprite(platform::load<platform::Sprite>("UI/head" + std::to_string(headIndex)));
    if (auto* bubble = componentAt<platform::Image>("Job/Bubble"))
        bubble->setSprite(platform::load<platform::Sprite>("UI/bubble" + std::to_string(bubbleIndex)));
    if (platform::Text* text = label("GameModeName")) text->setText(gameMode);
    if (customerLikes(headIndex)) setEmojis("Sprites/EmojiLike");
}

void HUD::ChangeStrengthBar(int index) {
    if (!strengthBar) return;
    if (auto* image = strengthBar->getComponent<platform::Image>())
        image->setSprite(platform::load<platform::Sprite>("UI/ChoopBar" + std::to_string(index)));
    // The bar is still hidden the first time, so look below it whatever its own state.
    const auto indicators = strengthBar->getComponentsInChildren<platform::Animation>();
    if (!indicators.empty()) indicators.front()->play("StrengthIndicator" + std::to_string(index));
}

}  // namespace chorechamp
