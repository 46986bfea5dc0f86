// JudgedMark: shows which bottle is being judged — an arrow over the bottle under
// inspection that bobs above it, moves with it as it slides in and goes to the next one
// the moment a right answer moves the queue on; with two bottles in view the eye goes to
// the right one. Its own object stands at the judged bottle's foot (the menu's hand
// points there before the button); the arrow is its first child. One in the inspection
// rig; Inspection calls nothing: the mark reads the queue each frame. Presentation
// only: it moves and shows its own picture, nothing counted, judged or saved.
#pragma once

#include <string>

#include "core/scene_check.h"
#include "platform/behaviour.h"

namespace chorechamp {

class JudgedMark : public platform::Behaviour {
public:
    // Scene-set: the arrow's width in world units, how far above the bottle's foot its
    // tip floats, how far it bobs, and how far toward the camera it stands.
    float size = 0.5f;
    float rise = 1.6f;
    float bob = 0.08f;
    float lift = 0.3f;
    std::string sprite;

    void declareFields(platform::FieldDeclarations& fields) override;
    void onFrame() override;

    // What check-content asks of an inspection scene: one mark, its sprite and its arrow.
    static void sceneRules(SceneCheck& check);

private:
    float clock_ = 0.0f;
};

}  // namespace chorechamp
