#pragma once
// Twinkle: the sparkle on corpse food and dropped coins turns slowly and pulses its glow, so a
// fresh heap of food reads as a prize from across the screen. Only shown sparkles run.

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class Twinkle : public engine::Component {
public:
    float turnSpeed = 90;  // degrees per second
    float pulseSpeed = 6;  // radians per second
    float minAlpha = 0.45f;
    float maxAlpha = 1.0f;

    void Awake() override;
    void Update() override;

private:
    engine::Handle<engine::SpriteRenderer> renderer_;
    float phase_ = 0;
};

}  // namespace game
