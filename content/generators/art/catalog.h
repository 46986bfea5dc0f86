// Every file the art tool writes, by resource path: sprites (.png), meshes
// (.mesh.json) and materials (.material.json) under the build's resources folder,
// each with the code that makes its bytes. The tool writes the catalog; the tests
// rebuild entries from it to check the files are reproduced exactly. To add a piece
// of art: add its maker here and its path to CHORECHAMP_ART_* in
// content/generators/art/CMakeLists.txt (the tool refuses to run when they differ).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace chorechamp::art {

enum class ArtKind { Sprite, Mesh, Material };

struct ArtEntry {
    std::string path;  // "UI/head1", "Meshes/car3", "Materials/tires"
    ArtKind kind;
    std::function<std::vector<std::uint8_t>()> make;

    // The file under resources/: path plus the extension of its kind.
    std::string file() const;
};

const std::vector<ArtEntry>& artCatalog();

}  // namespace chorechamp::art
