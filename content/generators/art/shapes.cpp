/*
 * Turns geometric descriptions into outlines made of straight segments. Curves are first sampled
 * into points; arcPoints feeds the ellipses, rounded corners and arc strokes, and stroke turns a
 * point list into overlapping filled pieces. grown reuses stroke to widen a finished shape. The
 * Path builders take y as growing downwards, while cueOutline returns plain points in a box of
 * about -1 to 1 with y growing upwards.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace chorechamp::art {

namespace {

// Segments for a curve of this length: about one per 1.5 px, never fewer than 12.
int segmentsFor(double length) { return std::clamp(static_cast<int>(std::ceil(length / 1.5)), 12, 720); }

double distance(Vec2 a, Vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

// Both ends are included, so n segments give n + 1 points. The larger radius sets the count: a
// quarter turn at radius 12 is about 18.85 long, which gives 13 segments and 14 points.
std::vector<Vec2> arcPoints(Vec2 centre, double rx, double ry, double from, double to) {
    const double span = to - from;
    const int n = segmentsFor(std::fabs(span) * std::max(rx, ry));
    std::vector<Vec2> points;
    points.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = from + span * i / n;
        points.push_back({centre.x + rx * std::cos(t), centre.y + ry * std::sin(t)});
    }
    return points;
}

Path circle(Vec2 centre, double radius) { return ellipse(centre, radius, radius); }

Path ellipse(Vec2 centre, double rx, double ry, double rotation) {
    auto points = arcPoints({0, 0}, rx, ry, 0, 2 * kPi);
    // A full turn ends where it began, so the repeated point is dropped. Building around the
    // origin makes the rotation turn the ellipse about its own centre.
    points.pop_back();
    const Affine place = Affine::rotate(rotation).then(Affine::translate(centre.x, centre.y));
    for (Vec2& p : points) p = place(p);
    return Path(points);
}

Path rect(double x, double y, double w, double h) { return Path({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}); }

Path roundedRect(double x, double y, double w, double h, double radius) {
    // Keeps neighbouring corners from overlapping: a 100 by 20 box asked for radius 30 gets 10,
    // and its short sides become half circles.
    radius = std::min({radius, w / 2, h / 2});
    if (radius <= 0) return rect(x, y, w, h);
    std::vector<Vec2> points;
    auto corner = [&](double cx, double cy, double from) {
        auto arc = arcPoints({cx, cy}, radius, radius, from, from + kPi / 2);
        points.insert(points.end(), arc.begin(), arc.end());
    };
    corner(x + w - radius, y + radius, -kPi / 2);
    corner(x + w - radius, y + h - radius, 0);
    corner(x + radius, y + h - radius, kPi / 2);
    corner(x + radius, y + radius, kPi);
    return Path(points);
}

Path polygon(std::vector<Vec2> points) { return Path(std::move(points)); }

Path star(Vec2 centre, double outer, double inner, int points, double rotation) {
    std::vector<Vec2> corners;
    for (int i = 0; i < points * 2; ++i) {
        // The quarter turn back puts the first tip straight up. Tips and notches alternate, so
        // five points give ten corners 36 degrees apart.
        const double angle = -kPi / 2 + rotation + kPi * i / points;
        const double r = i % 2 == 0 ? outer : inner;
        corners.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
    }
    return Path(corners);
}

Path regular(Vec2 centre, double radius, int sides, double rotation) {
    std::vector<Vec2> corners;
    for (int i = 0; i < sides; ++i) {
        const double angle = -kPi / 2 + rotation + 2 * kPi * i / sides;
        corners.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return Path(corners);
}

Path heart(Vec2 centre, double size) {
    // The classic parametric heart, scaled so its width is `size`.
    std::vector<Vec2> points;
    const int n = segmentsFor(size * 3.2);
    const double scale = size / 32.0;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * kPi * i / n;
        const double s = std::sin(t);
        const double x = 16 * s * s * s;
        const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The curve spans about -17 to 12 in y, so adding 2.5 centres it, and the subtraction
        // flips it for y growing downwards.
        points.push_back({centre.x + x * scale, centre.y - (y + 2.5) * scale});
    }
    return Path(points);
}

Path ring(Vec2 centre, double outer, double inner) {
    Path path = circle(centre, outer);
    auto hole = arcPoints(centre, inner, inner, 0, 2 * kPi);
    hole.pop_back();
    path.addHole(hole);
    return path;
}

Path stroke(const std::vector<Vec2>& points, double width) {
    Path path;
    const double r = width / 2;
    // A line counts as closed when its last point repeats its first; it then gets a joint at the
    // seam instead of two round caps. A single point becomes a dot, and an empty list an empty
    // path.
    const bool closed = points.size() > 2 && distance(points.front(), points.back()) < 1e-9;
    auto normal = [r](Vec2 a, Vec2 b) {
        const double len = distance(a, b);
        return Vec2{-(b.y - a.y) / len * r, (b.x - a.x) / len * r};
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        const bool end = !closed && (i == 0 || i + 1 == points.size());
        if (end) {
            path.add(circle(points[i], r));
        } else if (points.size() > 2) {
            // The joint between two segments: where the line turns sharply a round
            // join; on a finely flattened curve two thin wedges close the gap on
            // both sides just as well, for a fraction of a circle's edges.
            const Vec2 before = points[i == 0 ? points.size() - 2 : i - 1];
            // At the seam of a closed line the first and last points coincide, so the neighbour is
            // taken one step further on, past the duplicate.
            const Vec2 after = points[i + 1 == points.size() ? 1 : i + 1];
            const Vec2 p = points[i];
            // Repeated points have no direction, and normal would divide by zero, so a circle
            // fills the joint.
            if (distance(before, p) < 1e-9 || distance(p, after) < 1e-9) {
                path.add(circle(p, r));
            } else {
                const Vec2 u = p - before, v = after - p;
                // The cosine of the turn angle: 0.985 is about 10 degrees, so a square corner,
                // with cosine 0, gets the circle.
                const double turn = (u.x * v.x + u.y * v.y) / (std::hypot(u.x, u.y) * std::hypot(v.x, v.y));
                if (turn < 0.985) {
                    path.add(circle(p, r));
                } else {
                    const Vec2 n1 = normal(before, p), n2 = normal(p, after);
                    path.add({p, p + n1, p + n2});
                    path.add({p, p - n1, p - n2});
                }
            }
        }
        if (i + 1 == points.size()) break;
        const Vec2 a = points[i];
        const Vec2 b = points[i + 1];
        if (distance(a, b) <= 1e-9) continue;
        const Vec2 n = normal(a, b);
        path.add({a + n, b + n, b - n, a - n});
    }
    return path;
}

// A full turn comes back to its start within the tolerance of stroke, so it is drawn as a loop
// without caps.
Path strokeArc(Vec2 centre, double rx, double ry, double from, double to, double width) {
    return stroke(arcPoints(centre, rx, ry, from, to), width);
}

Path line(Vec2 a, Vec2 b, double width) { return stroke({a, b}, width); }

Outline& Outline::to(Vec2 p) {
    points_.push_back(p);
    return *this;
}

Outline& Outline::quad(Vec2 control, Vec2 p) {
    // The curve starts at the last point, so the outline must already have one. The path through
    // the control point is never shorter than the curve, so it does not underestimate the length.
    const Vec2 a = points_.back();
    const int n = segmentsFor(distance(a, control) + distance(control, p));
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double u = 1 - t;
        points_.push_back(a * (u * u) + control * (2 * u * t) + p * (t * t));
    }
    return *this;
}

Outline& Outline::cubic(Vec2 c1, Vec2 c2, Vec2 p) {
    const Vec2 a = points_.back();
    const int n = segmentsFor(distance(a, c1) + distance(c1, c2) + distance(c2, p));
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const double u = 1 - t;
        points_.push_back(a * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p * (t * t * t));
    }
    return *this;
}

// The stroke is centred on the edge, so half of it falls inside the shape: a width of 4 needs a
// stroke 8 wide. Repeating the first point makes stroke see a closed line.
Path grown(const Path& shape, double width) {
    Path out = shape;
    for (const auto& contour : shape.contours()) {
        auto closed = contour;
        closed.push_back(contour.front());
        out.add(stroke(closed, width * 2));
    }
    return out;
}

// `detail` sets the point count of the circle and the heart only; the other shapes have fixed
// corners.
std::vector<Vec2> cueOutline(CanShape shape, int detail) {
    std::vector<Vec2> points;
    auto around = [&](double radius, int sides, double start) {
        for (int i = 0; i < sides; ++i) {
            const double a = start + 2 * kPi * i / sides;
            points.push_back({radius * std::cos(a), radius * std::sin(a)});
        }
    };
    switch (shape) {
        case CanShape::Circle:
            // Smaller than the square, which keeps its corners: the two must not
            // blur into each other when small.
            around(0.84, detail, kPi / 2);
            break;
        case CanShape::Square: points = {{-0.86, -0.86}, {0.86, -0.86}, {0.86, 0.86}, {-0.86, 0.86}}; break;
        case CanShape::Triangle:
            // Centred on its own middle height so it fills the same box as the others.
            points = {{0, 1.0}, {-1.0, -0.75}, {1.0, -0.75}};
            break;
        case CanShape::Star:
            for (int i = 0; i < 10; ++i) {
                const double a = kPi / 2 + kPi * i / 5;
                const double r = i % 2 == 0 ? 1.0 : 0.45;
                // Lowered a little because the top tip reaches 1.0 but the bottom ones only about
                // -0.81; the shift makes that 0.95 and -0.86.
                points.push_back({r * std::cos(a), r * std::sin(a) - 0.05});
            }
            break;
        case CanShape::Diamond: points = {{0, 1.0}, {-0.68, 0}, {0, -1.0}, {0.68, 0}}; break;
        case CanShape::Heart:
            for (int i = 0; i < detail; ++i) {
                const double t = 2 * kPi * i / detail;
                const double s = std::sin(t);
                const double x = 16 * s * s * s;
                const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
                points.push_back({x / 16.5, (y + 2.5) / 16.5});
            }
            break;
    }
    return points;
}

}  // namespace chorechamp::art
