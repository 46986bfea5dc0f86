#include "engine/press_system.h"

#include <algorithm>

#include "engine/object_tree.h"
#include "platform/behaviour.h"

namespace engine {

void PressSystem::handlePresses() {
    const InputFrame& input = world_.input();
    // Points where a pointer went down this frame; a new touch beside one already
    // held presses too.
    std::vector<platform::Vector2> downs;
    for (const auto& touch : input.touches)
        if (std::find(touchesBefore_.begin(), touchesBefore_.end(), touch.id) == touchesBefore_.end())
            downs.push_back(touch.position);
    if (input.touches.empty() && input.primaryButtonHeld && !buttonBefore_) downs.push_back(input.pointer);

    touchesBefore_.clear();
    for (const auto& touch : input.touches) touchesBefore_.push_back(touch.id);
    buttonBefore_ = input.primaryButtonHeld;

    for (const auto point : downs) press(point);
}

void PressSystem::press(platform::Vector2 screenPoint) {
    if (pointerOverInterface(screenPoint)) return;
    std::optional<PressHit> nearest;
    for (const auto& test : tests_)
        if (auto hit = test(screenPoint); hit && (!nearest || hit->distance < nearest->distance)) nearest = hit;
    if (!nearest) return;
    platform::Object& object = *nearest->object;
    world_.trace().add(TraceEvent::Press, {{"object", ObjectTree::pathOf(object)}});
    // By index: a script may add components while it handles the press.
    for (std::size_t i = 0; i < object.componentCount(); ++i)
        if (auto* script = dynamic_cast<platform::Behaviour*>(&object.component(i)))
            if (ObjectTree::runsCallbacks(*script)) script->onPress();
}

}  // namespace engine
