// The customer's face answers the end of the job: the head SetHead chose, sad after a
// failure ("UI/head3" becomes "UI/head3Sad") and delighted after a finish
// ("UI/head3Happy"). A head without such a face keeps the one it has.
#include <string>

#include "hud/hud.h"
#include "hud/scene_lookup.h"
#include "platform/ui.h"

namespace chorechamp {

void HUD::showCustomerMood(const std::string& mood) {
    auto* head = componentAt<platform::Image>("Job/Head");
    if (head == nullptr || !head->sprite()) return;
    std::string face = head->sprite()->path();
    // Back to the plain face first: a failure after a finish still looks sad.
    for (const char* other : {"Sad", "Happy"}) {
        const std::string suffix = other;
        if (face.size() > suffix.size() && face.ends_with(suffix)) face.resize(face.size() - suffix.size());
    }
    if (auto answer = platform::load<platform::Sprite>(face + mood)) head->setSprite(std::move(answer));
}

}  // namespace chorechamp
