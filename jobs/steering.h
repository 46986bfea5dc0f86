// Steering: what the two driving jobs share — Delivery's car and Mow's mower. The input
// gate (nothing while paused, the first playing frame only clears `once`, then every
// frame with a finger down or the mouse button held), the ground point under the
// pointer, one frame's drive of the vehicle's rigid body toward a target, and dressing
// the vehicle with the chosen item's mesh and materials. Called from Delivery and Mow.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace chorechamp {

// True when this frame's pointer steers. Clears `once` on the first frame the game is
// not paused, which is the frame of the tap that started play, so that tap never
// drives the vehicle.
bool steeringInputHeld(bool& once);

// Where the main camera's ray through the pointer meets a collider, or none.
std::optional<platform::Vector3> pointerHit();

// Which side of the model is its front: the mower's models face local +z, the cars'
// local −z.
enum class VehicleFront { PlusZ, MinusZ };

// Sends the vehicle's rigid body at most `step` along the straight line toward
// `target` (onto it when nearer) and turns the front toward the target, world up
// kept up. A move still waiting for the physics step counts as where the vehicle is,
// so a frame without a physics step loses no distance.
void driveToward(platform::Object& vehicle, const platform::Vector3& target, float step, VehicleFront front);

// The material for one slot of a vehicle's renderer, by resource path.
using MaterialSlot = std::pair<std::size_t, std::string>;

// Sets the mesh at meshPath (none: the mesh stays) on the vehicle's MeshHolder and
// each slot's material on a copy of its Renderer's list, which is then written back;
// other slots keep their materials. A path that loads nothing leaves its slot empty.
void dressVehicle(platform::Object& vehicle, const std::optional<std::string>& meshPath,
                  const std::vector<MaterialSlot>& slots);

}  // namespace chorechamp
