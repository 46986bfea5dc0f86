// What the feeding job knows of a piece of food by its picture: the name of the sprite
// its sprite renderer shows, and whether that makes it bad. Feed and Fruit share it,
// and the gesture hand that shows the wash.
#pragma once

#include <string>

#include "platform/object.h"

namespace chorechamp {

// The shown sprite's name; empty without a sprite renderer or a sprite.
std::string spriteNameOf(const platform::Object& object);

// Bad food shows a sprite whose name holds "Bad".
bool showsBadSprite(const platform::Object& object);

// The resource path of a sprite's good variant: "Sprites/" and its name with every
// "Bad" taken out (the gesture hand shows the wash with it too).
std::string goodVariantPath(std::string spriteName);

}  // namespace chorechamp
