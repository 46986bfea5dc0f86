#include "desktop/pointer_input.h"

#include <algorithm>

namespace desktop {

int PointerInput::freeId() const {
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) return id;
}

void PointerInput::handle(const SDL_Event& event, const ViewMapping& mapping) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // a finger's echo
            mouse_ = mapping.toGame(float(event.motion.x), float(event.motion.y));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            mouse_ = mapping.toGame(float(event.button.x), float(event.button.y));
            mouseHeld_ = event.type == SDL_MOUSEBUTTONDOWN;
            if (mouseHeld_) mouseClickedSinceFrame_ = true;
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse's echo
            // Finger positions are fractions of the window.
            const platform::Vector2 at = mapping.toGame(event.tfinger.x * float(mapping.windowWidth),
                                                        event.tfinger.y * float(mapping.windowHeight));
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const Finger& f) { return f.sdlId == event.tfinger.fingerId; });
            if (event.type == SDL_FINGERDOWN) {
                if (it == fingers_.end()) {
                    fingers_.push_back({event.tfinger.fingerId, freeId(), at, true, false});
                } else {
                    it->position = at;
                    it->lifted = false;
                }
            } else if (it != fingers_.end()) {
                it->position = at;
                if (event.type == SDL_FINGERUP) {
                    if (it->arrived) it->lifted = true;
                    else fingers_.erase(it);
                }
            }
            return;
        }
        default:
            return;
    }
}

void PointerInput::releaseAll() {
    fingers_.clear();
    mouseHeld_ = false;
    mouseClickedSinceFrame_ = false;
}

engine::InputFrame PointerInput::nextFrame() {
    engine::InputFrame frame;
    for (const Finger& f : fingers_) frame.touches.push_back({f.id, f.position});
    frame.primaryButtonHeld = mouseHeld_ || mouseClickedSinceFrame_;
    frame.pointer = frame.touches.empty() ? mouse_ : frame.touches.front().position;
    std::erase_if(fingers_, [](const Finger& f) { return f.lifted; });
    for (Finger& f : fingers_) f.arrived = false;
    mouseClickedSinceFrame_ = false;
    return frame;
}

}  // namespace desktop
