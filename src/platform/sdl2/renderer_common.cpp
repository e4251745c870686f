#include "platform/sdl2/renderer_common.h"

#include <algorithm>
#include <cmath>

namespace platform::render_detail {
namespace {

// Geometry is cut this far inside a clip edge: no pixel centre lies in between, and the cut
// vertices stay strictly inside the GPU's clip volume despite rounding.
constexpr float kClipInset = 1.0f / 64.0f;

struct ClipBox {
    float x0, y0, x1, y1;
};

engine::DrawVertex LerpVertex(const engine::DrawVertex& a, const engine::DrawVertex& b, float t) {
    auto channel = [t](std::uint32_t ca, std::uint32_t cb, int shift) {
        float va = static_cast<float>((ca >> shift) & 0xFF), vb = static_cast<float>((cb >> shift) & 0xFF);
        return static_cast<std::uint32_t>(va + (vb - va) * t + 0.5f) << shift;
    };
    engine::DrawVertex v;
    v.position = {a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t};
    v.uv = {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t};
    v.color = channel(a.color, b.color, 0) | channel(a.color, b.color, 8) | channel(a.color, b.color, 16) |
              channel(a.color, b.color, 24);
    return v;
}

// Keeps the part of the convex polygon in[0, n) on the inner side of one box edge: `axis` 0 is x,
// 1 is y; `keepBelow` keeps coordinates <= limit, otherwise >= limit. Returns the new count.
int ClipEdge(const engine::DrawVertex* in, int n, engine::DrawVertex* out, int axis, float limit, bool keepBelow) {
    auto coord = [axis](const engine::DrawVertex& v) { return axis == 0 ? v.position.x : v.position.y; };
    auto inside = [&](float c) { return keepBelow ? c <= limit : c >= limit; };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const engine::DrawVertex& a = in[i];
        const engine::DrawVertex& b = in[(i + 1) % n];
        float ca = coord(a), cb = coord(b);
        bool ia = inside(ca), ib = inside(cb);
        if (ia) out[m++] = a;
        if (ia != ib) {
            engine::DrawVertex v = LerpVertex(a, b, (limit - ca) / (cb - ca));
            // Exactly on the edge, whatever the rounding of the interpolation.
            (axis == 0 ? v.position.x : v.position.y) = limit;
            out[m++] = v;
        }
    }
    return m;
}

}  // namespace

bool InsideWindow(const engine::DrawVertex* vertices, int count, float windowWidth, float windowHeight) {
    const float x1 = windowWidth, y1 = windowHeight;
    bool inside = true;
    for (int i = 0; i < count; ++i) {
        const engine::Vec2 p = vertices[i].position;
        // Written so that NaN counts as outside.
        inside &= (p.x >= 0.0f) & (p.x <= x1) & (p.y >= 0.0f) & (p.y <= y1);
    }
    return inside;
}

void CutToRect(const engine::DrawVertex* vertices, const std::uint32_t* indices, std::uint32_t count,
               std::uint32_t keptOffset, const SDL_Rect& rect, float windowWidth, float windowHeight,
               std::vector<engine::DrawVertex>& outVertices, std::vector<std::uint32_t>& outIndices) {
    const ClipBox box{static_cast<float>(rect.x) + kClipInset, static_cast<float>(rect.y) + kClipInset,
                      static_cast<float>(rect.x + rect.w) - kClipInset,
                      static_cast<float>(rect.y + rect.h) - kClipInset};
    const ClipBox window{kClipInset, kClipInset, windowWidth - kClipInset, windowHeight - kClipInset};
    for (std::uint32_t t = 0; t + 2 < count; t += 3) {
        const engine::DrawVertex* tri[3] = {&vertices[indices[t]], &vertices[indices[t + 1]], &vertices[indices[t + 2]]};
        float mnx = tri[0]->position.x, mxx = mnx, mny = tri[0]->position.y, mxy = mny;
        bool finite = true;
        for (const engine::DrawVertex* v : tri) {
            finite &= std::isfinite(v->position.x) && std::isfinite(v->position.y);
            mnx = std::min(mnx, v->position.x);
            mxx = std::max(mxx, v->position.x);
            mny = std::min(mny, v->position.y);
            mxy = std::max(mxy, v->position.y);
        }
        if (!finite) continue;
        if (mxx < box.x0 || mnx > box.x1 || mxy < box.y0 || mny > box.y1) continue;  // nothing to see
        if (mnx >= window.x0 && mxx <= window.x1 && mny >= window.y0 && mxy <= window.y1) {
            for (int k = 0; k < 3; ++k)
                outIndices.push_back(indices[t + k] + keptOffset);  // wraps like the caller's offset
            continue;
        }
        // A triangle cut by four edges has at most seven corners.
        engine::DrawVertex a[8], b[8];
        a[0] = *tri[0];
        a[1] = *tri[1];
        a[2] = *tri[2];
        int n = ClipEdge(a, 3, b, 0, box.x0, false);
        n = ClipEdge(b, n, a, 0, box.x1, true);
        n = ClipEdge(a, n, b, 1, box.y0, false);
        n = ClipEdge(b, n, a, 1, box.y1, true);
        if (n < 3) continue;
        auto base = static_cast<std::uint32_t>(outVertices.size());
        outVertices.insert(outVertices.end(), a, a + n);
        for (int k = 1; k + 1 < n; ++k) {
            outIndices.push_back(base);
            outIndices.push_back(base + static_cast<std::uint32_t>(k));
            outIndices.push_back(base + static_cast<std::uint32_t>(k) + 1);
        }
    }
}


}  // namespace platform::render_detail
