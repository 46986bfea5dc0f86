#include "jobs/inspection/button_ig.h"

#include <string>

#include "core/audio_effects.h"
#include "core/singleton.h"
#include "jobs/inspection/inspection.h"
#include "platform/animation.h"

namespace chorechamp {

void ButtonIG::onPress() {
    Singleton* game = Singleton::Instance();
    if (game == nullptr || game->gamePaused) return;
    // Judged first, then the tap sound, then the animation — also when the answer
    // ends the job and pauses the game.
    game->buttonHandler(object().name());
    if (auto* animation = object().getComponent<platform::Animation>()) animation->play();
}

// The game manager's routing of the inspection buttons lives with the job it serves,
// so the game core never links against the jobs.
void Singleton::buttonHandler(std::string name) {
    if (Inspection* job = Inspection::Instance()) {
        if (name == "buttonOK")
            job->OnOkPressed();
        else if (name == "buttonBad")
            job->OnBadPressed();
    }
    if (AudioEffects* effects = AudioEffects::Instance()) effects->Tap();
}

}  // namespace chorechamp
