// The menu's strip of the seven jobs: which of them this level is (its badge lit, the
// others dimmed) and which round of seven the player is in ("ROUND 2" for levels 8 to
// 14), worked out from the level number alone. It only shows: its pictures and label
// take no presses, so a tap on it starts play like a tap anywhere else in the menu.
// It goes when the menu does.
#include <string>

#include "core/job_table.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "hud/scene_lookup.h"
#include "platform/resources.h"

namespace chorechamp {

namespace {

constexpr float DIMMED = 0.5f;
constexpr float LIT_SCALE = 1.25f;

}  // namespace

std::string HUD::jobStripText(std::int32_t level) {
    const std::int32_t mode = Singleton::gameModeOf(Singleton::sceneNumberOf(level));
    const std::int32_t round = level < 1 ? 1 : (level - 1) / Singleton::GAME_MODE_COUNT + 1;
    return "ROUND " + std::to_string(round) + " \u00b7 " + jobOfMode(mode)->strip;
}

void HUD::showJobStrip(std::int32_t level) {
    platform::Object* strip = platform::findObject("JobStrip");
    jobStrip = strip;
    if (strip == nullptr) return;
    const std::int32_t mode = Singleton::gameModeOf(Singleton::sceneNumberOf(level));
    for (std::int32_t k = 1; k <= Singleton::GAME_MODE_COUNT; ++k) {
        platform::Object* badge = strip->find("Job" + std::to_string(k));
        auto* image = badge != nullptr ? badge->getComponent<platform::Image>() : nullptr;
        if (image == nullptr) continue;
        // Put on here, so that a scene without the art still loads.
        image->setSprite(platform::load<platform::Sprite>("UI/Job" + std::to_string(k)));
        const bool lit = k == mode;
        image->color[3] = lit ? 1.0f : DIMMED;
        const float scale = lit ? LIT_SCALE : 1.0f;
        badge->setLocalScale({scale, scale, scale});
    }
    if (platform::Text* label = componentAt<platform::Text>("JobStrip/JobStripLabel")) label->setText(jobStripText(level));
}

void HUD::hideJobStripOutsideTheMenu() {
    if (jobStrip && state != "Menu" && jobStrip->activeSelf()) jobStrip->setActive(false);
}

}  // namespace chorechamp
