// The lawn-mowing player: drives the mower to the nearest grass still standing, and on
// to the next, along paths that keep the mower's box clear of every flower (around
// them through waypoints where the straight way would brush one). To lose, it drives
// straight onto the nearest flower.
//
// The mower turns at once to face where it goes, so while it drives from a to b its box
// sweeps a rectangle: from half a length behind a to half a length beyond b, half a
// width to either side. A way is clear when that rectangle stays more than the flower's
// reach (its collider's corners) and a margin away from every flower's middle.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "hud/scene_lookup.h"
#include "jobs/job_player.h"
#include "jobs/mowing/mow.h"
#include "platform/object.h"
#include "platform/physics.h"

namespace chorechamp {

namespace {

using platform::Vector3;

// Room left between the mower's box and a flower's corners.
constexpr float MARGIN = 0.15f;
// Within this of a waypoint the mower is there: the finger's point meets the lawn that
// near it, and the margin leaves room for the difference.
constexpr float ARRIVED = play::GROUND_TOLERANCE;
// How far from a tuft's middle the finger may go when the HUD covers the middle: well
// inside its box.
constexpr float GRASS_REACH = 0.3f;
constexpr int AROUND = 8;

float flatDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The mower's box on the ground, across and along its heading.
struct Footprint {
    float halfWidth = 0.5f;
    float halfLength = 0.5f;
    float reach() const { return std::hypot(halfWidth, halfLength); }
};

Footprint footprintOf(const platform::Object& mower) {
    Footprint f;
    const Vector3 scale = mower.lossyScale();
    if (const auto* box = mower.getComponent<platform::BoxCollider>()) {
        // A box off the mower's middle turns with it: count the offset on both sides.
        const float offset = std::hypot(box->center().x * scale.x, box->center().z * scale.z);
        f.halfWidth = std::abs(box->size().x * scale.x) / 2 + offset;
        f.halfLength = std::abs(box->size().z * scale.z) / 2 + offset;
    } else if (const auto* ball = mower.getComponent<platform::SphereCollider>()) {
        const float r = ball->radius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        f.halfWidth = f.halfLength = r + std::hypot(ball->center().x * scale.x, ball->center().z * scale.z);
    }
    return f;
}

struct Flower {
    Vector3 at;
    float reach;  // from its middle to its collider's farthest corner, on the ground
};

Flower flowerOf(const platform::Object& flower) {
    float reach = 0.0f;
    const Vector3 scale = flower.lossyScale();
    const platform::Quaternion turn = flower.rotation();
    for (std::size_t i = 0; i < flower.componentCount(); ++i) {
        const auto& component = flower.component(i);
        Vector3 center;
        float r = 0.0f;
        if (const auto* box = dynamic_cast<const platform::BoxCollider*>(&component)) {
            center = box->center();
            r = std::hypot(box->size().x * scale.x, box->size().z * scale.z) / 2;
        } else if (const auto* ball = dynamic_cast<const platform::SphereCollider*>(&component)) {
            center = ball->center();
            r = ball->radius() * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        } else {
            continue;
        }
        const Vector3 offset = turn.rotate({center.x * scale.x, center.y * scale.y, center.z * scale.z});
        reach = std::max(reach, r + std::hypot(offset.x, offset.z));
    }
    return {flower.position(), reach};
}

// How near the mower's box comes to `p` while it drives from a to b.
float sweptDistance(const Vector3& a, const Vector3& b, const Vector3& p, const Footprint& mower) {
    const float length = flatDistance(a, b);
    // Standing still it keeps whatever heading it had.
    if (length < 1e-4f) return std::max(0.0f, flatDistance(a, p) - mower.reach());
    const float ux = (b.x - a.x) / length;
    const float uz = (b.z - a.z) / length;
    const float rx = p.x - a.x;
    const float rz = p.z - a.z;
    const float along = rx * ux + rz * uz;
    const float across = std::abs(rx * uz - rz * ux);
    const float beyond = std::max({0.0f, -mower.halfLength - along, along - length - mower.halfLength});
    const float aside = std::max(0.0f, across - mower.halfWidth);
    return std::hypot(beyond, aside);
}

bool isFlower(const platform::Object& o) { return contains(o.name(), "flower"); }

class MowingPlayer : public JobPlayer {
public:
    bool canFail() const override { return true; }

    platform::PlayerInput next(bool fail) override {
        const Mow* job = Mow::Instance();
        if (job == nullptr) return finger_.letGo();
        const platform::Object& mower = job->object();
        const Vector3 at = play::vehiclePosition(mower);
        if (fail) return ontoNearestFlower(at);

        if (!target_ || !target_->activeInHierarchy()) plan(*job, at);
        while (path_.size() > 1 && flatDistance(at, path_.front()) < ARRIVED) path_.erase(path_.begin());
        if (path_.empty()) return finger_.letGo();
        return finger_.holdOn(path_.front());
    }

private:
    platform::PlayerInput ontoNearestFlower(const Vector3& at) {
        const platform::Object* nearest = nullptr;
        for (const platform::Object* f : platform::activeObjects(isFlower))
            if (nearest == nullptr || flatDistance(f->position(), at) < flatDistance(nearest->position(), at))
                nearest = f;
        if (nearest == nullptr) return finger_.letGo();
        const Vector3 p = nearest->position();
        const auto aim = play::aimAt({p.x, at.y, p.z}, flowerOf(*nearest).reach / 2);
        return aim ? finger_.holdOn(*aim) : finger_.letGo();
    }

    bool clear(const Vector3& a, const Vector3& b) const {
        return std::all_of(flowers_.begin(), flowers_.end(),
                           [&](const Flower& f) { return sweptDistance(a, b, f.at, mower_) > f.reach + MARGIN; });
    }

    // Points to steer by, on the lawn where a finger can show them: where each tuft
    // stands at the start (a cut tuft leaves a lane between the flowers behind it), and
    // two rings around each flower.
    void placeWaypoints(const std::vector<platform::Object*>& grass, float height) {
        waypoints_.clear();
        for (const platform::Object* g : grass) {
            const Vector3 p{g->position().x, height, g->position().z};
            if (clear(p, p) && play::groundPoint(p)) waypoints_.push_back(p);
        }
        for (const Flower& f : flowers_) {
            const float nearRing = mower_.reach() + f.reach + 2 * MARGIN;
            for (float radius : {nearRing, nearRing + mower_.halfWidth * 2})
                for (int k = 0; k < AROUND; ++k) {
                    const float angle = 6.2831853f * (float(k) + 0.5f) / float(AROUND);
                    const Vector3 p{f.at.x + radius * std::cos(angle), height, f.at.z + radius * std::sin(angle)};
                    if (clear(p, p) && play::groundPoint(p)) waypoints_.push_back(p);
                }
        }
    }

    // The nearest standing grass by the shortest clear way there, through the tufts
    // themselves and the waypoints.
    void plan(const Mow& job, const Vector3& at) {
        path_.clear();
        target_.reset();
        if (!job.grass) return;
        const std::vector<platform::Object*> grass = platform::activeObjectsBelow(
            *job.grass, [](const platform::Object& o) { return contains(o.name(), "Grass") && !isFlower(o); });
        if (!planned_) {
            planned_ = true;
            mower_ = footprintOf(job.object());
            for (const platform::Object* f : platform::activeObjects(isFlower)) flowers_.push_back(flowerOf(*f));
            placeWaypoints(grass, at.y);
        }

        // Nodes: where the mower is, each tuft that can be aimed at, each waypoint.
        std::vector<Vector3> nodes{at};
        std::vector<platform::Object*> tuftOf{nullptr};
        for (platform::Object* g : grass) {
            const Vector3 p = g->position();
            if (auto aim = play::aimAt({p.x, at.y, p.z}, GRASS_REACH)) {
                nodes.push_back(*aim);
                tuftOf.push_back(g);
            }
        }
        for (const Vector3& w : waypoints_) {
            nodes.push_back(w);
            tuftOf.push_back(nullptr);
        }

        const std::size_t n = nodes.size();
        const float none = std::numeric_limits<float>::infinity();
        std::vector<float> cost(n, none);
        std::vector<std::size_t> from(n, n);
        std::vector<bool> done(n, false);
        cost[0] = 0.0f;
        std::size_t best = n;
        for (;;) {
            std::size_t u = n;
            for (std::size_t i = 0; i < n; ++i)
                if (!done[i] && cost[i] < none && (u == n || cost[i] < cost[u])) u = i;
            if (u == n) break;
            done[u] = true;
            // The first tuft settled is the nearest one.
            if (tuftOf[u] != nullptr) {
                best = u;
                break;
            }
            for (std::size_t v = 0; v < n; ++v) {
                if (done[v]) continue;
                const float c = cost[u] + flatDistance(nodes[u], nodes[v]);
                if (c < cost[v] && clear(nodes[u], nodes[v])) {
                    cost[v] = c;
                    from[v] = u;
                }
            }
        }
        if (best == n) return;  // nothing left, or nothing reachable: the finger lifts
        target_ = tuftOf[best];
        for (std::size_t v = best; v != 0; v = from[v]) path_.push_back(nodes[v]);
        std::reverse(path_.begin(), path_.end());
    }

    play::GroundFinger finger_;
    bool planned_ = false;
    Footprint mower_;
    std::vector<Flower> flowers_;
    std::vector<Vector3> waypoints_;
    platform::Handle<platform::Object> target_;
    std::vector<Vector3> path_;
};

}  // namespace

std::unique_ptr<JobPlayer> makeMowingPlayer() { return std::make_unique<MowingPlayer>(); }

}  // namespace chorechamp
