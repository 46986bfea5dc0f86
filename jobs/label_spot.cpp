#include "jobs/label_spot.h"

#include <cmath>

#include "platform/camera.h"
#include "platform/device.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace chorechamp {

void LabelSpot::declareFields(platform::FieldDeclarations& fields) { fields.field("label", label); }

void LabelSpot::onFrame() {
    // A hidden label (while playing) is not found, and waits where it was.
    platform::Object* words = platform::findObject(label);
    auto* rect = words != nullptr ? words->getComponent<platform::RectTransform>() : nullptr;
    const platform::Camera* camera = platform::mainCamera();
    const int height = platform::screenHeight();
    if (rect == nullptr || camera == nullptr || height <= 0) return;
    const platform::Vector3 spot = camera->worldToScreenPoint(object().position());
    if (spot.z <= 0.0f) return;
    // The label's parent spans the screen: a share of its height moves the label by as
    // many pixels, whatever the HUD's offset and scale.
    const auto now = rect->screenRect();
    const float off = spot.y - (now.bottom + 0.5f * now.height);
    if (std::abs(off) < 0.5f) return;
    rect->anchorMin.y += off / float(height);
    rect->anchorMax.y += off / float(height);
}

}  // namespace chorechamp
