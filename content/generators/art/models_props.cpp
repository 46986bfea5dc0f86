// Scene props of the seven jobs. Each builder's comment lists its slots and the
// materials the scenes are meant to give them.
#include <cmath>

#include "models.h"
#include "shapes.h"

namespace chorechamp::art {

// A log lying along x, 1.6 long: 0 bark (Bark), 1 cut ends (Wood).
Mesh logMesh() {
    MeshBuilder b(2);
    b.slot(0);
    b.cylinderX({0, 0.28, 0}, 0.28, 1.6, 9, 1);
    // A stub of a branch, so the log does not look like a pipe.
    b.placed(Placement::rotateZ(-0.6, {0.3, 0.5, 0}), [&] { b.cylinder({0.3, 0.45, 0}, 0.07, 0.05, 0.2, 6, 1); });
    return b.take();
}

// A cut left in the log's top by one blow: a V of fresh wood, its open side at y = 0
// and just wider than the log, so that it shows on the log's face too: 0 (Wood).
Mesh logNotchMesh() {
    MeshBuilder b(1);
    b.prism({{-0.07, 0.015}, {0.07, 0.015}, {0, -0.2}}, -0.3, 0.3, 0);
    return b.take();
}

// The chopping block: 0 bark (Bark), 1 cut top (Wood). Top at y = 0.5.
Mesh stumpMesh() {
    MeshBuilder b(2);
    b.slot(0);
    b.cylinder({0, 0, 0}, 0.5, 0.45, 0.5, 10, 1);
    for (int i = 0; i < 4; ++i) {
        const double a = kPi / 4 + i * kPi / 2;
        b.placed(Placement::rotateY(-a), [&] {
            b.loft({{0.3, 0}, {0.68, 0}, {0.3, 0.26}}, {-0.07, -0.04, -0.05}, {0.07, 0.04, 0.05});
        });
    }
    return b.take();
}

// A 1 × 1 ground tile, top face at y = 0: 0 surface (Ground or Grass). Scale it.
Mesh groundMesh() {
    MeshBuilder b(1);
    b.box({-0.5, -0.1, -0.5}, {0.5, 0, 0.5});
    return b.take();
}

// A 1 × 1 piece of road running along z, top at y = 0: 0 asphalt (Road), 1 centre
// dash (RoadLine).
Mesh roadMesh() {
    MeshBuilder b(2);
    b.slot(0);
    b.box({-0.5, -0.1, -0.5}, {0.5, 0, 0.5});
    b.slot(1);
    b.box({-0.035, -0.01, -0.25}, {0.035, 0.006, 0.25});
    return b.take();
}

// A customer's house, door toward −z: 0 walls (Wall), 1 roof and chimney (Roof),
// 2 door (Wood), 3 windows (Glass).
Mesh houseMesh() {
    MeshBuilder b(4);
    b.slot(0);
    b.box({-1.5, 0, -1.4}, {1.5, 2.0, 1.4});
    b.slot(1);
    b.prism({{-1.75, 1.9}, {1.75, 1.9}, {0, 3.2}}, -1.6, 1.6);
    b.box({0.7, 2.3, 0.2}, {1.05, 3.3, 0.55});
    b.slot(2);
    b.box({-0.35, 0, -1.46}, {0.35, 1.3, -1.38});
    b.slot(3);
    for (const double x : {-1.0, 1.0}) b.box({x - 0.3, 0.9, -1.45}, {x + 0.3, 1.5, -1.38});
    b.box({-1.56, 0.9, -0.3}, {-1.48, 1.5, 0.3});
    b.box({1.48, 0.9, -0.3}, {1.56, 1.5, 0.3});
    return b.take();
}

// A parcel standing on y = 0: 0 cardboard (Package), 1 tape (Tape).
Mesh packageMesh() {
    MeshBuilder b(2);
    b.slot(0);
    b.box({-0.25, 0, -0.25}, {0.25, 0.4, 0.25});
    b.slot(1);
    b.box({-0.26, 0.39, -0.06}, {0.26, 0.41, 0.06});
    b.box({-0.26, 0.0, -0.06}, {-0.24, 0.41, 0.06});
    b.box({0.24, 0.0, -0.06}, {0.26, 0.41, 0.06});
    return b.take();
}

// A delivery stop: a pad on the ground with a post and a flag: 0 pad and flag
// (StopMarker), 1 post (RoadLine).
Mesh stopMarkerMesh() {
    MeshBuilder b(2);
    b.slot(0);
    b.cylinder({0, 0, 0}, 0.8, 0.75, 0.04, 16);
    b.prism({{0.05, 1.25}, {0.55, 1.1}, {0.05, 0.95}}, -0.02, 0.02);
    b.slot(1);
    b.cylinder({0, 0.04, 0}, 0.04, 0.04, 1.26, 6);
    return b.take();
}

// One fence board, standing on y = 0, faces toward −z (front) and +z (back), 1.2
// tall with a pointed top: 0 the board (FenceRaw until painted, then Paint).
Mesh fencePlaneMesh() {
    MeshBuilder b(1);
    b.prism({{-0.11, 0}, {0.11, 0}, {0.11, 1.08}, {0, 1.2}, {-0.11, 1.08}}, -0.025, 0.025);
    return b.take();
}

// A fence post with a pyramid cap: 0 wood (Wood).
Mesh fencePostMesh() {
    MeshBuilder b(1);
    b.box({-0.07, 0, -0.07}, {0.07, 1.3, 0.07});
    b.tube({{-0.085, -0.085}, {0.085, -0.085}, {0.085, 0.085}, {-0.085, 0.085}}, 1.3, {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
           1.42);
    return b.take();
}

// A rail between posts, 2 long along x, centred at the origin: 0 wood (Wood).
Mesh fenceRailMesh() {
    MeshBuilder b(1);
    b.box({-1.0, -0.05, -0.03}, {1.0, 0.05, 0.03});
    return b.take();
}

// The shelf rack of the shelf job, at its scene position with the origin at the
// rack's own (0, 0, 0): shelf boards whose tops are at y = -0.77, -2.32 and -3.96,
// each with a front lip (toward −z) rising to -0.55, -2.15 and -3.8, the upper ends
// of the heights a can snaps to, so a can standing anywhere in its range shows its
// bottom behind the lip. Cans are let go between x = -1 and 1; the rack is 2.7 wide.
// 0 frame and boards (Wood), 1 back panel (Wall).
Mesh shelfRackMesh() {
    MeshBuilder b(2);
    b.slot(0);
    b.box({-1.38, -4.4, -0.4}, {-1.28, 0.7, 0.42});
    b.box({1.28, -4.4, -0.4}, {1.38, 0.7, 0.42});
    b.box({-1.38, 0.6, -0.4}, {1.38, 0.7, 0.42});
    struct Shelf {
        double top, lip;
    };
    for (const Shelf s : {Shelf{-0.77, -0.55}, Shelf{-2.32, -2.15}, Shelf{-3.96, -3.8}}) {
        b.box({-1.28, s.top - 0.1, -0.4}, {1.28, s.top, 0.4});
        b.box({-1.28, s.top - 0.1, -0.46}, {1.28, s.lip, -0.4});
    }
    b.slot(1);
    b.box({-1.28, -4.4, 0.4}, {1.28, 0.6, 0.44});
    return b.take();
}

namespace {

constexpr double kCanRadius = 0.22, kCanHeight = 0.62;

// A drink can standing on y = 0: body in slot 0, lids in slot 1.
void canBody(MeshBuilder& b) {
    b.slot(0);
    b.cylinder({0, 0.02, 0}, kCanRadius, kCanRadius, kCanHeight - 0.04, 14);
    b.slot(1);
    b.cylinder({0, 0, 0}, kCanRadius - 0.02, kCanRadius - 0.005, 0.02, 14);
    b.cylinder({0, kCanHeight - 0.02, 0}, kCanRadius - 0.005, kCanRadius - 0.03, 0.025, 14);
    b.box({-0.03, kCanHeight + 0.004, -0.09}, {0.03, kCanHeight + 0.014, 0.02});  // ring pull
}

}  // namespace

// A plain can: 0 body (a can colour), 1 lids (Metal).
Mesh canMesh() {
    MeshBuilder b(2);
    canBody(b);
    return b.take();
}

// A can with its colour's shape mark on the front (−z) and the back (+z): 0 body,
// 1 lids (Metal), 2 mark (CanMark). See can_shapes.h.
Mesh shapedCanMesh(CanShape shape) {
    MeshBuilder b(3);
    canBody(b);
    b.slot(2);
    std::vector<Vec2> mark;
    for (const Vec2 p : cueOutline(shape, 24)) mark.push_back({p.x * 0.13, p.y * 0.13 + kCanHeight / 2});
    b.prism(mark, -kCanRadius - 0.012, -kCanRadius + 0.05);
    b.prism(mark, kCanRadius - 0.05, kCanRadius + 0.012);
    return b.take();
}

namespace {

constexpr int kGlass = 0, kCapOrCrack = 1, kLabel = 2;

void bottleBody(MeshBuilder& b) {
    b.slot(kGlass);
    b.cylinder({0, 0, 0}, 0.15, 0.16, 0.46, 12);
    b.cylinder({0, 0.46, 0}, 0.16, 0.065, 0.16, 12);
}

}  // namespace

// A good bottle standing on y = 0: 0 glass (BottleOK), 1 cap (Metal), 2 label
// (BottleLabel).
Mesh bottleMesh() {
    MeshBuilder b(3);
    bottleBody(b);
    b.slot(kGlass);
    b.cylinder({0, 0.62, 0}, 0.065, 0.06, 0.22, 10);
    b.slot(kCapOrCrack);
    b.cylinder({0, 0.83, 0}, 0.072, 0.072, 0.06, 10);
    b.slot(kLabel);
    b.cylinder({0, 0.14, 0}, 0.163, 0.165, 0.2, 12);
    return b.take();
}

// A bad bottle: the second cue beside its murky colour is its shape: no cap, a
// snapped and leaning neck with jagged shards, dark cracks on the front (−z) and the
// back, and a torn, slipped label. 0 glass (BottleBad), 1 cracks (BottleCrack),
// 2 label (BottleLabel).
Mesh badBottleMesh() {
    MeshBuilder b(3);
    bottleBody(b);
    b.slot(kGlass);
    const Placement lean = Placement::rotateZ(0.22, {0, 0.6, 0});
    b.placed(lean, [&] {
        b.cylinder({0, 0.6, 0}, 0.066, 0.062, 0.13, 10);
        for (int i = 0; i < 5; ++i) {
            const double a = 2 * kPi * i / 5;
            const double h = 0.05 + 0.03 * (i % 2);
            const Vec3 c{0.05 * std::cos(a), 0.72, 0.05 * std::sin(a)};
            b.tube({{c.x - 0.02, c.z - 0.012}, {c.x + 0.02, c.z - 0.012}, {c.x, c.z + 0.02}}, c.y,
                   {{c.x, c.z}, {c.x, c.z}, {c.x, c.z}}, c.y + h);
        }
    });
    b.slot(kCapOrCrack);
    // Zig-zag cracks: chains of thin slabs lying on the front and back faces.
    const std::vector<Vec2> zig = {{-0.02, 0.52}, {0.05, 0.43}, {-0.03, 0.34}, {0.06, 0.26}, {0.0, 0.16}};
    for (std::size_t i = 0; i + 1 < zig.size(); ++i) {
        for (const double side : {-1.0, 1.0}) {
            const Vec3 from{zig[i].x, zig[i].y, side * 0.158};
            const Vec3 to{zig[i + 1].x, zig[i + 1].y, side * 0.158};
            b.beam(from, to, 0.022, 0.03);
        }
    }
    b.slot(kLabel);
    b.placed(Placement::rotateZ(-0.12, {0, 0.1, 0}), [&] {
        b.loft({{-0.15, 0.05}, {0.15, 0.05}, {0.15, 0.15}, {0.02, 0.2}, {-0.15, 0.13}},
               {-0.172, -0.172, -0.17, -0.17, -0.17}, {-0.14, -0.14, -0.14, -0.14, -0.14});
    });
    return b.take();
}

// A conveyor belt 6 long along x, belt top at y = 0: 0 belt (Belt), 1 frame, rollers
// and legs (Metal), the legs down to the floor 1.7 below the belt.
Mesh conveyorMesh() {
    MeshBuilder b(2);
    b.slot(0);
    b.box({-3.0, -0.08, -0.4}, {3.0, 0, 0.4});
    b.slot(1);
    for (const double z : {-0.46, 0.46}) b.box({-3.1, -0.2, z - 0.05}, {3.1, 0.04, z + 0.05});
    for (const double x : {-2.9, 2.9}) {
        b.placed(Placement::rotateY(kPi / 2, {x, -0.1, 0}), [&] { b.cylinderX({x, -0.1, 0}, 0.1, 0.84, 10); });
    }
    for (const double x : {-2.6, 0.0, 2.6})
        for (const double z : {-0.46, 0.46}) b.box({x - 0.05, -1.7, z - 0.05}, {x + 0.05, -0.2, z + 0.05});
    return b.take();
}

// A tuft of grass blades on y = 0, about 0.35 tall: 0 blades (Grass).
Mesh grassMesh() {
    MeshBuilder b(1);
    const struct {
        double x, z, height, lean;
    } blades[] = {{0, 0, 0.36, 0},
                  {0.07, 0.03, 0.28, 0.35},
                  {-0.07, 0.02, 0.3, -0.4},
                  {0.02, -0.07, 0.25, 0.25},
                  {-0.03, 0.07, 0.27, -0.2}};
    for (const auto& blade : blades) {
        b.placed(Placement::rotateZ(-blade.lean, {blade.x, 0, blade.z}), [&] {
            b.tube({{blade.x - 0.035, blade.z - 0.015}, {blade.x + 0.035, blade.z - 0.015}, {blade.x, blade.z + 0.02}},
                   0, {{blade.x, blade.z}, {blade.x, blade.z}, {blade.x, blade.z}}, blade.height);
        });
    }
    return b.take();
}

// A flower on y = 0, head about 0.45 up, facing −z: 0 stem and leaf (Leaves),
// 1 petals (Flower), 2 centre (FlowerCenter).
Mesh flowerMesh() {
    MeshBuilder b(3);
    b.slot(0);
    b.cylinder({0, 0, 0}, 0.02, 0.018, 0.44, 6);
    b.loft({{0.01, 0.12}, {0.16, 0.2}, {0.05, 0.24}}, {-0.012, -0.012, -0.012}, {0.012, 0.012, 0.012});
    b.slot(1);
    for (int i = 0; i < 6; ++i) {
        const double a = 2 * kPi * i / 6;
        b.ball({0.085 * std::cos(a), 0.45 + 0.085 * std::sin(a), -0.01}, {0.06, 0.06, 0.025}, 0);
    }
    b.slot(2);
    b.ball({0, 0.45, -0.03}, {0.05, 0.05, 0.035}, 0);
    return b.take();
}

// A round tree: 0 trunk (Bark), 1 crown (Leaves).
Mesh treeMesh() {
    MeshBuilder b(2);
    b.slot(0);
    b.cylinder({0, 0, 0}, 0.18, 0.12, 1.3, 7);
    b.slot(1);
    b.ball({0, 1.9, 0}, {0.9, 0.85, 0.9}, 1, 0.08, 3);
    b.ball({0.45, 1.55, 0.2}, {0.5, 0.45, 0.5}, 1, 0.08, 5);
    return b.take();
}

// A bush of three lumps on y = 0: 0 leaves (Leaves).
Mesh bushMesh() {
    MeshBuilder b(1);
    b.ball({0, 0.35, 0}, {0.5, 0.4, 0.45}, 1, 0.1, 7);
    b.ball({0.38, 0.25, 0.05}, {0.32, 0.28, 0.3}, 1, 0.1, 11);
    b.ball({-0.36, 0.24, -0.05}, {0.3, 0.26, 0.3}, 1, 0.1, 13);
    return b.take();
}

// A wooden crate, 0.8 on each side, on y = 0: 0 boards (Wood), 1 frame (Bark).
Mesh crateMesh() {
    MeshBuilder b(2);
    b.slot(0);
    b.box({-0.38, 0.02, -0.38}, {0.38, 0.78, 0.38});
    b.slot(1);
    const double h = 0.4, t = 0.05;
    for (const double x : {-h + t, h - t})
        for (const double z : {-h + t, h - t}) b.box({x - t, 0, z - t}, {x + t, 0.8, z + t});
    for (const double y : {t, 0.8 - t}) {
        for (const double z : {-h + t, h - t}) b.box({-h, y - t, z - t}, {h, y + t, z + t});
        for (const double x : {-h + t, h - t}) b.box({x - t, y - t, -h}, {x + t, y + t, h});
    }
    return b.take();
}

}  // namespace chorechamp::art
