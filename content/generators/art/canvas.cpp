/*
 * Turns outlines into blended pixels and the finished picture into 8-bit bytes. Path keeps outer
 * contours and holes wound in opposite directions, and cover relies on those windings to work out
 * how much of each pixel lies inside. Canvas::fill blends paint by that coverage, while
 * Canvas::clip stores the coverage as a mask that later fills multiply in. The pixel buffer holds
 * premultiplied floats throughout, so fills, layers and rims share one blending formula, and rgba8
 * divides the alpha out again at the end. outlined works on top of this, growing a picture's alpha
 * channel into coloured rims.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace chorechamp::art {

// Bits above the low 24 are ignored. 0xf4c542 gives red 244/255, green 197/255 and blue 66/255.
Color hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

// Alpha is mixed along with the colour, and t is not clamped, so values outside 0..1 run past the
// two ends.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color withAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Color shade(Color c, float amount) {
    // The target takes the colour's own alpha, so mixing leaves transparency alone. A channel at
    // 0.8 becomes 0.6 for amount 0.25 and 0.85 for amount -0.25.
    const Color target = amount >= 0 ? Color{0, 0, 0, c.a} : Color{1, 1, 1, c.a};
    return mix(c, target, std::fabs(amount));
}

Affine Affine::rotate(double radians, Vec2 centre) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    // The two offsets are chosen so that the centre maps to itself: they add back what the bare
    // rotation moves it by.
    return {c, -s, centre.x - c * centre.x + s * centre.y, s, c, centre.y - s * centre.x - c * centre.y};
}

// This map acts first and n on its result, so order matters: translate(10, 0).then(scale(2, 2))
// sends x = 1 to 22, the other way round to 12.
Affine Affine::then(const Affine& n) const {
    return {n.a * a + n.b * d, n.a * b + n.b * e, n.a * c + n.b * f + n.c,
            n.d * a + n.e * d, n.d * b + n.e * e, n.d * c + n.e * f + n.f};
}

namespace {

// Shoelace sum over the closed contour; the modulo joins the last point to the first. With y
// pointing down, a positive result means clockwise on screen: (0,0), (1,0), (1,1), (0,1) gives +1.
double signedArea(const std::vector<Vec2>& contour) {
    double area = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const Vec2 p = contour[i];
        const Vec2 q = contour[(i + 1) % contour.size()];
        area += p.x * q.y - q.x * p.y;
    }
    return area / 2;
}

// Sub-rows per pixel row. Sixteen keeps shallow edges free of visible steps.
constexpr int kSubRows = 16;

// One non-horizontal side of a contour, stored top end first. Winding is +1 where the contour ran
// towards larger y and -1 where it ran back, which is all that is left of its direction.
struct Edge {
    double y0, y1;  // y0 < y1
    double x0;      // x at y0
    double slope;   // dx/dy
    int winding;
};

}  // namespace

Path& Path::add(std::vector<Vec2> contour) {
    if (contour.size() < 3) return *this;
    // Outer contours end up with positive area whatever order the caller listed them in; addHole
    // does the opposite.
    if (signedArea(contour) < 0) std::reverse(contour.begin(), contour.end());
    contours_.push_back(std::move(contour));
    return *this;
}

// A hole lowers the winding count by one, so it cuts through a single layer. Where two outer
// contours overlap, 1 + 1 - 1 still leaves the spot filled.
Path& Path::addHole(std::vector<Vec2> contour) {
    if (contour.size() < 3) return *this;
    if (signedArea(contour) > 0) std::reverse(contour.begin(), contour.end());
    contours_.push_back(std::move(contour));
    return *this;
}

// Contours are copied as they are wound, so the other path's holes remain holes here.
Path& Path::add(const Path& other) {
    contours_.insert(contours_.end(), other.contours_.begin(), other.contours_.end());
    return *this;
}

Path Path::transformed(const Affine& map) const {
    Path out;
    // A negative determinant means the map mirrors, as scale(-1, 1) does with -1 * 1 - 0.
    const bool mirrors = map.a * map.e - map.b * map.d < 0;
    for (const auto& contour : contours_) {
        std::vector<Vec2> moved;
        moved.reserve(contour.size());
        for (const Vec2 p : contour) moved.push_back(map(p));
        // A mirroring map flips every winding; flip back so holes stay holes.
        if (mirrors) std::reverse(moved.begin(), moved.end());
        // Stored directly rather than through add(), which would turn holes into outer contours.
        out.contours_.push_back(std::move(moved));
    }
    return out;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), data_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

// Sweeps sample lines downwards while keeping a list of the edges each one crosses. Sixteen lines
// add up into one row of coverage, which is then visited from left to right. A pixel is visited at
// most once per call, so clip can simply assign what it receives.
template <class Visit>
void Canvas::cover(const Path& path, Visit&& visit) const {
    std::vector<Edge> edges;
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    for (const auto& contour : path.contours()) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const Vec2 p = contour[i];
            const Vec2 q = contour[(i + 1) % contour.size()];
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            // A horizontal side would divide by zero below and adds no crossing; its neighbours
            // already bound the area. Its points still count towards the bounds.
            if (p.y == q.y) continue;
            if (p.y < q.y)
                edges.push_back({p.y, q.y, p.x, (q.x - p.x) / (q.y - p.y), 1});
            else
                edges.push_back({q.y, p.y, q.x, (p.x - q.x) / (p.y - q.y), -1});
        }
    }
    if (edges.empty()) return;
    // Sorting by top end lets nextEdge move forward only, so each edge joins the active list once.
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });

    const int rowFirst = std::max(0, static_cast<int>(std::floor(minY)));
    const int rowEnd = std::min(height_, static_cast<int>(std::ceil(maxY)) + 1);
    const int colFirst = std::max(0, static_cast<int>(std::floor(minX)));
    const int colEnd = std::min(width_, static_cast<int>(std::ceil(maxX)) + 1);
    if (rowFirst >= rowEnd || colFirst >= colEnd) return;

    // partial: the part of a sub-row span inside its end pixels; running: +w where a
    // span's whole pixels begin and -w where they end, summed along the row after.
    std::vector<double> partial(static_cast<std::size_t>(width_) + 1, 0.0);
    // The extra element is needed because a span that reaches the right edge writes its closing
    // -weight at index width_.
    std::vector<double> running(static_cast<std::size_t>(width_) + 1, 0.0);
    std::vector<const Edge*> active;
    std::vector<std::pair<double, int>> crossings;
    std::size_t nextEdge = 0;
    constexpr double weight = 1.0 / kSubRows;

    // A span from 1.25 to 3.5 adds 0.75 of the weight to pixel 1 and 0.5 to pixel 3, and marks
    // +weight at 2 and -weight at 3, so pixel 2 gets the full weight from the running sum. Long
    // spans thus cost no more than short ones.
    auto addSpan = [&](double xa, double xb) {
        xa = std::clamp(xa, 0.0, static_cast<double>(width_));
        xb = std::clamp(xb, 0.0, static_cast<double>(width_));
        if (xb <= xa) return;
        const int ia = static_cast<int>(xa);
        const int ib = static_cast<int>(xb);
        if (ia == ib) {
            partial[ia] += (xb - xa) * weight;
            return;
        }
        partial[ia] += (ia + 1 - xa) * weight;
        running[ia + 1] += weight;
        running[ib] -= weight;
        if (ib < width_) partial[ib] += (xb - ib) * weight;
    };

    for (int row = rowFirst; row < rowEnd; ++row) {
        for (int sub = 0; sub < kSubRows; ++sub) {
            // Sampled in the middle of the sub-row, so the first line of a row lies 1/32 below its
            // top.
            const double sy = row + (sub + 0.5) * weight;
            while (nextEdge < edges.size() && edges[nextEdge].y0 <= sy) active.push_back(&edges[nextEdge++]);
            // An edge counts from y0 up to but not including y1. A corner shared by two edges
            // going the same way is therefore crossed once, not twice.
            std::erase_if(active, [sy](const Edge* e) { return e->y1 <= sy; });
            crossings.clear();
            for (const Edge* e : active)
                if (e->y0 <= sy) crossings.emplace_back(e->x0 + (sy - e->y0) * e->slope, e->winding);
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            // The winding after crossing k holds up to crossing k + 1. Contours are closed, so the
            // count is back at zero after the last crossing and nothing needs filling there.
            for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
                winding += crossings[k].second;
                if (winding != 0) addSpan(crossings[k].first, crossings[k + 1].first);
            }
        }
        double sum = 0;
        for (int x = colFirst; x < colEnd; ++x) {
            sum += running[x];
            // The cap absorbs rounding in the summed weights.
            const double coverage = std::min(1.0, partial[x] + sum);
            // Both rows are cleared while being read, ready for the next pixel row.
            partial[x] = 0;
            running[x] = 0;
            if (coverage > 1e-6) visit(x, row, static_cast<float>(coverage));
        }
        // Spans can only start inside the columns of the path's bounds.
        running[colEnd] = 0;
        partial[colEnd] = 0;
        sum = 0;
    }
}

void Canvas::fill(const Path& path, Color color) {
    fill(path, [color](double, double) { return color; });
}

// Paint colours are straight; multiplying by a makes them premultiplied before they go over what
// is there. Red at half coverage on opaque white gives 1, 0.5, 0.5 with alpha still 1.
void Canvas::fill(const Path& path, const std::function<Color(double, double)>& paint) {
    cover(path, [&](int x, int y, float coverage) {
        if (!clip_.empty()) coverage *= clip_[static_cast<std::size_t>(y) * width_ + x];
        if (coverage <= 0) return;
        const Color c = paint(x + 0.5, y + 0.5);
        const float a = c.a * coverage;
        float* p = pixel(x, y);
        const float keep = 1.0f - a;
        p[0] = c.r * a + p[0] * keep;
        p[1] = c.g * a + p[1] * keep;
        p[2] = c.b * a + p[2] * keep;
        p[3] = a + p[3] * keep;
    });
}

// The mask starts at zero, so pixels the path does not reach are closed to later fills. A path
// covering nothing therefore blocks every fill, unlike an empty clip_. A second call replaces the
// first mask and does not intersect with it.
void Canvas::clip(const Path& path) {
    clip_.assign(static_cast<std::size_t>(width_) * height_, 0.0f);
    cover(path, [&](int x, int y, float coverage) { clip_[static_cast<std::size_t>(y) * width_ + x] = coverage; });
}

void Canvas::unclip() { clip_.clear(); }

// Scaling all four premultiplied channels by opacity fades the layer evenly. Pixels are matched by
// index, so the widths must agree, and the clip is not consulted.
void Canvas::draw(const Canvas& layer, float opacity) {
    for (std::size_t i = 0; i + 3 < data_.size() && i + 3 < layer.data_.size(); i += 4) {
        const float keep = 1.0f - layer.data_[i + 3] * opacity;
        for (std::size_t k = 0; k < 4; ++k) data_[i + k] = layer.data_[i + k] * opacity + data_[i + k] * keep;
    }
}

std::vector<std::uint8_t> Canvas::rgba8() const {
    std::vector<std::uint8_t> out(data_.size());
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < data_.size(); i += 4) {
        const float a = data_[i + 3];
        // This also keeps the division below away from zero alpha.
        if (a <= 0.5f / 255.0f) continue;  // fully clear pixels stay 0,0,0,0
        // Half-transparent red is held as 0.5, 0, 0, 0.5 and comes out as 255, 0, 0, 128.
        for (std::size_t k = 0; k < 3; ++k) out[i + k] = byte(data_[i + k] / a);
        out[i + 3] = byte(a);
    }
    return out;
}

namespace {

// The silhouette widened by `radius`: each pixel takes the strongest alpha within
// that distance, softened over the last pixel so the new edge is anti-aliased too.
std::vector<float> dilate(const std::vector<float>& alpha, int width, int height, double radius) {
    // Weights stay above zero up to radius + 0.5, so the search square must reach that far.
    const int reach = static_cast<int>(std::ceil(radius + 0.5));
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            // With radius 2, a neighbour at distance 1 counts fully, one at distance 2 counts half
            // and one at distance 2.5 or more is left out.
            const double w = std::clamp(radius + 0.5 - std::hypot(dx, dy), 0.0, 1.0);
            if (w > 0) taps.push_back({dx, dy, static_cast<float>(w)});
        }
    std::vector<float> out(alpha.size(), 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float best = 0;
            for (const Tap& t : taps) {
                const int sx = x + t.dx, sy = y + t.dy;
                // Neighbours outside the canvas are skipped and the picture does not grow, so art
                // needs an empty margin as wide as its rims.
                if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
                best = std::max(best, alpha[static_cast<std::size_t>(sy) * width + sx] * t.weight);
                if (best >= 1.0f) break;
            }
            out[static_cast<std::size_t>(y) * width + x] = best;
        }
    return out;
}

}  // namespace

// Rings of width 3 and 2 are painted as a growth of 5 in the second colour, then a growth of 3 in
// the first. Each growth starts from the art's own alpha, not from the previous ring. With no
// rings the result is a copy of the art.
Canvas outlined(const Canvas& art, const std::vector<std::pair<double, Color>>& rings) {
    const int w = art.width(), h = art.height();
    std::vector<float> alpha(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) alpha[static_cast<std::size_t>(y) * w + x] = art.pixel(x, y)[3];
    Canvas out(w, h);
    double total = 0;
    for (const auto& ring : rings) total += ring.first;
    // Outermost ring first, each next one over it, then the art on top.
    for (auto ring = rings.rbegin(); ring != rings.rend(); ++ring) {
        const std::vector<float> grown = dilate(alpha, w, h, total);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float a = grown[static_cast<std::size_t>(y) * w + x] * ring->second.a;
                if (a <= 0) continue;
                float* p = out.pixel(x, y);
                const float keep = 1 - a;
                p[0] = ring->second.r * a + p[0] * keep;
                p[1] = ring->second.g * a + p[1] * keep;
                p[2] = ring->second.b * a + p[2] * keep;
                p[3] = a + p[3] * keep;
            }
        // Taking off this ring's width leaves the outer distance of the next ring inwards.
        total -= ring->first;
    }
    out.draw(art);
    return out;
}

}  // namespace chorechamp::art
