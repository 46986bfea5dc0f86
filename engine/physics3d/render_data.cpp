/*
 * Turns the JSON held by a loaded mesh or material into plain numbers, checking each part before
 * it is used. Both readers cast to the engine's own resource class, walk the JSON and throw a
 * ContentError at the first fault, so a caller gets a complete result or an exception. Vertices
 * are read before normals and submeshes, because both are checked against the vertex count.
 */
#include "engine/physics3d/render_data.h"

#include <string>

#include "engine/content_error.h"
#include "engine/resource_store.h"

namespace engine {

using nlohmann::json;

namespace {

[[noreturn]] void bad(const platform::Resource& resource, const std::string& why) {
    throw ContentError(resource.path() + ": " + why);
}

std::vector<platform::Vector3> readPoints(const platform::Resource& resource, const json& list, const char* key) {
    if (!list.is_array()) bad(resource, std::string(key) + ": expected a list of [x, y, z]");
    std::vector<platform::Vector3> points;
    points.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& p = list[i];
        // The shape is tested before the parts: indexing a const JSON array past its end is
        // undefined, so the size check must stay ahead of p[0] to p[2].
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
            bad(resource, std::string(key) + "[" + std::to_string(i) + "]: expected [x, y, z]");
        points.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    }
    return points;
}

}  // namespace

MeshData readMeshData(const platform::Mesh& mesh) {
    const auto* resource = dynamic_cast<const MeshResource*>(&mesh);
    // A mesh of another class has no JSON to read and gives empty data, not an error.
    if (resource == nullptr) return {};
    const json& data = resource->data();
    if (!data.is_object()) bad(mesh, "a mesh file holds {\"vertices\": ..., \"submeshes\": ...}");
    for (const auto& [key, value] : data.items())
        if (key != "vertices" && key != "normals" && key != "submeshes") bad(mesh, "unknown key \"" + key + "\"");
    // Must come before the look-ups below, since operator[] on const JSON is undefined for an
    // absent key.
    if (!data.contains("vertices") || !data.contains("submeshes")) bad(mesh, "needs \"vertices\" and \"submeshes\"");
    MeshData made;
    made.vertices = readPoints(mesh, data["vertices"], "vertices");
    if (data.contains("normals")) {
        made.normals = readPoints(mesh, data["normals"], "normals");
        if (made.normals.size() != made.vertices.size()) bad(mesh, "normals: expected one per vertex");
    }
    const json& submeshes = data["submeshes"];
    if (!submeshes.is_array()) bad(mesh, "submeshes: expected a list of index lists");
    for (std::size_t s = 0; s < submeshes.size(); ++s) {
        const json& indices = submeshes[s];
        const std::string where = "submeshes[" + std::to_string(s) + "]";
        // An empty list passes, as 0 % 3 is 0, and keeps its place as a submesh without triangles.
        if (!indices.is_array() || indices.size() % 3 != 0) bad(mesh, where + ": expected index triples");
        auto& out = made.submeshes.emplace_back();
        out.reserve(indices.size());
        for (const json& index : indices) {
            // Compared as 64 bits before narrowing: 4294967296 would wrap to 0 as a 32-bit index
            // and look valid. Negative numbers and decimals such as 2.0 are not unsigned and are
            // refused too.
            if (!index.is_number_unsigned() || index.get<std::uint64_t>() >= made.vertices.size())
                bad(mesh, where + ": an index is not a vertex number");
            out.push_back(index.get<std::uint32_t>());
        }
    }
    return made;
}

MaterialData readMaterialData(const platform::Material& material) {
    const auto* resource = dynamic_cast<const MaterialResource*>(&material);
    if (resource == nullptr) return {};
    const json& data = resource->data();
    if (!data.is_object()) bad(material, "a material file holds {\"color\": [r, g, b]}");
    MaterialData made;
    for (const auto& [key, value] : data.items()) {
        if (key == "name") {
            if (!value.is_string()) bad(material, "name: expected a string");
        } else if (key == "color") {
            if (!value.is_array() || (value.size() != 3 && value.size() != 4))
                bad(material, "color: expected [r, g, b] or [r, g, b, a]");
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_number() || value[i].get<float>() < 0.0f || value[i].get<float>() > 1.0f)
                    bad(material, "color: each part is a number from 0 to 1");
                // Three parts leave alpha at its default: [0.2, 0.4, 0.6] gives 0.2, 0.4, 0.6, 1.
                made.color[i] = value[i].get<float>();
            }
        } else {
            bad(material, "unknown key \"" + key + "\"");
        }
    }
    // Without this, a file holding just a name would come out white, the default.
    if (!data.contains("color")) bad(material, "needs a \"color\"");
    return made;
}

}  // namespace engine
