/*
 * Lets a static call reach the one live mark, moves it over the judged object, and counts showings
 * so overlapping waits cannot clash.
 */
#include "jobs/right_mark.h"

#include "jobs/screen_facing.h"
#include "platform/animation.h"
#include "platform/handle.h"
#include "platform/rendering.h"
#include "platform/resources.h"

namespace chorechamp {

namespace {

// The mark created last takes this over, so ShowOver reaches only that one.
platform::Handle<RightMark> live;

}  // namespace

void RightMark::declareFields(platform::FieldDeclarations& fields) {
    fields.field("size", size);
    fields.field("rise", rise);
    fields.field("lift", lift);
    fields.field("showFor", showFor);
    fields.field("tickSprite", tickSprite);
}

void RightMark::onCreate() { live = this; }

void RightMark::ShowOver(const platform::Object& judged) {
    if (RightMark* mark = live.get()) mark->show(judged);
}

void RightMark::show(const platform::Object& judged) {
    standFacingTheScreen(object(), judged.position() + platform::Vector3{0.0f, rise, 0.0f}, lift, size);
    // The tick itself is the mark's first child; it pops in.
    if (object().childCount() == 0) return;
    popIn(object().child(0), tickSprite);
    startRoutine(hideLater(++shows_));
}

platform::Routine RightMark::hideLater(int shown) {
    co_await platform::seconds(showFor);
    // With showFor at 0.7, answers at 0 s and 0.5 s start waits 1 and 2: the first ends at 0.7 s,
    // finds shows_ at 2 and leaves the tick up; the second hides it at 1.2 s.
    if (shown == shows_ && object().childCount() > 0) object().child(0).setActive(false);
}

}  // namespace chorechamp
