/*
 * Records a moving object's recent positions in a fixed ring and draws them as a strip styled by
 * age. LateUpdate drops expired points at the old end, then appends the current position. Draw
 * goes from the live position back to the oldest point and passes the line to the shared
 * StripBuilder. Only head_ and count_ say which slots are valid, so clearing leaves the array
 * untouched.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/strip_renderer.h"
#include "engine/world.h"

namespace engine {

void TrailRenderer::SetTexture(const Sprite& sprite) {
    texture = sprite.texture;
    uvMin = sprite.uvMin;
    uvMax = sprite.uvMax;
}

void TrailRenderer::Clear() {
    head_ = 0;
    count_ = 0;
}

Vec2 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= count_) return {};
    return At(index).position;
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    Clear();  // a trail shown again starts where its object is, not where it was hidden
}

void TrailRenderer::DropOld(double now) {
    // Points are appended in time order, so the first one young enough ends the scan.
    while (count_ > 0 && now - At(0).time > std::max(0.0f, time)) {
        head_ = (head_ + 1) % kMaxPoints;
        --count_;
    }
}

void TrailRenderer::LateUpdate() {
    double now = world().clock().gameTime;
    DropOld(now);
    if (!emitting) return;
    Vec2 p = transform().position().xy();
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    // Measured from the last recorded point, not from last frame, so slow movement adds up until
    // it counts.
    if (count_ > 0 && Vec2::Distance(At(count_ - 1).position, p) < minVertexDistance) return;
    if (count_ == kMaxPoints) {  // full: the oldest point makes room
        head_ = (head_ + 1) % kMaxPoints;
        --count_;
    }
    // With head_ 250 and count_ 10, the new point wraps to slot 4.
    points_[static_cast<std::size_t>((head_ + count_) % kMaxPoints)] = {p, now};
    ++count_;
}

bool TrailRenderer::GetBounds(Rect& out) const {
    if (count_ == 0 && !emitting) return false;
    Vec2 head = transform().position().xy();
    Vec2 mn = head, mx = head;
    for (int i = 0; i < count_; ++i) {
        Vec2 p = At(i).position;
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    float widest = 1;
    if (widthCurve.length() > 0) {
        widest = 0;
        for (const Keyframe& k : widthCurve.keys()) widest = std::max(widest, std::fabs(k.value));
    }
    // Points lie on the centre line, hence half the width: a widest key of 2, multiplier 0.5 and
    // outline 0.1 pad by 0.6.
    float pad = widest * std::fabs(widthMultiplier) * 0.5f + std::max(0.0f, outlineWidth);
    out = Rect::MinMax(mn - Vec2{pad, pad}, mx + Vec2{pad, pad});
    return true;
}

void TrailRenderer::Draw(RenderContext& ctx) {
    double now = world().clock().gameTime;
    // The floor keeps the age division finite when time is zero or negative.
    float life = std::max(1e-4f, time);
    StripBuilder& builder = StripBuilder::Shared();
    builder.Begin();
    auto add = [&](Vec2 p, double stamp) {
        float age = mathf::Clamp01(static_cast<float>((now - stamp) / life));
        Color c = color * colorGradient.Evaluate(age);
        builder.Add(p, 0.5f * widthCurve.Evaluate(age) * widthMultiplier, c);
    };
    // Joins the trail to the object even when its latest movement was too small to record.
    if (emitting) add(transform().position().xy(), now);
    for (int i = count_ - 1; i >= 0; --i) {
        const TrailPoint& q = At(i);
        if (now - q.time > life) continue;
        add(q.position, q.time);
    }
    if (builder.inputCount() < 2) return;  // a lone point is no trail
    StripStyle style;
    style.texture = texture;
    style.uvMin = uvMin;
    style.uvMax = uvMax;
    style.textureMode = textureMode;
    style.tiling = textureTiling;
    style.roundCaps = roundCaps;
    builder.Finish(style, ctx.pixelsPerUnit);
    DrawStripPasses(ctx, builder, texture, outlineWidth, outlineColor, 0, 0, Color::Clear());
}

}  // namespace engine
