/*
 * Turns a mesh into a picture with a small software rasteriser. Vertices are first projected to
 * find the model's extent, which fixes one scale and offset. Triangles are then drawn into depth
 * and colour buffers that hold 16 samples per output pixel, the nearest surface winning, so
 * submesh order does not decide what covers what. Averaging each block of samples gives the final
 * pixels with premultiplied alpha.
 */
#include "model_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shapes.h"

namespace chorechamp::art {

namespace {

constexpr int kSamples = 4;  // per pixel side

}  // namespace

Canvas renderModel(const Mesh& mesh, const std::vector<Color>& slotColors, int width, int height,
                   const ModelView& view) {
    const double yaw = view.yawDegrees * kPi / 180, pitch = view.pitchDegrees * kPi / 180;
    // Toward the eye, and the screen's right and up.
    const Vec3 eye{std::sin(yaw) * std::cos(pitch), std::sin(pitch), -std::cos(yaw) * std::cos(pitch)};
    // Needs a pitch short of ±90 degrees: there the eye direction is parallel to the y axis and
    // this cross product vanishes.
    const Vec3 right = normalized(cross({0, 1, 0}, eye));
    const Vec3 up = cross(eye, right);
    // The light hangs above and to the left of the viewer and turns with the view, so shading
    // looks alike from every yaw.
    const Vec3 light = normalized(eye + up * 1.2 - right * 0.6);
    // Screen position of a point, before fitting: rolled about the view axis.
    const double roll = view.rollDegrees * kPi / 180;
    const double cr = std::cos(roll), sr = std::sin(roll);
    auto project = [&](const Vec3& v) {
        // y is negated because picture rows count downward.
        const double x = dot(v, right), y = -dot(v, up);
        return Vec2{cr * x - sr * y, sr * x + cr * y};
    };

    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    for (const Vec3& v : mesh.vertices) {
        const Vec2 q = project(v);
        minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
    }
    // The tighter direction sets the scale for both, so proportions hold. With width 256, margin
    // 20 and a model 2 units wide, the width allows 216 / 2 = 108 pixels per unit, or 432 samples.
    const double scale =
        std::min((width - 2 * view.margin) / (maxX - minX), (height - 2 * view.margin) / (maxY - minY)) * kSamples;
    const double offX = width * kSamples / 2.0 - (minX + maxX) / 2 * scale;
    const double offY = height * kSamples / 2.0 - (minY + maxY) / 2 * scale;

    const int sw = width * kSamples, sh = height * kSamples;
    // Depth is measured toward the eye, so larger is nearer and minus infinity loses to any
    // surface.
    std::vector<float> depth(static_cast<std::size_t>(sw) * sh, -std::numeric_limits<float>::infinity());
    std::vector<Color> colour(static_cast<std::size_t>(sw) * sh, Color{0, 0, 0, 0});

    for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const Color base = s < slotColors.size() ? slotColors[s] : Color{0.8f, 0.8f, 0.8f, 1};
        const auto& indices = mesh.submeshes[s];
        for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
            // One corner's normal serves the whole face, since a triangle's three vertices share
            // it.
            const Vec3 n = mesh.normals[indices[t]];
            if (dot(n, eye) <= 0) continue;  // faces away: hidden behind the front faces
            const float lit = static_cast<float>(0.6 + 0.4 * std::max(0.0, dot(n, light)));
            const Color c{std::min(1.0f, base.r * lit), std::min(1.0f, base.g * lit), std::min(1.0f, base.b * lit), 1};
            Vec2 p[3];
            double z[3];
            for (int k = 0; k < 3; ++k) {
                const Vec3& v = mesh.vertices[indices[t + static_cast<std::size_t>(k)]];
                const Vec2 q = project(v);
                p[k] = {q.x * scale + offX, q.y * scale + offY};
                z[k] = dot(v, eye);
            }
            // Twice the signed area. Dividing by it below makes the weights positive inside for
            // either winding; near-zero slivers are skipped to avoid that division.
            const double area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
            if (std::fabs(area) < 1e-12) continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
            const int x1 = std::min(sw - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
            const int y1 = std::min(sh - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const double px = x + 0.5, py = y + 0.5;
                    const double w0 = ((p[1].x - px) * (p[2].y - py) - (p[1].y - py) * (p[2].x - px)) / area;
                    const double w1 = ((p[2].x - px) * (p[0].y - py) - (p[2].y - py) * (p[0].x - px)) / area;
                    const double w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    // Blending depth linearly is exact here because the projection has no
                    // perspective.
                    const float d = static_cast<float>(w0 * z[0] + w1 * z[1] + w2 * z[2]);
                    const std::size_t i = static_cast<std::size_t>(y) * sw + x;
                    if (d <= depth[i]) continue;
                    depth[i] = d;
                    colour[i] = c;
                }
            }
        }
    }

    Canvas out(width, height);
    constexpr float share = 1.0f / (kSamples * kSamples);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float* px = out.pixel(x, y);
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Color& c = colour[static_cast<std::size_t>(y * kSamples + sy) * sw + x * kSamples + sx];
                    // With 4 of 16 samples covered by red 0.8, this adds up to red 0.2 and alpha
                    // 0.25.
                    px[0] += c.r * c.a * share;
                    px[1] += c.g * c.a * share;
                    px[2] += c.b * c.a * share;
                    px[3] += c.a * share;
                }
        }
    return out;
}

}  // namespace chorechamp::art
