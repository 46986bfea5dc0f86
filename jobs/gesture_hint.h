// GestureHint: the hand that shows a first-time player a job's gesture while the level
// waits in its menu — a tap on the log, the pipe or the two buttons, a held finger
// steering the car or the mower, a drag across the fence or from a can to its label.
// One per job rig (a child of the rig prefab, with its own sprite renderer); the level
// itself calls nothing. It only moves and shows its own picture: no collider, no
// interface element, nothing counted, timed or saved. It hides itself for good at the
// first frame the game is not paused, so it is gone once play starts.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace chorechamp {

class GestureHint : public platform::Behaviour {
public:
    // Scene-set: what the finger goes to, in order (object names or "A/B" paths); a
    // name the level does not have is left out. "tap" taps each in turn; "hold" and
    // "drag" press on the first and slide through the others while pressed.
    std::vector<std::string> points;
    std::string kind = "tap";
    // One round of the gesture, in seconds.
    float loop = 2.0f;
    // The hand's width in world units; how far above a point's origin the finger goes
    // (origins sit at the feet of cans and bottles); how far toward the camera the hand
    // stands in front of the point, enough to clear it.
    float size = 1.0f;
    float rise = 0.0f;
    float lift = 0.5f;
    std::string sprite;
    // The interface element the hand never covers (the menu's "TAP TO PLAY"): on a
    // frame where the drawn hand would reach into its rectangle, as a drag from the
    // counter up to the shelves must, the hand is not drawn.
    std::string clearOf;

    // The part of the hand's picture that is drawn, in the picture's own units (a
    // square 1 across, the fingertip at its middle, y up): what must keep clear.
    static constexpr float DRAWN_LEFT = -0.2f;
    static constexpr float DRAWN_RIGHT = 0.21f;
    static constexpr float DRAWN_BOTTOM = -0.49f;
    static constexpr float DRAWN_TOP = 0.03f;

    void declareFields(platform::FieldDeclarations& fields) override;
    void onFrame() override;

    // Where the gesture is at `phase` (0..1 of a round) between the points, and how far
    // the finger is from pressing (0 pressed, 1 lifted): for the tests too.
    struct Pose {
        platform::Vector3 at;
        float lifted = 1.0f;
    };
    static Pose poseAt(const std::string& kind, const std::vector<platform::Vector3>& points, float phase);

private:
    float clock_ = 0.0f;
    bool gone_ = false;
    void place(const Pose& pose);
    bool coversTheKeptClear() const;
};

}  // namespace chorechamp
