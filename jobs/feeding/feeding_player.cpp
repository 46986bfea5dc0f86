// The animal-feeding player: before the first tap it looks at each piece of food, the
// pipe it rests on and what lies straight below that pipe, and so knows what each pipe
// would send down to the animals. It taps, a moment apart, every pipe whose food arrives
// good — good already, or spoiled but falling onto a fresh "Feed" trough that makes it
// good — and never one that would drop spoiled food on the animals; to lose, it taps
// just such a pipe. A tap is one frame down, then up.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "core/singleton.h"
#include "hud/scene_lookup.h"
#include "jobs/feeding/food_sprite.h"
#include "jobs/job_player.h"
#include "jobs/pipes/pipe.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/physics2d.h"

namespace chorechamp {

namespace {

// Between two taps: the first piece is on its way before the next one follows.
constexpr int TAP_GAP_FRAMES = 20;
// How finely, and how far, the player's eye follows a piece's way down.
constexpr float LOOK_STEP = 0.02f;
constexpr float LOOK_DEPTH = 40.0f;

bool isPipe(const platform::Object& object) { return object.getComponent<Pipe>() != nullptr; }

bool isFood(const platform::Object& object) {
    const auto* body = object.getComponent<platform::RigidBody2D>();
    return body != nullptr && body->enabled() && body->bodyType() == platform::BodyType2D::Dynamic &&
           !spriteNameOf(object).empty();
}

float radiusOf(const platform::Object& piece) {
    const auto* circle = piece.getComponent<platform::CircleCollider2D>();
    const platform::Vector3 scale = piece.lossyScale();
    return circle != nullptr ? circle->radius() * std::max(std::abs(scale.x), std::abs(scale.y)) : 0.0f;
}

struct Tap {
    platform::Handle<platform::Object> pipe;
    bool feedsGood = true;  // every piece it holds reaches the animals good
};

class FeedingPlayer : public JobPlayer {
public:
    bool canFail() const override { return true; }

    platform::PlayerInput next(bool fail) override {
        if (pressed_) {
            pressed_ = false;
            return play::released(last_);
        }
        const Singleton* game = Singleton::Instance();
        if (game == nullptr || game->gamePaused) return play::released(last_);
        if (!planned_) {
            plan();
            planned_ = true;
        }
        if (wait_ > 0) {
            --wait_;
            return play::released(last_);
        }
        while (next_ < taps_.size()) {
            const Tap& tap = taps_[next_++];
            if (tap.feedsGood == fail || tap.pipe.get() == nullptr) continue;
            const auto point = pipePoint(*tap.pipe);
            if (!point) continue;
            pressed_ = true;
            last_ = *point;
            // One spoiled piece is all it takes to lose.
            if (fail) next_ = taps_.size();
            wait_ = TAP_GAP_FRAMES;
            return play::touchAt(*point);
        }
        return play::released(last_);
    }

private:
    // What each pipe holds and where that falls.
    void plan() {
        for (platform::Object* piece : platform::activeObjects(isFood)) {
            platform::Object* holder = nullptr;
            platform::Object* landing = nullptr;
            const platform::Vector3 at = piece->position();
            for (float y = at.y - radiusOf(*piece) - LOOK_STEP; y > at.y - LOOK_DEPTH && landing == nullptr;
                 y -= LOOK_STEP) {
                platform::Object* below = platform::object2DAt({at.x, y});
                if (below == nullptr || below == piece || isFood(*below)) continue;
                if (isPipe(*below)) {
                    if (holder == nullptr) holder = below;
                    continue;
                }
                // Lying on something that is not a pipe: no tap lets this piece go.
                if (holder == nullptr) break;
                landing = below;
            }
            if (holder == nullptr) continue;
            const bool freshened = landing != nullptr && contains(landing->name(), "Feed") && !showsBadSprite(*landing);
            const bool arrivesGood = !showsBadSprite(*piece) || freshened;
            tapFor(*holder).feedsGood &= arrivesGood;
        }
    }

    Tap& tapFor(platform::Object& pipe) {
        for (Tap& tap : taps_)
            if (tap.pipe.get() == &pipe) return tap;
        taps_.push_back({&pipe, true});
        return taps_.back();
    }

    // The middle of the pipe, or another point of it where food or a picture covers
    // the middle.
    static std::optional<platform::Vector2> pipePoint(const platform::Object& pipe) {
        return play::pressPoint(
            pipe, play::boxFacePoints(pipe, {{0.0f, 0.0f}, {-0.3f, 0.0f}, {0.3f, 0.0f}, {0.0f, -0.3f}, {0.0f, 0.3f}}));
    }

    bool planned_ = false;
    std::vector<Tap> taps_;
    std::size_t next_ = 0;
    int wait_ = 0;
    bool pressed_ = false;
    platform::Vector2 last_;
};

}  // namespace

std::unique_ptr<JobPlayer> makeFeedingPlayer() { return std::make_unique<FeedingPlayer>(); }

}  // namespace chorechamp
