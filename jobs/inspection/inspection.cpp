/*
 * Runs a queue of bottles that the player sorts with two buttons in the scene. At scene start it
 * hands the game manager a callback that turns a button's name into the word judge looks for in
 * the current bottle's name. A hit goes to Match, which counts it, reports progress, hides the
 * bottle, moves currentBottle on and starts the routine that parks the bottle; a miss reports game
 * over and leaves the queue as it was. onSceneStart must run before the first answer, since Match
 * divides by the bottle count taken there.
 */
#include "jobs/inspection/inspection.h"

#include <cstddef>

#include "core/haptic_cue.h"
#include "core/singleton.h"
#include "hud/hud.h"
#include "hud/scene_lookup.h"
#include "jobs/failure_mark.h"
#include "jobs/right_mark.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/math.h"

namespace chorechamp {

namespace {

platform::Handle<Inspection> instance;

// Where a judged bottle is parked, out of the camera's view.
const platform::Vector3 PARKED_BOTTLE{2.5f, 23.8f, -10.5f};

bool gamePaused() {
    const Singleton* game = Singleton::Instance();
    return game != nullptr && game->gamePaused;
}

HUD* levelHud() {
    const Singleton* game = Singleton::Instance();
    return game != nullptr ? game->hud.get() : nullptr;
}

void playClip(platform::Object* object, const char* clip) {
    if (auto* animation = componentOf<platform::Animation>(object)) animation->play(clip);
}

void playDefaultClip(platform::Object* object) {
    if (auto* animation = componentOf<platform::Animation>(object)) animation->play();
}

}  // namespace

Inspection* Inspection::Instance() { return instance.get(); }

void Inspection::declareFields(platform::FieldDeclarations& fields) { fields.field("bottles", bottles); }

void Inspection::onSceneStart() {
    instance = this;
    // The game manager routes the in-scene buttons' presses here (Singleton::buttonHandler).
    if (Singleton* game = Singleton::Instance())
        game->SetButtonRouting([](const std::string& name) {
            // The job is looked up at each press, not captured, so a routing that outlives it does
            // nothing.
            Inspection* job = Inspection::Instance();
            if (job == nullptr) return;
            if (name == "buttonOK")
                job->OnOkPressed();
            else if (name == "buttonBad")
                job->OnBadPressed();
        });
    for (platform::ParticleSystem* system : object().getComponentsInChildren<platform::ParticleSystem>()) {
        // One "Small" system is kept in sys, the last found if there are several; the others
        // become the finish confetti.
        if (contains(system->object().name(), "Small"))
            sys = system;
        else
            confetti.emplace_back(system);
    }
    bottlesCount = static_cast<int>(bottles.size());
    if (HUD* hud = HUD::Instance()) hud->SetHead(5, 0, "I need to inspect the bottles.");
}

void Inspection::OnOkPressed() { judge("OK"); }

void Inspection::OnBadPressed() { judge("Bad"); }

platform::Object* Inspection::bottle(int index) const {
    // The negative test comes first because the cast would turn -1 into a huge index. Null past
    // the end lets Match ask for bottle 1 of a one-bottle queue.
    if (index < 0 || static_cast<std::size_t>(index) >= bottles.size()) return nullptr;
    return bottles[static_cast<std::size_t>(index)].get();
}

void Inspection::judge(std::string_view word) {
    if (gamePaused()) return;
    // A bottle the scene lost cannot be judged either way.
    const platform::Object* inspected = bottle(currentBottle);
    if (inspected == nullptr) return;
    if (contains(inspected->name(), word)) {
        Match();
        return;
    }
    if (HUD* hud = levelHud()) hud->GameOver();
    FailureMark::ShowOn(*inspected);
    // The camera's shake shows the mistake whatever the vibration setting.
    if (platform::Camera* camera = platform::mainCamera()) playDefaultClip(&camera->object());
    // Without a game manager, vibration counts as switched on.
    const Singleton* game = Singleton::Instance();
    // Android only: a wrong answer has no iOS feedback.
    if ((game == nullptr || !game->disableVib) && contains(platform::operatingSystem(), "Android"))
        platform::vibrate(55);
}

void Inspection::Match() {
    matches += 1;
    HUD* hud = levelHud();
    // Without the casts, integer division would give 0 until the last bottle; 3 right of 4 gives
    // 0.75.
    if (hud != nullptr) hud->UpdateProgress(static_cast<float>(matches) / static_cast<float>(bottlesCount));
    hapticCue(AndroidVibration::pulse(35), platform::HapticFeedback::Failure);
    if (const platform::Object* judged = bottle(currentBottle)) RightMark::ShowOver(*judged);
    if (matches == bottlesCount) {
        if (hud != nullptr) hud->LevelFinished();
        for (const auto& system : confetti)
            if (system) system->play();
        hapticCue(AndroidVibration::success(), platform::HapticFeedback::Success);
    }
    setActive(bottle(currentBottle), false);

    // The queue moves up: the next bottle comes under inspection and the one after it
    // (or, at the end of the queue, bottle 0) becomes next in line.
    const int c = currentBottle;
    const int n = static_cast<int>(bottles.size());
    // With four bottles, c = 1 brings up bottle 2 and lines up 3; c = 2 brings up 3 and lines up
    // 0; c = 3 wraps round to 0.
    if (c + 2 < n) {
        playClip(bottle(c + 1), "Bottle1");
        playClip(bottle(c + 2), "Bottle2");
        currentBottle = c + 1;
    } else if (c + 1 < n) {
        playClip(bottle(c + 1), "Bottle1");
        playClip(bottle(0), "Bottle2");
        currentBottle = c + 1;
    } else {
        playClip(bottle(0), "Bottle1");
        playClip(bottle(1), "Bottle2");
        currentBottle = 0;
    }
    // Takes c because currentBottle already names the next bottle here.
    startRoutine(MoveInspectedBottle(c));
}

platform::Routine Inspection::MoveInspectedBottle(int index) {
    if (index != bottlesCount - 1 && sys) sys->play();
    co_await platform::seconds(0.5f);
    // The bottle is fetched again after the wait, since it may have gone meanwhile.
    if (platform::Object* moved = bottle(index)) moved->setPosition(PARKED_BOTTLE);
}

}  // namespace chorechamp
