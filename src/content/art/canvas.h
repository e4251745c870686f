#pragma once
// A small software rasteriser that draws anti-aliased shapes into an engine::Image.
//
// Every shape is a signed distance function (negative inside, in the shape's own units); a pixel's
// coverage is how far its centre lies inside the edge, clamped to one pixel, which gives smooth
// analytic edges without supersampling. Shapes are drawn through a similarity transform
// (translate, rotate, uniform scale) so a generator can draw a petal once and rotate it around.
// Colours are straight alpha; compositing handles transparent targets correctly.

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>
#include <vector>

#include "content/art/color.h"
#include "engine/image.h"

namespace content::art {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTau = 2.0f * kPi;

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
};

inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline Vec2 Normalized(Vec2 v) {
    const float len = Length(v);
    return len > 1e-8f ? v / len : Vec2{0.0f, 0.0f};
}
// Point on a circle: angle in radians, 0 = +x, growing clockwise on screen (rows go down).
inline Vec2 Polar(Vec2 centre, float radius, float angle) {
    return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

struct Rect {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;

    static Rect FromCentre(Vec2 c, float halfW, float halfH) {
        return {c.x - halfW, c.y - halfH, c.x + halfW, c.y + halfH};
    }
    static Rect FromSize(float x, float y, float w, float h) { return {x, y, x + w, y + h}; }
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    Vec2 Centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    Rect Inset(float d) const { return {x0 + d, y0 + d, x1 - d, y1 - d}; }
    Rect Offset(float dx, float dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
};

// Signed distance functions: negative inside, zero on the edge, in the caller's units.
namespace sdf {
inline float Circle(Vec2 p, Vec2 c, float r) { return Length(p - c) - r; }
// Ellipse: a close approximation (exact on the axes), good enough for one-pixel anti-aliasing.
inline float Ellipse(Vec2 p, Vec2 c, Vec2 radii) {
    const Vec2 q = p - c;
    const float k0 = Length({q.x / radii.x, q.y / radii.y});
    const float k1 = Length({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
    if (k1 < 1e-8f) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0f) / k1;
}
inline float RoundedBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    const float r = std::min({radius, half.x, half.y});
    const Vec2 q{std::fabs(p.x - centre.x) - half.x + r, std::fabs(p.y - centre.y) - half.y + r};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
inline float RoundedRect(Vec2 p, const Rect& r, float radius) {
    return RoundedBox(p, r.Centre(), {r.Width() * 0.5f, r.Height() * 0.5f}, radius);
}
// Unsigned distance to the segment ab.
inline float Segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const float len2 = Dot(ba, ba);
    const float h = len2 > 1e-12f ? std::clamp(Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return Length(pa - ba * h);
}
inline float Capsule(Vec2 p, Vec2 a, Vec2 b, float halfWidth) { return Segment(p, a, b) - halfWidth; }
// Unsigned distance to the circular arc from angle a0 to a1 (radians, a1 > a0, clockwise on screen).
float Arc(Vec2 p, Vec2 c, float radius, float a0, float a1);
// Signed distance to a simple polygon (either winding).
float Polygon(Vec2 p, std::span<const Vec2> points);
// Unsigned distance to an open polyline.
float Polyline(Vec2 p, std::span<const Vec2> points);
// A heart `size` tall centred on c, point down.
float Heart(Vec2 p, Vec2 c, float size);

inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
// Blends two shapes with a fillet of size k (blobby joins for creatures and slime).
inline float SmoothUnion(float a, float b, float k) {
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1.0f - h);
}
}  // namespace sdf

// What a shape is filled with: a colour, a gradient or a pattern, evaluated in the shape's units.
enum class PaintKind { Solid, Linear, Radial, Stripes, Checker, Dots };

class Paint {
public:
    struct Stop {
        float at;
        Color color;
    };

    Paint(const Color& c) : kind_(PaintKind::Solid) { stops_[0] = {0.0f, c}; }  // NOLINT: implicit on purpose

    // Gradients take two to four stops at increasing positions in 0..1.
    static Paint Linear(Vec2 from, Vec2 to, std::initializer_list<Stop> stops);
    static Paint Linear(Vec2 from, Vec2 to, const Color& a, const Color& b) {
        return Linear(from, to, {{0, a}, {1, b}});
    }
    static Paint Radial(Vec2 centre, float radius, std::initializer_list<Stop> stops);
    static Paint Radial(Vec2 centre, float radius, const Color& inner, const Color& outer) {
        return Radial(centre, radius, {{0, inner}, {1, outer}});
    }
    // Bands of `a` (duty fraction of each period) and `b`, running across direction `angle`.
    static Paint Stripes(const Color& a, const Color& b, float period, float angle, float duty = 0.5f, Vec2 origin = {});
    static Paint Checker(const Color& a, const Color& b, float cell, Vec2 origin = {});
    // Dots of `dot` on `background`; staggered rows form a hexagonal layout.
    static Paint Dots(const Color& background, const Color& dot, float spacing, float radius, bool staggered = true,
                      Vec2 origin = {});

    PaintKind Kind() const { return kind_; }
    bool IsSolid() const { return kind_ == PaintKind::Solid; }
    const Color& SolidColor() const { return stops_[0].color; }
    // Colour at point p; `pixel` is the size of one pixel in the same units (for pattern edges).
    Color At(Vec2 p, float pixel) const;

private:
    Color GradientAt(float t) const;

    PaintKind kind_ = PaintKind::Solid;
    std::array<Stop, 4> stops_{};
    int stopCount_ = 1;
    Vec2 p0_{};
    Vec2 p1_{};
    float length_ = 1.0f;  // gradient length, pattern period, cell size
    float radius_ = 0.0f;  // dot radius, stripe duty
    bool staggered_ = false;
};

// How a drawn colour combines with what is already there.
enum class Blend {
    Over,    // normal painting
    Atop,    // paint only where the picture already has alpha (patterns and shading on a shape)
    Behind,  // paint under what is there (outlines and shadows added afterwards)
    Erase,   // cut away alpha (holes, cut-outs)
    Add,     // add light (glows, sparkles)
};

// Maps shape units to pixels: device = M * local + t, with M a rotation times a uniform scale.
struct Transform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;  // columns (a, b) and (c, d)
    float tx = 0.0f, ty = 0.0f;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Transform Inverse() const;
    float Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

class Canvas {
public:
    explicit Canvas(engine::Image& target);

    int Width() const { return target_.width; }
    int Height() const { return target_.height; }
    engine::Image& Target() { return target_; }

    // State: transform, blend mode and opacity, saved and restored as a stack.
    void Save();
    void Restore();
    void Translate(float dx, float dy);
    void Rotate(float radians);
    void Scale(float s);
    void SetBlend(Blend blend) { state_.blend = blend; }
    Blend GetBlend() const { return state_.blend; }
    void SetAlpha(float alpha) { state_.alpha = std::clamp(alpha, 0.0f, 1.0f); }
    float GetAlpha() const { return state_.alpha; }
    const Transform& GetTransform() const { return state_.transform; }

    // Sets every pixel (ignores transform and blend).
    void Clear(const Color& c = palette::kTransparent);
    // Paints the whole picture with the current blend.
    void Fill(const Paint& paint);

    void FillRect(const Rect& r, const Paint& paint);
    void FillCircle(Vec2 c, float radius, const Paint& paint);
    void FillEllipse(Vec2 c, Vec2 radii, const Paint& paint);
    // A ring centred on `radius`, `width` wide.
    void StrokeCircle(Vec2 c, float radius, float width, const Paint& paint);
    void FillRoundedRect(const Rect& r, float radius, const Paint& paint);
    void StrokeRoundedRect(const Rect& r, float radius, float width, const Paint& paint);
    // A line with round caps (a capsule).
    void Line(Vec2 a, Vec2 b, float width, const Paint& paint);
    void Polyline(std::span<const Vec2> points, float width, const Paint& paint);
    void FillPolygon(std::span<const Vec2> points, const Paint& paint);
    void StrokePolygon(std::span<const Vec2> points, float width, const Paint& paint);
    void StrokeArc(Vec2 c, float radius, float a0, float a1, float width, const Paint& paint);

    // Draws a shape given by any signed distance function over `bounds` (local units).
    template <class Sdf>
    void FillSdf(const Rect& bounds, Sdf&& sdf, const Paint& paint);
    // The same shape twice: grown by `outlineWidth` in `outline`, then filled.
    template <class Sdf>
    void FillSdfOutlined(const Rect& bounds, Sdf&& sdf, const Paint& fill, const Color& outline, float outlineWidth);

    // Composites another picture with its top-left corner at pixel (x, y); ignores the transform.
    void DrawImage(const engine::Image& src, int x, int y);
    // Composites a picture scaled into the pixel rectangle `dest` (bilinear; box-filtered when
    // shrinking a lot). Ignores the transform.
    void DrawImageScaled(const engine::Image& src, const Rect& dest);

    // Low-level: blends one colour into pixel (x, y) with `coverage` in 0..1.
    void BlendPixel(int x, int y, const Color& color, float coverage);

private:
    struct State {
        Transform transform;
        Blend blend = Blend::Over;
        float alpha = 1.0f;
    };
    struct PixelBox {
        int x0, y0, x1, y1;  // half-open
    };
    PixelBox DeviceBox(const Rect& local, float growPixels) const;
    static void BlendInto(std::uint8_t* px, const Color& color, float coverage, Blend blend);

    engine::Image& target_;
    State state_;
    std::vector<State> stack_;
};

template <class Sdf>
void Canvas::FillSdf(const Rect& bounds, Sdf&& sdf, const Paint& paint) {
    const PixelBox box = DeviceBox(bounds, 1.5f);
    if (box.x0 >= box.x1 || box.y0 >= box.y1 || state_.alpha <= 0.0f) return;
    const Transform inv = state_.transform.Inverse();
    const float scale = state_.transform.Scale();
    const float pixel = scale > 0.0f ? 1.0f / scale : 1.0f;
    const bool solid = paint.IsSolid();
    Color color = paint.SolidColor();
    const Blend blend = state_.blend;
    const float alpha = state_.alpha;
    // Fully covered pixels of an opaque solid colour painted normally are simply replaced.
    const bool opaqueFill = solid && blend == Blend::Over && color.a * alpha >= 1.0f;
    const Rgba8 opaque = ToRgba8(color);
    for (int y = box.y0; y < box.y1; ++y) {
        Vec2 local = inv.Apply({static_cast<float>(box.x0) + 0.5f, static_cast<float>(y) + 0.5f});
        std::uint8_t* px = target_.Pixel(box.x0, y);
        for (int x = box.x0; x < box.x1; ++x, px += 4, local.x += inv.a, local.y += inv.b) {
            const float coverage = 0.5f - sdf(local) * scale;
            if (coverage <= 0.0f) continue;
            if (opaqueFill && coverage >= 1.0f) {
                px[0] = opaque.r;
                px[1] = opaque.g;
                px[2] = opaque.b;
                px[3] = 255;
                continue;
            }
            if (!solid) color = paint.At(local, pixel);
            BlendInto(px, color, std::min(coverage, 1.0f) * alpha, blend);
        }
    }
}

template <class Sdf>
void Canvas::FillSdfOutlined(const Rect& bounds, Sdf&& sdf, const Paint& fill, const Color& outline, float outlineWidth) {
    const Rect grown{bounds.x0 - outlineWidth, bounds.y0 - outlineWidth, bounds.x1 + outlineWidth,
                     bounds.y1 + outlineWidth};
    FillSdf(
        grown, [&](Vec2 p) { return sdf(p) - outlineWidth; }, outline);
    FillSdf(bounds, sdf, fill);
}

// Points of a regular polygon or a star (alternating outer and inner radius when inner > 0).
std::vector<Vec2> RegularPolygon(Vec2 centre, float radius, int sides, float rotation = -kPi / 2.0f);
std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int points, float rotation = -kPi / 2.0f);

}  // namespace content::art
