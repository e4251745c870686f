#include "engine/render/strip_mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kCoincident = 1e-4f;         // world units: closer points are one point
constexpr float kMaxTurn = 8.0f * kDeg2Rad;  // sharper turns of the centre line get rounded
constexpr int kMaxSubdivisions = 8;
constexpr float kMaxTiles = 4096;                   // a guard against absurd tiling factors
constexpr float kRoundJoinTurn = 40.0f * kDeg2Rad;  // sharper corners are joined with a disc
// Dropping a point may move an edge of the line by at most this many window pixels...
constexpr float kDropTolerancePixels = 0.75f;
// ...checked a quarter wider than the line, so an outline around it keeps the same shape...
constexpr float kDropWidthMargin = 1.25f;
// ...and merged pieces stay short, so widths and colours still follow their curves closely.
constexpr float kMaxMergePixels = 24.0f;
constexpr float kDropColorTolerance = 1.0f / 255.0f;
// Ends of the line off the screen are left out when they hold at least this many points.
constexpr std::size_t kMinTrimPoints = 8;

Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }  // left of the direction of travel
Vec2 Rotate(Vec2 v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c}; }
// Unit direction from a to b, or zero when they coincide.
Vec2 Direction(Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float len2 = d.SqrMagnitude();
    return len2 > 0 ? d * (1.0f / std::sqrt(len2)) : Vec2{};
}

// Centripetal Catmull-Rom between p1 and p2 (t in [0, 1]); never forms cusps or loops. The knots
// depend only on the four points, so they are worked out once per segment.
struct CatmullRom {
    Vec2 p0, p1, p2, p3;
    float t0 = 0, t1, t2, t3;
    CatmullRom(Vec2 a, Vec2 b, Vec2 c, Vec2 d) : p0(a), p1(b), p2(c), p3(d) {
        auto knot = [](Vec2 u, Vec2 v) { return std::max(std::sqrt(Vec2::Distance(u, v)), 1e-4f); };
        t1 = t0 + knot(p0, p1);
        t2 = t1 + knot(p1, p2);
        t3 = t2 + knot(p2, p3);
    }
    Vec2 At(float t) const {
        float u = t1 + (t2 - t1) * t;
        Vec2 a1 = p0 * ((t1 - u) / (t1 - t0)) + p1 * ((u - t0) / (t1 - t0));
        Vec2 a2 = p1 * ((t2 - u) / (t2 - t1)) + p2 * ((u - t1) / (t2 - t1));
        Vec2 a3 = p2 * ((t3 - u) / (t3 - t2)) + p3 * ((u - t2) / (t3 - t2));
        Vec2 b1 = a1 * ((t2 - u) / (t2 - t0)) + a2 * ((u - t0) / (t2 - t0));
        Vec2 b2 = a2 * ((t3 - u) / (t3 - t1)) + a3 * ((u - t1) / (t3 - t1));
        return b1 * ((t2 - u) / (t2 - t1)) + b2 * ((u - t1) / (t2 - t1));
    }
};

float ColorGap(const Color& a, const Color& b) {
    return std::max(std::max(std::fabs(a.r - b.r), std::fabs(a.g - b.g)),
                    std::max(std::fabs(a.b - b.b), std::fabs(a.a - b.a)));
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
        normals_.reserve(4096);
        keep_.reserve(4096);
        window_.reserve(4096);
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
    MeasureLength();
    TrimToView();
    Decimate();
    ComputeFrames();
    windowReady_ = false;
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
    // Pieces a segment is cut into, from the sharper of the turns at its ends.
    const float cosMaxTurn = std::cos(kMaxTurn);
    // Turn of the centre line at clean_[i + 1]; each segment's direction is worked out once and
    // handed on to the next turn.
    Vec2 dirIn = Direction(clean_[0].p, clean_[1].p);
    auto turnAt = [&](std::size_t i) {
        const Vec2 dirOut = Direction(clean_[i + 1].p, clean_[i + 2].p);
        float c = Vec2::Dot(dirIn, dirOut);
        dirIn = dirOut;
        return c >= cosMaxTurn ? 0.0f : std::acos(mathf::Clamp(c, -1.0f, 1.0f));
    };
    float turnPrev = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        float turnNext = i + 2 < n ? turnAt(i) : 0.0f;
        const Point& a = clean_[i];
        const Point& b = clean_[i + 1];
        push(a.p, a.hw, a.color);
        int pieces =
            std::clamp(static_cast<int>(std::ceil(std::max(turnPrev, turnNext) / kMaxTurn)), 1, kMaxSubdivisions);
        if (pieces > 1) {
            auto ii = static_cast<std::ptrdiff_t>(i);
            const CatmullRom curve(at(ii - 1), a.p, b.p, at(ii + 2));
            for (int k = 1; k < pieces; ++k) {
                float t = static_cast<float>(k) / static_cast<float>(pieces);
                push(curve.At(t), a.hw + (b.hw - a.hw) * t, Color::Lerp(a.color, b.color, t));
            }
        }
        turnPrev = turnNext;
    }
    push(clean_[n - 1].p, clean_[n - 1].hw, clean_[n - 1].color);
}

void StripBuilder::MeasureLength() {
    const std::size_t m = path_.size();
    total_ = 0;
    if (m == 0) return;
    path_[0].s = 0;
    for (std::size_t i = 1; i < m; ++i) path_[i].s = path_[i - 1].s + Vec2::Distance(path_[i - 1].p, path_[i].p);
    total_ = path_[m - 1].s;
}

void StripBuilder::TrimToView() {
    capStart_ = capEnd_ = true;
    const std::size_t m = path_.size();
    if (style_.view.Empty() || m < 2 * kMinTrimPoints) return;
    // A piece of the line can reach past its points by the miter (at most miterLimit half
    // widths) plus the outline; a few pixels more keep rounding well away from the edge.
    const float limit = std::max(1.0f, style_.miterLimit);
    const float slack = std::max(0.0f, style_.viewMargin) + 4.0f / ppu_;
    auto seen = [&](std::size_t i) {  // the segment from path_[i] to path_[i + 1]
        const PathPoint& a = path_[i];
        const PathPoint& b = path_[i + 1];
        const float reach = std::max(a.hw, b.hw) * limit + slack;
        const Rect box = Rect::MinMax({std::min(a.p.x, b.p.x) - reach, std::min(a.p.y, b.p.y) - reach},
                                      {std::max(a.p.x, b.p.x) + reach, std::max(a.p.y, b.p.y) + reach});
        return box.Overlaps(style_.view);
    };
    std::size_t first = 0;
    while (first + 1 < m && !seen(first)) ++first;
    if (first + 1 == m) {  // nothing of it on the screen
        path_.clear();
        return;
    }
    std::size_t last = m - 2;
    while (last > first && !seen(last)) --last;
    // Two unseen segments stay at each cut end: the frames of the first seen points still see
    // their true neighbours, and the cut end (squared off, without its cap) lies off the screen.
    // An end is cut only when that leaves out a good few points: a short stub past the edge
    // costs less to draw than its cap-less end would save.
    std::size_t from = first >= 2 ? first - 2 : 0;
    std::size_t to = std::min(m - 1, last + 3);
    if (from < kMinTrimPoints) from = 0;
    if (m - 1 - to < kMinTrimPoints) to = m - 1;
    if (from == 0 && to == m - 1) return;
    capStart_ = from == 0;
    capEnd_ = to == m - 1;
    if (from > 0)
        std::copy(path_.begin() + static_cast<std::ptrdiff_t>(from),
                  path_.begin() + static_cast<std::ptrdiff_t>(to + 1), path_.begin());
    path_.resize(to - from + 1);
}

void StripBuilder::Decimate() {
    const std::size_t m = path_.size();
    if (m < 3) return;
    // Unit normals of the full path: a dropped point is judged by where its edges would have been.
    normals_.resize(m);
    Vec2 last{1, 0}, dPrev{};
    for (std::size_t i = 0; i < m; ++i) {
        Vec2 d = i + 1 < m ? Direction(path_[i].p, path_[i + 1].p) : dPrev;
        if (d.SqrMagnitude() == 0) d = last;
        Vec2 sum = i == 0 ? d : dPrev + d;
        float len2 = sum.SqrMagnitude();
        normals_[i] = Perp(len2 > 1e-6f ? sum * (1.0f / std::sqrt(len2)) : d);
        dPrev = d;
        last = d;
    }
    bool oneColor = true;  // the usual body: no colour along it to keep
    for (std::size_t i = 1; i < m && oneColor; ++i) oneColor = path_[i].color == path_[0].color;
    const float tol = kDropTolerancePixels / ppu_, tol2 = tol * tol;
    const float reach2 = (kMaxMergePixels / ppu_) * (kMaxMergePixels / ppu_);
    // Can the points strictly between a and c go, with c joined straight to a?
    auto canSkip = [&](std::size_t a, std::size_t c) {
        const PathPoint& A = path_[a];
        const PathPoint& C = path_[c];
        if ((C.p - A.p).SqrMagnitude() > reach2) return false;
        const float span = C.s - A.s;
        if (!(span > 0)) return false;
        const Vec2 offA = normals_[a] * (A.hw * kDropWidthMargin), offC = normals_[c] * (C.hw * kDropWidthMargin);
        for (std::size_t j = a + 1; j < c; ++j) {
            const PathPoint& J = path_[j];
            float t = (J.s - A.s) / span;
            // Edge error is affine in the side, so the two widest edges bound every pass.
            Vec2 centre = J.p - Vec2::Lerp(A.p, C.p, t);
            Vec2 edge = normals_[j] * (J.hw * kDropWidthMargin) - Vec2::Lerp(offA, offC, t);
            if ((centre + edge).SqrMagnitude() > tol2 || (centre - edge).SqrMagnitude() > tol2) return false;
            if (!oneColor && ColorGap(J.color, Color::Lerp(A.color, C.color, t)) > kDropColorTolerance) return false;
        }
        return true;
    };
    keep_.clear();
    keep_.push_back(0);
    std::size_t anchor = 0;
    for (std::size_t c = 2; c < m; ++c) {
        if (canSkip(anchor, c)) continue;
        anchor = c - 1;
        keep_.push_back(static_cast<std::uint32_t>(anchor));
    }
    keep_.push_back(static_cast<std::uint32_t>(m - 1));
    if (keep_.size() == m) return;
    for (std::size_t k = 0; k < keep_.size(); ++k) path_[k] = path_[keep_[k]];
    path_.resize(keep_.size());
}

void StripBuilder::ComputeFrames() {
    const std::size_t m = path_.size();
    roundJoins_ = 0;
    if (m == 0) return;
    if (m == 1) {
        path_[0].dirIn = path_[0].dirOut = {1, 0};
        path_[0].miter = {0, 1};
        path_[0].roundJoin = false;
        return;
    }
    Vec2 last{1, 0};
    for (std::size_t i = 0; i + 1 < m; ++i) {
        Vec2 d = Direction(path_[i].p, path_[i + 1].p);
        if (d.SqrMagnitude() == 0) d = last;  // a rounding leftover: keep the heading
        path_[i].dirOut = d;
        path_[i + 1].dirIn = d;
        last = d;
    }
    path_[0].dirIn = path_[0].dirOut;
    path_[m - 1].dirOut = path_[m - 1].dirIn;
    const float limit = std::max(1.0f, style_.miterLimit);
    const float cosRoundHalf = std::cos(kRoundJoinTurn * 0.5f);
    for (std::size_t i = 0; i < m; ++i) {
        PathPoint& q = path_[i];
        Vec2 n0 = Perp(q.dirIn), n1 = Perp(q.dirOut);
        Vec2 sum = n0 + n1;
        float len = sum.Magnitude();
        q.roundJoin = false;
        if (len < 1e-3f) {  // the line doubles back on itself
            q.miter = n0;
            q.roundJoin = true;
            ++roundJoins_;
            continue;
        }
        Vec2 dir = sum / len;
        float cosHalf = std::max(Vec2::Dot(dir, n0), 1e-3f);
        float factor = 1.0f / cosHalf;
        // cos(turn / 2) below cos(20 degrees): a pointed miter would show, round it instead.
        if (factor > limit || cosHalf < cosRoundHalf) {
            factor = std::min(factor, limit);
            q.roundJoin = true;
            ++roundJoins_;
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

void StripBuilder::PrepareWindow(const RenderContext& ctx) {
    const Affine2& m = ctx.worldToWindow;
    if (windowReady_ && m.a == windowMap_.a && m.b == windowMap_.b && m.c == windowMap_.c && m.d == windowMap_.d &&
        m.tx == windowMap_.tx && m.ty == windowMap_.ty)
        return;
    windowMap_ = m;
    windowReady_ = true;
    window_.resize(path_.size());
    for (std::size_t i = 0; i < path_.size(); ++i) window_[i] = {m.Apply(path_[i].p), m.ApplyVector(path_[i].miter)};
}

void StripBuilder::PushPair(Out& out, const StripPass& pass, Vec2 centre, Vec2 offset, std::uint32_t color,
                            float uLocal, bool connect) const {
    // `centre` and `offset` are in window pixels already.
    float u = pass.textured ? style_.uvMin.x + (style_.uvMax.x - style_.uvMin.x) * uLocal : 0.0f;
    float vl = pass.textured ? style_.uvMin.y : 0.0f, vr = pass.textured ? style_.uvMax.y : 0.0f;
    const std::uint32_t first = out.vn;
    out.v[out.vn++] = {centre + offset, color, {u, vl}};
    out.v[out.vn++] = {centre - offset, color, {u, vr}};
    if (connect && out.lastPair >= 0) {
        const std::uint32_t l0 = out.base + static_cast<std::uint32_t>(out.lastPair), f = out.base + first;
        std::uint32_t* q = out.i + out.in;
        q[0] = l0;
        q[1] = l0 + 1;
        q[2] = f + 1;
        q[3] = l0;
        q[4] = f + 1;
        q[5] = f;
        out.in += 6;
    }
    out.lastPair = static_cast<int>(first);
}

void StripBuilder::PushFan(Out& out, const RenderContext& ctx, const StripPass& pass, Vec2 centre, float hw, Vec2 from,
                           float sweep, Vec2 along, std::uint32_t color, float uLocal, float uSign, int segments,
                           Vec2 lateral) const {
    // `lateral` points to the line's left edge at the fan: v follows the side a rim point lies on,
    // u moves on with the distance along `along` (caps) or stays (corner fans). World units here.
    const bool tex = pass.textured;
    auto uvAt = [&](Vec2 dir) -> Vec2 {
        if (!tex) return {0, 0};
        float ul = uLocal;
        if (uSign != 0) ul = FoldU(uLocal + uSign * Vec2::Dot(dir, along) * hw * uPerUnit_);
        float side = mathf::Clamp(Vec2::Dot(dir, lateral), -1.0f, 1.0f);  // +1 left edge, -1 right edge
        float vMid = (style_.uvMin.y + style_.uvMax.y) * 0.5f;
        return {style_.uvMin.x + (style_.uvMax.x - style_.uvMin.x) * ul, vMid + side * (style_.uvMin.y - vMid)};
    };
    const std::uint32_t c = out.base + out.vn;
    out.v[out.vn++] = {ctx.ToWindow(centre), color, uvAt({0, 0})};
    // The rim by repeated small rotations: one cosine and sine per fan.
    const float step = sweep / static_cast<float>(segments);
    const float cs = std::cos(step), sn = std::sin(step);
    Vec2 dir = from;
    for (int k = 0; k <= segments; ++k) {
        if (k == segments) dir = Rotate(from, std::cos(sweep), std::sin(sweep));  // land exactly on the end
        out.v[out.vn++] = {ctx.ToWindow(centre + dir * hw), color, uvAt(dir)};
        if (k > 0) {
            std::uint32_t* t = out.i + out.in;
            t[0] = c;
            t[1] = c + static_cast<std::uint32_t>(k);
            t[2] = c + static_cast<std::uint32_t>(k) + 1;
            out.in += 3;
        }
        dir = Rotate(dir, cs, sn);
    }
}

void StripBuilder::Emit(const RenderContext& ctx, const StripPass& pass) {
    const std::size_t m = path_.size();
    if (m == 0) return;
    PrepareWindow(ctx);
    auto hwOf = [&](const PathPoint& q) { return std::max(0.0f, q.hw * pass.widthScale + pass.widthAdd); };
    const bool caps = pass.caps && style_.roundCaps;
    const bool tex = pass.textured;
    const Affine2& map = ctx.worldToWindow;

    // Room for the worst case, written through raw pointers and trimmed afterwards.
    const std::size_t seams = tex ? static_cast<std::size_t>(total_ * uPerUnit_) + 2 : 0;
    const std::size_t pairs = m + 2 * seams + 2 * static_cast<std::size_t>(roundJoins_) + 2;
    const std::size_t fanVerts = 70, fanIdx = 3 * 68;  // one fan: at most 66 rim points and a centre
    const std::size_t fans = static_cast<std::size_t>(roundJoins_) + 2;
    DrawList& list = *ctx.list;
    const std::size_t v0 = list.vertices.size(), i0 = list.indices.size();
    list.vertices.resize(v0 + 2 * pairs + fans * fanVerts);
    list.indices.resize(i0 + 6 * pairs + fans * fanIdx);
    Out out{list.vertices.data() + v0, list.indices.data() + i0, static_cast<std::uint32_t>(v0)};

    // Colours repeat along a line: pack each distinct one once.
    Color lastIn{-1, -1, -1, -1};
    std::uint32_t lastPacked = 0;
    auto colorOf = [&](const Color& c) {
        if (!(c == lastIn)) {
            lastIn = c;
            lastPacked = PassColor(ctx, pass, c);
        }
        return lastPacked;
    };

    if (m == 1) {
        // Every point on one spot: a round dot as wide as the line.
        const PathPoint& q = path_[0];
        float hw = hwOf(q);
        if (caps && hw > 0)
            PushFan(out, ctx, pass, q.p, hw, {1, 0}, 2 * kPi, {0, 0}, colorOf(q.color), 0.5f, 0,
                    2 * SegmentsFor(hw, kPi), {0, 1});
    } else {
        const float shift = pass.lateralShift;
        // Window-space centre of a pass at a path point, and its offset to the left edge.
        auto centreW = [&](std::size_t i, float hw) { return window_[i].p + window_[i].miter * (shift * hw); };
        auto rawU = [&](const PathPoint& q) { return tex ? q.s * uPerUnit_ + style_.uOffset : 0.0f; };
        float u0 = rawU(path_[0]);
        float tile = std::floor(u0);
        float firstLocal = u0 - tile;
        float lastLocal = firstLocal;
        float hwA = hwOf(path_[0]);
        PushPair(out, pass, centreW(0, hwA), window_[0].miter * hwA, colorOf(path_[0].color), firstLocal, false);
        for (std::size_t i = 1; i < m; ++i) {
            const PathPoint& a = path_[i - 1];
            const PathPoint& b = path_[i];
            const float hwB = hwOf(b);
            float ua = rawU(a), ub = rawU(b);
            // Cut the segment at every tile seam: close the tile at u = 1, open the next at 0.
            if (tex && ub > tile + 1 + 1e-5f && ub > ua) {
                // The offset a segment uses at its ends: the shared miter, or at a round join its
                // own normal.
                Vec2 ma = a.roundJoin ? map.ApplyVector(Perp(a.dirOut)) : window_[i - 1].miter;
                Vec2 mb = b.roundJoin ? map.ApplyVector(Perp(b.dirIn)) : window_[i].miter;
                Vec2 ca = window_[i - 1].p + ma * (shift * hwA), cb = window_[i].p + mb * (shift * hwB);
                while (ub > tile + 1 + 1e-5f) {
                    float t = (tile + 1 - ua) / (ub - ua);
                    float hw = hwA + (hwB - hwA) * t;
                    Vec2 centre = Vec2::Lerp(ca, cb, t);
                    Vec2 offset = Vec2::Lerp(ma, mb, t) * hw;
                    std::uint32_t col = PassColor(ctx, pass, Color::Lerp(a.color, b.color, t));
                    PushPair(out, pass, centre, offset, col, 1.0f, true);
                    tile += 1;
                    PushPair(out, pass, centre, offset, col, 0.0f, false);
                }
            }
            lastLocal = tex ? mathf::Clamp01(ub - tile) : 0.0f;
            std::uint32_t col = colorOf(b.color);
            if (b.roundJoin && i + 1 < m) {
                // A sharp corner: end this segment square, put a disc on the corner and start the
                // next one square — the union is exactly the round-jointed line, at any angle.
                Vec2 nIn = Perp(b.dirIn), nOut = Perp(b.dirOut);
                Vec2 cIn = b.p + nIn * (shift * hwB), cOut = b.p + nOut * (shift * hwB);
                PushPair(out, pass, map.Apply(cIn), map.ApplyVector(nIn) * hwB, col, lastLocal, true);
                if (hwB > 0)
                    PushFan(out, ctx, pass, cIn, hwB, nIn, 2 * kPi, {0, 0}, col, lastLocal, 0,
                            2 * SegmentsFor(hwB, kPi), nIn);
                PushPair(out, pass, map.Apply(cOut), map.ApplyVector(nOut) * hwB, col, lastLocal, false);
            } else {
                PushPair(out, pass, centreW(i, hwB), window_[i].miter * hwB, col, lastLocal, true);
            }
            hwA = hwB;
        }
        if (caps) {
            const PathPoint& s = path_[0];
            float hws = hwOf(s);
            if (hws > 0 && capStart_) {
                Vec2 n = Perp(s.dirOut);
                PushFan(out, ctx, pass, s.p + s.miter * (shift * hws), hws, n, kPi, s.dirOut, colorOf(s.color),
                        firstLocal, 1, SegmentsFor(hws, kPi), n);
            }
            const PathPoint& e = path_[m - 1];
            float hwe = hwOf(e);
            if (hwe > 0 && capEnd_) {
                Vec2 n = Perp(e.dirIn);
                PushFan(out, ctx, pass, e.p + e.miter * (shift * hwe), hwe, -n, kPi, e.dirIn, colorOf(e.color),
                        lastLocal, 1, SegmentsFor(hwe, kPi), n);
            }
        }
    }
    list.vertices.resize(v0 + out.vn);
    list.indices.resize(i0 + out.in);
    if (out.vn == 0 || out.in == 0) {
        list.vertices.resize(v0);
        list.indices.resize(i0);
        return;
    }
    list.Commit(tex ? style_.texture : TextureId{}, pass.blend, ctx.clip, i0);
}

}  // namespace engine
