/*
 * Takes the lock on a save file and, when another process has it, supplies the words that say so.
 * An attempt ends with a lock, with the holder's process id, or with neither and perhaps a warning
 * on stderr. holdSave turns a holder into an exception; a caller that can go on without saving
 * uses tryToHoldSave and shows the sentence through showSaveNotice.
 */
#include "app/save_owner.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "platform/ui.h"

namespace chorechamp {

// Ends without a full stop, because callers add their own ending, as showSaveNotice does.
std::string saveInUseMessage(pid_t holder) {
    return "Chore Champ is already running with this save (process " + std::to_string(holder) + ")";
}

SaveHold tryToHoldSave(const std::string& savePath) {
    engine::SaveLock::Attempt attempt = engine::SaveLock::take(savePath);
    // Where there is no folder, nothing can be written either, and the write says so.
    std::error_code ec;
    const auto folder = std::filesystem::path(savePath).parent_path();
    // A bare file name such as "my.save" has an empty parent path, which would not count as a
    // directory, so "." is checked instead. With `ec` a failed check reads as no folder and does
    // not throw.
    if (!attempt.error.empty() && std::filesystem::is_directory(folder.empty() ? "." : folder, ec))
        std::cerr << "chorechamp: " << attempt.error << "; going on without the lock that keeps other copies of "
                  << "the game from writing this save\n";
    return {std::move(attempt.lock), attempt.holder};
}

std::unique_ptr<engine::SaveLock> holdSave(const std::string& savePath) {
    SaveHold hold = tryToHoldSave(savePath);
    // Tests the holder, not the lock: when there is neither, the caller gets a null pointer and
    // goes on unlocked.
    if (hold.holder > 0) throw SaveInUse(hold.holder);
    return std::move(hold.lock);
}

void showSaveNotice(engine::World& world, const std::string& sentence) {
    auto band = std::make_unique<platform::Object>("SaveNotice");
    auto& canvas = band->addComponent<platform::RectTransform>();
    canvas.anchorMin = {0, 0};
    canvas.anchorMax = {1, 1};
    canvas.setSizeDelta({0, 0});
    band->addComponent<platform::Canvas>();
    auto strip = std::make_unique<platform::Object>("SaveNoticeBand");
    auto& stripRect = strip->addComponent<platform::RectTransform>();
    stripRect.anchorMin = {0, 1};
    stripRect.anchorMax = {1, 1};
    stripRect.pivot = {0.5f, 1};
    stripRect.setSizeDelta({0, 150});
    auto& paper = strip->addComponent<platform::Image>();
    paper.raycastTarget = false;
    const float pale[4] = {1.0f, 0.95f, 0.77f, 0.92f};
    std::copy(pale, pale + 4, paper.color);
    auto words = std::make_unique<platform::Object>("SaveNoticeText");
    auto& wordsRect = words->addComponent<platform::RectTransform>();
    wordsRect.anchorMin = {0.5f, 0};
    wordsRect.anchorMax = {0.5f, 1};
    // Between the job's number and the coins, which the HUD draws over the band.
    wordsRect.setSizeDelta({600, 0});
    auto& text = words->addComponent<platform::Text>();
    text.raycastTarget = false;
    text.fontSize = 30;
    const float ink[4] = {0.35f, 0.2f, 0.05f, 1.0f};
    std::copy(ink, ink + 4, text.color);
    // Joined from the inside out, since each move gives up the pointer to the parent's owner. The
    // objects themselves stay where they are, so `text` still refers to the label when its words
    // are set below.
    engine::ObjectTree::attachChild(*strip, std::move(words));
    engine::ObjectTree::attachChild(*band, std::move(strip));
    platform::Object& root = world.tree().addRoot(std::move(band), true);
    world.tree().keep(root);
    // Set once it is in the world, so the trace shows it as it shows the game's labels.
    text.setText(sentence + ". This window plays without saving.");
}


}  // namespace chorechamp
