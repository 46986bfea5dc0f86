// The bottle-inspection player: looks at the bottle standing at the inspection place,
// between the two buttons in the scene, reads its label ("OK" or "Bad" in its name, as
// the player sees it) and presses the matching button for one frame; to lose, the other
// button. It waits for each bottle to come to rest before it judges it.
#include <algorithm>
#include <optional>
#include <vector>

#include "core/singleton.h"
#include "hud/scene_lookup.h"
#include "jobs/inspection/inspection.h"
#include "jobs/job_player.h"
#include "platform/handle.h"
#include "platform/object.h"

namespace chorechamp {

namespace {

// Frames a bottle must stand still before the player trusts what it sees.
constexpr int STILL_FRAMES = 3;
// A press that changed nothing (the game was busy) is tried again after this long.
constexpr int RETRY_FRAMES = 30;

class InspectionPlayer : public JobPlayer {
public:
    bool canFail() const override { return true; }

    platform::PlayerInput next(bool fail) override {
        if (pressed_) {
            // A press is one frame down, then up.
            pressed_ = false;
            return play::released(last_);
        }
        const Singleton* game = Singleton::Instance();
        if (game == nullptr || game->gamePaused) return play::released(last_);
        platform::Object* bottle = bottleAtInspection();
        if (bottle == nullptr || bottle->position() != seenAt_) {
            stillFor_ = 0;
            if (bottle != nullptr) seenAt_ = bottle->position();
            return play::released(last_);
        }
        if (++stillFor_ < STILL_FRAMES) return play::released(last_);
        // Once answered, the bottle leaves at once; one still there was not judged.
        if (bottle == judged_.get() && --retryIn_ > 0) return play::released(last_);

        const bool good = contains(bottle->name(), "OK");
        const bool pressOk = good != fail;
        platform::Object* button = platform::findObject(pressOk ? "buttonOK" : "buttonBad");
        const auto point = button != nullptr ? buttonPoint(*button) : std::nullopt;
        if (!point) return play::released(last_);
        judged_ = bottle;
        retryIn_ = RETRY_FRAMES;
        pressed_ = true;
        last_ = *point;
        return play::touchAt(*point);
    }

private:
    // The bottle that stands between the two buttons: the one under inspection.
    static platform::Object* bottleAtInspection() {
        const Inspection* job = Inspection::Instance();
        const platform::Object* ok = platform::findObject("buttonOK");
        const platform::Object* bad = platform::findObject("buttonBad");
        if (job == nullptr || ok == nullptr || bad == nullptr) return nullptr;
        const float from = std::min(ok->position().x, bad->position().x);
        const float to = std::max(ok->position().x, bad->position().x);
        for (const auto& handle : job->bottles) {
            platform::Object* bottle = handle.get();
            if (bottle == nullptr || !bottle->activeInHierarchy()) continue;
            const float x = bottle->position().x;
            if (x > from && x < to) return bottle;
        }
        return nullptr;
    }

    // The middle of the button's front, or another point of it if something covers
    // the middle.
    static std::optional<platform::Vector2> buttonPoint(const platform::Object& button) {
        return play::pressPoint(
            button,
            play::boxFacePoints(button, {{0.0f, 0.0f}, {-0.25f, 0.0f}, {0.25f, 0.0f}, {0.0f, 0.25f}, {0.0f, -0.25f}}));
    }

    bool pressed_ = false;
    platform::Vector2 last_;
    platform::Vector3 seenAt_;
    int stillFor_ = 0;
    platform::Handle<platform::Object> judged_;
    int retryIn_ = 0;
};

}  // namespace

std::unique_ptr<JobPlayer> makeInspectionPlayer() { return std::make_unique<InspectionPlayer>(); }

}  // namespace chorechamp
