// Outlines the sprite painters build pictures from: circles, ellipses, rounded
// rectangles, stars, hearts, round-capped strokes, arcs and Bézier outlines. Curves
// are flattened finely enough (about a pixel per segment) that the fill's
// anti-aliasing hides the corners. Used by every sprites_*.cpp.
#pragma once

#include <vector>

#include "can_shapes.h"
#include "canvas.h"

namespace chorechamp::art {

constexpr double kPi = 3.14159265358979323846;

Path circle(Vec2 centre, double radius);
Path ellipse(Vec2 centre, double rx, double ry, double rotation = 0);
Path rect(double x, double y, double w, double h);
Path roundedRect(double x, double y, double w, double h, double radius);
Path polygon(std::vector<Vec2> points);
// A star of `points` tips between the two radii, first tip straight up.
Path star(Vec2 centre, double outer, double inner, int points, double rotation = 0);
// A regular polygon with `sides` corners, first corner straight up.
Path regular(Vec2 centre, double radius, int sides, double rotation = 0);
// A heart filling roughly a `size`-wide square around `centre`.
Path heart(Vec2 centre, double size);
// A ring between two radii.
Path ring(Vec2 centre, double outer, double inner);

// Points along an elliptical arc, angles in radians (0 = +x, growing clockwise on
// screen because y points down).
std::vector<Vec2> arcPoints(Vec2 centre, double rx, double ry, double from, double to);
// A round-capped, round-joined stroke along the points.
Path stroke(const std::vector<Vec2>& points, double width);
Path strokeArc(Vec2 centre, double rx, double ry, double from, double to, double width);
Path line(Vec2 a, Vec2 b, double width);

// Builds one closed outline from lines and Bézier curves.
class Outline {
public:
    explicit Outline(Vec2 start) : points_{start} {}
    Outline& to(Vec2 p);
    Outline& quad(Vec2 control, Vec2 p);
    Outline& cubic(Vec2 c1, Vec2 c2, Vec2 p);
    const std::vector<Vec2>& points() const { return points_; }
    Path path() const { return Path(points_); }

private:
    std::vector<Vec2> points_;
};

// The outline of a can colour's shape (can_shapes.h) around the origin, about 2
// units across, with y pointing UP (the 3D can marks use it as it is; sprites flip
// it). `detail` sets the points of the round shapes.
std::vector<Vec2> cueOutline(CanShape shape, int detail);

// The outline grown outwards by `width` (a stroke around every contour plus the
// shape itself): for the dark rims that keep sprites readable on any background.
Path grown(const Path& shape, double width);

}  // namespace chorechamp::art
