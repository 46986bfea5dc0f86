// What a delivery level must hold: the live job on its car, at least packagesCount stops
// (the trigger colliders other than the car's own), named apart. Every car of the shop
// dresses the car.
#include <vector>

#include "core/singleton.h"
#include "jobs/delivery/delivery.h"
#include "jobs/scene_rules.h"
#include "platform/physics.h"

namespace chorechamp {

void deliverySceneRules(SceneCheck& check) {
    Delivery* job = Delivery::Instance();
    if (job == nullptr) return check.problem("Delivery", "a delivery scene needs a live delivery job");
    if (job->packagesCount < 1) check.problem("Delivery.packagesCount", "must be at least 1");
    std::vector<const platform::Object*> stops;
    for (auto* collider : check.all<platform::Collider>())
        if (collider->isTrigger() && &collider->object() != &job->object()) stops.push_back(&collider->object());
    if (int(stops.size()) < job->packagesCount) check.problem("Delivery", "fewer stops than packagesCount");
    check.distinctNames(stops, "stop");
    if (Singleton* game = Singleton::Instance())
        SceneCheck::dressWithEveryItem(game->currentCar, game->CAR_PRICES, [job] { job->ChangeCar(); });
}

}  // namespace chorechamp
