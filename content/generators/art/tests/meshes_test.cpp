// The built meshes: well formed for the engine's reader, flat-shaded with true face
// normals, every part a closed surface facing outward, sized like the world, with
// the material slots the jobs fill, cars facing −z and mowers +z.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "art_test_support.h"
#include "catalog.h"

namespace chorechamp::art {
namespace {

using namespace checks;

Point minus(Point a, Point b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Point crossOf(Point a, Point b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dotOf(Point a, Point b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double lengthOf(Point a) { return std::sqrt(dotOf(a, a)); }

// The mean vertex position of one submesh.
Point centreOf(const MeshFile& mesh, std::size_t slot) {
    Point sum{0, 0, 0};
    for (const std::size_t i : mesh.submeshes.at(slot))
        for (int k = 0; k < 3; ++k) sum[k] += mesh.vertices[i][k];
    const double n = static_cast<double>(mesh.submeshes[slot].size());
    return {sum[0] / n, sum[1] / n, sum[2] / n};
}

std::vector<std::string> meshPaths() {
    std::vector<std::string> out;
    for (const ArtEntry& entry : artCatalog())
        if (entry.kind == ArtKind::Mesh) out.push_back(entry.path);
    return out;
}

// Well formed for the engine's reader, and flat-shaded: each triangle's corners
// carry the face's own normal, on the side its winding says is outside.
void expectWellFormedAndFlat(const MeshFile& mesh) {
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    ASSERT_FALSE(mesh.submeshes.empty());
    for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const auto& indices = mesh.submeshes[s];
        EXPECT_FALSE(indices.empty()) << "slot " << s << " draws nothing";
        ASSERT_EQ(indices.size() % 3, 0u) << "slot " << s;
        for (const std::size_t i : indices) ASSERT_LT(i, mesh.vertices.size());
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            const Point a = mesh.vertices[indices[t]], b = mesh.vertices[indices[t + 1]],
                        c = mesh.vertices[indices[t + 2]];
            const Point face = crossOf(minus(b, a), minus(c, a));
            ASSERT_GT(lengthOf(face), 0.0) << "a triangle without area in slot " << s;
            for (int k = 0; k < 3; ++k) {
                const Point n = mesh.normals[indices[t + k]];
                ASSERT_NEAR(lengthOf(n), 1.0, 2e-3);
                ASSERT_GT(dotOf(n, face) / lengthOf(face), 0.995) << "slot " << s << " triangle " << t / 3;
            }
        }
    }
    Point lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    for (const Point& v : mesh.vertices)
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
    const double largest = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
    EXPECT_GT(largest, 0.05);
    EXPECT_LT(largest, 12.0);
}

// Welding corners by position, every edge met in one direction is met as often the
// other way (no holes, no flipped faces), and every connected part encloses a
// positive volume (its faces point out).
void expectClosedAndOutward(const MeshFile& mesh) {
    std::map<Point, std::size_t> weld;
    std::vector<std::array<std::size_t, 3>> triangles;
    std::vector<Point> corner;
    for (const auto& indices : mesh.submeshes)
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            std::array<std::size_t, 3> tri{};
            for (int k = 0; k < 3; ++k) {
                const Point p = mesh.vertices[indices[t + k]];
                const auto [it, added] = weld.emplace(p, corner.size());
                if (added) corner.push_back(p);
                tri[k] = it->second;
            }
            triangles.push_back(tri);
        }
    std::map<std::pair<std::size_t, std::size_t>, int> edges;
    for (const auto& tri : triangles)
        for (int k = 0; k < 3; ++k) ++edges[{tri[k], tri[(k + 1) % 3]}];
    int open = 0;
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != count) ++open;
    }
    EXPECT_EQ(open, 0) << "edges without a matching opposite edge";

    std::vector<std::size_t> parent(corner.size());
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (const auto& tri : triangles) {
        parent[root(tri[1])] = root(tri[0]);
        parent[root(tri[2])] = root(tri[0]);
    }
    std::map<std::size_t, double> volume;
    for (const auto& tri : triangles)
        volume[root(tri[0])] += dotOf(corner[tri[0]], crossOf(corner[tri[1]], corner[tri[2]])) / 6;
    for (const auto& [part, v] : volume) EXPECT_GT(v, 0.0) << "a part faces inward";
}

TEST(Meshes, AreWellFormedFlatShadedClosedAndOutward) {
    for (const std::string& path : meshPaths()) {
        SCOPED_TRACE(path);
        const MeshFile mesh = readMesh(path);
        ASSERT_TRUE(mesh.parsed);
        expectWellFormedAndFlat(mesh);
        expectClosedAndOutward(mesh);
    }
}

// The jobs fill these many material slots (the rows of their dress tables).
TEST(Meshes, HaveTheSlotsTheJobsFill) {
    const std::pair<const char*, std::size_t> slots[] = {{"ax0", 3},    {"ax1", 3},   {"van", 1},  {"car3", 6},
                                                         {"car5", 9},   {"car2", 7},  {"car4", 9}, {"car7", 9},
                                                         {"Mower0", 4}, {"Mower1", 4}};
    for (const auto& [name, count] : slots)
        EXPECT_EQ(readMesh(std::string("Meshes/") + name).submeshes.size(), count) << name;
}

// The delivery job turns a car's −z toward its target: headlights sit in the front
// third (−z), rear lights behind the middle (+z), and a car is longer than wide.
TEST(Meshes, CarsFaceMinusZ) {
    struct Car {
        const char* name;
        std::vector<std::size_t> headlights, rearLights;
    };
    const Car cars[] = {
        {"car3", {4}, {5}}, {"car5", {4}, {3}}, {"car2", {5}, {6}}, {"car4", {7}, {6}}, {"car7", {5}, {6, 7, 8}}};
    for (const Car& car : cars) {
        const MeshFile mesh = readMesh(std::string("Meshes/") + car.name);
        ASSERT_TRUE(mesh.parsed) << car.name;
        double front = 1e9, back = -1e9;
        for (const Point& v : mesh.vertices) front = std::min(front, v[2]), back = std::max(back, v[2]);
        for (const std::size_t s : car.headlights)
            EXPECT_LT(centreOf(mesh, s)[2], front + (back - front) / 3) << car.name << " slot " << s;
        for (const std::size_t s : car.rearLights) EXPECT_GT(centreOf(mesh, s)[2], 0.0) << car.name << " slot " << s;
    }
    for (const char* name : {"van", "car2", "car3", "car4", "car5", "car7"}) {
        const MeshFile mesh = readMesh(std::string("Meshes/") + name);
        double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
        for (const Point& v : mesh.vertices)
            for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
        EXPECT_GT(hi[2] - lo[2], 1.5 * (hi[0] - lo[0])) << name;
        EXPECT_NEAR(lo[1], 0.0, 0.05) << name << " stands on y = 0";
    }
}

// The mowing job drives the mower along +z: the handle trails behind the deck.
TEST(Meshes, MowersFacePlusZ) {
    for (const char* name : {"Mower0", "Mower1"}) {
        const MeshFile mesh = readMesh(std::string("Meshes/") + name);
        ASSERT_TRUE(mesh.parsed) << name;
        EXPECT_LT(centreOf(mesh, 0)[2], centreOf(mesh, 2)[2] - 0.2) << name;
        EXPECT_GT(centreOf(mesh, 0)[1], centreOf(mesh, 2)[1]) << name << ": the handle rises above the deck";
    }
}

// Slot 0 is the blade at the top of the handle, slot 2 holds the grip at its foot.
TEST(Meshes, AxeHeadsSitAtTheTopOfTheHandle) {
    for (const char* name : {"ax0", "ax1"}) {
        const MeshFile mesh = readMesh(std::string("Meshes/") + name);
        ASSERT_TRUE(mesh.parsed) << name;
        auto lowest = [&](std::size_t slot) {
            double y = 1e9;
            for (const std::size_t i : mesh.submeshes.at(slot)) y = std::min(y, mesh.vertices[i][1]);
            return y;
        };
        EXPECT_GT(lowest(0), centreOf(mesh, 1)[1]) << name << ": the blade is above the handle's middle";
        EXPECT_LE(lowest(2), lowest(1)) << name << ": the grip is at the handle's end";
    }
}

}  // namespace
}  // namespace chorechamp::art
