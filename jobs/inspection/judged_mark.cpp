/*
 * Each frame the mark looks the judged bottle up afresh through the live job, so it keeps no
 * bottle pointer that could outlive its object. With no valid, active bottle it switches the
 * arrow's renderer off and stops there; otherwise it moves its own object to the bottle, then
 * places, turns and sizes the arrow. The scene check insists on the child and sprite that the
 * frame code quietly does without.
 */
#include "jobs/inspection/judged_mark.h"

#include <cmath>

#include "jobs/inspection/inspection.h"
#include "jobs/screen_facing.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/rendering.h"
#include "platform/resources.h"

namespace chorechamp {

namespace {
constexpr float BOB_SECONDS = 0.8f;
constexpr float TAU = 6.2831853f;
}  // namespace

void JudgedMark::declareFields(platform::FieldDeclarations& fields) {
    fields.field("size", size);
    fields.field("rise", rise);
    fields.field("bob", bob);
    fields.field("lift", lift);
    fields.field("sprite", sprite);
}

void JudgedMark::onFrame() {
    if (object().childCount() == 0) return;
    platform::Object& arrow = object().child(0);
    auto* drawn = arrow.getComponent<platform::SpriteRenderer>();
    const Inspection* job = Inspection::Instance();
    const platform::Object* bottle = nullptr;
    if (job != nullptr && job->currentBottle >= 0 && std::size_t(job->currentBottle) < job->bottles.size())
        bottle = job->bottles[std::size_t(job->currentBottle)].get();
    // After the last right answer the queue points back at the first bottle, long gone:
    // nothing is judged any more, and the arrow goes.
    const bool shown = bottle != nullptr && bottle->activeInHierarchy() && drawn != nullptr;
    if (!shown) {
        if (drawn != nullptr && drawn->enabled()) drawn->setEnabled(false);
        return;
    }
    // The clock runs only while the arrow shows, so the bob resumes at the phase where it was
    // hidden.
    clock_ += platform::frameTime();
    object().setPosition(bottle->position());
    // With the default sizes, a quarter period (0.2 s) gives a sine of 1 and a height of 1.6 +
    // 0.08 = 1.68 above the bottle.
    platform::Vector3 at = bottle->position() + platform::Vector3{0.0f, rise + bob * std::sin(TAU * clock_ / BOB_SECONDS), 0.0f};
    if (const platform::Camera* camera = platform::mainCamera()) {
        arrow.setRotation(camera->object().rotation());
        at = nearerTheCamera(*camera, at, lift);
    }
    arrow.setPosition(at);
    setWorldSize(arrow, size);
    // Loaded on the first frame shown; a sprite already on the renderer is kept.
    if (!drawn->sprite() && !sprite.empty()) drawn->setSprite(platform::load<platform::Sprite>(sprite));
    if (!drawn->enabled()) drawn->setEnabled(true);
}

void JudgedMark::sceneRules(SceneCheck& check) {
    const auto marks = check.all<JudgedMark>();
    // Returns early because the checks below read the one mark, and front() needs a non-empty
    // list.
    if (marks.size() != 1) return check.problem("JudgedMark", "an inspection scene needs one arrow over the judged bottle");
    const JudgedMark& mark = *marks.front();
    if (!platform::load<platform::Sprite>(mark.sprite)) check.problem("JudgedMark.sprite", "no sprite " + mark.sprite);
    if (mark.object().childCount() == 0 || mark.object().child(0).getComponent<platform::SpriteRenderer>() == nullptr)
        check.problem(check.pathOf(mark.object()), "the arrow is its first child, with a sprite renderer");
}

}  // namespace chorechamp
