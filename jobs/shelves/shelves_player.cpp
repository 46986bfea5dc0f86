// The shelf-filling player: reads the colour labels on the rack and the colour of each
// can, then takes the cans one at a time: a finger comes down on the can, draws it
// straight up out of the row (across its neighbours the drag would pass to them), then
// along the shelf to a spot at the label of its colour, inside the shelf's band and its
// side of a split shelf, and lets go. Cans for one place go side by side. To lose, the
// first can goes to a label of another colour.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "jobs/job_player.h"
#include "jobs/shelves/regal.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/rendering.h"

namespace chorechamp {

namespace {

// The most a held can is drawn in one frame, in world units: well inside the can, so
// the pointer's ray keeps meeting it.
constexpr float DRAG_STEP = 0.06f;
// Frames the finger stays on a can before it starts to draw it.
constexpr int GRIP_FRAMES = 2;
// Frames after letting go before the player looks whether the can stayed on its place.
constexpr int SETTLE_FRAMES = 3;
constexpr const char* LABEL = "ShelfLabel";
constexpr const char* CAN_COLOUR = "can";

// A place on the rack, as its label shows it: the colour, and where a can let go
// lands on it.
struct Place {
    std::string colour;
    float y;           // the middle of the shelf's band
    float xFrom, xTo;  // the part of the shelf that belongs to this label
    int cansFor = 0;   // cans of this colour
    int cansPut = 0;
};

struct CanJob {
    platform::Handle<platform::Object> can;
    int place = -1;
    float startDepth = 0.0f;
};

// The colour the can's body shows: its material named "can…".
std::string colourOf(const platform::Object& can) {
    const auto* renderer = can.getComponent<platform::Renderer>();
    if (renderer == nullptr) return {};
    for (const auto& material : renderer->materials())
        if (material != nullptr && material->name().starts_with(CAN_COLOUR)) return material->name().substr(3);
    return {};
}

class ShelvesPlayer : public JobPlayer {
public:
    bool canFail() const override { return true; }

    platform::PlayerInput next(bool fail) override {
        const Singleton* game = Singleton::Instance();
        if (game == nullptr || game->gamePaused) return letGo();
        if (!planned_) {
            plan();
            planned_ = true;
        }
        if (settle_ > 0) {
            if (--settle_ == 0) checkLastCan();
            return letGo();
        }
        if (route_.empty() && !startNextCan(fail)) return letGo();
        return drag();
    }

private:
    void plan() {
        const auto racks =
            platform::activeObjects([](const platform::Object& o) { return o.getComponent<Regal>() != nullptr; });
        if (racks.empty()) return;
        const Regal& regal = *racks.front()->getComponent<Regal>();
        const auto labels = platform::activeObjects([](const platform::Object& o) {
            const auto* sprite = o.getComponent<platform::SpriteRenderer>();
            return sprite != nullptr && sprite->sprite() != nullptr && sprite->sprite()->name().starts_with(LABEL);
        });
        for (const platform::Object* label : labels) {
            const platform::Vector3 at = label->position();
            // The shelf whose resting height is nearest the label on its edge.
            const Shelf* shelf = &Regal::SHELVES.front();
            for (const Shelf& s : Regal::SHELVES)
                if (std::abs((s.restLow + s.restHigh) / 2 - at.y) <
                    std::abs((shelf->restLow + shelf->restHigh) / 2 - at.y))
                    shelf = &s;
            // Two labels on one shelf: it is split at its middle, a side to each.
            const bool split = std::count_if(labels.begin(), labels.end(), [&](const platform::Object* other) {
                                   return other != label && std::abs(other->position().y - at.y) < 0.1f;
                               }) > 0;
            Place place{
                label->getComponent<platform::SpriteRenderer>()->sprite()->name().substr(std::string(LABEL).size()),
                (shelf->bandLow + shelf->bandHigh) / 2, Regal::X_LOW, Regal::X_HIGH};
            if (split && at.x < 0.0f) place.xTo = -Regal::SPLIT_GAP;
            if (split && at.x >= 0.0f) place.xFrom = Regal::SPLIT_GAP;
            places_.push_back(place);
        }
        for (const auto& handle : regal.cans) {
            platform::Object* can = handle.get();
            if (can == nullptr) continue;
            CanJob job{can, -1, can->position().z};
            const std::string colour = colourOf(*can);
            for (std::size_t p = 0; p < places_.size(); ++p)
                if (places_[p].colour == colour) job.place = static_cast<int>(p);
            if (job.place >= 0) ++places_[static_cast<std::size_t>(job.place)].cansFor;
            cans_.push_back(job);
        }
    }

    // Plans the way of the next can still on the counter: false when there is none.
    bool startNextCan(bool fail) {
        for (std::size_t i = 0; i < cans_.size(); ++i) {
            const CanJob& job = cans_[i];
            platform::Object* can = job.can.get();
            if (can == nullptr || job.place < 0 || onShelf(job)) continue;
            int placeIndex = job.place;
            if (fail) {
                for (std::size_t p = 0; p < places_.size(); ++p)
                    if (places_[p].colour != places_[static_cast<std::size_t>(job.place)].colour)
                        placeIndex = static_cast<int>(p);
                if (placeIndex == job.place) return false;
            }
            const auto grip = gripOn(*can);
            if (!grip) continue;
            Place& place = places_[static_cast<std::size_t>(placeIndex)];
            // Side by side along the place, the k-th of the cans of its colour.
            const int n = std::max(place.cansFor, 1);
            const int k = std::min(place.cansPut, n - 1);
            const float x =
                place.xFrom + (place.xTo - place.xFrom) * (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
            route_.clear();
            for (int f = 0; f < GRIP_FRAMES; ++f) route_.push_back(*grip);
            const platform::Vector3 up{grip->x, place.y, grip->z};
            const platform::Vector3 over{x, place.y, grip->z};
            walk(*grip, up);
            walk(up, over);
            at_ = 0;
            current_ = i;
            target_ = placeIndex;
            return true;
        }
        return false;
    }

    // A point of the can's front that the pointer's ray meets first, its upper half
    // first: the row in front may hide its foot.
    static std::optional<platform::Vector3> gripOn(const platform::Object& can) {
        for (const platform::Vector3& aim :
             play::boxFacePoints(can, {{0.0f, 0.15f}, {0.0f, 0.35f}, {0.0f, 0.0f}, {0.0f, -0.2f}}))
            if (play::pressPoint(can, {aim})) return aim;
        return std::nullopt;
    }

    // The held point goes from `from` to `to` in steps the can can follow.
    void walk(const platform::Vector3& from, const platform::Vector3& to) {
        const int steps = std::max(1, static_cast<int>(std::ceil(platform::distance(from, to) / DRAG_STEP)));
        for (int k = 1; k <= steps; ++k)
            route_.push_back(from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)));
    }

    platform::PlayerInput drag() {
        if (at_ >= route_.size()) {
            // At the spot: let go, then see where the can ended.
            route_.clear();
            settle_ = SETTLE_FRAMES;
            return letGo();
        }
        const auto point = play::onScreen(route_[at_++]);
        if (!point) return letGo();
        finger_ = *point;
        return play::touchAt(finger_);
    }

    void checkLastCan() {
        if (current_ < cans_.size() && onShelf(cans_[current_])) ++places_[static_cast<std::size_t>(target_)].cansPut;
    }

    // A can on a place has been pushed back from the counter to the shelves' depth.
    static bool onShelf(const CanJob& job) {
        const platform::Object* can = job.can.get();
        return can != nullptr && can->position().z > job.startDepth + Regal::SNAP_STEP / 2;
    }

    platform::PlayerInput letGo() const { return play::released(finger_); }

    bool planned_ = false;
    std::vector<Place> places_;
    std::vector<CanJob> cans_;
    std::vector<platform::Vector3> route_;
    std::size_t at_ = 0;
    std::size_t current_ = 0;
    int target_ = 0;
    int settle_ = 0;
    platform::Vector2 finger_;
};

}  // namespace

std::unique_ptr<JobPlayer> makeShelvesPlayer() { return std::make_unique<ShelvesPlayer>(); }

}  // namespace chorechamp
