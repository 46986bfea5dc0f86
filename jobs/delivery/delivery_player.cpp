// The delivery player: holds a finger on the ground at the nearest stop still waiting
// for its package until the car has touched it, then at the next one, and lets go when
// every stop has had its package.
#include <algorithm>
#include <limits>

#include "jobs/delivery/delivery.h"
#include "jobs/job_player.h"
#include "platform/object.h"

namespace chorechamp {

namespace {

// The ground the car can drive on (the job clamps the finger's point into it): a stop
// is aimed at from inside it, or the car would stand at the edge for ever.
constexpr float MIN_X = -14.2f;
constexpr float MAX_X = 3.18f;
constexpr float MIN_Z = -5.57f;
constexpr float MAX_Z = 7.3f;
// How far from a stop's middle the finger may go when the HUD covers the middle: well
// inside the stops' boxes.
constexpr float STOP_REACH = 0.4f;

bool inside(const platform::Object& object, const platform::Object& ancestor) {
    for (const platform::Object* o = &object; o != nullptr; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

class DeliveryPlayer : public JobPlayer {
public:
    platform::PlayerInput next(bool) override {
        const Delivery* job = Delivery::Instance();
        if (job == nullptr) return finger_.letGo();
        const platform::Object& car = job->object();
        const platform::Vector3 at = play::vehiclePosition(car);
        const auto stops = platform::activeObjects(
            [&](const platform::Object& o) { return play::hasTrigger(o) && !inside(o, car); });
        // The stop just delivered to counts again only after another one, so a stop of
        // the same name waits its turn.
        const platform::Object* nearest = nullptr;
        bool nearestRepeats = true;
        float nearestDistance = std::numeric_limits<float>::max();
        for (const platform::Object* stop : stops) {
            const bool repeats = stop->name() == job->lastStop;
            const float d = platform::distance(stop->position(), at);
            if (std::pair(repeats, d) < std::pair(nearestRepeats, nearestDistance)) {
                nearest = stop;
                nearestRepeats = repeats;
                nearestDistance = d;
            }
        }
        if (nearest == nullptr) return finger_.letGo();
        const platform::Vector3 p = nearest->position();
        const platform::Vector3 ground{std::clamp(p.x, MIN_X, MAX_X), car.position().y, std::clamp(p.z, MIN_Z, MAX_Z)};
        const auto aim = play::aimAt(ground, STOP_REACH);
        return aim ? finger_.holdOn(*aim) : finger_.letGo();
    }

private:
    play::GroundFinger finger_;
};

}  // namespace

std::unique_ptr<JobPlayer> makeDeliveryPlayer() { return std::make_unique<DeliveryPlayer>(); }

}  // namespace chorechamp
