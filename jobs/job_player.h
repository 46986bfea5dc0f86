// JobPlayer: how the autoplayer plays one kind of job — as a careful player would. It
// may read the scene to plan (where the stops, grass, cans and bottles are, whether the
// strength indicator is in its zone) but acts only through the pointer: each frame it
// gives the touches and mouse state for that frame, in screen pixels. One player per
// game mode, beside its job; it sees the game only through platform/ (what a player
// sees: platform/player_view.h) and the game's own headers. The autoplay command, the
// browser page and the benchmarks make them through makeJobPlayer.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/camera.h"
#include "platform/object.h"
#include "platform/player_view.h"

namespace chorechamp {

class JobPlayer {
public:
    virtual ~JobPlayer() = default;
    // The pointer for this frame while the job is being played. With `fail`, play to
    // lose the way a player would (touch a flower, shelve a can on the wrong colour ...).
    virtual platform::PlayerInput next(bool fail) = 0;
    // Whether this job can be lost at all.
    virtual bool canFail() const { return false; }
};

// The player for a game mode, as the table of jobs (jobs/jobs.cmake) names it; none for
// a mode no job has. jobName: the job's name in the table, or "unknown".
std::unique_ptr<JobPlayer> makeJobPlayer(int mode);
const char* jobName(int mode);

// Helpers the players share.
namespace play {
// A finger held at a point.
platform::PlayerInput touchAt(platform::Vector2 point);
// Nothing on the screen.
platform::PlayerInput released(platform::Vector2 lastPoint = {});
// Where a world position appears on screen, through the main camera; none when there
// is no camera or the point is behind it.
std::optional<platform::Vector2> onScreen(const platform::Vector3& worldPosition);

// How far along the ground the point a finger shows may lie from the point meant.
inline constexpr float GROUND_TOLERANCE = 0.05f;
// Where a finger shows a ground position: the screen point of `ground` when it is on the
// screen, no button is there, and the camera's ray through it meets the scene at that
// very spot (within GROUND_TOLERANCE along the ground); none otherwise.
std::optional<platform::Vector2> groundPoint(const platform::Vector3& ground);
// The first of `ground` and eight points `reach` around it (on the ground, at its
// height) that a finger can show; none when none can be shown.
std::optional<platform::Vector3> aimAt(const platform::Vector3& ground, float reach);

// Whether an enabled collider on the object is a trigger.
bool hasTrigger(const platform::Object& object);

// Where a driven vehicle is: a move still waiting for the physics step counts, as the
// driving jobs count it.
platform::Vector3 vehiclePosition(const platform::Object& vehicle);

// A finger held on screen over a ground position, remembering where it last was so that
// letting go leaves the pointer there.
class GroundFinger {
public:
    platform::PlayerInput holdOn(const platform::Vector3& ground);
    platform::PlayerInput letGo() const { return released(last_); }

private:
    platform::Vector2 last_;
};

// Presses on the scene's pieces (pipes, buttons standing in the scene), as the engine
// judges them (platform::pressedAt). The screen point of the first of `aims` (world
// positions) where a press reaches `target`.
std::optional<platform::Vector2> pressPoint(const platform::Object& target, const std::vector<platform::Vector3>& aims);
// A point given in an object's own space, in the world: its scale, turn and place applied.
platform::Vector3 worldPoint(const platform::Object& object, const platform::Vector3& local);
// Points of the near face (its own -z side) of the object's box collider, 3D or 2D, at
// fractions of its width and height from its middle ({0, 0}: the middle, {0.5, 0}: the
// middle of its right edge), in the world; none without a box collider.
std::vector<platform::Vector3> boxFacePoints(const platform::Object& object,
                                             const std::vector<platform::Vector2>& fractions);
}  // namespace play

}  // namespace chorechamp
