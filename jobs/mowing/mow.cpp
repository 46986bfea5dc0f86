#include "jobs/mowing/mow.h"

#include <string>
#include <vector>

#include "core/haptic_cue.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "hud/scene_lookup.h"
#include "jobs/failure_mark.h"
#include "jobs/job_particles.h"
#include "jobs/steering.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/resources.h"

namespace chorechamp {

namespace {

platform::Handle<Mow> instance;

constexpr float SPEED_SCALE = 0.03f;

// Grass objects on `object` and its active descendants, the object itself included.
int countGrass(const platform::Object& object) {
    int found = contains(object.name(), "Grass") ? 1 : 0;
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const platform::Object& child = object.child(i);
        if (child.activeSelf()) found += countGrass(child);
    }
    return found;
}

}  // namespace

Mow* Mow::Instance() { return instance.get(); }

void Mow::declareFields(platform::FieldDeclarations& fields) {
    fields.field("grass", grass);
    fields.field("system", system);
    fields.field("mowedPatch", mowedPatch);
}

void Mow::onCreate() { instance = this; }

void Mow::onSceneStart() {
    // From −1: the lawn's container is among the objects looked at, and in our scenes
    // its own name says "Grass".
    if (grass) grassCount += countGrass(*grass);
    newPosition = object().position();
    if (contains(platform::operatingSystem(), "Windows")) SPEED *= 2.0f;
    if (HUD* hud = HUD::Instance()) {
        hud->SetHead(7, 0, "Mow the grass and avoid flowers.");
        hud->SetItemChanger("mower", [] {
            // Only while the job is live: it lets go of Instance() when it ends.
            if (Mow* job = Mow::Instance()) job->ChangeMower();
        });
    }
    ChangeMower();
}

void Mow::onFrame() {
    if (!steeringInputHeld(once)) return;
    const auto hit = pointerHit();
    if (!hit) return;
    // The mower rolls on at its own height wherever the ray meets the lawn.
    newPosition = {hit->x, newPosition.y, hit->z};
    driveToward(object(), newPosition, SPEED * SPEED_SCALE * platform::frameTime(), VehicleFront::PlusZ);
}

void Mow::onTriggerEnter(platform::Object& other) {
    Singleton* game = Singleton::Instance();
    if (contains(other.name(), "flower") && !failed) {
        failed = true;
        if (game != nullptr && game->hud) game->hud->GameOver();
        if (platform::Camera* camera = platform::mainCamera())
            if (auto* shake = camera->object().getComponent<platform::Animation>()) shake->play();
        hapticCue(AndroidVibration::pulse(55), platform::HapticFeedback::Failure);
        FailureMark::ShowInPlaceOf(other);
        platform::destroy(other);
    }
    // A flower named as grass too is cut as well; grass still counts after a failure.
    if (contains(other.name(), "Grass")) cutGrass(other);
}

void Mow::cutGrass(platform::Object& tuft) {
    hapticCue(AndroidVibration::pulse(10), std::nullopt);
    ++grassCuted;
    Singleton* game = Singleton::Instance();
    HUD* hud = game != nullptr ? game->hud.get() : nullptr;
    if (hud != nullptr) hud->UpdateProgress(static_cast<float>(grassCuted) / static_cast<float>(grassCount));

    if (auto bits = platform::load<platform::Prefab>(GRASS_BITS)) {
        if (platform::Object* effect = platform::spawn(*bits)) {
            // On the lawn where the tuft stood, at the height the effect was made for.
            const platform::Vector3 at = tuft.position();
            effect->setPosition({at.x, effect->position().y, at.z});
            if (auto* burst = effect->getComponent<platform::ParticleSystem>()) {
                burst->play();
                startRoutine(DestroyParticle(burst));
            }
        }
    }
    if (const platform::Object* patch = mowedPatch.get()) {
        // On the lawn, not on the mower; a little above the ground the tuft stood on,
        // clear of the turf's own face.
        platform::Object& mowed = platform::copyObject(*patch, nullptr);
        mowed.setPosition(tuft.position() + platform::Vector3{0.0f, patch->localPosition().y, 0.0f});
        mowed.setActive(true);
    }
    platform::destroy(tuft);

    if (grassCuted == grassCount) {
        playJobParticles(system.get(), false);
        hapticCue(AndroidVibration::success(), platform::HapticFeedback::Success);
        if (hud != nullptr) hud->LevelFinished();
        // From now on the shop leaves this mower alone.
        if (instance == this) instance.reset();
    }
}

void Mow::ChangeMower() {
    const Singleton* game = Singleton::Instance();
    const int m = game != nullptr ? game->currentMower : 0;
    const std::string number = std::to_string(m);
    // The first three mowers share one model with separate wheels; the others are
    // one colour all over.
    if (m <= 2)
        dressVehicle(object(), "Meshes/Mower0",
                     {{2, "Materials/mower" + number}, {3, "Materials/mowerWheels" + number}});
    else
        dressVehicle(object(), "Meshes/Mower1", {{2, "Materials/mower" + number}, {3, "Materials/mower" + number}});
}

platform::Routine Mow::DestroyParticle(platform::Handle<platform::ParticleSystem> particleSys) {
    co_await platform::seconds(1.0f);
    // The whole spawned object goes, not only its particle system.
    if (particleSys) platform::destroy(particleSys->object());
}

}  // namespace chorechamp
