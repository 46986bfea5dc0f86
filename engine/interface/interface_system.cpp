/*
 * Turns the pointer's state in each frame into button clicks by comparing it with the frame
 * before. Going down remembers the button under the pointer; coming up clicks it if the same
 * button is still there. Both look through the active graphics from the topmost down, then climb
 * from the one hit to a button.
 */
#include "engine/interface/interface_system.h"

#include "engine/engine_modules.h"
#include "engine/object_tree.h"
#include "platform/object.h"

namespace engine {

using platform::Object;

namespace {

// Adds graphics parent first, then children in order. An inactive object, or one about to be
// destroyed, hides its whole subtree.
void collectGraphics(const Object& object, std::vector<platform::Graphic*>& out) {
    if (!object.activeSelf() || ObjectTree::pendingDestroy(object)) return;
    for (std::size_t i = 0; i < object.componentCount(); ++i)
        if (auto* g = dynamic_cast<platform::Graphic*>(&object.component(i)))
            if (g->enabled() && g->raycastTarget) out.push_back(g);
    for (std::size_t i = 0; i < object.childCount(); ++i) collectGraphics(object.child(i), out);
}

}  // namespace

platform::Graphic* InterfaceSystem::elementAt(platform::Vector2 point) const {
    std::vector<platform::Graphic*> graphics;
    world_.tree().forEachRoot([&](const Object& root) { collectGraphics(root, graphics); });
    // Later in hierarchy order is drawn later, so on top.
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        const auto* rect = (*it)->object().getComponent<platform::RectTransform>();
        if (rect != nullptr && rect->screenRect().contains(point)) return *it;
    }
    return nullptr;
}

platform::Button* InterfaceSystem::buttonAt(platform::Vector2 point) const {
    platform::Graphic* element = elementAt(point);
    if (element == nullptr) return nullptr;
    // Starts at the element itself. If no ancestor has a button the answer is null, so a plain
    // graphic on top blocks a button behind it.
    for (Object* o = &element->object(); o != nullptr; o = o->parent())
        if (auto* button = o->getComponent<platform::Button>()) return button;
    return nullptr;
}

std::optional<platform::Vector2> InterfaceSystem::pointerDown(const InputFrame& input) const {
    if (!input.touches.empty()) return input.touches.front().position;
    if (input.primaryButtonHeld) return input.pointer;
    return std::nullopt;
}

void InterfaceSystem::handlePresses() {
    const auto down = pointerDown(world_.input());
    if (down && !wasDown_) {
        platform::Button* button = buttonAt(*down);
        pressed_ = button != nullptr && button->interactable() && button->enabled() ? button : nullptr;
    } else if (!down && wasDown_) {
        // A release counts where the pointer last was, as on a phone.
        platform::Button* button = buttonAt(lastPosition_);
        // Checked again because the button may have been disabled, deactivated or covered since
        // the press.
        if (pressed_ && button == pressed_.get() && button->interactable() && button->enabled() &&
            button->object().activeInHierarchy()) {
            world_.trace().add(TraceEvent::Click, {{"button", button->object().name()}});
            button->click();
        }
        pressed_.reset();
    }
    wasDown_ = down.has_value();
    // Kept for the release, when pointerDown gives no position.
    if (down) lastPosition_ = *down;
}

}  // namespace engine
