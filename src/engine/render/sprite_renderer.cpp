#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Frame2 {
    Vec2 origin, ax, ay;
    Vec2 At(float x, float y) const { return origin + ax * x + ay * y; }
};

Frame2 FrameOf(const Transform& t) {
    Vec3 p = t.position();
    Quat q = t.rotation();
    Vec3 s = t.lossyScale();
    Vec3 ax = q * Vec3{s.x, 0, 0};
    Vec3 ay = q * Vec3{0, s.y, 0};
    return {p.xy(), ax.xy(), ay.xy()};
}

// Corners of the local box (top-left, top-right, bottom-right, bottom-left) in the world.
void Corners(const Frame2& f, float x0, float y0, float x1, float y1, Vec2 out[4]) {
    out[0] = f.At(x0, y1);
    out[1] = f.At(x1, y1);
    out[2] = f.At(x1, y0);
    out[3] = f.At(x0, y0);
}

}  // namespace

Rect SpriteRenderer::LocalRect() const {
    Vec2 s = drawMode == SpriteDrawMode::Simple ? sprite.worldSize() : size;
    return {-sprite.pivot.x * s.x, -sprite.pivot.y * s.y, s.x, s.y};
}

bool SpriteRenderer::GetBounds(Rect& out) const {
    if (!sprite.valid() || color.a <= 0) return false;
    Rect local = LocalRect();
    if (local.Empty()) return false;
    Frame2 f = FrameOf(transform());
    Vec2 c[4];
    Corners(f, local.xMin(), local.yMin(), local.xMax(), local.yMax(), c);
    Vec2 mn = c[0], mx = c[0];
    for (int i = 1; i < 4; ++i) {
        mn = {std::min(mn.x, c[i].x), std::min(mn.y, c[i].y)};
        mx = {std::max(mx.x, c[i].x), std::max(mx.y, c[i].y)};
    }
    if (emission > 0) {  // the halo reaches beyond the sprite
        Vec2 half = (mx - mn) * 0.5f;
        Vec2 grow = half * (0.6f + 0.2f * std::min(emission, 3.0f));
        mn -= grow;
        mx += grow;
    }
    out = Rect::MinMax(mn, mx);
    return true;
}

void SpriteRenderer::DrawSimple(RenderContext& ctx, Vec2 origin, Vec2 ax, Vec2 ay, const Rect& local,
                                std::uint32_t packed, BlendMode blend) const {
    Frame2 f{origin, ax, ay};
    Vec2 c[4];
    Corners(f, local.xMin(), local.yMin(), local.xMax(), local.yMax(), c);
    Vec2 uv0 = sprite.uvMin, uv1 = sprite.uvMax;
    if (flipX) std::swap(uv0.x, uv1.x);
    if (flipY) std::swap(uv0.y, uv1.y);
    ctx.Quad(sprite.texture, c, uv0, uv1, packed, blend);
}

void SpriteRenderer::DrawSliced(RenderContext& ctx, Vec2 origin, Vec2 ax, Vec2 ay, const Rect& local,
                                std::uint32_t packed) const {
    Frame2 f{origin, ax, ay};
    float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100;
    // Border widths in world units, shrunk together when the box is smaller than the borders.
    float l = sprite.border.left / ppu, r = sprite.border.right / ppu;
    float t = sprite.border.top / ppu, b = sprite.border.bottom / ppu;
    if (l + r > local.width && l + r > 0) {
        float k = local.width / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > local.height && t + b > 0) {
        float k = local.height / (t + b);
        t *= k;
        b *= k;
    }
    const float xs[4] = {local.xMin(), local.xMin() + l, local.xMax() - r, local.xMax()};
    const float ys[4] = {local.yMax(), local.yMax() - t, local.yMin() + b, local.yMin()};  // top to bottom
    Vec2 du = (sprite.uvMax - sprite.uvMin);
    const float us[4] = {sprite.uvMin.x, sprite.uvMin.x + du.x * sprite.border.left / sprite.size.x,
                         sprite.uvMax.x - du.x * sprite.border.right / sprite.size.x, sprite.uvMax.x};
    const float vs[4] = {sprite.uvMin.y, sprite.uvMin.y + du.y * sprite.border.top / sprite.size.y,
                         sprite.uvMax.y - du.y * sprite.border.bottom / sprite.size.y, sprite.uvMax.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] - xs[col] <= 0 || ys[row] - ys[row + 1] <= 0) continue;
            Vec2 c[4];
            Corners(f, xs[col], ys[row + 1], xs[col + 1], ys[row], c);
            Vec2 uv0{us[col], vs[row]}, uv1{us[col + 1], vs[row + 1]};
            // A flipped nine-slice takes the mirrored cell, read backwards.
            if (flipX) {
                uv0.x = us[3 - col];
                uv1.x = us[2 - col];
            }
            if (flipY) {
                uv0.y = vs[3 - row];
                uv1.y = vs[2 - row];
            }
            ctx.Quad(sprite.texture, c, uv0, uv1, packed);
        }
}

void SpriteRenderer::DrawTiled(RenderContext& ctx, Vec2 origin, Vec2 ax, Vec2 ay, const Rect& local,
                               std::uint32_t packed) const {
    Frame2 f{origin, ax, ay};
    Vec2 tile = sprite.worldSize();
    if (tile.x <= 0 || tile.y <= 0) return;
    // The part of the box the camera sees, in local units: only those tiles are emitted.
    float det = ax.x * ay.y - ax.y * ay.x;
    if (std::fabs(det) < 1e-12f) return;
    Affine2 toLocal;
    Affine2{ax.x, ax.y, ay.x, ay.y, origin.x, origin.y}.Inverse(toLocal);
    const Vec2 vis[4] = {ctx.visible.min(),
                         {ctx.visible.xMax(), ctx.visible.yMin()},
                         ctx.visible.max(),
                         {ctx.visible.xMin(), ctx.visible.yMax()}};
    Vec2 mn = toLocal.Apply(vis[0]), mx = mn;
    for (int i = 1; i < 4; ++i) {
        Vec2 p = toLocal.Apply(vis[i]);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    float x0 = std::max(local.xMin(), mn.x), x1 = std::min(local.xMax(), mx.x);
    float y0 = std::max(local.yMin(), mn.y), y1 = std::min(local.yMax(), mx.y);
    if (x0 >= x1 || y0 >= y1) return;
    // Tiles start at the box's top-left corner, shifted by the texture offset.
    float gx = local.xMin() - textureOffset.x * tile.x;
    float gy = local.yMax() + textureOffset.y * tile.y;
    int c0 = static_cast<int>(std::floor((x0 - gx) / tile.x)), c1 = static_cast<int>(std::ceil((x1 - gx) / tile.x));
    int r0 = static_cast<int>(std::floor((gy - y1) / tile.y)), r1 = static_cast<int>(std::ceil((gy - y0) / tile.y));
    const int kMaxTiles = 20000;  // a guard against a tiny sprite on a huge floor
    if (static_cast<long long>(c1 - c0) * (r1 - r0) > kMaxTiles) return;
    Vec2 du = sprite.uvMax - sprite.uvMin;
    // Neighbouring tiles must share their edges exactly, or a hairline of the background shows
    // between them. Every edge is computed once, from its own index, and used by both tiles it
    // separates; when nothing is rotated the edges are also snapped to whole window pixels, so a
    // rasteriser that rounds quad corners (SDL's software one) cannot open a seam either.
    auto edgeX = [&](int c) { return std::clamp(gx + static_cast<float>(c) * tile.x, local.xMin(), local.xMax()); };
    auto edgeY = [&](int r) { return std::clamp(gy - static_cast<float>(r) * tile.y, local.yMin(), local.yMax()); };
    const Affine2 toWindow = ctx.worldToWindow * Affine2{ax.x, ax.y, ay.x, ay.y, origin.x, origin.y};
    const bool snap = toWindow.AxisAligned();
    for (int r = r0; r < r1; ++r)
        for (int c = c0; c < c1; ++c) {
            float tx0 = gx + static_cast<float>(c) * tile.x;
            float ty1 = gy - static_cast<float>(r) * tile.y;
            float cx0 = edgeX(c), cx1 = edgeX(c + 1);
            float cy1 = edgeY(r), cy0 = edgeY(r + 1);
            if (cx0 >= cx1 || cy0 >= cy1) continue;
            // Crop the texture along with the tile at the box's edges.
            Vec2 uv0{sprite.uvMin.x + du.x * (cx0 - tx0) / tile.x, sprite.uvMin.y + du.y * (ty1 - cy1) / tile.y};
            Vec2 uv1{sprite.uvMin.x + du.x * (cx1 - tx0) / tile.x, sprite.uvMin.y + du.y * (ty1 - cy0) / tile.y};
            if (snap) {
                float wx0 = std::round(toWindow.Apply({cx0, 0}).x), wx1 = std::round(toWindow.Apply({cx1, 0}).x);
                float wy0 = std::round(toWindow.Apply({0, cy1}).y), wy1 = std::round(toWindow.Apply({0, cy0}).y);
                if (wx0 == wx1 || wy0 == wy1) continue;  // thinner than a pixel: nothing to draw
                // Window corners: top-left, top-right, bottom-right, bottom-left of the picture.
                const Vec2 w[4] = {{wx0, wy0}, {wx1, wy0}, {wx1, wy1}, {wx0, wy1}};
                ctx.list->AddQuad(sprite.texture, w, uv0, uv1, packed, BlendMode::Alpha, ctx.clip);
                continue;
            }
            Vec2 q[4];
            Corners(f, cx0, cy0, cx1, cy1, q);
            ctx.Quad(sprite.texture, q, uv0, uv1, packed);
        }
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    Rect local = LocalRect();
    Frame2 f = FrameOf(transform());
    if (emission > 0) {
        // A round halo around the sprite, not darkened by the global light.
        Vec2 centre = f.At(local.center().x, local.center().y);
        float ex = std::sqrt(f.ax.SqrMagnitude()) * local.width, ey = std::sqrt(f.ay.SqrMagnitude()) * local.height;
        float radius = std::max(ex, ey) * 0.5f * (1.6f + 0.4f * std::min(emission, 3.0f));
        Color glow{color.r * emissionColor.r, color.g * emissionColor.g, color.b * emissionColor.b,
                   mathf::Clamp01(0.35f * emission) * color.a * emissionColor.a};
        const Vec2 halo[4] = {centre + Vec2{-radius, radius}, centre + Vec2{radius, radius},
                              centre + Vec2{radius, -radius}, centre + Vec2{-radius, -radius}};
        ctx.Glow(SoftDotTexture(), halo, {0, 0}, {1, 1}, PackColor(glow));
    }
    std::uint32_t packed = ctx.Lit(color);
    switch (drawMode) {
        case SpriteDrawMode::Simple: DrawSimple(ctx, f.origin, f.ax, f.ay, local, packed, BlendMode::Alpha); break;
        case SpriteDrawMode::Sliced: DrawSliced(ctx, f.origin, f.ax, f.ay, local, packed); break;
        case SpriteDrawMode::Tiled: DrawTiled(ctx, f.origin, f.ax, f.ay, local, packed); break;
    }
    if (emission > 0 && drawMode == SpriteDrawMode::Simple) {
        // A brighter copy on top, added with the layer's other glows.
        Color bright{color.r * emissionColor.r, color.g * emissionColor.g, color.b * emissionColor.b,
                     mathf::Clamp01(0.5f * emission) * color.a};
        Vec2 c[4];
        Corners(f, local.xMin(), local.yMin(), local.xMax(), local.yMax(), c);
        Vec2 uv0 = sprite.uvMin, uv1 = sprite.uvMax;
        if (flipX) std::swap(uv0.x, uv1.x);
        if (flipY) std::swap(uv0.y, uv1.y);
        ctx.Glow(sprite.texture, c, uv0, uv1, PackColor(bright));
    }
}

}  // namespace engine
