#include "jobs/feeding/feed.h"

#include "core/audio_effects.h"
#include "core/haptic_cue.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "jobs/failure_mark.h"
#include "jobs/feeding/food_sprite.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/object.h"
#include "platform/particles.h"

namespace chorechamp {

namespace {

HUD* levelHud() {
    const Singleton* game = Singleton::Instance();
    return game != nullptr ? game->hud.get() : nullptr;
}

}  // namespace

void Feed::declareFields(platform::FieldDeclarations& fields) { fields.field("foodCount", foodCount); }

void Feed::onSceneStart() {
    if (HUD* hud = HUD::Instance()) hud->SetHead(3, 1, "These animals need to be fed.");
}

void Feed::onCollisionBegin2D(platform::Object& other) {
    const std::string name = other.name();
    // Every contact buzzes, before anything is judged: a repeat, a bad piece, after the end.
    hapticCue(AndroidVibration::pulse(20), std::nullopt);
    if (name == lastFood) return;
    lastFood = name;

    HUD* hud = levelHud();
    if (showsBadSprite(other) && !failed) {
        failed = true;
        if (hud != nullptr) hud->GameOver();
        FailureMark::ShowInPlaceOf(other);
        // The camera's shake shows the mistake whatever the vibration setting.
        if (platform::Camera* camera = platform::mainCamera())
            if (auto* shake = camera->object().getComponent<platform::Animation>()) shake->play();
        hapticCue(AndroidVibration::pulse(55), platform::HapticFeedback::Failure);
    }
    other.setActive(false);
    if (failed) return;

    foodEaten += 1;
    // A count the scene left at zero would make no fraction; the bar then stays.
    if (hud != nullptr && foodCount > 0)
        hud->UpdateProgress(static_cast<float>(foodEaten) / static_cast<float>(foodCount));
    if (AudioEffects* effects = AudioEffects::Instance()) effects->Food();
    if (foodEaten == foodCount) {
        if (hud != nullptr) hud->LevelFinished();
        for (platform::ParticleSystem* confetti : object().getComponentsInChildren<platform::ParticleSystem>())
            confetti->play();
        hapticCue(AndroidVibration::success(), platform::HapticFeedback::Success);
    }
}

}  // namespace chorechamp
