/*
 * Folds mouse and finger events into held state between frames, and hands that state out once per
 * frame. handle() may run many times before nextFrame(), which builds its answer first and only
 * then clears what was kept for that one frame. The mouse and the fingers are tracked apart and
 * meet in nextFrame(), where a finger takes precedence for the pointer.
 */
#include "desktop/pointer_input.h"

#include <algorithm>

namespace desktop {

// Counts up from 0 to the first number no finger holds: with 0 and 2 taken it gives 1. A lifted
// finger still waiting for its frame keeps its number.
int PointerInput::freeId() const {
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) return id;
}

void PointerInput::handle(const SDL_Event& event, const ViewMapping& mapping) {
    // A mouse position names a pixel, which is on the picture when its middle is.
    auto mouseOnPicture = [&](int x, int y) { return mapping.onPicture(float(x) + 0.5f, float(y) + 0.5f); };
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;  // a finger's echo
            // Dragged off the picture, the press is let go there.
            if (!mouseOnPicture(event.motion.x, event.motion.y)) {
                // mouseClickedSinceFrame_ stays set, so a press dragged off before the next frame
                // is still reported once.
                mouseHeld_ = false;
                return;
            }
            mouse_ = mapping.toGame(float(event.motion.x), float(event.motion.y));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            const bool onPicture = mouseOnPicture(event.button.x, event.button.y);
            if (onPicture) mouse_ = mapping.toGame(float(event.button.x), float(event.button.y));
            // A release anywhere lets go; a press counts only on the picture.
            if (event.type == SDL_MOUSEBUTTONUP) {
                mouseHeld_ = false;
            } else if (onPicture) {
                mouseHeld_ = true;
                mouseClickedSinceFrame_ = true;
            }
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse's echo
            // Finger positions are fractions of the window.
            const float windowX = event.tfinger.x * float(mapping.windowWidth);
            const float windowY = event.tfinger.y * float(mapping.windowHeight);
            const bool onPicture = mapping.onPicture(windowX, windowY);
            auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                   [&](const Finger& f) { return f.sdlId == event.tfinger.fingerId; });
            if (event.type == SDL_FINGERDOWN) {
                if (!onPicture) return;
                const platform::Vector2 at = mapping.toGame(windowX, windowY);
                // The same SDL finger can come down again while its lifted entry waits; reusing
                // the entry keeps one touch under one id.
                if (it == fingers_.end()) {
                    fingers_.push_back({event.tfinger.fingerId, freeId(), at, true, false});
                } else {
                    it->position = at;
                    it->lifted = false;
                }
            } else if (it != fingers_.end()) {
                // Off the picture the finger stays where it last touched it, and is lifted.
                if (onPicture) it->position = mapping.toGame(windowX, windowY);
                if (event.type == SDL_FINGERUP || !onPicture) {
                    // A finger no frame has seen must stay until nextFrame() reports it. One
                    // already reported goes at once, and its later motion is ignored until it
                    // comes down again.
                    if (it->arrived)
                        it->lifted = true;
                    else
                        fingers_.erase(it);
                }
            }
            return;
        }
        default: return;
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
    // Entries keep their order of arrival, so when the first finger goes, the next oldest leads.
    frame.pointer = frame.touches.empty() ? mouse_ : frame.touches.front().position;
    // Must follow the copy into the frame, or a tap shorter than a frame would vanish.
    std::erase_if(fingers_, [](const Finger& f) { return f.lifted; });
    for (Finger& f : fingers_) f.arrived = false;
    mouseClickedSinceFrame_ = false;
    return frame;
}

}  // namespace desktop
