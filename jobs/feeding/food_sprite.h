// What the feeding job knows of a piece of food by its picture: the name of the sprite
// its sprite renderer shows, and whether that makes it bad. Feed and Fruit share it.
#pragma once

#include <string>

#include "platform/object.h"

namespace chorechamp {

// The shown sprite's name; empty without a sprite renderer or a sprite.
std::string spriteNameOf(const platform::Object& object);

// Bad food shows a sprite whose name holds "Bad".
bool showsBadSprite(const platform::Object& object);

}  // namespace chorechamp
