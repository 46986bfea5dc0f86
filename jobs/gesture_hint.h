// GestureHint: the hand that shows a first-time player a job's gesture while the level
// waits in its menu — a tap on the log, the pipe or the two buttons, a held finger
// steering the car or the mower, a drag across the fence or from a can to its label.
// One per job rig (a child of the rig prefab, with its own sprite renderer); the level
// itself calls nothing. It only moves and shows its own picture (and, for the feeding
// wash, a copy of a piece's looks): no collider, no interface element, nothing counted,
// timed or saved. The menu's hand hides itself for good at the first frame the game is
// not paused, so it is gone once play starts. A second hand, `during` "play", waits
// while play goes on: when nothing of what it watches has moved for `stillFor` seconds
// it comes back for one round over the first of its points still in the scene (the
// next pipe worth a tap), and goes again.
#pragma once

#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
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
    // The wash a feeding level needs shown: after the taps, a copy of the looks of the
    // spoiled piece `washPiece` drops onto `washOnto` (the blue ramp), the finger on it,
    // turns into its good picture there and starts to roll down. The copy is the hand's
    // child named "Picture"; without one, or without the two objects, no wash is shown.
    std::string washPiece;
    // An object the finger first points at (lifted, not pressing) for a share of the
    // round before the taps: the bottle under inspection before its button.
    std::string pointAt;
    std::string washOnto;
    // "menu" (the default) or "play", and for a hand in play what must stand still
    // (the object whose children are the pieces of food) and for how long.
    std::string during = "menu";
    std::string watch;
    float stillFor = 3.0f;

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

    // Where the copy of the washed piece is at `along` (0..1) of the wash, from where the
    // piece rests to the ramp below it and a little way down the ramp; for the tests too.
    static platform::Vector3 washPath(const platform::Vector3& piece, const platform::Object& ramp, float radius,
                                      float along);

private:
    float clock_ = 0.0f;
    bool gone_ = false;
    // The hand in play: how long nothing moved, and whether its one round is on.
    float still_ = 0.0f;
    bool showing_ = false;
    // Its points, found once as play starts: a tapped pipe goes, and its handle with it.
    bool found_ = false;
    std::vector<platform::Handle<platform::Object>> targets_;
    std::vector<platform::Vector3> pointsInScene() const;
    void menuFrame();
    void playFrame();
    // Shows the hand at `pose` (or hides it) as it is drawn.
    void draw(const Pose* pose);
    // The copy of the washed piece at `along` of the wash (hidden below 0).
    bool showWash(float along, Pose& pose);
    bool anythingMoves() const;
    void place(const Pose& pose);
    bool coversTheKeptClear() const;
};

}  // namespace chorechamp
