// Paint: the fence-painting job, the script on the painting tool of a painting scene.
// While the player holds a finger (or the mouse button) the tool jumps to the point
// under the pointer, keeping its own depth; every plane of the fence its box collider
// touches takes the paint. Front planes first: when none is left unpainted the fence
// plays its turn and the tool rests for a second, then the back planes; planes tagged
// neither way take paint in both phases. The last plane finishes the job. The engine
// calls it (creation, scene start, every frame, trigger contacts); it reports to the
// HUD and gives the paint sound and haptic cues.
#pragma once

#include <memory>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/object.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/resources.h"

namespace chorechamp {

class Paint : public platform::Behaviour {
public:
    // Set in the scene: the paint, the fence holding the planes (its Animation's
    // default clip is the turn), and the success effect.
    std::shared_ptr<const platform::Material> material;
    platform::Handle<platform::Object> fence;
    platform::Handle<platform::ParticleSystem> system;

    // The job's state, for anyone to read.
    bool once = true;      // the first playing frame is still to come
    int fingerID = 0;      // the pointer asked about interface elements
    bool rotated = false;  // the front phase is over and the fence has turned
    int painted = 0;
    int planesCount = 0;  // counted at scene start
    platform::Handle<platform::BoxCollider> boxCollider;

    void declareFields(platform::FieldDeclarations& fields) override;
    void onCreate() override;
    void onSceneStart() override;
    void onFrame() override;
    void onTriggerEnter(platform::Object& other) override;

    // Switches the tool's collider off for a second while the fence turns.
    platform::Routine PauseCollision();

private:
    // True when every active front plane wears the paint.
    bool CheckIfRotateReady() const;
    bool isPainted(const platform::Object& plane) const;
    void finish();
};

}  // namespace chorechamp
