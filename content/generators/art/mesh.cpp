/*
 * Builds flat-shaded triangle models out of simple solids and writes them as JSON. The solids of
 * MeshBuilder all end in triangle(), which applies the current placement, corrects mirrored
 * windings and appends three corners to the current material slot. Boxes, beams and prisms go
 * through loft, and cylinders through tube; both cut their end caps into triangles by ear
 * clipping. The placement and slot are state shared by all calls: placed() restores the first when
 * its body returns, and the solids restore the second. take() moves the mesh out and so comes
 * last.
 */
#include "mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "shapes.h"

namespace chorechamp::art {

Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(Vec3 a) { return std::sqrt(dot(a, a)); }
// A zero vector comes back unchanged instead of dividing by zero.
Vec3 normalized(Vec3 a) {
    const double l = length(a);
    return l > 0 ? a * (1 / l) : a;
}

// The inner placement acts first and this one on its result. The origin goes through the whole
// map, the axes through direction() alone.
Placement Placement::after(const Placement& inner) const {
    return {(*this)(inner.origin), direction(inner.axisX), direction(inner.axisY), direction(inner.axisZ)};
}

// The three axes are where local x, y and z end up: a quarter turn sends y to z. Setting the
// origin to o minus the turned o keeps the point o in place, and the other turns and scale() do
// the same.
Placement Placement::rotateX(double r, Vec3 o) {
    const double c = std::cos(r), s = std::sin(r);
    Placement p{{}, {1, 0, 0}, {0, c, s}, {0, -s, c}};
    p.origin = o - p.direction(o);
    return p;
}

// A quarter turn sends z to x and x to -z.
Placement Placement::rotateY(double r, Vec3 o) {
    const double c = std::cos(r), s = std::sin(r);
    Placement p{{}, {c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    p.origin = o - p.direction(o);
    return p;
}

// A quarter turn sends x to y and y to -x.
Placement Placement::rotateZ(double r, Vec3 o) {
    const double c = std::cos(r), s = std::sin(r);
    Placement p{{}, {c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    p.origin = o - p.direction(o);
    return p;
}

// Stretches away from o: scale(2, 1, 1, {1, 0, 0}) sends x = 3 to 5. An odd number of negative
// factors mirrors the shape.
Placement Placement::scale(double sx, double sy, double sz, Vec3 o) {
    Placement p{{}, {sx, 0, 0}, {0, sy, 0}, {0, 0, sz}};
    p.origin = o - p.direction(o);
    return p;
}

// Local y runs from one point towards the other with the origin at the start. The axes have unit
// length, so distances are kept and the caller supplies the length itself.
Placement Placement::along(Vec3 from, Vec3 to) {
    const Vec3 y = normalized(to - from);
    // The helper must not be parallel to y or the cross product vanishes, so steep directions
    // switch to the x axis.
    const Vec3 helper = std::fabs(y.y) < 0.9 ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 x = normalized(cross(helper, y));
    const Vec3 z = cross(x, y);
    return {from, x, y, z};
}

// Points run counter-clockwise with y up, starting at angle rotation. Four sides without rotation
// stand on a corner; a rotation of kPi / 4 lays them flat.
std::vector<Vec2> regularPolygon(double radius, int sides, double rotation) {
    std::vector<Vec2> points;
    for (int i = 0; i < sides; ++i) {
        const double a = rotation + 2 * kPi * i / sides;
        points.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return points;
}

namespace {

// Positive for a counter-clockwise outline with y up.
double signedArea(const std::vector<Vec2>& p) {
    double area = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2;
}

// Twice the signed area of the triangle; positive when b lies to the left of the line from o to a.
double cross2(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Ear clipping of a simple counter-clockwise polygon: index triples, each
// counter-clockwise.
std::vector<std::array<std::size_t, 3>> triangulate(const std::vector<Vec2>& p) {
    // The corners not yet cut off, as indices into p. Each cut removes one, so an outline of 5
    // corners gives 3 triangles; at least three corners are needed.
    std::vector<std::size_t> left(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) left[i] = i;
    std::vector<std::array<std::size_t, 3>> out;
    while (left.size() > 3) {
        bool clipped = false;
        for (std::size_t k = 0; k < left.size(); ++k) {
            const std::size_t ia = left[(k + left.size() - 1) % left.size()];
            const std::size_t ib = left[k];
            const std::size_t ic = left[(k + 1) % left.size()];
            if (cross2(p[ia], p[ib], p[ic]) <= 1e-12) continue;  // reflex or flat corner
            bool empty = true;
            for (const std::size_t j : left) {
                if (j == ia || j == ib || j == ic) continue;
                // A corner lying exactly on the border of the ear also blocks it, since the
                // comparisons include zero.
                if (cross2(p[ia], p[ib], p[j]) >= 0 && cross2(p[ib], p[ic], p[j]) >= 0 &&
                    cross2(p[ic], p[ia], p[j]) >= 0) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.push_back({ia, ib, ic});
            // Only the tip goes; its two neighbours stay and become adjacent. The search then
            // restarts because positions in the list have shifted.
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
            clipped = true;
            break;
        }
        // Without a cut the list would stay the same and the loop would not end. Outlines that
        // cross themselves can get here.
        if (!clipped) throw std::runtime_error("a model outline is not a simple polygon");
    }
    out.push_back({left[0], left[1], left[2]});
    return out;
}

// Profile turned counter-clockwise, with the map from new to old point numbers.
std::vector<Vec2> counterClockwise(const std::vector<Vec2>& profile, std::vector<std::size_t>& order) {
    order.resize(profile.size());
    for (std::size_t i = 0; i < profile.size(); ++i) order[i] = i;
    // For four clockwise points the order becomes 3, 2, 1, 0. Callers use it to look up values
    // stored per original point, such as the depths in loft.
    if (signedArea(profile) < 0) std::reverse(order.begin(), order.end());
    std::vector<Vec2> out;
    for (const std::size_t i : order) out.push_back(profile[i]);
    return out;
}

// Four decimals (a tenth of a millimetre in a metre world), trailing zeros dropped.
void number(std::string& out, double v) {
    char text[32];
    int n = std::snprintf(text, sizeof text, "%.4f", v);
    while (n > 0 && text[n - 1] == '0') --n;
    // Trailing zeros stop at the decimal point, so 10.0000 becomes 10 and not 1.
    if (n > 0 && text[n - 1] == '.') --n;
    // Tiny negative values round to -0.0000, which would be left as -0; they are written as plain
    // 0.
    if (n == 2 && text[0] == '-' && text[1] == '0') {
        out.push_back('0');
        return;
    }
    out.append(text, static_cast<std::size_t>(n));
}

void points(std::string& out, const std::vector<Vec3>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ',';
        out += '[';
        number(out, list[i].x);
        out += ',';
        number(out, list[i].y);
        out += ',';
        number(out, list[i].z);
        out += ']';
    }
    out += ']';
}

}  // namespace

std::string meshJson(const Mesh& mesh) {
    std::string out = "{\"vertices\":";
    points(out, mesh.vertices);
    out += ",\n\"normals\":";
    points(out, mesh.normals);
    out += ",\n\"submeshes\":[";
    // Slots without triangles are still written, as empty lists, so that slot numbers keep
    // matching material positions.
    for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
        out += s ? ",\n[" : "\n[";
        for (std::size_t i = 0; i < mesh.submeshes[s].size(); ++i) {
            if (i) out += ',';
            out += std::to_string(mesh.submeshes[s][i]);
        }
        out += ']';
    }
    out += "]}\n";
    return out;
}

MeshBuilder::MeshBuilder(int submeshes) { mesh_.submeshes.resize(static_cast<std::size_t>(submeshes)); }

// The range check here is what lets triangle() index the submeshes without one of its own.
MeshBuilder& MeshBuilder::slot(int submesh) {
    if (submesh < 0 || submesh >= static_cast<int>(mesh_.submeshes.size()))
        throw std::runtime_error("a model uses a material slot it does not have");
    slot_ = submesh;
    return *this;
}

MeshBuilder& MeshBuilder::placed(const Placement& placement, const std::function<void()>& body) {
    const Placement saved = placement_;
    // Nested calls combine: coordinates inside the body pass through the innermost placement
    // first. A slot chosen inside the body stays chosen afterwards, as only the placement is put
    // back.
    placement_ = saved.after(placement);
    body();
    placement_ = saved;
    return *this;
}

// Corners must come counter-clockwise as seen from outside, since the normal follows from their
// order.
void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c) {
    a = placement_(a), b = placement_(b), c = placement_(c);
    // Mirroring turns the order round, which would point the normal inwards; swapping two corners
    // turns it back.
    if (placement_.mirrors()) std::swap(b, c);
    const Vec3 n = cross(b - a, c - a);
    // Slivers of a cone's tip or a flattened cap carry no surface.
    if (length(n) < 1e-10) return;
    const Vec3 unit = normalized(n);
    auto& indices = mesh_.submeshes[static_cast<std::size_t>(slot_)];
    // Corners are not shared between triangles: each gets its own copy carrying the face normal,
    // which gives hard edges. The indices therefore simply count up.
    for (const Vec3& v : {a, b, c}) {
        indices.push_back(static_cast<std::uint32_t>(mesh_.vertices.size()));
        mesh_.vertices.push_back(v);
        mesh_.normals.push_back(unit);
    }
}

// Corners go round the outline. The split runs from a to c, so a quad that is not flat folds along
// that line.
void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

void MeshBuilder::box(Vec3 lo, Vec3 hi) { prism({{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}}, lo.z, hi.z); }

// The box is built upright along local y and then laid between the two points. For a vertical
// beam, width runs along world z and depth along x; for one along x, width runs along z and depth
// along y.
void MeshBuilder::beam(Vec3 from, Vec3 to, double width, double depth) {
    const double len = length(to - from);
    placed(Placement::along(from, to), [&] { box({-width / 2, 0, -depth / 2}, {width / 2, len, depth / 2}); });
}

void MeshBuilder::prism(const std::vector<Vec2>& profile, double z0, double z1, int capSlot) {
    loft(profile, std::vector<double>(profile.size(), z0), std::vector<double>(profile.size(), z1), capSlot);
}

// Every profile point has its own start and end depth, so the ends may slant or bend. Each start
// must lie below its end in z, or the faces turn inwards.
void MeshBuilder::loft(const std::vector<Vec2>& profile, const std::vector<double>& z0, const std::vector<double>& z1,
                       int capSlot) {
    std::vector<std::size_t> order;
    const std::vector<Vec2> p = counterClockwise(profile, order);
    const std::size_t n = p.size();
    auto low = [&](std::size_t i) { return Vec3{p[i].x, p[i].y, z0[order[i]]}; };
    auto high = [&](std::size_t i) { return Vec3{p[i].x, p[i].y, z1[order[i]]}; };
    const int sideSlot = slot_;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        quad(low(i), low(j), high(j), high(i));
    }
    if (capSlot >= 0) slot(capSlot);
    // The caps are cut up from the x and y outline alone, and depths are added afterwards. The low
    // cap swaps two corners so that it faces the other way.
    for (const auto& t : triangulate(p)) {
        triangle(high(t[0]), high(t[1]), high(t[2]));
        triangle(low(t[0]), low(t[2]), low(t[1]));
    }
    slot(sideSlot);
}

void MeshBuilder::tube(const std::vector<Vec2>& bottom, double y0, const std::vector<Vec2>& top, double y1,
                       int capSlot) {
    // Points are paired by index, so both outlines must list corresponding corners in the same
    // order.
    if (bottom.size() != top.size() || bottom.size() < 3) throw std::runtime_error("a tube needs matching outlines");
    // Seen from above (+y) screen right is +x and screen up is -z, so the winding is
    // judged on (x, -z); both outlines follow the bottom's order.
    std::vector<std::size_t> order;
    std::vector<Vec2> flipped;
    for (const Vec2 q : bottom) flipped.push_back({q.x, -q.y});
    counterClockwise(flipped, order);
    std::vector<Vec2> b, t;
    for (const std::size_t i : order) {
        b.push_back(bottom[i]);
        t.push_back(top[i]);
    }
    const std::size_t n = b.size();
    auto low = [&](std::size_t i) { return Vec3{b[i].x, y0, b[i].y}; };
    auto high = [&](std::size_t i) { return Vec3{t[i].x, y1, t[i].y}; };
    const int sideSlot = slot_;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        // When the top shrinks to a point, the second triangle of each pair has no area and
        // triangle() drops it, leaving a clean cone.
        triangle(low(i), low(j), high(j));
        triangle(low(i), high(j), high(i));
    }
    // A negative capSlot leaves the caps in the slot of the sides.
    if (capSlot >= 0) slot(capSlot);
    std::vector<Vec2> topSeen, bottomSeen;
    for (std::size_t i = 0; i < n; ++i) {
        topSeen.push_back({t[i].x, -t[i].y});
        bottomSeen.push_back({b[i].x, -b[i].y});
    }
    // The top cap triangulated from its own outline unless it has shrunk to a point.
    if (std::fabs(signedArea(topSeen)) > 1e-12)
        for (const auto& tri : triangulate(topSeen)) triangle(high(tri[0]), high(tri[1]), high(tri[2]));
    // The bottom may also be a point, for a cone standing on its tip; it then has no cap to cut
    // up.
    if (std::fabs(signedArea(bottomSeen)) > 1e-12)
        for (const auto& tri : triangulate(bottomSeen)) triangle(low(tri[0]), low(tri[2]), low(tri[1]));
    slot(sideSlot);
}

// The base is the centre of the lower ring. An r1 of 0 makes a cone, and the height must be
// positive for the faces to point outwards.
void MeshBuilder::cylinder(Vec3 base, double r0, double r1, double height, int sides, int capSlot) {
    std::vector<Vec2> bottom, top;
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * kPi * i / sides;
        bottom.push_back({base.x + r0 * std::cos(a), base.z + r0 * std::sin(a)});
        top.push_back({base.x + r1 * std::cos(a), base.z + r1 * std::sin(a)});
    }
    tube(bottom, base.y, top, base.y + height, capSlot);
}

void MeshBuilder::cylinderX(Vec3 centre, double radius, double width, int sides, int capSlot) {
    // Local y of the cylinder becomes world x.
    const Placement lying{centre - Vec3{width / 2, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}};
    // Local x becomes world y and local z becomes -z. That sign makes the swap of axes a true turn
    // instead of a mirroring, and the shifted origin centres the width on the given point.
    placed(lying, [&] { cylinder({0, 0, 0}, radius, radius, width, sides, capSlot); });
}

// Starts from the 20 faces of an icosahedron and splits each into four per level: 80 faces for
// detail 1, 320 for detail 2. The radii then stretch the unit sphere into an ellipsoid.
void MeshBuilder::ball(Vec3 centre, Vec3 radii, int detail, double roughness, unsigned seed) {
    const double t = (1 + std::sqrt(5.0)) / 2;
    std::vector<Vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<std::size_t, 3>> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                                     {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                                     {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                                     {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (Vec3& p : v) p = normalized(p);
    for (int level = 0; level < detail; ++level) {
        std::map<std::pair<std::size_t, std::size_t>, std::size_t> middles;
        auto middle = [&](std::size_t a, std::size_t b) {
            // The key ignores direction, so the two faces beside an edge find the same midpoint.
            // Separate copies would receive different bumps later and open a gap along the edge.
            const auto key = std::minmax(a, b);
            const auto found = middles.find(key);
            if (found != middles.end()) return found->second;
            // Pushing the midpoint out to the unit sphere is what rounds the shape; left on the
            // edge, it would keep the faces flat.
            v.push_back(normalized((v[a] + v[b]) * 0.5));
            middles[key] = v.size() - 1;
            return v.size() - 1;
        };
        std::vector<std::array<std::size_t, 3>> finer;
        for (const auto& f : faces) {
            const std::size_t ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
            // Three corner triangles and the middle one, all in the winding of the face they
            // replace.
            finer.push_back({f[0], ab, ca});
            finer.push_back({f[1], bc, ab});
            finer.push_back({f[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces = std::move(finer);
    }
    // A small fixed hash per corner keeps the bumps the same on every run.
    unsigned state = seed * 2654435761u + 12345u;
    for (Vec3& p : v) {
        state = state * 1103515245u + 12345u;
        // Sixteen bits of the state become a number from -1 to 1, so roughness 0.1 gives factors
        // from 0.9 to 1.1 and roughness 0 leaves the ball smooth. One factor serves all three
        // axes, moving the corner straight towards or away from the centre.
        const double bump = 1 + roughness * (static_cast<double>((state >> 8) & 0xffff) / 65535.0 * 2 - 1);
        p = Vec3{centre.x + p.x * radii.x * bump, centre.y + p.y * radii.y * bump, centre.z + p.z * radii.z * bump};
    }
    for (const auto& f : faces) triangle(v[f[0]], v[f[1]], v[f[2]]);
}

// Moves the mesh out without copying it, which leaves the builder without its slots.
Mesh MeshBuilder::take() { return std::move(mesh_); }

}  // namespace chorechamp::art
