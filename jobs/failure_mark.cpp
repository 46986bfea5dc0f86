#include "jobs/failure_mark.h"

#include "jobs/screen_facing.h"
#include "platform/animation.h"
#include "platform/camera.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/rendering.h"
#include "platform/resources.h"

namespace chorechamp {

namespace {

platform::Handle<FailureMark> live;

}  // namespace

void FailureMark::declareFields(platform::FieldDeclarations& fields) {
    fields.field("size", size);
    fields.field("rise", rise);
    fields.field("lift", lift);
    fields.field("ringSprite", ringSprite);
}

void FailureMark::onCreate() { live = this; }

FailureMark* FailureMark::Live() { return live.get(); }

void FailureMark::ShowOn(const platform::Object& culprit) {
    if (FailureMark* mark = live.get()) mark->show(culprit, false);
}

void FailureMark::ShowInPlaceOf(const platform::Object& culprit) {
    if (FailureMark* mark = live.get()) mark->show(culprit, true);
}

void FailureMark::show(const platform::Object& culprit, bool leavePicture) {
    // Seen exactly around the culprit, over it, and the same size under any rig.
    standFacingTheScreen(object(), culprit.position() + platform::Vector3{0.0f, rise, 0.0f}, lift, size);
    // The ring itself is the mark's first child; it pops in.
    if (object().childCount() == 0) return;
    popIn(object().child(0), ringSprite);
    if (leavePicture) leavePictureOf(culprit);
}

// The second child takes the culprit's looks: the first mesh at or below it, or else
// its first sprite, where and as large as the culprit shows it (raised by `rise`).
void FailureMark::leavePictureOf(const platform::Object& culprit) {
    if (object().childCount() < 2) return;
    platform::Object& picture = object().child(1);
    const platform::Object* looks = nullptr;
    for (auto* holder : culprit.getComponentsInChildren<platform::MeshHolder>()) {
        auto* from = holder->object().getComponent<platform::Renderer>();
        auto* to = picture.getComponent<platform::Renderer>();
        auto* into = picture.getComponent<platform::MeshHolder>();
        if (!holder->mesh() || from == nullptr || to == nullptr || into == nullptr) continue;
        into->setMesh(holder->mesh());
        to->setMaterials(from->materials());
        looks = &holder->object();
        break;
    }
    if (looks == nullptr) {
        auto* from = culprit.getComponentInChildren<platform::SpriteRenderer>();
        auto* to = picture.getComponent<platform::SpriteRenderer>();
        if (from == nullptr || to == nullptr || !from->sprite()) return;
        to->setSprite(from->sprite());
        looks = &from->object();
    }
    picture.setPosition(looks->position() + platform::Vector3{0.0f, rise, 0.0f});
    picture.setRotation(looks->rotation());
    const platform::Vector3 want = looks->lossyScale();
    const platform::Vector3 here = object().lossyScale();
    picture.setLocalScale({want.x / here.x, want.y / here.y, want.z / here.z});
    picture.setActive(true);
}

}  // namespace chorechamp
