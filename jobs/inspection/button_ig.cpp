#include "jobs/inspection/button_ig.h"

#include <string>

#include "core/singleton.h"
#include "platform/animation.h"
#include "platform/object.h"

namespace chorechamp {

void ButtonIG::onPress() {
    Singleton* game = Singleton::Instance();
    if (game == nullptr || game->gamePaused) return;
    // Judged first, then the tap sound, then the animation — also when the answer
    // ends the job and pauses the game.
    game->buttonHandler(object().name());
    if (auto* animation = object().getComponent<platform::Animation>()) animation->play();
}

}  // namespace chorechamp
