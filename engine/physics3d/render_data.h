// Mesh and material files: their formats, and the readers that turn a loaded mesh or
// material into numbers for the renderer and the mesh colliders. The checks are
// strict: anything wrong in a file is a ContentError naming the resource, because
// the content generators write these files and must write them right.
//
// Mesh, resources/PATH.mesh.json, loaded as "PATH" ("Meshes/ax0"):
//   {
//     "vertices":  [[x, y, z], ...],
//     "normals":   [[x, y, z], ...],        optional; one per vertex when given
//     "submeshes": [[i0, i1, i2, ...], ...]  one per material slot of a Renderer;
//   }                                        each lists triangles as index triples
//                                            into "vertices"
// Material, resources/PATH.material.json:
//   {
//     "color": [r, g, b] or [r, g, b, a],    each 0..1; alpha 1 when left out
//     "name":  "..."                         optional; the name scripts compare
//   }                                        (by default the file's own name)
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math.h"
#include "platform/resources.h"

namespace engine {

struct MeshData {
    std::vector<platform::Vector3> vertices;
    std::vector<platform::Vector3> normals;  // empty, or one per vertex
    std::vector<std::vector<std::uint32_t>> submeshes;
};

struct MaterialData {
    std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
};

// The checked contents of a mesh or material resource loaded by the engine.
MeshData readMeshData(const platform::Mesh& mesh);
MaterialData readMaterialData(const platform::Material& material);

}  // namespace engine
