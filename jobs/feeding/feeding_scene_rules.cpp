// What a feeding level must hold: a Feed object wanting at least one piece of food, the
// food (the dynamic 2D bodies) named apart; the camera shakes on bad food.
#include <vector>

#include "jobs/feeding/feed.h"
#include "jobs/scene_rules.h"
#include "platform/physics2d.h"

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
}

}  // namespace chorechamp
