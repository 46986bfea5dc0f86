// The colour-blind cues and the documented tables, measured on the built files: each
// can colour's shape is its own (on the shelf labels and on the cans), the can
// materials name their colour and no other, the strength bars' green zones lie where
// strength_bars.h says, spoiled food has its heavy dark outline, and a bad bottle
// differs from a good one in shape, not only in colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art_test_support.h"
#include "can_shapes.h"
#include "engine/resource_store.h"
#include "strength_bars.h"

namespace chorechamp::art {
namespace {

using namespace checks;

using Mask = std::vector<bool>;

double overlap(const Mask& a, const Mask& b) {
    std::size_t both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either == 0 ? 1.0 : static_cast<double>(both) / static_cast<double>(either);
}

void expectAllDistinct(const std::vector<Mask>& masks, const std::vector<std::string>& names, double most) {
    for (std::size_t i = 0; i < masks.size(); ++i)
        for (std::size_t j = i + 1; j < masks.size(); ++j)
            EXPECT_LT(overlap(masks[i], masks[j]), most) << names[i] << " and " << names[j] << " look alike";
}

Mask silhouette(const Picture& picture) {
    Mask mask(static_cast<std::size_t>(picture.width) * picture.height);
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = picture.rgba[i * 4 + 3] > 128;
    return mask;
}

// Triangles of `slot` that face the viewer at −z, filled into a grid over the x-y box.
Mask frontView(const MeshFile& mesh, const std::vector<std::size_t>& slots, double x0, double x1, double y0, double y1,
               int cells) {
    Mask mask(static_cast<std::size_t>(cells) * cells);
    for (const std::size_t slot : slots) {
        const auto& indices = mesh.submeshes.at(slot);
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            if (mesh.normals[indices[t]][2] > -0.3) continue;
            const Point a = mesh.vertices[indices[t]], b = mesh.vertices[indices[t + 1]],
                        c = mesh.vertices[indices[t + 2]];
            for (int gy = 0; gy < cells; ++gy)
                for (int gx = 0; gx < cells; ++gx) {
                    const double px = x0 + (gx + 0.5) * (x1 - x0) / cells, py = y0 + (gy + 0.5) * (y1 - y0) / cells;
                    auto side = [&](Point p, Point q) {
                        return (q[0] - p[0]) * (py - p[1]) - (q[1] - p[1]) * (px - p[0]);
                    };
                    const double s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
                    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0))
                        mask[static_cast<std::size_t>(gy) * cells + gx] = true;
                }
        }
    }
    return mask;
}

TEST(ColourBlindCues, ShelfLabelsHaveDistinctShapesInTheirCansColours) {
    std::vector<Mask> masks;
    std::vector<std::string> names;
    for (const CanCue& cue : kCanCues) {
        const Picture label = readPicture("Sprites/" + std::string(cue.label));
        ASSERT_FALSE(label.rgba.empty()) << cue.label;
        masks.push_back(silhouette(label));
        names.emplace_back(cue.label);
        // The label's middle shows the can material's colour.
        const nlohmann::json material =
            readJson(resourceFile("Materials/" + std::string(cue.material) + ".material.json"));
        const std::uint8_t* middle = label.at(label.width / 2, label.height / 2);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(middle[k], material["color"][static_cast<std::size_t>(k)].get<double>() * 255, 2.0)
                << cue.label;
    }
    expectAllDistinct(masks, names, 0.8);
}

TEST(ColourBlindCues, CansCarryTheirColoursShapeOnFrontAndBack) {
    std::vector<Mask> masks;
    std::vector<std::string> names;
    for (const CanCue& cue : kCanCues) {
        const MeshFile can = readMesh("Meshes/" + std::string(cue.mesh));
        ASSERT_TRUE(can.parsed) << cue.mesh;
        ASSERT_EQ(can.submeshes.size(), 3u) << cue.mesh;
        masks.push_back(frontView(can, {2}, -0.2, 0.2, 0.1, 0.5, 40));
        names.emplace_back(cue.mesh);
        // The mark stands out of the body on both faces.
        double front = 0, back = 0, body = 0;
        for (const std::size_t i : can.submeshes[2])
            front = std::min(front, can.vertices[i][2]), back = std::max(back, can.vertices[i][2]);
        for (const std::size_t i : can.submeshes[0]) body = std::max(body, std::fabs(can.vertices[i][2]));
        EXPECT_LT(front, -body) << cue.mesh;
        EXPECT_GT(back, body) << cue.mesh;
    }
    expectAllDistinct(masks, names, 0.8);
}

// The shelf job accepts a can when its material's name CONTAINS the place's colour
// word, so each can's name must hold its own colour word and no other.
TEST(ColourBlindCues, CanMaterialNamesHoldTheirOwnColourWordOnly) {
    engine::ResourceStore store({CHORECHAMP_CONTENT_DIR});
    for (const CanCue& cue : kCanCues) {
        const auto material = store.load("Materials/" + std::string(cue.material));
        ASSERT_NE(material, nullptr) << cue.material;
        for (const CanCue& other : kCanCues)
            EXPECT_EQ(material->name().find(other.colour) != std::string::npos, other.colour == cue.colour)
                << material->name() << " / " << other.colour;
    }
}

// Measured along the middle row of each bar: the green run starts and ends where the
// table says, and the zones narrow from the first variants to the last.
TEST(StrengthBars, GreenZonesLieWhereTheTableSays) {
    double previous = 1.0;
    for (std::size_t i = 0; i < kStrengthZones.size(); ++i) {
        const Picture bar = readPicture("UI/ChoopBar" + std::to_string(i));
        ASSERT_EQ(bar.width, kStrengthBarWidth);
        int first = -1, last = -1;
        for (int x = 0; x < bar.width; ++x) {
            const std::uint8_t* p = bar.at(x, bar.height / 2 + 8);
            if (p[1] > p[0] + 60 && p[1] > p[2] + 30) {
                if (first < 0) first = x;
                last = x;
            }
        }
        ASSERT_GE(first, 0) << "no green zone on bar " << i;
        const double start = static_cast<double>(first) / bar.width, end = static_cast<double>(last + 1) / bar.width;
        EXPECT_NEAR(start, kStrengthZones[i].start, 0.01) << "bar " << i;
        EXPECT_NEAR(end, kStrengthZones[i].end, 0.01) << "bar " << i;
        EXPECT_LE(end - start, previous + 1e-9) << "bar " << i << " is wider than the one before";
        previous = end - start;
    }
}

// Beside its colour, a spoiled piece has a heavy near-black outline.
TEST(ColourBlindCues, SpoiledFoodHasAHeavyDarkOutline) {
    auto darkPixels = [](const Picture& p) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < p.rgba.size(); i += 4)
            n += p.rgba[i + 3] > 200 && p.rgba[i] + p.rgba[i + 1] + p.rgba[i + 2] < 150;
        return n;
    };
    for (const char* food : {"Apple", "Carrot", "Corn", "Fish"}) {
        const Picture good = readPicture(std::string("Sprites/") + food);
        const Picture bad = readPicture(std::string("Sprites/") + food + "Bad");
        ASSERT_FALSE(good.rgba.empty() || bad.rgba.empty()) << food;
        EXPECT_GT(darkPixels(bad), 2 * darkPixels(good) + 500) << food;
    }
}

TEST(ColourBlindCues, ABadBottleDiffersInShape) {
    const MeshFile good = readMesh("Meshes/Bottle");
    const MeshFile bad = readMesh("Meshes/BottleBad");
    ASSERT_TRUE(good.parsed && bad.parsed);
    ASSERT_EQ(good.submeshes.size(), bad.submeshes.size());
    std::vector<std::size_t> all(good.submeshes.size());
    for (std::size_t s = 0; s < all.size(); ++s) all[s] = s;
    EXPECT_LT(overlap(frontView(good, all, -0.3, 0.3, 0, 1, 48), frontView(bad, all, -0.3, 0.3, 0, 1, 48)), 0.9);
}

}  // namespace
}  // namespace chorechamp::art
