#include "engine/render/strip_mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kCoincident = 1e-4f;       // world units: closer points are one point
constexpr float kMaxTurn = 8.0f * kDeg2Rad;  // sharper turns of the centre line get rounded
constexpr int kMaxSubdivisions = 8;
constexpr float kMaxTiles = 4096;          // a guard against absurd tiling factors
constexpr float kRoundJoinTurn = 40.0f * kDeg2Rad;  // sharper corners are joined with a disc

Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }  // left of the direction of travel
Vec2 Rotate(Vec2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
float TurnAngle(Vec2 a, Vec2 b, Vec2 c) {
    Vec2 d0 = (b - a).Normalized(), d1 = (c - b).Normalized();
    return std::acos(mathf::Clamp(Vec2::Dot(d0, d1), -1.0f, 1.0f));
}

// Centripetal Catmull-Rom between p1 and p2 (t in [0, 1]); never forms cusps or loops.
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    auto knot = [](Vec2 a, Vec2 b) { return std::max(std::sqrt(Vec2::Distance(a, b)), 1e-4f); };
    float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    float u = t1 + (t2 - t1) * t;
    Vec2 a1 = p0 * ((t1 - u) / (t1 - t0)) + p1 * ((u - t0) / (t1 - t0));
    Vec2 a2 = p1 * ((t2 - u) / (t2 - t1)) + p2 * ((u - t1) / (t2 - t1));
    Vec2 a3 = p2 * ((t3 - u) / (t3 - t2)) + p3 * ((u - t2) / (t3 - t2));
    Vec2 b1 = a1 * ((t2 - u) / (t2 - t0)) + a2 * ((u - t0) / (t2 - t0));
    Vec2 b2 = a2 * ((t3 - u) / (t3 - t1)) + a3 * ((u - t1) / (t3 - t1));
    return b1 * ((t2 - u) / (t2 - t1)) + b2 * ((u - t1) / (t2 - t1));
}

}  // namespace

StripBuilder& StripBuilder::Shared() {
    static StripBuilder builder;
    return builder;
}

void StripBuilder::Begin() {
    if (input_.capacity() < 1024) {
        input_.reserve(1024);
        clean_.reserve(1024);
        path_.reserve(4096);
        vertices_.reserve(8192);
        indices_.reserve(16384);
    }
    input_.clear();
}

void StripBuilder::Add(Vec2 position, float halfWidth, const Color& color) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    if (!std::isfinite(halfWidth)) halfWidth = 0;
    input_.push_back({position, std::max(0.0f, halfWidth), color});
}

void StripBuilder::Finish(const StripStyle& style, float pixelsPerUnit) {
    style_ = style;
    ppu_ = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    clean_.clear();
    for (const Point& p : input_) {
        if (!clean_.empty() && Vec2::Distance(clean_.back().p, p.p) <= kCoincident) {
            // A bunch of points on one spot (a freshly grown tail): the last one's width and colour.
            clean_.back().hw = p.hw;
            clean_.back().color = p.color;
            continue;
        }
        clean_.push_back(p);
    }
    Subdivide();
    ComputeFrames();
    if (style_.textureMode == LineTextureMode::Stretch)
        uPerUnit_ = total_ > 0 ? 1.0f / total_ : 0.0f;
    else
        uPerUnit_ = std::max(0.0f, style_.tiling);
    if (total_ * uPerUnit_ > kMaxTiles) uPerUnit_ = kMaxTiles / total_;
}

void StripBuilder::Subdivide() {
    path_.clear();
    const std::size_t n = clean_.size();
    auto push = [this](Vec2 p, float hw, const Color& c) {
        PathPoint q{};
        q.p = p;
        q.hw = hw;
        q.color = c;
        path_.push_back(q);
    };
    if (n < 3 || !style_.smooth) {
        for (const Point& p : clean_) push(p.p, p.hw, p.color);
        return;
    }
    auto at = [&](std::ptrdiff_t i) -> Vec2 {
        // Mirrored neighbours beyond the ends keep the end segments straight.
        if (i < 0) return clean_[0].p * 2 - clean_[1].p;
        if (i >= static_cast<std::ptrdiff_t>(n)) return clean_[n - 1].p * 2 - clean_[n - 2].p;
        return clean_[static_cast<std::size_t>(i)].p;
    };
    float turnPrev = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        float turnNext = i + 2 < n ? TurnAngle(clean_[i].p, clean_[i + 1].p, clean_[i + 2].p) : 0.0f;
        const Point& a = clean_[i];
        const Point& b = clean_[i + 1];
        push(a.p, a.hw, a.color);
        int pieces = std::clamp(static_cast<int>(std::ceil(std::max(turnPrev, turnNext) / kMaxTurn)), 1, kMaxSubdivisions);
        auto ii = static_cast<std::ptrdiff_t>(i);
        for (int k = 1; k < pieces; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(pieces);
            push(CatmullRom(at(ii - 1), a.p, b.p, at(ii + 2), t), a.hw + (b.hw - a.hw) * t, Color::Lerp(a.color, b.color, t));
        }
        turnPrev = turnNext;
    }
    push(clean_[n - 1].p, clean_[n - 1].hw, clean_[n - 1].color);
}

void StripBuilder::ComputeFrames() {
    const std::size_t m = path_.size();
    total_ = 0;
    if (m == 0) return;
    path_[0].s = 0;
    for (std::size_t i = 1; i < m; ++i) path_[i].s = path_[i - 1].s + Vec2::Distance(path_[i - 1].p, path_[i].p);
    total_ = path_[m - 1].s;
    if (m == 1) {
        path_[0].dirIn = path_[0].dirOut = {1, 0};
        path_[0].miter = {0, 1};
        path_[0].roundJoin = false;
        return;
    }
    Vec2 last{1, 0};
    for (std::size_t i = 0; i + 1 < m; ++i) {
        Vec2 d = (path_[i + 1].p - path_[i].p).Normalized();
        if (d.SqrMagnitude() == 0) d = last;  // a rounding leftover: keep the heading
        path_[i].dirOut = d;
        path_[i + 1].dirIn = d;
        last = d;
    }
    path_[0].dirIn = path_[0].dirOut;
    path_[m - 1].dirOut = path_[m - 1].dirIn;
    const float limit = std::max(1.0f, style_.miterLimit);
    for (std::size_t i = 0; i < m; ++i) {
        PathPoint& q = path_[i];
        Vec2 n0 = Perp(q.dirIn), n1 = Perp(q.dirOut);
        Vec2 sum = n0 + n1;
        float len = sum.Magnitude();
        q.roundJoin = false;
        if (len < 1e-3f) {  // the line doubles back on itself
            q.miter = n0;
            q.roundJoin = true;
            continue;
        }
        Vec2 dir = sum / len;
        float cosHalf = std::max(Vec2::Dot(dir, n0), 1e-3f);
        float factor = 1.0f / cosHalf;
        // cos(turn / 2) below cos(20 degrees): a pointed miter would show, round it instead.
        if (factor > limit || cosHalf < std::cos(kRoundJoinTurn * 0.5f)) {
            factor = std::min(factor, limit);
            q.roundJoin = true;
        }
        q.miter = dir * factor;
    }
}

float StripBuilder::FoldU(float u) const {
    // Reflects into [0, 1], continuous at the fold: caps stay inside the tile they close.
    float y = std::fmod(u, 2.0f);
    if (y < 0) y += 2;
    return y <= 1 ? y : 2 - y;
}

int StripBuilder::SegmentsFor(float halfWidthWorld, float radians) const {
    // About one rim vertex every 6 window pixels; even, so a cap has a vertex at its tip.
    float arcPixels = std::fabs(radians) * halfWidthWorld * ppu_;
    int n = std::clamp(static_cast<int>(std::ceil(arcPixels / 6.0f)), 2, 32);
    return n + (n & 1);
}

std::uint32_t StripBuilder::PassColor(const RenderContext& ctx, const StripPass& pass, const Color& c) const {
    Color col = pass.overrideColor ? Color{pass.color.r, pass.color.g, pass.color.b, pass.color.a * c.a} : c;
    return pass.lit ? ctx.Lit(col) : PackColor(col);
}

void StripBuilder::PushPair(const RenderContext& ctx, const StripPass& pass, Vec2 centre, Vec2 miter, float hw,
                            std::uint32_t color, float uLocal, bool connect) {
    float u = pass.textured ? style_.uvMin.x + (style_.uvMax.x - style_.uvMin.x) * uLocal : 0.0f;
    float vl = pass.textured ? style_.uvMin.y : 0.0f, vr = pass.textured ? style_.uvMax.y : 0.0f;
    auto first = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({ctx.ToWindow(centre + miter * hw), color, {u, vl}});
    vertices_.push_back({ctx.ToWindow(centre - miter * hw), color, {u, vr}});
    if (connect && lastPair_ >= 0) {
        auto l0 = static_cast<std::uint32_t>(lastPair_);
        const std::uint32_t quad[6] = {l0, l0 + 1, first + 1, l0, first + 1, first};
        indices_.insert(indices_.end(), quad, quad + 6);
    }
    lastPair_ = static_cast<int>(first);
}

void StripBuilder::PushFan(const RenderContext& ctx, const StripPass& pass, Vec2 centre, float hw, Vec2 from,
                           float sweep, Vec2 along, std::uint32_t color, float uLocal, float uSign, int segments,
                           Vec2 lateral) {
    // `lateral` points to the line's left edge at the fan: v follows the side a rim point lies on,
    // u moves on with the distance along `along` (caps) or stays (corner fans).
    const bool tex = pass.textured;
    auto uvAt = [&](Vec2 dir) -> Vec2 {
        if (!tex) return {0, 0};
        float ul = uLocal;
        if (uSign != 0) ul = FoldU(uLocal + uSign * Vec2::Dot(dir, along) * hw * uPerUnit_);
        float side = mathf::Clamp(Vec2::Dot(dir, lateral), -1.0f, 1.0f);  // +1 left edge, -1 right edge
        float vMid = (style_.uvMin.y + style_.uvMax.y) * 0.5f;
        return {style_.uvMin.x + (style_.uvMax.x - style_.uvMin.x) * ul, vMid + side * (style_.uvMin.y - vMid)};
    };
    auto c = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({ctx.ToWindow(centre), color, uvAt({0, 0})});
    for (int k = 0; k <= segments; ++k) {
        Vec2 dir = Rotate(from, sweep * static_cast<float>(k) / static_cast<float>(segments));
        vertices_.push_back({ctx.ToWindow(centre + dir * hw), color, uvAt(dir)});
        if (k > 0) {
            const std::uint32_t tri[3] = {c, c + static_cast<std::uint32_t>(k), c + static_cast<std::uint32_t>(k) + 1};
            indices_.insert(indices_.end(), tri, tri + 3);
        }
    }
}

void StripBuilder::Emit(const RenderContext& ctx, const StripPass& pass) {
    vertices_.clear();
    indices_.clear();
    lastPair_ = -1;
    const std::size_t m = path_.size();
    if (m == 0) return;
    auto hwOf = [&](const PathPoint& q) { return std::max(0.0f, q.hw * pass.widthScale + pass.widthAdd); };
    auto centreOf = [&](const PathPoint& q, float hw) { return q.p + q.miter * (pass.lateralShift * hw); };
    // The offset a segment uses at its ends: the shared miter, or at a round join its own normal.
    auto miterOut = [](const PathPoint& q) { return q.roundJoin ? Perp(q.dirOut) : q.miter; };
    auto miterIn = [](const PathPoint& q) { return q.roundJoin ? Perp(q.dirIn) : q.miter; };
    const bool caps = pass.caps && style_.roundCaps;

    if (m == 1) {
        // Every point on one spot: a round dot as wide as the line.
        const PathPoint& q = path_[0];
        float hw = hwOf(q);
        if (caps && hw > 0)
            PushFan(ctx, pass, q.p, hw, {1, 0}, 2 * kPi, {0, 0}, PassColor(ctx, pass, q.color), 0.5f, 0,
                    2 * SegmentsFor(hw, kPi), {0, 1});
    } else {
        const bool tex = pass.textured;
        auto rawU = [&](const PathPoint& q) { return tex ? q.s * uPerUnit_ + style_.uOffset : 0.0f; };
        float u0 = rawU(path_[0]);
        float tile = std::floor(u0);
        float firstLocal = u0 - tile;
        float lastLocal = firstLocal;
        {
            const PathPoint& q = path_[0];
            float hw = hwOf(q);
            PushPair(ctx, pass, centreOf(q, hw), q.miter, hw, PassColor(ctx, pass, q.color), firstLocal, false);
        }
        for (std::size_t i = 1; i < m; ++i) {
            const PathPoint& a = path_[i - 1];
            const PathPoint& b = path_[i];
            float ua = rawU(a), ub = rawU(b);
            // Cut the segment at every tile seam: close the tile at u = 1, open the next at 0.
            while (tex && ub > tile + 1 + 1e-5f && ub > ua) {
                float t = (tile + 1 - ua) / (ub - ua);
                float hw = hwOf(a) + (hwOf(b) - hwOf(a)) * t;
                Vec2 ma = miterOut(a), mb = miterIn(b);
                Vec2 centre = Vec2::Lerp(a.p + ma * (pass.lateralShift * hwOf(a)), b.p + mb * (pass.lateralShift * hwOf(b)), t);
                Vec2 miter = Vec2::Lerp(ma, mb, t);
                std::uint32_t col = PassColor(ctx, pass, Color::Lerp(a.color, b.color, t));
                PushPair(ctx, pass, centre, miter, hw, col, 1.0f, true);
                tile += 1;
                PushPair(ctx, pass, centre, miter, hw, col, 0.0f, false);
            }
            float hw = hwOf(b);
            lastLocal = tex ? mathf::Clamp01(ub - tile) : 0.0f;
            std::uint32_t col = PassColor(ctx, pass, b.color);
            if (b.roundJoin && i + 1 < m) {
                // A sharp corner: end this segment square, put a disc on the corner and start the
                // next one square — the union is exactly the round-jointed line, at any angle.
                Vec2 nIn = Perp(b.dirIn), nOut = Perp(b.dirOut);
                Vec2 cIn = b.p + nIn * (pass.lateralShift * hw), cOut = b.p + nOut * (pass.lateralShift * hw);
                PushPair(ctx, pass, cIn, nIn, hw, col, lastLocal, true);
                if (hw > 0) PushFan(ctx, pass, cIn, hw, nIn, 2 * kPi, {0, 0}, col, lastLocal, 0, 2 * SegmentsFor(hw, kPi), nIn);
                PushPair(ctx, pass, cOut, nOut, hw, col, lastLocal, false);
                continue;
            }
            PushPair(ctx, pass, centreOf(b, hw), b.miter, hw, col, lastLocal, true);
        }
        if (caps) {
            int saved = lastPair_;
            const PathPoint& s = path_[0];
            float hws = hwOf(s);
            if (hws > 0) {
                Vec2 n = Perp(s.dirOut);
                PushFan(ctx, pass, centreOf(s, hws), hws, n, kPi, s.dirOut, PassColor(ctx, pass, s.color), firstLocal,
                        1, SegmentsFor(hws, kPi), n);
            }
            const PathPoint& e = path_[m - 1];
            float hwe = hwOf(e);
            if (hwe > 0) {
                Vec2 n = Perp(e.dirIn);
                PushFan(ctx, pass, centreOf(e, hwe), hwe, -n, kPi, e.dirIn, PassColor(ctx, pass, e.color), lastLocal, 1,
                        SegmentsFor(hwe, kPi), n);
            }
            lastPair_ = saved;
        }
    }
    if (vertices_.empty() || indices_.empty()) return;
    DrawList& list = *ctx.list;
    TextureId texture = pass.textured ? style_.texture : TextureId{};
    std::uint32_t base = list.Reserve(texture, pass.blend, ctx.clip, static_cast<int>(vertices_.size()),
                                      static_cast<int>(indices_.size()));
    std::copy(vertices_.begin(), vertices_.end(), list.vertices.begin() + base);
    for (std::uint32_t idx : indices_) list.indices.push_back(base + idx);
}

}  // namespace engine
