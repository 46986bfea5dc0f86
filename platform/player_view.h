// What a player sees and what a player does: the questions an autoplayer asks of the
// screen (does a finger here land on a button, on some interface element, on which
// piece of the scene?) and the pointer input it gives for one frame. The autoplayers
// beside each job (jobs/<job>/<job>_player.cpp) plan and play through these and the
// rest of platform/ only; the engine answers from the current world
// (engine/player_view.cpp), and the autoplay command hands the input to the world.
#pragma once

#include <functional>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/object.h"

namespace platform {

// The pointer state of one frame, as a phone or a mouse gives it.
struct PlayerInput {
    std::vector<Touch> touches;
    bool primaryButtonHeld = false;
    Vector2 pointer;  // mouse position; the first touch overrides it
};

// Whether a finger at this screen point would press one of the interface's buttons.
bool buttonAt(Vector2 screenPoint);
// Whether any interface element (a button, a panel, a picture) catches a finger at this
// screen point: the scene behind it then gets no press.
bool interfaceAt(Vector2 screenPoint);
// What a press at this screen point reaches: none off the screen or under the
// interface, else the nearest 3D or 2D collider on the main camera's ray through it.
Object* pressedAt(Vector2 screenPoint);
// The object of an enabled 2D collider that holds this point of the x-y plane (world
// units), on an active object; none when there is none.
Object* object2DAt(Vector2 worldPoint);
// The scene's active objects (those kept across scenes too) that `wanted` picks, in
// hierarchy order; activeObjectsBelow looks only at `root`'s active descendants.
using ObjectFilter = std::function<bool(const Object&)>;
std::vector<Object*> activeObjects(const ObjectFilter& wanted);
std::vector<Object*> activeObjectsBelow(const Object& root, const ObjectFilter& wanted);

}  // namespace platform
