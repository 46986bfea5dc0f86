// Convex pieces of a polygon collider. Box2D takes only convex polygons of at most 8
// corners, while a scene may outline a trough or a ramp with any simple polygon; the
// 2D physics module gives each piece its own fixture.
#pragma once

#include <vector>

#include "platform/math.h"

namespace engine {

// The polygon itself when it is convex with at most `mostCorners` corners, else
// triangles that cover it. Points may turn either way; repeated points and corners on
// a straight line are dropped. Empty when nothing of area is left.
std::vector<std::vector<platform::Vector2>> convexPieces(std::vector<platform::Vector2> points,
                                                         std::size_t mostCorners);

}  // namespace engine
