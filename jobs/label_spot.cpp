#include "jobs/label_spot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hud/hud.h"
#include "jobs/failure_mark.h"
#include "platform/camera.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/rendering.h"
#include "platform/ui.h"

namespace chorechamp {

namespace {

struct Span {
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
};

// How high on the screen the failure ring reaches, while it shows.
Span ringSpan(const platform::Camera& camera) {
    Span span;
    const FailureMark* mark = FailureMark::Live();
    const platform::Object* ring = mark != nullptr && mark->object().childCount() > 0 ? &mark->object().child(0) : nullptr;
    const auto* drawn = ring != nullptr ? ring->getComponent<platform::SpriteRenderer>() : nullptr;
    if (drawn == nullptr || !ring->activeInHierarchy() || !drawn->enabled() || !drawn->sprite()) return span;
    const platform::Vector3 scale = ring->lossyScale();
    for (const float x : {-0.5f, 0.5f})
        for (const float y : {-0.5f, 0.5f}) {
            const platform::Vector3 p =
                camera.worldToScreenPoint(ring->position() + ring->rotation().rotate({x * scale.x, y * scale.y, 0.0f}));
            span.bottom = std::min(span.bottom, p.y);
            span.top = std::max(span.top, p.y);
        }
    return span;
}

}  // namespace

void LabelSpot::declareFields(platform::FieldDeclarations& fields) { fields.field("label", label); }

void LabelSpot::onFrame() {
    // A hidden label (while playing) waits where it was.
    const HUD* hud = HUD::Instance();
    platform::Text* text = hud != nullptr ? hud->label(label) : nullptr;
    if (text == nullptr || !text->object().activeInHierarchy()) return;
    auto* rect = text->object().getComponent<platform::RectTransform>();
    const platform::Camera* camera = platform::mainCamera();
    const int height = platform::screenHeight();
    if (rect == nullptr || camera == nullptr || height <= 0) return;
    const auto now = rect->screenRect();
    // The spot, or the first other one where the words leave the ring clear.
    const Span ring = ringSpan(*camera);
    float y = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t i = 0; i <= object().childCount(); ++i) {
        const platform::Object& point = i == 0 ? object() : object().child(i - 1);
        const platform::Vector3 spot = camera->worldToScreenPoint(point.position());
        if (spot.z <= 0.0f) continue;
        const bool clear = spot.y + 0.5f * now.height <= ring.bottom || spot.y - 0.5f * now.height >= ring.top;
        if (std::isnan(y) || clear) y = spot.y;
        if (clear) break;
    }
    if (std::isnan(y)) return;
    // The label's parent spans the screen: a share of its height moves the label by as
    // many pixels, whatever the HUD's offset and scale.
    const float off = y - (now.bottom + 0.5f * now.height);
    if (std::abs(off) < 0.5f) return;
    rect->anchorMin.y += off / float(height);
    rect->anchorMax.y += off / float(height);
}

}  // namespace chorechamp
