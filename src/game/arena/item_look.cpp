/*
 * Turns an object steadily and swings its sprite's alpha on a sine whose starting phase comes from
 * the component's id.
 */
#include "game/arena/item_look.h"

#include <cmath>

#include "engine/world.h"

namespace game {

void Twinkle::Awake() {
    renderer_ = GetComponent<engine::SpriteRenderer>();
    // Neighbouring sparkles should not pulse in step.
    phase_ = static_cast<float>(Id().index % 17) * 0.37f;
}

void Twinkle::Update() {
    const float dt = engine::Time::DeltaTime();
    phase_ += pulseSpeed * dt;
    transform().SetLocalZAngle(transform().LocalZAngle() + turnSpeed * dt);
    if (engine::SpriteRenderer* sr = renderer_.Get()) {
        // Maps the sine from -1..1 to 0..1; at 0.5 the default limits give alpha 0.725.
        const float k = 0.5f + 0.5f * std::sin(phase_);
        sr->color.a = minAlpha + (maxAlpha - minAlpha) * k;
    }
}

}  // namespace game
