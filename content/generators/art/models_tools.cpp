// The hand tools: the two axe heads of the chop job and the fence painter's roller.
#include <cmath>

#include "models.h"
#include "shapes.h"

namespace chorechamp::art {

namespace {

constexpr int kBlade = 0, kHandle = 1, kGrip = 2;

// A wooden handle, slightly thinner toward the head, and the wrapped grip at its end.
void handleAndGrip(MeshBuilder& b, double top) {
    b.slot(kHandle);
    std::vector<Vec2> bottom, upper;
    for (const Vec2 p : regularPolygon(1, 6, kPi / 6)) {
        bottom.push_back({p.x * 0.042, p.y * 0.036});
        upper.push_back({p.x * 0.033, p.y * 0.029});
    }
    b.tube(bottom, 0.0, upper, top);
    b.slot(kGrip);
    b.cylinder({0, 0.035, 0}, 0.05, 0.047, 0.27, 8);
    // A knob at the end so the hand has something to stop against.
    b.cylinder({0, 0, 0}, 0.056, 0.056, 0.045, 8);
}

// One bit: a blade from the eye at x = root out to its curved edge, tapering from
// `thick` at the eye to a thin edge; a profile in the x-y plane.
void blade(MeshBuilder& b, double root, double reach, double low, double high, double thick) {
    const double mid = (low + high) / 2;
    const double half = (high - low) / 2;
    const std::vector<Vec2> profile = {
        {root, mid - half * 0.45},
        {root + reach * 0.45, mid - half * 0.75},
        {root + reach * 0.88, mid - half * 1.0},
        {root + reach * 0.97, mid - half * 0.55},
        {root + reach, mid},
        {root + reach * 0.97, mid + half * 0.55},
        {root + reach * 0.88, mid + half * 1.0},
        {root + reach * 0.45, mid + half * 0.75},
        {root, mid + half * 0.45},
    };
    std::vector<double> z0, z1;
    for (const Vec2 p : profile) {
        const double t = (p.x - root) / reach;
        const double h = thick * (1 - t) + 0.006 * t;
        z0.push_back(-h);
        z1.push_back(h);
    }
    b.loft(profile, z0, z1);
}

}  // namespace

Mesh simpleAxMesh() {
    MeshBuilder b(3);
    handleAndGrip(b, 0.98);
    b.slot(kBlade);
    // The eye block around the handle, with the poll behind it, then the single bit.
    b.box({-0.09, 0.76, -0.048}, {0.05, 0.93, 0.048});
    blade(b, 0.03, 0.33, 0.62, 1.0, 0.04);
    b.slot(kGrip);
    // A collar under the head, in the grip's colour.
    b.cylinder({0, 0.72, 0}, 0.045, 0.045, 0.04, 8);
    return b.take();
}

Mesh doubleAxMesh() {
    MeshBuilder b(3);
    handleAndGrip(b, 1.0);
    b.slot(kBlade);
    b.box({-0.055, 0.74, -0.05}, {0.055, 0.95, 0.05});
    blade(b, 0.04, 0.31, 0.6, 1.09, 0.042);
    b.placed(Placement::scale(-1, 1, 1), [&] { blade(b, 0.04, 0.31, 0.6, 1.09, 0.042); });
    b.slot(kGrip);
    b.cylinder({0, 0.69, 0}, 0.046, 0.046, 0.045, 8);
    b.cylinder({0, 0.95, 0}, 0.036, 0.03, 0.06, 8);
    return b.take();
}

Mesh paintRollerMesh() {
    MeshBuilder b(3);
    b.slot(0);
    b.cylinderX({0, 0, 0}, 0.11, 0.5, 12);
    b.slot(1);
    b.cylinderX({0.27, 0, 0}, 0.03, 0.05, 6);
    b.beam({0.29, -0.01, 0}, {0.29, 0.22, 0}, 0.03, 0.03);
    b.beam({0.29, 0.2, 0}, {0.0, 0.33, 0}, 0.03, 0.03);
    b.slot(2);
    b.cylinder({0, 0.3, 0}, 0.036, 0.03, 0.5, 8);
    return b.take();
}

}  // namespace chorechamp::art
