// Pointer input as sampled at the start of the frame: touches, the primary mouse
// button and the pointer position. Positions are in screen pixels from the bottom-left
// corner. The pointer follows the first touch on touch screens.
#pragma once

#include "platform/math.h"

namespace platform {

struct Touch {
    int id = 0;
    Vector2 position;
};

int touchCount();
Touch touch(int index);
bool primaryButtonHeld();
Vector2 pointerPosition();

}  // namespace platform
