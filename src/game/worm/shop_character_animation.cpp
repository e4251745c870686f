/*
 * Lays the preview worm's body points out behind the head as a travelling sine wave and hands them
 * to the body strip, anew each frame from the clock alone.
 */
#include "game/worm/shop_character_animation.h"

#include <cmath>

#include "engine/world.h"

namespace game {

void ShopCharacterAnimation::Update() { Animate(engine::Time::TimeSinceStart()); }

void ShopCharacterAnimation::Animate(float time) {
    engine::StripRenderer* line = lineRenderer.Get();
    if (line) line->widthMultiplier = LineRendererWidthModifier;
    const float spacing = kNodeSpacing * transform().localScale().z;
    points_.resize(wormNode.size());
    engine::Transform* previous = nullptr;
    for (std::size_t i = 0; i < wormNode.size(); ++i) {
        engine::GameObject* node = wormNode[i].Get();
        if (!node) {
            previous = nullptr;
            // A missing node repeats the point before it, so the strip keeps its point count
            // without a jump.
            points_[i] = i > 0 ? points_[i - 1] : transform().position();
            continue;
        }
        engine::Transform& t = node->transform();
        // With waveStep 1 each point lags 12°, so one full wave spans 30 points.
        const float w = std::sin(kWaveRate * waveSpeed * time -
                                 waveStep * kDegreesPerStep * static_cast<float>(i) * engine::kPi / 180.0f);
        timeSine = w;
        if (i >= 1 && previous) t.SetPosition(previous->position() - previous->up() * spacing);
        engine::Vec3 local = t.localPosition();
        // Overwrites the height taken from the previous point, so offsets don't add up along the
        // body.
        local.y = w * kWaveHeight * waveAmplitude;
        t.SetLocalPosition(local);
        points_[i] = t.position();
        previous = &t;
    }
    if (line) line->SetPositions(points_);
}

}  // namespace game
