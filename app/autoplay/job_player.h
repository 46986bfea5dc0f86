// JobPlayer: how the autoplayer plays one kind of job — as a careful player would. It
// may read the scene to plan (where the stops, grass, cans and bottles are, whether the
// strength indicator is in its zone) but acts only through the pointer: each frame it
// gives the touches and mouse state for that frame, in screen pixels. One player per
// game mode; each job's folder under app/autoplay/ adds its own.
#pragma once

#include <optional>
#include <memory>

#include "engine/world.h"

namespace chorechamp {

class JobPlayer {
public:
    virtual ~JobPlayer() = default;
    // The pointer for this frame while the job is being played. With `fail`, play to
    // lose the way a player would (touch a flower, shelve a can on the wrong colour ...).
    virtual engine::InputFrame next(engine::World& world, bool fail) = 0;
    // Whether this job can be lost at all.
    virtual bool canFail() const { return false; }
};

// The player for a game mode (1 chop … 7 mowing); none when no player is written yet.
std::unique_ptr<JobPlayer> makeJobPlayer(int mode);
const char* jobName(int mode);

// Helpers the players share.
namespace play {
// A finger held at a point.
engine::InputFrame touchAt(platform::Vector2 point);
// Nothing on the screen.
engine::InputFrame released(platform::Vector2 lastPoint = {});
// Where a world position appears on screen, through the main camera; none when there
// is no camera or the point is behind it.
std::optional<platform::Vector2> onScreen(const platform::Vector3& worldPosition);
}  // namespace play

}  // namespace chorechamp
