// What every job that can fail must hold to show its culprit: the failure mark, whose
// first child draws the ring (and pops it in) and whose second takes the culprit's
// picture without anything a mower or a food could meet.
#include "jobs/failure_mark.h"
#include "jobs/scene_rules.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/physics2d.h"
#include "platform/rendering.h"
#include "platform/resources.h"

namespace chorechamp {

void failureMarkSceneRules(SceneCheck& check) {
    const FailureMark* mark = FailureMark::Live();
    if (mark == nullptr)
        return check.problem("FailureMark", "a job that can fail needs Prefabs/FailureMark in its rig");
    if (!platform::load<platform::Sprite>(mark->ringSprite))
        check.problem("FailureMark.ringSprite", "no sprite " + mark->ringSprite);
    if (!(mark->size > 0.0f)) check.problem("FailureMark.size", "must be above 0");
    const platform::Object& own = mark->object();
    if (own.childCount() < 2) return check.problem("FailureMark", "needs the ring and the culprit's picture below it");
    const platform::Object& ring = own.child(0);
    if (ring.getComponent<platform::SpriteRenderer>() == nullptr || ring.getComponent<platform::Animation>() == nullptr)
        check.problem("FailureMark/" + ring.name(), "the ring needs a sprite renderer and its pop-in clip");
    const platform::Object& picture = own.child(1);
    if (picture.getComponent<platform::MeshHolder>() == nullptr ||
        picture.getComponent<platform::Renderer>() == nullptr ||
        picture.getComponent<platform::SpriteRenderer>() == nullptr)
        check.problem("FailureMark/" + picture.name(),
                      "the picture needs a mesh holder, a renderer and a sprite renderer");
    if (picture.getComponent<platform::Collider>() != nullptr ||
        picture.getComponent<platform::Collider2D>() != nullptr)
        check.problem("FailureMark/" + picture.name(), "the picture must have no collider");
}

}  // namespace chorechamp
