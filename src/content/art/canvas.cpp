/*
 * Turns shapes, paints and images into blended RGBA pixels. The shape methods of Canvas pair a
 * bounding rectangle with a distance lambda in local units and hand both to FillSdf, which gets
 * its pixel range from DeviceBox, maps pixel centres back through Transform::Inverse, and asks
 * Paint::At for a colour unless the paint is solid. BlendInto then composites that colour, and the
 * image drawing methods and BlendPixel end there too, without using the transform. Transform,
 * blend mode and opacity live in one state that Save and Restore stack, so they must be set before
 * the drawing call they should affect.
 */
#include "content/art/canvas.h"

#include <cmath>
#include <limits>

namespace content::art {
namespace sdf {

// Needs a1 > a0, because only the point's angle is wrapped, to start at a0. With a0 = -pi/2 and a1
// = pi/2, a point at -3pi/4 becomes 5pi/4, which is past a1, so it is measured to the ends of the
// arc. A sweep of a full turn or more accepts every angle and acts as a whole ring.
float Arc(Vec2 p, Vec2 c, float radius, float a0, float a1) {
    const Vec2 q = p - c;
    float angle = std::atan2(q.y, q.x);
    // Bring the angle into [a0, a0 + tau).
    while (angle < a0) angle += kTau;
    while (angle >= a0 + kTau) angle -= kTau;
    // Inside the sweep the nearest arc point lies on the same ray from the centre, so the radial
    // difference is the distance. Elsewhere the nearer end point decides, which gives strokes
    // round ends.
    if (angle <= a1) return std::fabs(Length(q) - radius);
    const float toStart = Length(p - Polar(c, radius, a0));
    const float toEnd = Length(p - Polar(c, radius, a1));
    return std::min(toStart, toEnd);
}

// Keeps the smallest squared distance over the edges, takes one square root at the end, and makes
// the result negative when the even-odd test says inside. Fewer than three points return a huge
// distance, so FillSdf finds no coverage and draws nothing.
float Polygon(Vec2 p, std::span<const Vec2> points) {
    const std::size_t n = points.size();
    if (n < 3) return std::numeric_limits<float>::max();
    float best = Dot(p - points[0], p - points[0]);
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is included and callers need
    // not repeat the first point.
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = points[j] - points[i];
        const Vec2 w = p - points[i];
        const float len2 = Dot(e, e);
        // Position of the nearest point along the edge, held to its ends. Duplicate neighbouring
        // points give a zero-length edge, where h = 0 avoids a division by zero and measures to
        // the point itself.
        const float h = len2 > 1e-12f ? std::clamp(Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
        const Vec2 b = w - e * h;
        best = std::min(best, Dot(b, b));
        // Crossing test for the even-odd inside flag.
        const bool c1 = p.y >= points[i].y;
        // One comparison includes equality and the other does not, so a vertex exactly level with
        // p is not counted twice where two edges pass through that height.
        const bool c2 = p.y < points[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
    }
    const float d = std::sqrt(best);
    return inside ? -d : d;
}

// No points give a huge distance, so nothing is drawn; a single point gives the distance to it, so
// a stroke becomes a round dot.
float Polyline(Vec2 p, std::span<const Vec2> points) {
    if (points.empty()) return std::numeric_limits<float>::max();
    if (points.size() == 1) return Length(p - points[0]);
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 1; i < points.size(); ++i) best = std::min(best, Segment(p, points[i - 1], points[i]));
    return best;
}

float Heart(Vec2 p, Vec2 c, float size) {
    // Classic two-lobe heart in a unit frame with the point at the origin and y up.
    const float s = size / 1.1f;
    // Folding x with fabs lets one half serve for both. The 0.55 shift centres the shape on c:
    // with size 44, s is 40 and the bottom point falls at c.y + 22.
    Vec2 q{std::fabs(p.x - c.x) / s, (c.y - p.y) / s + 0.55f};
    auto dot2 = [](Vec2 v) { return Dot(v, v); };
    // Above the line x + y = 1 the nearest edge is the round lobe, a circle about (0.25, 0.75)
    // with radius sqrt(2)/4.
    if (q.y + q.x > 1.0f) return (std::sqrt(dot2(q - Vec2{0.25f, 0.75f})) - 0.35355339f) * s;
    const float m = std::max(q.x + q.y, 0.0f) * 0.5f;
    // Below that line the nearest edge is either the notch at (0, 1) or the straight flank along x
    // = y, whose closest point is (m, m). Points with x > y lie outside the flank, which sets the
    // sign, and multiplying by s returns to the caller's units.
    const float d = std::sqrt(std::min(dot2(q - Vec2{0.0f, 1.0f}), dot2(q - Vec2{m, m})));
    return d * (q.x > q.y ? 1.0f : -1.0f) * s;
}

}  // namespace sdf

// ---- Paint -------------------------------------------------------------------------------------

namespace {

Paint::Stop ClampStop(const Paint::Stop& s) { return {std::clamp(s.at, 0.0f, 1.0f), s.color}; }

float Fract(float v) { return v - std::floor(v); }

// Full coverage half a pixel inside the edge, none half a pixel outside, and 0.5 on it. With pixel
// = 0.5, a distance of -0.125 gives 0.75.
float SmoothCoverage(float signedDistance, float pixel) {
    return std::clamp(0.5f - signedDistance / pixel, 0.0f, 1.0f);
}

}  // namespace

Paint Paint::Linear(Vec2 from, Vec2 to, std::initializer_list<Stop> stops) {
    // Starting from a transparent solid paint means that an empty stop list still leaves one valid
    // stop, which the count is raised to below.
    Paint p(palette::kTransparent);
    p.kind_ = PaintKind::Linear;
    p.p0_ = from;
    p.p1_ = to;
    p.stopCount_ = 0;
    for (const Stop& s : stops) {
        // stops_ holds four entries, so further stops are dropped. Positions are clamped but not
        // sorted; GradientAt relies on the caller's increasing order.
        if (p.stopCount_ == 4) break;
        p.stops_[static_cast<std::size_t>(p.stopCount_++)] = ClampStop(s);
    }
    if (p.stopCount_ == 0) p.stopCount_ = 1;
    const Vec2 d = to - from;
    // This is the squared length, because At divides an unnormalised dot product by it. The floor
    // avoids dividing by zero when both ends coincide.
    p.length_ = std::max(Dot(d, d), 1e-8f);
    return p;
}

Paint Paint::Radial(Vec2 centre, float radius, std::initializer_list<Stop> stops) {
    // Linear is borrowed only to store the stops and the centre; its length_ must then be replaced
    // by the plain radius that At expects.
    Paint p = Linear(centre, centre, stops);
    p.kind_ = PaintKind::Radial;
    p.length_ = std::max(radius, 1e-4f);
    return p;
}

// Reuses fields with other meanings: p1_ is a unit direction rather than a point, and radius_ is
// the fraction of the period given to colour a.
Paint Paint::Stripes(const Color& a, const Color& b, float period, float angle, float duty, Vec2 origin) {
    Paint p(a);
    p.kind_ = PaintKind::Stripes;
    p.stops_[1] = {1.0f, b};
    p.stopCount_ = 2;
    p.p0_ = origin;
    p.p1_ = {std::cos(angle), std::sin(angle)};
    p.length_ = std::max(period, 1e-3f);
    p.radius_ = std::clamp(duty, 0.0f, 1.0f);
    return p;
}

Paint Paint::Checker(const Color& a, const Color& b, float cell, Vec2 origin) {
    Paint p(a);
    p.kind_ = PaintKind::Checker;
    p.stops_[1] = {1.0f, b};
    p.stopCount_ = 2;
    p.p0_ = origin;
    p.length_ = std::max(cell, 1e-3f);
    return p;
}

Paint Paint::Dots(const Color& background, const Color& dot, float spacing, float radius, bool staggered, Vec2 origin) {
    Paint p(background);
    p.kind_ = PaintKind::Dots;
    p.stops_[1] = {1.0f, dot};
    p.stopCount_ = 2;
    p.p0_ = origin;
    p.length_ = std::max(spacing, 1e-3f);
    p.radius_ = radius;
    p.staggered_ = staggered;
    return p;
}

Color Paint::GradientAt(float t) const {
    if (stopCount_ <= 1 || t <= stops_[0].at) return stops_[0].color;
    for (int i = 1; i < stopCount_; ++i) {
        const Stop& s1 = stops_[static_cast<std::size_t>(i)];
        if (t <= s1.at) {
            const Stop& s0 = stops_[static_cast<std::size_t>(i - 1)];
            const float span = s1.at - s0.at;
            return Lerp(s0.color, s1.color, span > 1e-6f ? (t - s0.at) / span : 1.0f);
        }
    }
    return stops_[static_cast<std::size_t>(stopCount_ - 1)].color;
}

Color Paint::At(Vec2 p, float pixel) const {
    switch (kind_) {
        case PaintKind::Solid: return stops_[0].color;
        case PaintKind::Linear: {
            // Projects p onto the gradient line, giving 0 at the start and 1 at the end. From (0,
            // 0) to (10, 0), the point (5, 3) gives 50 / 100 = 0.5.
            const float t = Dot(p - p0_, p1_ - p0_) / length_;
            return GradientAt(std::clamp(t, 0.0f, 1.0f));
        }
        case PaintKind::Radial: return GradientAt(std::clamp(Length(p - p0_) / length_, 0.0f, 1.0f));
        case PaintKind::Stripes: {
            // Counts periods along the stripe direction. With period 10 and duty 0.3, a point 12
            // units along gives u = 1.2, f = 2 and a band 3 wide, so d is -1 and the point lies
            // inside colour a.
            const float u = Dot(p - p0_, p1_) / length_;
            const float f = Fract(u) * length_;  // position within the period, in units
            const float duty = radius_ * length_;
            // Signed distance to the band of colour a: negative inside [0, duty).
            const float d = f < duty ? -std::min(f, duty - f) : std::min(f - duty, length_ - f);
            return Lerp(stops_[1].color, stops_[0].color, SmoothCoverage(d, pixel));
        }
        case PaintKind::Checker: {
            const Vec2 q = (p - p0_) / length_;
            const float fx = Fract(q.x), fy = Fract(q.y);
            // floor before the cast keeps the pattern regular across the origin. At q = (-0.5,
            // 0.5) the sum is -1, which is odd, whereas truncation would give 0 and join two cells
            // of the same colour.
            const bool odd = ((static_cast<int>(std::floor(q.x)) + static_cast<int>(std::floor(q.y))) & 1) != 0;
            // Distance to the nearest cell edge, so the squares meet with soft edges.
            const float edge = std::min({fx, 1.0f - fx, fy, 1.0f - fy}) * length_;
            const float t = SmoothCoverage(-edge, pixel);
            const Color& mine = odd ? stops_[1].color : stops_[0].color;
            return Lerp(Lerp(stops_[0].color, stops_[1].color, 0.5f), mine, t);
        }
        case PaintKind::Dots: {
            const Vec2 q = p - p0_;
            // The factor is sqrt(3)/2. Together with the half-spacing shift of odd rows it puts
            // neighbouring dots in adjacent rows exactly one spacing apart.
            const float rowH = staggered_ ? length_ * 0.8660254f : length_;
            const float row = std::floor(q.y / rowH);
            float best = std::numeric_limits<float>::max();
            // The nearest centre is always in the row at or above the point or in the next one
            // down, so two rows are enough. Taking the minimum also merges overlapping dots into
            // one shape.
            for (int dr = 0; dr <= 1; ++dr) {
                const float r = row + static_cast<float>(dr);
                const float shift = (staggered_ && (static_cast<int>(r) & 1) != 0) ? length_ * 0.5f : 0.0f;
                const float col = std::round((q.x - shift) / length_);
                for (int dc = -1; dc <= 1; ++dc) {
                    const Vec2 c{(col + static_cast<float>(dc)) * length_ + shift, r * rowH};
                    best = std::min(best, Length(q - c));
                }
            }
            return Lerp(stops_[0].color, stops_[1].color, SmoothCoverage(best - radius_, pixel));
        }
    }
    return stops_[0].color;
}

// ---- Transform ---------------------------------------------------------------------------------

Transform Transform::Inverse() const {
    const float det = a * d - b * c;
    // A matrix that cannot be inverted gets a zero factor instead of a division by zero, and the
    // result then maps every point to the origin.
    const float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    Transform t;
    t.a = d * inv;
    t.b = -b * inv;
    t.c = -c * inv;
    t.d = a * inv;
    // Uses the inverted matrix entries, so these two lines must follow the four above. With scale
    // 2 and tx = 10, t.a is 0.5 and the new tx is -5, which takes device x 10 back to 0.
    t.tx = -(t.a * tx + t.c * ty);
    t.ty = -(t.b * tx + t.d * ty);
    return t;
}

// ---- Canvas ------------------------------------------------------------------------------------

Canvas::Canvas(engine::Image& target) : target_(target) {}

// Copies the transform, blend mode and opacity together, so a matching Restore undoes changes to
// all three.
void Canvas::Save() { stack_.push_back(state_); }

void Canvas::Restore() {
    // A Restore without a matching Save leaves the state as it is.
    if (stack_.empty()) return;
    state_ = stack_.back();
    stack_.pop_back();
}

// The offset is in current local units and axes, so order matters: after Scale(2), Translate(3, 0)
// moves the origin by 6 pixels.
void Canvas::Translate(float dx, float dy) {
    Transform& t = state_.transform;
    t.tx += t.a * dx + t.c * dy;
    t.ty += t.b * dx + t.d * dy;
}

// Turns about the current local origin, since tx and ty stay unchanged; translate first to choose
// the pivot. The four results are computed before any is stored, because each needs old values
// from both columns.
void Canvas::Rotate(float radians) {
    Transform& t = state_.transform;
    const float cs = std::cos(radians), sn = std::sin(radians);
    const float a = t.a * cs + t.c * sn;
    const float b = t.b * cs + t.d * sn;
    const float c = -t.a * sn + t.c * cs;
    const float d = -t.b * sn + t.d * cs;
    t.a = a;
    t.b = b;
    t.c = c;
    t.d = d;
}

// One factor for both axes keeps the matrix a similarity, which FillSdf needs to convert distances
// to pixels with a single number.
void Canvas::Scale(float s) {
    Transform& t = state_.transform;
    t.a *= s;
    t.b *= s;
    t.c *= s;
    t.d *= s;
}

void Canvas::Clear(const Color& c) {
    const Rgba8 px = ToRgba8(c);
    // The i + 3 bound keeps writes inside the buffer when it is empty or its length is not a
    // multiple of four.
    for (std::size_t i = 0; i + 3 < target_.rgba.size(); i += 4) {
        target_.rgba[i] = px.r;
        target_.rgba[i + 1] = px.g;
        target_.rgba[i + 2] = px.b;
        target_.rgba[i + 3] = px.a;
    }
}

// Transforms all four corners, because under rotation any of them may be the outermost. The margin
// in pixels leaves room for the soft edge.
Canvas::PixelBox Canvas::DeviceBox(const Rect& local, float growPixels) const {
    const Transform& t = state_.transform;
    const Vec2 corners[4] = {t.Apply({local.x0, local.y0}), t.Apply({local.x1, local.y0}),
                             t.Apply({local.x0, local.y1}), t.Apply({local.x1, local.y1})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // Clamping both ends to the target collapses a box that is wholly outside it: on a width of
    // 100, a box from 120 to 150 becomes 100 to 100, which FillSdf skips.
    auto clampI = [](float v, int hi) { return std::clamp(static_cast<int>(std::floor(v)), 0, hi); };
    // The upper bounds are exclusive, hence the extra 1 before rounding down. With maxX = 7.2 and
    // a margin of 1.5, the bound is 9 and the last column is 8.
    return PixelBox{clampI(minX - growPixels, target_.width), clampI(minY - growPixels, target_.height),
                    clampI(maxX + growPixels + 1.0f, target_.width), clampI(maxY + growPixels + 1.0f, target_.height)};
}

// Expects px to point at four writable bytes in RGBA order. Stored colours are not premultiplied,
// so modes that change alpha by adding paint must divide the weighted colours by the new alpha.
void Canvas::BlendInto(std::uint8_t* px, const Color& color, float coverage, Blend blend) {
    constexpr float k = 1.0f / 255.0f;
    const float sa = std::clamp(color.a * coverage, 0.0f, 1.0f);
    if (sa <= 0.0f) return;
    auto to8 = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // An empty pixel's stored colour must not leak into the mix. Atop and Erase are left out
    // because they must not create alpha where there is none.
    if (px[3] == 0 && (blend == Blend::Over || blend == Blend::Behind || blend == Blend::Add)) {
        // Onto an empty pixel every adding mode gives the source colour at its own alpha.
        px[0] = to8(color.r);
        px[1] = to8(color.g);
        px[2] = to8(color.b);
        px[3] = to8(sa);
        return;
    }
    const float da = px[3] * k;
    float outA = da;
    float r = px[0] * k, g = px[1] * k, b = px[2] * k;
    switch (blend) {
        // The old colour counts only as far as the new one lets it through. Half-transparent paint
        // on a half-transparent pixel gives alpha 0.75, with weights 2/3 for the new colour and
        // 1/3 for the old.
        case Blend::Over: {
            outA = sa + da * (1.0f - sa);
            if (outA <= 1e-6f) return;
            const float wd = da * (1.0f - sa) / outA;
            const float ws = sa / outA;
            r = color.r * ws + r * wd;
            g = color.g * ws + g * wd;
            b = color.b * ws + b * wd;
            break;
        }
        // outA keeps the old alpha, so shading cannot spill past the shape already drawn.
        case Blend::Atop:
            if (da <= 0.0f) return;
            r += (color.r - r) * sa;
            g += (color.g - g) * sa;
            b += (color.b - b) * sa;
            break;
        // The new colour fills only the alpha that is still free; on an opaque pixel ws is 0 and
        // nothing changes.
        case Blend::Behind: {
            outA = da + sa * (1.0f - da);
            if (outA <= 1e-6f) return;
            const float wd = da / outA;
            const float ws = sa * (1.0f - da) / outA;
            r = r * wd + color.r * ws;
            g = g * wd + color.g * ws;
            b = b * wd + color.b * ws;
            break;
        }
        // Only alpha drops and the source colour is ignored. Erasing an opaque pixel at half
        // strength stores alpha 128.
        case Blend::Erase: outA = da * (1.0f - sa); break;
        // Sums the light of both colours weighted by alpha, then caps it. Adding opaque 0.3 to
        // opaque 0.5 gives 0.8.
        case Blend::Add: {
            outA = std::min(1.0f, da + sa);
            if (outA <= 1e-6f) return;
            r = std::min(1.0f, (r * da + color.r * sa) / outA);
            g = std::min(1.0f, (g * da + color.g * sa) / outA);
            b = std::min(1.0f, (b * da + color.b * sa) / outA);
            break;
        }
    }
    px[0] = to8(r);
    px[1] = to8(g);
    px[2] = to8(b);
    px[3] = to8(outA);
}

// Pixels outside the target are ignored, so callers may run over the border. The current opacity
// and blend mode apply, but the transform does not.
void Canvas::BlendPixel(int x, int y, const Color& color, float coverage) {
    if (x < 0 || y < 0 || x >= target_.width || y >= target_.height) return;
    BlendInto(target_.Pixel(x, y), color, coverage * state_.alpha, state_.blend);
}

// The identity transform makes the bounds and the paint coordinates plain pixels. A constant
// distance of -1 gives coverage above 1 everywhere, and the caller's blend mode and opacity stay
// in force.
void Canvas::Fill(const Paint& paint) {
    Save();
    state_.transform = Transform{};
    const Rect all{0.0f, 0.0f, static_cast<float>(target_.width), static_cast<float>(target_.height)};
    FillSdf(
        all, [](Vec2) { return -1.0f; }, paint);
    Restore();
}

// Taking the larger of the two axis distances keeps the corners square.
void Canvas::FillRect(const Rect& r, const Paint& paint) {
    const Vec2 c = r.Centre();
    const Vec2 half{r.Width() * 0.5f, r.Height() * 0.5f};
    FillSdf(
        r, [&](Vec2 p) { return std::max(std::fabs(p.x - c.x) - half.x, std::fabs(p.y - c.y) - half.y); }, paint);
}

void Canvas::FillCircle(Vec2 c, float radius, const Paint& paint) {
    FillSdf(
        Rect::FromCentre(c, radius, radius), [&](Vec2 p) { return sdf::Circle(p, c, radius); }, paint);
}

void Canvas::FillEllipse(Vec2 c, Vec2 radii, const Paint& paint) {
    FillSdf(
        Rect::FromCentre(c, radii.x, radii.y), [&](Vec2 p) { return sdf::Ellipse(p, c, radii); }, paint);
}

// The absolute value folds the disc's edge into a ring. With radius 10 and width 4, a point 11
// from the centre gives -1 (inside) and one at 13 gives +1 (outside).
void Canvas::StrokeCircle(Vec2 c, float radius, float width, const Paint& paint) {
    const float half = width * 0.5f;
    const float outer = radius + half;
    FillSdf(
        Rect::FromCentre(c, outer, outer), [&](Vec2 p) { return std::fabs(Length(p - c) - radius) - half; }, paint);
}

void Canvas::FillRoundedRect(const Rect& r, float radius, const Paint& paint) {
    FillSdf(
        r, [&](Vec2 p) { return sdf::RoundedRect(p, r, radius); }, paint);
}

// Half of the stroke lies outside r, so the negative inset grows the bounds; otherwise the outer
// half would be cut off.
void Canvas::StrokeRoundedRect(const Rect& r, float radius, float width, const Paint& paint) {
    const float half = width * 0.5f;
    FillSdf(
        r.Inset(-half), [&](Vec2 p) { return std::fabs(sdf::RoundedRect(p, r, radius)) - half; }, paint);
}

void Canvas::Line(Vec2 a, Vec2 b, float width, const Paint& paint) {
    const float half = width * 0.5f;
    const Rect box{std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
                   std::max(a.y, b.y) + half};
    FillSdf(
        box, [&](Vec2 p) { return sdf::Capsule(p, a, b, half); }, paint);
}

namespace {

// An empty list returns a zero rectangle rather than reading points[0]; the distance functions
// then report a huge value, so nothing is painted.
Rect BoundsOf(std::span<const Vec2> points, float grow) {
    if (points.empty()) return {};
    Rect r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const Vec2& p : points) {
        r.x0 = std::min(r.x0, p.x);
        r.y0 = std::min(r.y0, p.y);
        r.x1 = std::max(r.x1, p.x);
        r.y1 = std::max(r.y1, p.y);
    }
    return r.Inset(-grow);
}

}  // namespace

// The whole path is one distance field, so joints are round and translucent paint does not build
// up where segments meet.
void Canvas::Polyline(std::span<const Vec2> points, float width, const Paint& paint) {
    const float half = width * 0.5f;
    FillSdf(
        BoundsOf(points, half), [&](Vec2 p) { return sdf::Polyline(p, points) - half; }, paint);
}

void Canvas::FillPolygon(std::span<const Vec2> points, const Paint& paint) {
    FillSdf(
        BoundsOf(points, 0.0f), [&](Vec2 p) { return sdf::Polygon(p, points); }, paint);
}

// The absolute value makes a closed outline centred on the polygon's edge, half of it inside and
// half outside.
void Canvas::StrokePolygon(std::span<const Vec2> points, float width, const Paint& paint) {
    const float half = width * 0.5f;
    FillSdf(
        BoundsOf(points, half), [&](Vec2 p) { return std::fabs(sdf::Polygon(p, points)) - half; }, paint);
}

// The bounds cover the whole circle whatever the sweep, so no extremes of the arc need working
// out. The angles follow the rules of sdf::Arc.
void Canvas::StrokeArc(Vec2 c, float radius, float a0, float a1, float width, const Paint& paint) {
    const float half = width * 0.5f;
    const float outer = radius + half;
    FillSdf(
        Rect::FromCentre(c, outer, outer), [&](Vec2 p) { return sdf::Arc(p, c, radius, a0, a1) - half; }, paint);
}

void Canvas::DrawImage(const engine::Image& src, int x, int y) {
    // Clips to the target, while the source index still counts from x and y: with x = -3, target
    // column 0 reads source column 3.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(target_.width, x + src.width), y1 = std::min(target_.height, y + src.height);
    for (int ty = y0; ty < y1; ++ty) {
        for (int tx = x0; tx < x1; ++tx) {
            const std::uint8_t* s = src.Pixel(tx - x, ty - y);
            if (s[3] == 0) continue;
            BlendInto(target_.Pixel(tx, ty), FromRgba8(s), state_.alpha, state_.blend);
        }
    }
}

void Canvas::DrawImageScaled(const engine::Image& src, const Rect& dest) {
    // Rules out a division by zero below, as well as flipped destinations.
    if (src.Empty() || dest.Width() <= 0.0f || dest.Height() <= 0.0f) return;
    // Source pixels per destination pixel, which sets the number of samples per axis. Shrinking 64
    // to 16 gives 4, hence 16 samples per pixel; enlarging uses one, and the limit is 8 per axis.
    const float sx = static_cast<float>(src.width) / dest.Width();
    const float sy = static_cast<float>(src.height) / dest.Height();
    // Average over a footprint as big as one destination pixel (at least one source pixel).
    const int taps = std::clamp(static_cast<int>(std::ceil(std::max(sx, sy))), 1, 8);
    const int x0 = std::max(0, static_cast<int>(std::floor(dest.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(dest.y0)));
    const int x1 = std::min(target_.width, static_cast<int>(std::ceil(dest.x1)));
    const int y1 = std::min(target_.height, static_cast<int>(std::ceil(dest.y1)));
    // Adds one sample to acc. Texel centres sit at half positions, so u = 2.0 becomes fx = 1.5 and
    // mixes columns 1 and 2 equally; the clamps repeat the border texels.
    auto sample = [&](float u, float v, float acc[4]) {
        // Bilinear on premultiplied values so transparent texels do not darken edges.
        const float fx = std::clamp(u - 0.5f, 0.0f, static_cast<float>(src.width - 1));
        const float fy = std::clamp(v - 0.5f, 0.0f, static_cast<float>(src.height - 1));
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        // Stops the right and lower neighbours at the last column and row, so no read goes past
        // the source.
        const int ix1 = std::min(ix + 1, src.width - 1), iy1 = std::min(iy + 1, src.height - 1);
        const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
        const std::uint8_t* p[4] = {src.Pixel(ix, iy), src.Pixel(ix1, iy), src.Pixel(ix, iy1), src.Pixel(ix1, iy1)};
        const float w[4] = {(1 - tx) * (1 - ty), tx * (1 - ty), (1 - tx) * ty, tx * ty};
        for (int i = 0; i < 4; ++i) {
            const float a = p[i][3] / 255.0f * w[i];
            acc[0] += p[i][0] / 255.0f * a;
            acc[1] += p[i][1] / 255.0f * a;
            acc[2] += p[i][2] / 255.0f * a;
            acc[3] += a;
        }
    };
    for (int ty = y0; ty < y1; ++ty) {
        for (int tx = x0; tx < x1; ++tx) {
            float acc[4] = {0, 0, 0, 0};
            for (int j = 0; j < taps; ++j) {
                for (int i = 0; i < taps; ++i) {
                    // Samples sit at the middle of equal sub-cells: two taps land at 0.25 and 0.75
                    // of the pixel.
                    const float u = (static_cast<float>(tx) + (static_cast<float>(i) + 0.5f) / taps - dest.x0) * sx;
                    const float v = (static_cast<float>(ty) + (static_cast<float>(j) + 0.5f) / taps - dest.y0) * sy;
                    sample(u, v, acc);
                }
            }
            const float n = static_cast<float>(taps * taps);
            // Alpha is averaged over the samples, while colour is divided by the summed alpha to
            // undo the premultiplication BlendInto does not expect. Skipping zero alpha also
            // prevents a division by zero.
            const float a = acc[3] / n;
            if (a <= 0.0f) continue;
            BlendInto(target_.Pixel(tx, ty), Color{acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], a}, state_.alpha,
                      state_.blend);
        }
    }
}

// The first corner sits at angle rotation, so the default of -pi/2 puts it at the top, and the
// rest follow clockwise on screen. Fewer than three sides are raised to three.
std::vector<Vec2> RegularPolygon(Vec2 centre, float radius, int sides, float rotation) {
    std::vector<Vec2> pts;
    sides = std::max(sides, 3);
    pts.reserve(static_cast<std::size_t>(sides));
    for (int i = 0; i < sides; ++i)
        pts.push_back(Polar(centre, radius, rotation + kTau * static_cast<float>(i) / sides));
    return pts;
}

// Even steps use the outer radius and odd ones the inner, half a tip apart: five points give ten
// corners spaced 36 degrees. The first tip is at angle rotation, and counts below two are raised
// to two.
std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int points, float rotation) {
    std::vector<Vec2> pts;
    points = std::max(points, 2);
    pts.reserve(static_cast<std::size_t>(points) * 2);
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        pts.push_back(Polar(centre, r, rotation + kPi * static_cast<float>(i) / points));
    }
    return pts;
}

}  // namespace content::art
