// Mesh: the low-poly models the art tool writes as resources/Meshes/NAME.mesh.json,
// and MeshBuilder, the solid primitives the model files (models_*.cpp) put them
// together from. Every primitive is a closed surface whose triangles wind
// counter-clockwise seen from outside (normal = (b − a) × (c − a)); each triangle has
// its own three vertices so its normal is the face's, which gives the flat-shaded
// look. The file format is the engine's (engine/physics3d/render_data.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"

namespace chorechamp::art {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 cross(Vec3 a, Vec3 b);
double dot(Vec3 a, Vec3 b);
double length(Vec3 a);
Vec3 normalized(Vec3 a);

// An affine map of 3D space: p' = origin + x·axisX + y·axisY + z·axisZ.
struct Placement {
    Vec3 origin{};
    Vec3 axisX{1, 0, 0};
    Vec3 axisY{0, 1, 0};
    Vec3 axisZ{0, 0, 1};

    Vec3 operator()(Vec3 p) const { return origin + axisX * p.x + axisY * p.y + axisZ * p.z; }
    Vec3 direction(Vec3 d) const { return axisX * d.x + axisY * d.y + axisZ * d.z; }
    // This placement applied after `inner`.
    Placement after(const Placement& inner) const;
    bool mirrors() const { return dot(cross(axisX, axisY), axisZ) < 0; }

    static Placement at(Vec3 origin) { return {origin}; }
    static Placement rotateX(double radians, Vec3 origin = {});
    static Placement rotateY(double radians, Vec3 origin = {});
    static Placement rotateZ(double radians, Vec3 origin = {});
    static Placement scale(double sx, double sy, double sz, Vec3 origin = {});
    // A frame whose local +y runs from `from` to `to` (for beams and handles).
    static Placement along(Vec3 from, Vec3 to);
};

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<std::vector<std::uint32_t>> submeshes;
};

std::string meshJson(const Mesh& mesh);

class MeshBuilder {
public:
    explicit MeshBuilder(int submeshes);

    // Which submesh (material slot) the next primitives go to.
    MeshBuilder& slot(int submesh);
    // Places the primitives built inside `body` by `placement`, after the placement
    // already in force.
    MeshBuilder& placed(const Placement& placement, const std::function<void()>& body);

    void triangle(Vec3 a, Vec3 b, Vec3 c);
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d);

    void box(Vec3 min, Vec3 max);
    // A box of the given cross-section whose length runs from `from` to `to`.
    void beam(Vec3 from, Vec3 to, double width, double depth);
    // `profile` (a simple polygon in the x-y plane, either winding) extruded along z
    // from z0 to z1. The caps go to `capSlot` when it is not -1.
    void prism(const std::vector<Vec2>& profile, double z0, double z1, int capSlot = -1);
    // Like prism, but each profile point has its own z0/z1 (wedges, tapered blades).
    void loft(const std::vector<Vec2>& profile, const std::vector<double>& z0, const std::vector<double>& z1,
              int capSlot = -1);
    // Two profiles of the same point count joined side by side: `bottom` at y = y0,
    // `top` at y = y1, both in the x-z plane as (x, z). A top shrunk to a point makes
    // a cone.
    void tube(const std::vector<Vec2>& bottom, double y0, const std::vector<Vec2>& top, double y1, int capSlot = -1);
    // A cylinder or frustum standing on y = y0 with its axis along y.
    void cylinder(Vec3 base, double radiusBottom, double radiusTop, double height, int sides, int capSlot = -1);
    // A cylinder lying along x (wheels, logs).
    void cylinderX(Vec3 centre, double radius, double width, int sides, int capSlot = -1);
    // A low-poly ball: an icosahedron split `detail` times, each corner pushed out or
    // in by up to `roughness` (fixed per corner, so the surface stays closed).
    void ball(Vec3 centre, Vec3 radii, int detail, double roughness = 0, unsigned seed = 1);

    Mesh take();

private:
    Mesh mesh_;
    int slot_ = 0;
    Placement placement_{};
};

// Corner points of regular polygons and outlines the models share.
std::vector<Vec2> regularPolygon(double radius, int sides, double rotation = 0);

}  // namespace chorechamp::art
