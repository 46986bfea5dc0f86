// Canvas: the RGBA picture every sprite generator paints into, and Path, the outline
// it fills. Filling is a scanline coverage rasteriser: each pixel row is sampled on
// sixteen sub-rows and every sub-row's inside spans are measured exactly along x, so
// edges come out anti-aliased without supersampling the whole picture. The sprite
// drawing code (sprites_*.cpp) and the 3D icon renderer (model_view.cpp) call it.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace chorechamp::art {

struct Vec2 {
    double x = 0;
    double y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }

// Straight (not premultiplied) colour, each part 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};
// 0xRRGGBB.
Color hex(std::uint32_t rgb, float alpha = 1.0f);
Color mix(Color a, Color b, float t);
Color withAlpha(Color c, float alpha);
// Darker (amount > 0) or lighter (amount < 0) by mixing with black or white.
Color shade(Color c, float amount);

// A 2D affine map: x' = a*x + b*y + c, y' = d*x + e*y + f.
struct Affine {
    double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
    Vec2 operator()(Vec2 p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
    static Affine translate(double x, double y) { return {1, 0, x, 0, 1, y}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, 0, sy, 0}; }
    // Turns by `radians` around `centre` (clockwise on screen, since y points down).
    static Affine rotate(double radians, Vec2 centre = {});
    Affine then(const Affine& next) const;
};

// Closed outlines filled with the non-zero rule. The shape builders hand out outer
// contours all wound the same way, so overlapping pieces add up; a contour added as a
// hole is wound the other way and cuts out what it covers.
class Path {
public:
    Path() = default;
    explicit Path(std::vector<Vec2> contour) { add(std::move(contour)); }

    Path& add(std::vector<Vec2> contour);
    Path& addHole(std::vector<Vec2> contour);
    Path& add(const Path& other);
    Path transformed(const Affine& map) const;

    const std::vector<std::vector<Vec2>>& contours() const { return contours_; }

private:
    std::vector<std::vector<Vec2>> contours_;
};

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    void fill(const Path& path, Color color);
    // A paint that varies over the picture (gradients, stripes): called per covered
    // pixel with the pixel's centre.
    void fill(const Path& path, const std::function<Color(double x, double y)>& paint);
    // Later fills only reach inside `path` (one clip at a time); none lifts the clip.
    void clip(const Path& path);
    void unclip();

    // Draws a whole other canvas over this one (both the same size).
    void draw(const Canvas& layer, float opacity = 1.0f);

    // Premultiplied colour of one pixel, for the renderer and the outline pass.
    const float* pixel(int x, int y) const { return &data_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }
    float* pixel(int x, int y) { return &data_[(static_cast<std::size_t>(y) * width_ + x) * 4]; }

    // 8-bit straight RGBA, rows top to bottom, as PNG files want it.
    std::vector<std::uint8_t> rgba8() const;

private:
    // Coverage (0..1) of every pixel of `path`, row by row over its clipped bounds;
    // `visit` gets x, y, coverage for each pixel with coverage above zero.
    template <class Visit>
    void cover(const Path& path, Visit&& visit) const;

    int width_;
    int height_;
    std::vector<float> data_;
    std::vector<float> clip_;  // empty: no clip
};

// `art` with rims around its silhouette: each ring (width, colour) lies outside the
// ones before it, a sticker-like edge that keeps an item readable on any background.
Canvas outlined(const Canvas& art, const std::vector<std::pair<double, Color>>& rings);

}  // namespace chorechamp::art
