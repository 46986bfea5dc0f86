// The chop-logs player: watches the strength bar and holds a finger on the log exactly
// while the indicator stands in the cutting zone, so every swing cuts.
#include <optional>

#include "core/singleton.h"
#include "jobs/chop/choop.h"
#include "jobs/job_player.h"
#include "platform/device.h"

namespace chorechamp {

namespace {

class ChopPlayer : public JobPlayer {
public:
    platform::PlayerInput next(bool) override {
        if (!spot_) spot_ = logSpot();
        const Singleton* game = Singleton::Instance();
        const Choop* job = Choop::Instance();
        // A finger kept down through the swing's pause would swing again the moment
        // the job re-arms, before the player has seen the new bar.
        if (game != nullptr && !game->gamePaused && job != nullptr && job->strength) return play::touchAt(*spot_);
        return play::released(*spot_);
    }

private:
    // A point on the lower part of the screen, off the HUD's buttons: the job takes no
    // swing from the top fifth, and a finger on the repeat button would restart the level.
    static platform::Vector2 logSpot() {
        const float width = float(platform::screenWidth());
        const float height = float(platform::screenHeight());
        const platform::Vector2 middle{width * 0.5f, height * 0.25f};
        for (float y = 0.25f; y < 0.75f; y += 0.05f)
            for (float x : {0.5f, 0.35f, 0.65f, 0.2f, 0.8f}) {
                const platform::Vector2 p{width * x, height * y};
                if (!platform::buttonAt(p)) return p;
            }
        return middle;
    }

    std::optional<platform::Vector2> spot_;
};

}  // namespace

std::unique_ptr<JobPlayer> makeChopPlayer() { return std::make_unique<ChopPlayer>(); }

}  // namespace chorechamp
