// PointerInput: the mouse and the touch screen as the game's pointer. The front end
// hands it every SDL mouse and finger event; once per frame it gives the state the
// world samples (engine::InputFrame), in the game's screen pixels — exactly what a
// headless run is given. The mouse is the primary button and the pointer; fingers are
// touches with small ids (the lowest free one, as phones number them), and the first
// touch leads the pointer. A press and release between two frames still shows for one
// frame, so a quick click is never lost. Only the game's picture takes input: a click or
// a finger on the bars beside it is nothing, and a press dragged off the picture is let
// go there, as a finger sliding off a phone's screen is.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "desktop/view_mapping.h"
#include "engine/world.h"

namespace desktop {

class PointerInput {
public:
    // Takes the mouse and finger events; others are ignored. The mapping converts
    // window positions at the moment of the event.
    void handle(const SDL_Event& event, const ViewMapping& mapping);
    // Everything is let go, as when the window loses focus.
    void releaseAll();

    // The input of the next frame; presses that were also released are let go after.
    engine::InputFrame nextFrame();

private:
    struct Finger {
        SDL_FingerID sdlId = 0;
        int id = 0;
        platform::Vector2 position;
        bool arrived = false;  // went down since the last frame
        bool lifted = false;   // came up again before the frame saw it
    };
    int freeId() const;

    std::vector<Finger> fingers_;
    platform::Vector2 mouse_;
    bool mouseHeld_ = false;
    bool mouseClickedSinceFrame_ = false;
};

}  // namespace desktop
