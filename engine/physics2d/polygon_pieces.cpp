/*
 * Turns an outline into convex pieces in three stages. The points are first cleaned and put in
 * counter-clockwise order, since the later tests read a positive cross product as a left turn. An
 * outline that then turns left at each corner and is small enough comes back whole; otherwise
 * triangles are cut off it one at a time. Nothing is kept between calls.
 */
#include "engine/physics2d/polygon_pieces.h"

#include <algorithm>
#include <cmath>

namespace engine {

using platform::Vector2;

namespace {

// Twice the signed area of triangle o, a, b: positive when the path turns left at a. For (0,0),
// (1,0), (0,1) it is 1; with the last two swapped, -1.
float cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float signedArea(const std::vector<Vector2>& p) {
    float twice = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2& a = p[i];
        const Vector2& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

// Points closer than this are one point, and a corner bent less than this is straight.
constexpr float EPSILON = 1e-5f;

// After an erase the next point slides into slot i and the loop steps past it, so another pass
// runs until one removes nothing. That also catches corners that became straight through a
// removal.
void dropRepeatsAndStraightCorners(std::vector<Vector2>& p) {
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            const Vector2& prev = p[(i + p.size() - 1) % p.size()];
            const Vector2& next = p[(i + 1) % p.size()];
            const bool repeat = std::abs(p[i].x - prev.x) < EPSILON && std::abs(p[i].y - prev.y) < EPSILON;
            if (repeat || std::abs(cross(prev, p[i], next)) < EPSILON) {
                p.erase(p.begin() + std::ptrdiff_t(i));
                changed = true;
            }
        }
    }
}

bool inTriangle(Vector2 q, Vector2 a, Vector2 b, Vector2 c) {
    // The border counts as inside, so a corner that only touches a candidate ear still blocks it.
    return cross(a, b, q) >= 0.0f && cross(b, c, q) >= 0.0f && cross(c, a, q) >= 0.0f;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::vector<Vector2>> triangles(const std::vector<Vector2>& p) {
    std::vector<std::vector<Vector2>> out;
    std::vector<std::size_t> left(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) left[i] = i;
    // Each round removes one corner or returns, so the loop ends.
    while (left.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size() && !clipped; ++i) {
            const std::size_t a = left[(i + left.size() - 1) % left.size()];
            const std::size_t b = left[i];
            const std::size_t c = left[(i + 1) % left.size()];
            if (cross(p[a], p[b], p[c]) <= EPSILON) continue;  // a dent, not an ear
            bool blocked = false;
            for (std::size_t j : left)
                if (j != a && j != b && j != c && inTriangle(p[j], p[a], p[b], p[c])) blocked = true;
            if (blocked) continue;
            out.push_back({p[a], p[b], p[c]});
            left.erase(left.begin() + std::ptrdiff_t(i));
            clipped = true;
        }
        if (!clipped) return out;  // edges that cross: keep what could be cut
    }
    out.push_back({p[left[0]], p[left[1]], p[left[2]]});
    return out;
}

}  // namespace

std::vector<std::vector<Vector2>> convexPieces(std::vector<Vector2> points, std::size_t mostCorners) {
    dropRepeatsAndStraightCorners(points);
    if (points.size() < 3) return {};
    if (signedArea(points) < 0.0f) std::reverse(points.begin(), points.end());
    bool convex = true;
    for (std::size_t i = 0; i < points.size() && convex; ++i)
        convex = cross(points[i], points[(i + 1) % points.size()], points[(i + 2) % points.size()]) > 0.0f;
    // A convex outline with too many corners is cut as well: 10 corners with a limit of 8 give 8
    // triangles.
    if (convex && points.size() <= mostCorners) return {points};
    return triangles(points);
}

}  // namespace engine
