/*
 * Steers a delivery car toward the pointer and counts the stops it touches until the level is
 * finished. Each frame turns held input into a clamped ground target and moves the car a step
 * toward it, while trigger contacts do the counting. A contact updates the HUD, starts the
 * customer's delayed heart and switches the stop off; the one that reaches packagesCount starts
 * the finish routine. The shared instance is set at creation and released in that routine, so the
 * shop callback registered at scene start does nothing afterwards.
 */
#include "jobs/delivery/delivery.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "core/audio_effects.h"
#include "core/haptic_cue.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "hud/scene_lookup.h"
#include "jobs/job_particles.h"
#include "jobs/steering.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/resources.h"

namespace chorechamp {

namespace {

platform::Handle<Delivery> instance;

// The ground the car may drive on, and the height its model rides at.
constexpr float MIN_X = -14.2f;
constexpr float MAX_X = 3.18f;
constexpr float MIN_Z = -5.57f;
constexpr float MAX_Z = 7.3f;
constexpr float CAR_HEIGHT = 0.411f;
// Scales SPEED to the step used in onFrame: 150 * 0.0375 is 5.625 per unit of frame time, or
// 28.125 once SPEED has been multiplied by five.
constexpr float SPEED_SCALE = 0.0375f;

struct CarDress {
    const char* mesh;
    std::vector<const char*> materials;  // slot 0, 1, ... in order
};

// Each shop car as its model is built: the mesh and the material of every part.
const std::array<CarDress, 6>& cars() {
    // Row order is the car number: ChangeCar indexes this table with currentCar, so reordering
    // rows would dress the player's car as a different one.
    static const std::array<CarDress, 6> rows{{
        {"Meshes/van", {"Materials/vanRed"}},
        {"Meshes/car3",
         {"Materials/tires", "Materials/car3orange", "Materials/wheels3", "Materials/windows", "Materials/lights",
          "Materials/backLights0"}},
        {"Meshes/car5",
         {"Materials/tiresInside", "Materials/car5red", "Materials/wheels5", "Materials/backLights0",
          "Materials/lights", "Materials/windows", "Materials/windows", "Materials/windows", "Materials/windows"}},
        {"Meshes/car2",
         {"Materials/tiresInside", "Materials/tires", "Materials/car2pink", "Materials/wheels2", "Materials/wheels2",
          "Materials/lights", "Materials/backLights0"}},
        {"Meshes/car4",
         {"Materials/wheels1", "Materials/tires", "Materials/car4b", "Materials/car4a", "Materials/wheels1",
          "Materials/windows", "Materials/backLights0", "Materials/lights", "Materials/car2blue"}},
        {"Meshes/car7",
         {"Materials/tiresInside", "Materials/tires", "Materials/car7blue", "Materials/car7blue", "Materials/windows",
          "Materials/lights", "Materials/backLights0", "Materials/backLights0", "Materials/backLights0"}},
    }};
    return rows;
}

}  // namespace

Delivery* Delivery::Instance() { return instance.get(); }

void Delivery::declareFields(platform::FieldDeclarations& fields) {
    fields.field("packagesCount", packagesCount);
    fields.field("system", system);
}

void Delivery::onCreate() { instance = this; }

void Delivery::onSceneStart() {
    // Multiplies the field in place, so a second run on the same object would compound it: 150,
    // 750, 3750.
    if (contains(platform::operatingSystem(), "Windows")) SPEED *= 5.0f;
    if (HUD* hud = HUD::Instance()) {
        hud->SetHead(4, 1, "Deliver packages to customers.");
        hud->SetItemChanger("car", [] {
            // Only while the job is live: it lets go of Instance() when it ends.
            if (Delivery* job = Delivery::Instance()) job->ChangeCar();
        });
    }
    ChangeCar();
}

void Delivery::onFrame() {
    if (!steeringInputHeld(once)) return;
    const auto hit = pointerHit();
    if (!hit) return;
    // A point outside the ground rectangle is pulled to its nearest edge: x = 10 becomes 3.18,
    // while z still follows the pointer.
    newPosition = {std::clamp(hit->x, MIN_X, MAX_X), CAR_HEIGHT, std::clamp(hit->z, MIN_Z, MAX_Z)};
    driveToward(object(), newPosition, SPEED * SPEED_SCALE * platform::frameTime(), VehicleFront::MinusZ);
}

void Delivery::onTriggerEnter(platform::Object& other) {
    const std::string& name = other.name();
    // The same stop touched again as the car wiggles over it counts once.
    if (name == lastStop) return;
    // Holds just the latest name, so two separate stops sharing a name would count as one if
    // touched in a row.
    lastStop = name;
    ++packagesDelivered;
    Singleton* game = Singleton::Instance();
    if (game != nullptr && game->hud)
        game->hud->UpdateProgress(static_cast<float>(packagesDelivered) / static_cast<float>(packagesCount));

    // A stop whose name holds a package number shows its customer's heart and effect;
    // which number it holds does not matter.
    for (int i = 0; i < packagesCount; ++i) {
        // A substring test: with packagesCount 3, a name holding 12 already matches at i = 1, and
        // the break keeps the effects to one run per contact.
        if (!contains(name, std::to_string(i))) continue;
        if (platform::Object* house = other.parent()) {
            if (auto* emoji = house->getComponentInChildren<platform::SpriteRenderer>()) startRoutine(SetEmoji(emoji));
            if (auto* effect = house->getComponentInChildren<platform::ParticleSystem>()) effect->play();
        }
        break;
    }

    hapticCue(AndroidVibration::pulse(35), platform::HapticFeedback::ImpactLight);
    if (AudioEffects* effects = AudioEffects::Instance()) effects->Delivered();
    other.setActive(false);
    // Tests for equality, so a further stop touched after the last needed one does not start the
    // finish again.
    if (packagesDelivered == packagesCount) startRoutine(PlayConfetti());
}

void Delivery::ChangeCar() {
    const Singleton* game = Singleton::Instance();
    const int c = game != nullptr ? game->currentCar : 0;
    if (c < 0 || c >= static_cast<int>(cars().size())) {
        // No such car: the model stays as it is.
        dressVehicle(object(), std::nullopt, {});
        return;
    }
    const CarDress& car = cars()[static_cast<std::size_t>(c)];
    std::vector<MaterialSlot> slots;
    for (std::size_t k = 0; k < car.materials.size(); ++k) slots.emplace_back(k, car.materials[k]);
    dressVehicle(object(), car.mesh, slots);
}

platform::Routine Delivery::SetEmoji(platform::Handle<platform::SpriteRenderer> renderer) {
    if (renderer) renderer->setEnabled(false);
    co_await platform::seconds(1.0f);
    // The handle is tested again because the renderer may have been destroyed during the wait.
    if (!renderer) co_return;
    renderer->setSprite(platform::load<platform::Sprite>("Sprites/EmojiHeart"));
    renderer->setEnabled(true);
}

platform::Routine Delivery::PlayConfetti() {
    co_await platform::seconds(0.25f);
    // From now on the shop leaves this car alone.
    if (instance == this) instance.reset();
    Singleton* game = Singleton::Instance();
    if (game != nullptr && game->hud) game->hud->LevelFinished();
    playJobParticles(system.get(), true);
    hapticCue(AndroidVibration::success(), platform::HapticFeedback::Success);
}

}  // namespace chorechamp
