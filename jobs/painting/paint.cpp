/*
 * Moves the tool to the pointer and turns its trigger contacts into painted planes. onSceneStart
 * fixes the total in planesCount, onFrame only positions the tool, and onTriggerEnter does the
 * painting, raising `painted` once per plane. That count drives the HUD's progress and, on
 * reaching the total, finish(). The `rotated` flag splits the work into two phases and flips once,
 * when no front plane is left to paint.
 */
#include "jobs/painting/paint.h"

#include "core/audio_effects.h"
#include "core/haptic_cue.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "hud/scene_lookup.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/rendering.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace chorechamp {

namespace {

constexpr const char* PLANE = "Plane";
constexpr const char* FRONT = "Front";
constexpr const char* BACK = "Back";
constexpr float COLLISION_PAUSE_SECONDS = 1.0f;

bool isPlane(const platform::Object& object) { return contains(object.name(), PLANE); }

}  // namespace

void Paint::declareFields(platform::FieldDeclarations& fields) {
    fields.field("material", material);
    fields.field("fence", fence);
    fields.field("system", system);
}

void Paint::onCreate() { fingerID = 0; }

// Counts renderers rather than objects: onTriggerEnter refuses a plane without one, so including
// it would put the total out of reach of `painted`.
void Paint::onSceneStart() {
    planesCount = 0;
    if (platform::Object* planes = fence.get())
        for (const platform::Renderer* renderer : planes->getComponentsInChildren<platform::Renderer>())
            if (isPlane(renderer->object())) ++planesCount;
    if (HUD* hud = HUD::Instance()) hud->SetHead(6, 1, "Paint the fence please.");
    boxCollider = object().getComponent<platform::BoxCollider>();
}

void Paint::onFrame() {
    const Singleton* game = Singleton::Instance();
    if (game == nullptr || game->gamePaused) return;
    // Tested after the pause check, so paused frames leave the flag set and the first playing
    // frame uses it up.
    if (once) {
        // The tap that started play must not also place the tool.
        once = false;
        return;
    }
    if (platform::touchCount() == 0 && !platform::primaryButtonHeld()) return;
    if (platform::pointerOverInterface(fingerID)) return;
    const auto hit = platform::raycastFromCamera(platform::pointerPosition());
    if (!hit) return;
    // The tool keeps its depth so it stays in the layer of the fence's facing planes.
    object().setPosition({hit->point.x, hit->point.y, object().position().z});
}

// Compares materials by name, so another material object of the same name also counts as the
// paint. A missing renderer or material gives false.
bool Paint::isPainted(const platform::Object& plane) const {
    const auto* renderer = plane.getComponent<platform::Renderer>();
    const auto current = renderer != nullptr ? renderer->material() : nullptr;
    return current != nullptr && material != nullptr && current->name() == material->name();
}

bool Paint::CheckIfRotateReady() const {
    const platform::Object* planes = fence.get();
    if (planes == nullptr) return true;
    // A plane without a renderer can never wear the paint, so it does not hold the turn.
    for (const platform::Renderer* renderer : planes->getComponentsInChildren<platform::Renderer>()) {
        const platform::Object& node = renderer->object();
        if (isPlane(node) && contains(node.tag(), FRONT) && !isPainted(node)) return false;
    }
    return true;
}

void Paint::onTriggerEnter(platform::Object& other) {
    if (!isPlane(other)) return;
    const std::string& tag = other.tag();
    // Only the planes of the phase in hand take paint; untagged ones take it in both.
    if (rotated ? contains(tag, FRONT) : contains(tag, BACK)) return;
    auto* renderer = other.getComponent<platform::Renderer>();
    // Skipping painted planes keeps a repeated contact from counting twice, which would bring the
    // finish early.
    if (renderer == nullptr || material == nullptr || isPainted(other)) return;
    renderer->setMaterial(material);
    ++painted;
    Singleton* game = Singleton::Instance();
    HUD* hud = game != nullptr ? game->hud.get() : nullptr;
    // The total is tested before dividing; the third of 12 planes reports 0.25.
    if (hud != nullptr && planesCount > 0)
        hud->UpdateProgress(static_cast<float>(painted) / static_cast<float>(planesCount));
    hapticCue(AndroidVibration::pulse(10), std::nullopt);
    // Runs after setMaterial, so the plane just painted counts as done. Testing `rotated` first
    // keeps later contacts from replaying the turn.
    if (!rotated && CheckIfRotateReady()) {
        if (auto* turn = componentOf<platform::Animation>(fence.get())) turn->play();
        rotated = true;
        startRoutine(PauseCollision());
    }
    if (AudioEffects* effects = AudioEffects::Instance()) effects->Paint();
    // `painted` rises by one per plane, so equality holds for a single contact.
    if (painted == planesCount) finish();
}

void Paint::finish() {
    if (platform::ParticleSystem* effect = system.get()) {
        effect->play();
        const platform::Object& root = effect->object();
        // The root's own system is already playing, so the loop starts only those on other
        // objects.
        for (platform::ParticleSystem* below : root.getComponentsInChildren<platform::ParticleSystem>())
            if (&below->object() != &root) below->play();
    }
    Singleton* game = Singleton::Instance();
    if (HUD* hud = game != nullptr ? game->hud.get() : nullptr) hud->LevelFinished();
    hapticCue(AndroidVibration::success(), platform::HapticFeedback::Success);
    // The finished fence is the picture of the end screen: the tool leaves it whatever
    // the vibration setting.
    object().setActive(false);
}

platform::Routine Paint::PauseCollision() {
    if (platform::BoxCollider* box = boxCollider.get()) box->setEnabled(false);
    co_await platform::seconds(COLLISION_PAUSE_SECONDS);
    // The handle is resolved again because the collider may have gone during the wait.
    if (platform::BoxCollider* box = boxCollider.get()) box->setEnabled(true);
}

}  // namespace chorechamp
