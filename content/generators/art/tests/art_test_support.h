// What the art tests share: reading the built files back (PNG through stb_image,
// JSON through nlohmann) and the mesh numbers in a form the checks can walk.
#pragma once

#include <stb_image.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace chorechamp::art::checks {

inline std::string resourceFile(const std::string& relative) {
    return std::string(CHORECHAMP_ART_DIR) + "/" + relative;
}

inline std::vector<std::uint8_t> readBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // empty when the file did not decode

    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Decodes "UI/head1" (no extension) from the built resources.
inline Picture readPicture(const std::string& path) {
    Picture picture;
    int channels = 0;
    stbi_uc* data = stbi_load(resourceFile(path + ".png").c_str(), &picture.width, &picture.height, &channels, 4);
    if (data == nullptr) return picture;
    picture.rgba.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height * 4);
    stbi_image_free(data);
    return picture;
}

inline nlohmann::json readJson(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

using Point = std::array<double, 3>;

struct MeshFile {
    std::vector<Point> vertices;
    std::vector<Point> normals;
    std::vector<std::vector<std::size_t>> submeshes;
    bool parsed = false;
};

// "Meshes/car3" from the built resources; `parsed` stays false when the file is not
// the mesh format at all (the tests then fail on that).
inline MeshFile readMesh(const std::string& path) {
    MeshFile mesh;
    const nlohmann::json data = readJson(resourceFile(path + ".mesh.json"));
    if (!data.is_object() || !data.contains("vertices") || !data.contains("submeshes")) return mesh;
    auto points = [](const nlohmann::json& list, std::vector<Point>& out) {
        for (const auto& p : list) out.push_back({p.at(0).get<double>(), p.at(1).get<double>(), p.at(2).get<double>()});
    };
    points(data["vertices"], mesh.vertices);
    if (data.contains("normals")) points(data["normals"], mesh.normals);
    for (const auto& sub : data["submeshes"]) {
        auto& indices = mesh.submeshes.emplace_back();
        for (const auto& i : sub) indices.push_back(i.get<std::size_t>());
    }
    mesh.parsed = true;
    return mesh;
}

}  // namespace chorechamp::art::checks
