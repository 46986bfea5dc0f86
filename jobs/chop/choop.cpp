#include "jobs/chop/choop.h"

#include <algorithm>
#include <string>

#include "core/audio_effects.h"
#include "core/haptic_cue.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "hud/scene_lookup.h"
#include "jobs/chop/log_cuts.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "platform/resources.h"

namespace chorechamp {

namespace {

platform::Handle<Choop> instance;

HUD* hud() {
    const Singleton* game = Singleton::Instance();
    return game != nullptr ? game->hud.get() : nullptr;
}

platform::Object* strengthBar() {
    HUD* h = hud();
    return h != nullptr ? h->strengthBar.get() : nullptr;
}

// The indicator's clips play on the first animation at or below the bar, as the HUD
// finds it.
platform::Animation* indicator() {
    platform::Object* bar = strengthBar();
    if (bar == nullptr) return nullptr;
    const auto found = bar->getComponentsInChildren<platform::Animation>();
    return found.empty() ? nullptr : found.front();
}

// A touch in the top fifth of the screen is on the customer and the coins, not a swing.
bool touchTooHigh() {
    if (platform::touchCount() == 0) return false;
    const int limit = static_cast<int>(static_cast<float>(platform::screenHeight()) * 0.8f);
    return platform::touch(0).position.y > static_cast<float>(limit);
}

}  // namespace

Choop* Choop::Instance() { return instance.get(); }

void Choop::declareFields(platform::FieldDeclarations& fields) {
    fields.field("system", system);
    fields.field("ax", ax);
    fields.field("choopsCount", choopsCount);
    fields.field("strengthBarIndexes", strengthBarIndexes);
}

void Choop::onSceneStart() {
    instance = this;
    anim = object().getComponent<platform::Animation>();
    if (HUD* h = HUD::Instance()) {
        h->SetHead(2, 0, "I need to chop logs.");
        h->SetItemChanger("ax", [] {
            // Only while the job is live: it lets go of Instance() when it ends.
            if (Choop* job = Choop::Instance()) job->ChangeAx();
        });
    }
    ChangeAx();
}

void Choop::onFrame() {
    Singleton* game = Singleton::Instance();
    // The menu, the end screen and a swing in progress all hold the pause flag.
    if (game == nullptr || game->gamePaused) return;
    if (once) {
        // The frame the level starts only brings up the bar; the next one may swing.
        once = false;
        showStrengthBar(0);
        setActive(strengthBar(), true);
        if (platform::Animation* sweep = indicator()) sweep->setWrapMode(platform::WrapMode::Loop);
        return;
    }
    if (platform::touchCount() == 0 && !platform::primaryButtonHeld()) return;
    if (touchTooHigh()) return;
    swing();
}

void Choop::swing() {
    // Locked until ReInit re-arms the job, or for good after the final cut.
    if (Singleton* game = Singleton::Instance()) game->gamePaused = true;
    if (platform::Animation* sweep = indicator()) sweep->stop();
    if (AudioEffects* effects = AudioEffects::Instance()) effects->Chop();
    if (strength) {
        if (anim) anim->play("AxCut");
        Hit();
        return;
    }
    if (anim) anim->play("AxFail");
    hapticCue(AndroidVibration::pulse(55), platform::HapticFeedback::Failure);
    if (platform::Camera* camera = platform::mainCamera())
        if (auto* shake = camera->object().getComponent<platform::Animation>()) shake->play();
    if (HUD* h = hud()) h->Wrong();
    startRoutine(ReInit(0.5f));
}

void Choop::Hit() {
    ++choops;
    HUD* h = hud();
    if (h != nullptr) h->UpdateProgress(static_cast<float>(choops) / static_cast<float>(choopsCount));
    if (auto* log = object().getComponent<LogCuts>()) log->Cut(choops, choopsCount);
    if (choops != choopsCount) {
        startRoutine(ReInit(1.0f));
        hapticCue(AndroidVibration::pulse(35), platform::HapticFeedback::ImpactLight);
        return;
    }
    // The finish is refused while paused, so the swing's lock comes off first; from
    // here on the shop and the indicator no longer reach this job.
    if (Singleton* game = Singleton::Instance()) game->gamePaused = false;
    instance.reset();
    if (h != nullptr) h->LevelFinished();
    playParticles();
    for (platform::Renderer* renderer : object().getComponentsInChildren<platform::Renderer>()) {
        if (contains(renderer->object().name(), "ax")) {
            startRoutine(DestroyAx(&renderer->object()));
            break;
        }
    }
    hapticCue(AndroidVibration::success(), platform::HapticFeedback::Success);
    setActive(strengthBar(), false);
}

platform::Routine Choop::ReInit(float time) {
    co_await platform::seconds(time);
    // After a cut the next variant, after a miss the same one again, from its start.
    showStrengthBar(choops);
    if (anim) anim->play("AxDefault");
    // "Repeat" in the meantime keeps the level paused until it reopens.
    const HUD* h = hud();
    if (h != nullptr && h->leavingLevel()) co_return;
    if (Singleton* game = Singleton::Instance()) game->gamePaused = false;
}

platform::Routine Choop::DestroyAx(platform::Handle<platform::Object> axe) {
    co_await platform::seconds(1.0f);
    setActive(axe.get(), false);
    playParticles();
}

void Choop::playParticles() {
    if (!system) return;
    platform::ParticleSystem* own = system.get();
    own->play();
    // Every effect below it too; other systems on its own object are not part of it.
    for (platform::ParticleSystem* effect : own->object().getComponentsInChildren<platform::ParticleSystem>())
        if (&effect->object() != &own->object()) effect->play();
}

void Choop::showStrengthBar(int cut) {
    HUD* h = hud();
    if (h == nullptr) return;
    // A scene that lists fewer variants than cuts keeps showing its last one rather
    // than reading past the list (and an empty list shows the first bar), so the job
    // can always be re-armed.
    int variant = 0;
    if (!strengthBarIndexes.empty()) {
        const std::size_t last = strengthBarIndexes.size() - 1;
        variant = strengthBarIndexes[std::min(static_cast<std::size_t>(cut), last)];
    }
    h->ChangeStrengthBar(variant);
}

void Choop::ChangeAx() {
    const Singleton* game = Singleton::Instance();
    if (!ax || game == nullptr) return;
    const int n = game->currentAx;
    if (auto* holder = ax->getComponent<platform::MeshHolder>())
        holder->setMesh(platform::load<platform::Mesh>(n == 0 ? "Meshes/ax0" : "Meshes/ax1"));
    auto* renderer = ax->getComponent<platform::Renderer>();
    if (renderer == nullptr) return;
    auto materials = renderer->materials();
    // The axe's mesh has three parts; a shorter list grows to hold them.
    if (materials.size() < 3) materials.resize(3);
    // Blade, handle, grip: the handle wears the "c" material and the grip the "b" one.
    const std::string prefix = "Materials/ax" + std::to_string(n);
    materials[0] = platform::load<platform::Material>(prefix + "a");
    materials[1] = platform::load<platform::Material>(prefix + "c");
    materials[2] = platform::load<platform::Material>(prefix + "b");
    renderer->setMaterials(std::move(materials));
}

}  // namespace chorechamp
