// What a feeding level must hold: a Feed object wanting at least one piece of food, the
// food (the dynamic 2D bodies) named apart; the camera shakes on bad food. A menu hand
// that shows the wash names a spoiled piece with a good variant and the ramp it drops
// on, and has the picture it shows the piece with.
#include <vector>

#include "jobs/feeding/feed.h"
#include "jobs/feeding/food_sprite.h"
#include "jobs/gesture_hint.h"
#include "jobs/scene_rules.h"
#include "platform/physics2d.h"
#include "platform/rendering.h"
#include "platform/resources.h"

namespace chorechamp {

void feedingSceneRules(SceneCheck& check) {
    check.cameraHasFailureClip();
    failureMarkSceneRules(check);
    const auto feeds = check.all<Feed>();
    if (feeds.empty()) return check.problem("Feed", "a feeding scene needs a Feed object");
    for (auto* feed : feeds)
        if (feed->foodCount < 1) check.problem(check.pathOf(feed->object()) + ".foodCount", "must be at least 1");
    std::vector<const platform::Object*> food;
    for (auto* body : check.all<platform::RigidBody2D>())
        if (body->bodyType() == platform::BodyType2D::Dynamic) food.push_back(&body->object());
    check.distinctNames(food, "food");
    for (auto* hint : check.all<GestureHint>()) {
        if (hint->washPiece.empty()) continue;
        const std::string at = check.pathOf(hint->object());
        const platform::Object* piece = platform::findObject(hint->washPiece);
        if (piece == nullptr || !showsBadSprite(*piece))
            check.problem(at + ".washPiece", "no spoiled piece " + hint->washPiece);
        else if (!platform::load<platform::Sprite>(goodVariantPath(spriteNameOf(*piece))))
            check.problem(at + ".washPiece", "no good variant of " + spriteNameOf(*piece));
        if (platform::findObject(hint->washOnto) == nullptr)
            check.problem(at + ".washOnto", "no ramp " + hint->washOnto);
        bool picture = false;
        for (std::size_t i = 0; i < hint->object().childCount(); ++i)
            picture |= hint->object().child(i).name() == "Picture" &&
                       hint->object().child(i).getComponent<platform::SpriteRenderer>() != nullptr;
        if (!picture) check.problem(at, "a hand that shows the wash needs its child \"Picture\" with a sprite renderer");
    }
}

}  // namespace chorechamp
