// The HUD's set-up: the tables of labels and buttons, the tablet layout, the button
// wiring and the first texts.
#include "hud/hud.h"

#include <limits>

#include "core/audio_effects.h"
#include "core/singleton.h"
#include "hud/scene_lookup.h"
#include "platform/device.h"

namespace chorechamp {

namespace {
// A handle, not a bare pointer, so Instance() can give null once the HUD is gone.
platform::Handle<HUD> instance;

struct TabletPosition {
    const char* object;
    platform::Vector2 position;
};
constexpr TabletPosition TABLET_POSITIONS[] = {
    {"Header", {0.0f, -30.0f}},       {"Money", {0.0f, -57.5f}},         {"Job", {-70.0f, -107.0f}},
    {"TapToPlayText", {0.0f, 55.0f}}, {"MenuButtonsL", {25.0f, -75.0f}}, {"MenuButtonsR", {-25.0f, -75.0f}},
};
}  // namespace

HUD* HUD::Instance() { return instance.get(); }

// Adds in 64 bits, where two 32-bit values cannot overflow, then clamps to the 32-bit range:
// 2147483600 + 100 gives 2147483647 instead of wrapping to a negative amount.
std::int32_t addSaturating(std::int32_t value, std::int32_t amount) {
    const std::int64_t sum = std::int64_t(value) + amount;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(sum);
}

void HUD::declareFields(platform::FieldDeclarations& fields) {
    fields.field("pick", pick);
    fields.field("strengthBar", strengthBar);
    fields.field("wrong", wrong);
    fields.field("reward", reward);
    fields.field("emojis", emojis);
    fields.field("settingsPanel", settingsPanel);
}

// Gives null for an unknown name and also for a label that has since been destroyed, so callers
// must check the result.
platform::Text* HUD::label(const std::string& name) const {
    for (const auto& [key, text] : textDict)
        if (key == name) return text.get();
    return nullptr;
}

platform::Button* HUD::button(const std::string& name) const {
    auto it = buttonDict.find(name);
    return it == buttonDict.end() ? nullptr : it->second.get();
}

void HUD::onCreate() {
    instance = this;
    // A level always opens in its menu, paused, whatever the last scene left behind.
    if (Singleton* game = Singleton::Instance()) game->gamePaused = true;
    textDict.clear();
    // The shop's labels count only while the panel is shown.
    setActive(pick.get(), true);
    for (platform::Text* text : object().getComponentsInChildren<platform::Text>()) {
        // A name registers once; a second label of the same name is a content fault.
        if (label(text->object().name()) == nullptr) textDict.emplace_back(text->object().name(), text);
    }
    audioSource = object().getComponent<platform::AudioSource>();
}

void HUD::applyTabletLayout() {
    // The six groups are found once, while the menu shows them all; a later change of
    // the screen's shape moves them even while hidden.
    layoutGroups.clear();
    for (const auto& [name, position] : TABLET_POSITIONS)
        if (auto* rect = componentAt<platform::RectTransform>(name))
            layoutGroups.push_back({rect, rect->anchoredPosition(), position});
    layOutForScreen();
}

void HUD::layOutForScreen() {
    const platform::Resolution screen = platform::currentResolution();
    laidOutFor = screen;
    const float ratio = static_cast<float>(screen.height) / static_cast<float>(screen.width);
    // A ratio that is not a number fails the test and counts as a phone.
    const bool tabletShape = ratio <= 1.4f && !contains(platform::operatingSystem(), "Windows");
    // A phone's layout is the scene's own: only a screen that was a tablet's needs it back.
    if (!tabletShape && !tablet) return;
    for (const LayoutGroup& group : layoutGroups)
        if (group.rect) group.rect->setAnchoredPosition(tabletShape ? group.tabletPosition : group.scenePosition);
    tablet = tabletShape;
}

void HUD::followScreen() {
    const platform::Resolution screen = platform::currentResolution();
    if (screen.width != laidOutFor.width || screen.height != laidOutFor.height) layOutForScreen();
}

void HUD::wireButtons() {
    const bool android = contains(platform::operatingSystem(), "Android");
    // One tap-sound action for every button; it runs after the button's own action,
    // so it already obeys a sound setting that action has just changed.
    const platform::ClickAction tapSound = platform::makeClickAction([] {
        if (AudioEffects* effects = AudioEffects::Instance()) effects->Tap();
    });
    for (platform::Button* b : object().getComponentsInChildren<platform::Button>()) {
        const std::string& name = b->object().name();
        if (name == "TapToPlayButton")
            b->addClickAction([this] { OnTapToPlayPressed(); });
        else if (name == "Repeat")
            b->addClickAction([this] { OnRepeatPressed(); });
        else if (name == "Skip")
            b->addClickAction([this] { RewardedAdSuccess(); });
        else if (name == "Vibrations")
            b->addClickAction([this] { OnVibrationsPressed(true); });
        else if (name == "Sounds")
            b->addClickAction([this] { OnSoundsPressed(true); });
        else if (name == "SettingsButton")
            b->addClickAction([this] { OnSettingsPressed(); });
        else if (name == "CloseButton")
            b->addClickAction([this] { OnClosePressed(); });
        else if (name == "AxPick")
            b->addClickAction([this] { OnPickPressed("ax"); });
        else if (name == "CarPick")
            b->addClickAction([this] { OnPickPressed("car"); });
        else if (name == "MowerPick")
            b->addClickAction([this] { OnPickPressed("mower"); });
        if (name == "CloseButton" || (name == "SettingsButton" && android)) b->object().setActive(false);
        b->addClickAction(tapSound);
        buttonDict.try_emplace(name, b);
    }
    wireSettingsPanel(tapSound);
}

void HUD::onSceneStart() {
    Singleton* game = Singleton::Instance();
    if (game != nullptr) game->hud = this;
    buttonDict.clear();
    applyTabletLayout();
    wireButtons();

    const std::int32_t level = game != nullptr ? game->currentLevel : 1;
    const std::int32_t money = game != nullptr ? game->money : 0;
    for (const auto& [name, text] : textDict) {
        if (!text) continue;
        if (name == "Level") {
            text->setText("JOB " + std::to_string(level));
        } else if (name == "MoneyText") {
            text->setText(std::to_string(money) + "  ");
        } else if (name == "MoneyPickText") {
            text->setText(std::to_string(money) + "  ");
            setActive(pick.get(), false);
        }
    }
    showJobStrip(level);
    slider = componentAt<platform::Image>("Progress/ProgressBar/Fill");
    progress = platform::findObject("Progress");
    OnVibrationsPressed(false);
    OnSoundsPressed(false);
    if (platform::Button* skip = button("Skip")) skip->object().setActive(false);
    if (pick) {
        pick->setActive(true);
        if (auto* view = pick->getComponent<platform::ScrollView>()) scrollPosition = view->normalizedPosition();
        pick->setActive(false);
    }
}

// Writes the amount in the same form as onSceneStart, with two trailing spaces, so the two must
// change together. Call it after the Singleton's money has changed, since it reads the value from
// there; a label that is not there is skipped.
void HUD::UpdateMoney() {
    const Singleton* game = Singleton::Instance();
    const std::string coins = std::to_string(game != nullptr ? game->money : 0) + "  ";
    if (platform::Text* t = label("MoneyText")) t->setText(coins);
    if (platform::Text* t = label("MoneyPickText")) t->setText(coins);
}

}  // namespace chorechamp
