#pragma once
// WormShieldEffect: what a protected worm looks like. While its WormManager's IsShield holds, a
// bubble hugs the head and the whole body takes a bright rim, so everyone in the arena sees the
// worm cannot die. Two looks:
//   Shield       (the three seconds after a revive): a cyan bubble that breathes, the body rimmed
//                in cyan;
//   Invincible   (the invincibility power-up and start booster): a golden halo of sparkles that
//                turns slowly, the body rimmed in gold.
// The last second blinks, so the player sees the end coming. The effect only reads the worm's
// state; it never changes play. Game time drives it, so it stops with a paused match.
//
//   worm->GetComponentInChildren<WormShieldEffect>(true)->Show(WormShieldEffect::Look::Invincible, 10);
//
// The worm template puts it on the head's last child ("ShieldFx"), after the children the worm
// reads by index.

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"

namespace game {

class WormManager;

class WormShieldEffect : public engine::Component {
public:
    enum class Look { Shield, Invincible };

    // Rim added to each side of the body line, in world units, and how long the end blinks.
    static constexpr float kRimWidth = 0.11f;
    static constexpr float kBlinkSeconds = 1.0f;
    static constexpr engine::Color kShieldRim{0.36f, 0.95f, 1.0f, 0.9f};
    static constexpr engine::Color kInvincibleRim{1.0f, 0.78f, 0.22f, 0.95f};

    engine::Handle<engine::SpriteRenderer> bubble;
    engine::Sprite shieldSprite;
    engine::Sprite invincibleSprite;

    // The protection that just started and how long it lasts (seconds of game time).
    void Show(Look look, float seconds);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    bool Showing() const { return showing_; }
    Look CurrentLook() const { return look_; }

private:
    void Begin();
    void End();

    engine::Handle<WormManager> worm_;
    Look look_ = Look::Shield;
    double endsAt_ = -1;  // game time; negative: unknown (the blink is skipped)
    bool showing_ = false;
    // The body line's own rim, put back when the protection ends.
    engine::Handle<engine::StripRenderer> line_;
    float savedOutlineWidth_ = 0;
    engine::Color savedOutlineColor_{};
};

}  // namespace game
