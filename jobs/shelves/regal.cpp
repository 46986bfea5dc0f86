#include "jobs/shelves/regal.h"

#include <algorithm>
#include <string_view>

#include "core/audio_effects.h"
#include "core/haptic_cue.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "hud/scene_lookup.h"
#include "jobs/failure_mark.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/rendering.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace chorechamp {

namespace {

constexpr float CONFETTI_DELAY_SECONDS = 0.15f;

// The can a name stands for: the longest can index written in it, the lowest among
// equally long ones; -1 for none. Taking the first index that occurs would make
// "can12" can 1, and with ten or more cans the press would drag the wrong can.
int canIndexIn(std::string_view name, std::size_t canCount) {
    int found = -1;
    std::size_t foundLength = 0;
    for (std::size_t i = 0; i < canCount; ++i) {
        const std::string digits = std::to_string(i);
        if (digits.size() > foundLength && contains(name, digits)) {
            found = static_cast<int>(i);
            foundLength = digits.size();
        }
    }
    return found;
}

HUD* levelHud() {
    Singleton* game = Singleton::Instance();
    return game != nullptr ? game->hud.get() : nullptr;
}

bool vibrationsOff() {
    const Singleton* game = Singleton::Instance();
    return game != nullptr && game->disableVib;
}

}  // namespace

void Regal::declareFields(platform::FieldDeclarations& fields) {
    fields.field("cans", cans);
    fields.field("canColors", canColors);
    fields.field("system", system);
}

void Regal::onCreate() { fingerID = 0; }

void Regal::onSceneStart() {
    cansInRegal.insert(cansInRegal.end(), cans.size(), false);
    if (HUD* hud = HUD::Instance()) hud->SetHead(1, 1, "Could you please fill the shelves?");
}

void Regal::onFrame() {
    const Singleton* game = Singleton::Instance();
    if (game == nullptr || game->gamePaused) return;
    if (once) {
        // The tap that started play must not also pick up a can.
        once = false;
        return;
    }
    if (platform::touchCount() > 0 || platform::primaryButtonHeld())
        press();
    else if (activatedCan != -1)
        release();
}

void Regal::press() {
    if (!platform::pointerOverInterface(fingerID)) {
        if (const auto hit = platform::raycastFromCamera(platform::pointerPosition())) {
            const platform::Object& touched = hit->object();
            if (contains(touched.name(), "can")) {
                const int index = canIndexIn(touched.name(), cans.size());
                if (index != -1) activatedCan = index;
                // A name without an index while nothing is selected: nothing to drag.
                if (activatedCan == -1) return;
                if (cansInRegal[static_cast<std::size_t>(activatedCan)]) {
                    activatedCan = -1;
                    return;
                }
                if (platform::Object* can = cans[static_cast<std::size_t>(activatedCan)].get())
                    can->setPosition({hit->point.x, hit->point.y, can->position().z});
            }
        }
    }
    vibrationTrig = true;
}

void Regal::release() {
    const auto selected = static_cast<std::size_t>(activatedCan);
    platform::Object* can = cans[selected].get();
    if (can == nullptr) return;
    const platform::Vector3 p = can->position();
    if (p.x < X_LOW || p.x > X_HIGH) return;
    const auto shelf = std::find_if(SHELVES.begin(), SHELVES.end(),
                                    [&](const Shelf& s) { return p.y >= s.bandLow && p.y <= s.bandHigh; });
    if (shelf == SHELVES.end()) return;

    int place = shelf->wholePlace;
    float x = p.x;
    if (canColors.size() >= shelf->splitAt) {
        place = p.x < 0.0f ? shelf->leftPlace : shelf->rightPlace;
        x = p.x < 0.0f ? std::min(p.x, -SPLIT_GAP) : std::max(p.x, SPLIT_GAP);
    }
    // A place without a colour name is no place to put a can.
    if (static_cast<std::size_t>(place) >= canColors.size()) return;
    const float y = std::clamp(p.y, shelf->restLow, shelf->restHigh);

    // A can already at the shelves' depth (a placed one judged again) stays as it is.
    float z = p.z;
    if (z < SHELF_Z) {
        while (z < SHELF_Z) {
            const float next = z + SNAP_STEP;
            // Where a step no longer changes z in single precision the loop would never
            // end: such a can goes straight to the shelves' depth.
            z = next > z ? next : SHELF_Z;
        }
        can->setPosition({x, y, z});
    }

    const auto* renderer = can->getComponent<platform::Renderer>();
    const std::size_t slot = contains(can->name(), "Mat") ? 1 : 0;
    const auto colour =
        renderer != nullptr && slot < renderer->materials().size() ? renderer->materials()[slot] : nullptr;
    if (colour != nullptr && contains(colour->name(), canColors[static_cast<std::size_t>(place)]))
        rightPlacement();
    else
        wrongPlacement();
}

void Regal::rightPlacement() {
    cansInRegal[static_cast<std::size_t>(activatedCan)] = true;
    if (!vibrationsOff() && vibrationTrig) {
        vibrationTrig = false;
        hapticCue(AndroidVibration::pulse(35), platform::HapticFeedback::ImpactLight);
    }
    const auto count = static_cast<int>(std::count(cansInRegal.begin(), cansInRegal.end(), true));
    if (count > lastTimeInRegal) {
        lastTimeInRegal = count;
        if (AudioEffects* effects = AudioEffects::Instance()) effects->Success();
    }
    HUD* hud = levelHud();
    if (hud != nullptr) hud->UpdateProgress(static_cast<float>(count) / static_cast<float>(cansInRegal.size()));
    if (count == static_cast<int>(cansInRegal.size())) {
        startRoutine(PlayConfetti());
        if (hud != nullptr) hud->LevelFinished();
    }
}

void Regal::wrongPlacement() {
    if (HUD* hud = levelHud()) hud->GameOver();
    if (const platform::Object* can = cans[static_cast<std::size_t>(activatedCan)].get()) FailureMark::ShowOn(*can);
    // The camera's shake belongs with the vibrations: players who turned them off get
    // neither.
    if (vibrationsOff()) return;
    if (platform::Camera* camera = platform::mainCamera())
        if (auto* shake = camera->object().getComponent<platform::Animation>()) shake->play();
    hapticCue(AndroidVibration::pulse(55), platform::HapticFeedback::Failure);
}

platform::Routine Regal::PlayConfetti() {
    co_await platform::seconds(CONFETTI_DELAY_SECONDS);
    if (platform::Object* confetti = system.get())
        for (platform::ParticleSystem* effect : confetti->getComponentsInChildren<platform::ParticleSystem>())
            effect->play();
    hapticCue(AndroidVibration::success(), platform::HapticFeedback::Success);
}

}  // namespace chorechamp
