// The 3D models, one builder per mesh resource ("Meshes/NAME"). Conventions shared by
// all of them: 1 unit is about a metre; y is up and the model stands on y = 0 unless
// its comment says otherwise; a car's front faces −z (the delivery job turns the
// car's −z toward its target), a mower's front faces +z; submesh k is drawn with
// material slot k, in the order the model's comment lists. Called by the catalog.
#pragma once

#include "can_shapes.h"
#include "mesh.h"

namespace chorechamp::art {

// Axes (models_tools.cpp). Handle along +y from the grip end at y = 0 to the head at
// about y = 0.95, blade edge toward +x, flat sides facing ±z. Slots: 0 blade,
// 1 handle, 2 grip band.
Mesh simpleAxMesh();
Mesh doubleAxMesh();
// Roller axis along x at the origin, handle rising along +y. Slots: 0 roller cover
// (Materials/Paint), 1 frame (Materials/Metal), 2 grip (Materials/Wood).
Mesh paintRollerMesh();

// Cars (models_vehicles.cpp), slots as in items.h: van, car2, car3, car4, car5, car7.
Mesh vanMesh();
Mesh car2Mesh();
Mesh car3Mesh();
Mesh car4Mesh();
Mesh car5Mesh();
Mesh car7Mesh();
// Mowers: slots 0 handle, 1 engine and grey parts, 2 body, 3 wheels.
Mesh mower0Mesh();
Mesh mower1Mesh();

// Scene props (models_props.cpp); each one's slots are listed at its builder.
Mesh logMesh();
Mesh logNotchMesh();
Mesh stumpMesh();
Mesh groundMesh();
Mesh roadMesh();
Mesh houseMesh();
Mesh packageMesh();
Mesh stopMarkerMesh();
Mesh fencePlaneMesh();
Mesh fencePostMesh();
Mesh fenceRailMesh();
Mesh shelfRackMesh();
Mesh canMesh();
Mesh shapedCanMesh(CanShape shape);
Mesh bottleMesh();
Mesh badBottleMesh();
Mesh conveyorMesh();
Mesh grassMesh();
Mesh flowerMesh();
Mesh treeMesh();
Mesh bushMesh();
Mesh crateMesh();

}  // namespace chorechamp::art
