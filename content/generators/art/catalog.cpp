/*
 * Builds the list of art files on the first call to artCatalog and hands out the same read-only
 * vector afterwards. Each entry pairs a resource path with a closure that yields the file's bytes,
 * so painting, mesh building and encoding wait until a caller runs make. Sprites come from the
 * sprite groups, meshes from the model builders and the can cue table, materials from the palette.
 */
#include "catalog.h"

#include "can_shapes.h"
#include "materials.h"
#include "mesh.h"
#include "models.h"
#include "png_file.h"
#include "sprites.h"

namespace chorechamp::art {

// A Mesh entry with path "Meshes/car3" gives "Meshes/car3.mesh.json".
std::string ArtEntry::file() const {
    switch (kind) {
        case ArtKind::Sprite: return path + ".png";
        case ArtKind::Mesh: return path + ".mesh.json";
        case ArtKind::Material: return path + ".material.json";
    }
    // Reached only when kind holds none of the three enumerators.
    return path;
}

namespace {

std::vector<std::uint8_t> bytes(const std::string& text) { return {text.begin(), text.end()}; }

void addMesh(std::vector<ArtEntry>& out, const std::string& name, std::function<Mesh()> build) {
    out.push_back({"Meshes/" + name, ArtKind::Mesh, [build = std::move(build)] { return bytes(meshJson(build())); }});
}

std::vector<ArtEntry> build() {
    std::vector<ArtEntry> out;
    for (auto group : {faceSprites, hudSprites, shopSprites, foodSprites, labelSprites, markSprites, jobSprites}) {
        for (SpriteEntry& sprite : group()) {
            // The closure copies the sprite entry, because it runs long after this loop's
            // reference has ended.
            out.push_back({sprite.path, ArtKind::Sprite, [sprite] {
                               Canvas canvas(sprite.width, sprite.height);
                               sprite.paint(canvas);
                               return encodePng(canvas);
                           }});
        }
    }

    addMesh(out, "ax0", simpleAxMesh);
    addMesh(out, "ax1", doubleAxMesh);
    addMesh(out, "van", vanMesh);
    addMesh(out, "car2", car2Mesh);
    addMesh(out, "car3", car3Mesh);
    addMesh(out, "car4", car4Mesh);
    addMesh(out, "car5", car5Mesh);
    addMesh(out, "car7", car7Mesh);
    addMesh(out, "Mower0", mower0Mesh);
    addMesh(out, "Mower1", mower1Mesh);
    addMesh(out, "PaintRoller", paintRollerMesh);
    addMesh(out, "Log", logMesh);
    addMesh(out, "LogNotch", logNotchMesh);
    addMesh(out, "Stump", stumpMesh);
    addMesh(out, "Ground", groundMesh);
    addMesh(out, "Road", roadMesh);
    addMesh(out, "House", houseMesh);
    addMesh(out, "Package", packageMesh);
    addMesh(out, "StopMarker", stopMarkerMesh);
    addMesh(out, "FencePlane", fencePlaneMesh);
    addMesh(out, "FencePost", fencePostMesh);
    addMesh(out, "FenceRail", fenceRailMesh);
    addMesh(out, "ShelfRack", shelfRackMesh);
    addMesh(out, "Can", canMesh);
    for (const CanCue& cue : kCanCues) {
        // Each closure keeps its own shape: the Red row makes Meshes/CanRound from
        // CanShape::Circle.
        const CanShape shape = cue.shape;
        addMesh(out, std::string(cue.mesh), [shape] { return shapedCanMesh(shape); });
    }
    addMesh(out, "Bottle", bottleMesh);
    addMesh(out, "BottleBad", badBottleMesh);
    addMesh(out, "Conveyor", conveyorMesh);
    addMesh(out, "Grass", grassMesh);
    addMesh(out, "Flower", flowerMesh);
    addMesh(out, "Tree", treeMesh);
    addMesh(out, "Bush", bushMesh);
    addMesh(out, "Crate", crateMesh);

    for (const MaterialEntry& entry : materialPalette())
        out.push_back({"Materials/" + std::string(entry.name), ArtKind::Material,
                       [entry] { return bytes(materialJson(entry)); }});
    return out;
}

}  // namespace

const std::vector<ArtEntry>& artCatalog() {
    // Initialising a function-local static is thread-safe, and the vector never changes
    // afterwards, so worker threads can index it without a lock.
    static const std::vector<ArtEntry> catalog = build();
    return catalog;
}

}  // namespace chorechamp::art
