/*
 * Turns a stored list of points into a thick line and hands it to the shared StripBuilder. Bounds
 * and drawing both read the points through PointAt, so they agree on world positions. Draw
 * measures the line, feeds the builder centre points with half widths and colours, then calls
 * Finish; DrawStripPasses emits the layers from that one prepared line. The builder holds a single
 * line at a time, so the sequence Begin, Add, Finish, passes must complete before another strip
 * starts.
 */
#include "engine/render/strip_renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void StripRenderer::SetTexture(const Sprite& sprite) {
    texture = sprite.texture;
    uvMin = sprite.uvMin;
    uvMax = sprite.uvMax;
}

// Points below the new count keep their values; a negative count empties the list.
void StripRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(0, count))); }

void StripRenderer::SetPosition(int index, Vec3 position) {
    // Out-of-range writes are dropped and do not grow the list, so the count must be set first.
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<std::size_t>(index)] = position;
}

Vec3 StripRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<std::size_t>(index)];
}

void StripRenderer::SetPositions(const Vec3* points, int count) {
    count = std::max(0, count);
    // A null pointer empties the line whatever the count. The source must not lie inside
    // positions_, since vector::assign forbids that.
    if (!points) count = 0;
    positions_.assign(points, points + count);
}

Vec2 StripRenderer::PointAt(std::size_t i) const {
    return useWorldSpace ? positions_[i].xy() : transform().TransformPoint(positions_[i]).xy();
}

bool StripRenderer::GetBounds(Rect& out) const {
    if (positions_.empty()) return false;
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        Vec2 p = PointAt(i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    // The corners are still crossed only when no point was finite, so there is nothing to bound.
    if (mn.x > mx.x) return false;
    float widest = 1;
    if (widthCurve.length() > 0) {
        widest = 0;
        for (const Keyframe& k : widthCurve.keys()) widest = std::max(widest, std::fabs(k.value));
    }
    // Half the widest key plus the outline: key 1.2, multiplier 0.5 and outline 0.1 give 0.3 + 0.1
    // = 0.4.
    float pad = widest * std::fabs(widthMultiplier) * 0.5f + std::max(0.0f, outlineWidth);
    if (!useWorldSpace) pad *= std::max(std::fabs(transform().lossyScale().x), std::fabs(transform().lossyScale().y));
    out = Rect::MinMax(mn - Vec2{pad, pad}, mx + Vec2{pad, pad});
    return true;
}

void DrawStripPasses(RenderContext& ctx, StripBuilder& builder, TextureId texture, float outlineWidth,
                     const Color& outlineColor, float highlightWidth, float highlightOffset,
                     const Color& highlightColor) {
    // Emitted before the body so that the body covers its middle and only the rim shows.
    if (outlineWidth > 0 && outlineColor.a > 0) {
        StripPass outline;
        outline.widthAdd = outlineWidth;
        outline.textured = false;
        outline.overrideColor = true;
        outline.color = outlineColor;
        builder.Emit(ctx, outline);
    }
    StripPass body;
    body.textured = static_cast<bool>(texture);
    builder.Emit(ctx, body);
    if (highlightWidth > 0 && highlightColor.a > 0) {
        StripPass sheen;
        sheen.widthScale = highlightWidth;
        // Rescales the offset to the narrower pass: offset 0.35 at width 0.2 becomes 1.75 of the
        // sheen's own half widths. The test above keeps the divisor positive.
        sheen.lateralShift = highlightOffset / highlightWidth;
        sheen.textured = false;
        sheen.overrideColor = true;
        sheen.color = highlightColor;
        builder.Emit(ctx, sheen);
    }
}

void StripRenderer::Draw(RenderContext& ctx) {
    const std::size_t n = positions_.size();
    if (n == 0) return;
    // Total length first: the curves are sampled by distance along the line.
    float total = 0;
    Vec2 prev = PointAt(0);
    for (std::size_t i = 1; i < n; ++i) {
        Vec2 p = PointAt(i);
        if (std::isfinite(p.x) && std::isfinite(p.y)) {
            total += Vec2::Distance(prev, p);
            prev = p;
        }
    }
    float scale = 1;
    if (!useWorldSpace) {
        Vec3 s = transform().lossyScale();
        scale = std::max(std::fabs(s.x), std::fabs(s.y));
    }
    StripBuilder& builder = StripBuilder::Shared();
    builder.Begin();
    float s = 0;
    prev = PointAt(0);
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 p = PointAt(i);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (i > 0) s += Vec2::Distance(prev, p);
        prev = p;
        // Points at distances 0, 1 and 4 get t = 0, 0.25 and 1. When all coincide the index sets t
        // instead, avoiding a division by zero.
        float t = total > 0 ? s / total : (n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f);
        Color c = colorGradient.empty() ? color : color * colorGradient.Evaluate(t);
        builder.Add(p, 0.5f * WidthAt(t) * scale, c);
    }
    StripStyle style;
    style.texture = texture;
    style.uvMin = uvMin;
    style.uvMax = uvMax;
    style.textureMode = textureMode;
    style.tiling = textureTiling;
    style.uOffset = textureOffset.x;
    style.roundCaps = roundCaps;
    style.miterLimit = miterLimit;
    style.smooth = smoothCorners;
    style.view = ctx.visible;
    // Widens the cut by the outline's reach, so a rim still on screen is not trimmed with its
    // centre line.
    style.viewMargin = std::max(0.0f, outlineWidth);
    builder.Finish(style, ctx.pixelsPerUnit);
    DrawStripPasses(ctx, builder, texture, outlineWidth, outlineColor, highlightWidth, highlightOffset, highlightColor);
}

}  // namespace engine
