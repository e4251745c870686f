/*
 * Draws a worm's protection by watching its IsShield flag. Show only notes the look and the end
 * time; LateUpdate compares the flag with showing_, runs Begin or End once per change, and
 * animates the bubble and rim while protection holds. Begin borrows the body line's outline and
 * End gives it back, so every way of stopping the display, including OnDisable, has to go through
 * End.
 */
#include "game/worm/shield_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"
#include "game/worm/mass_manager.h"
#include "game/worm/worm_manager.h"

namespace game {

namespace {
constexpr float kBreatheHertz = 2.2f;
constexpr float kBreatheAmount = 0.05f;
constexpr float kHaloDegreesPerSecond = 40.0f;
constexpr float kBlinkHertz = 5.0f;
}  // namespace

void WormShieldEffect::Awake() {
    worm_ = gameObject()->GetComponentInParent<WormManager>();
    if (engine::SpriteRenderer* b = bubble.Get()) b->SetEnabled(false);
}

void WormShieldEffect::Show(Look look, float seconds) {
    look_ = look;
    endsAt_ = engine::Time::GameTime() + std::max(0.0f, seconds);
}

void WormShieldEffect::Begin() {
    showing_ = true;
    if (engine::SpriteRenderer* b = bubble.Get()) b->SetEnabled(true);
    WormManager* worm = worm_.Get();
    line_ = worm && worm->massManager ? worm->massManager->lineRenderer : engine::Handle<engine::StripRenderer>{};
    if (engine::StripRenderer* line = line_.Get()) {
        savedOutlineWidth_ = line->outlineWidth;
        savedOutlineColor_ = line->outlineColor;
    }
}

void WormShieldEffect::End() {
    showing_ = false;
    // Forgets the last Show, so protection raised later without one gets the plain shield look and
    // no blink.
    endsAt_ = -1;
    look_ = Look::Shield;
    if (engine::SpriteRenderer* b = bubble.Get()) b->SetEnabled(false);
    transform().SetLocalScale(engine::Vec3::One());
    if (engine::StripRenderer* line = line_.Get()) {
        // Back to the worm's own rim as it is now (its team colour may have changed meanwhile).
        const WormManager* worm = worm_.Get();
        // Here the rim saved in Begin is used only if the worm is gone while its line still
        // exists.
        const WormManager::BodyRimLook rim = worm ? worm->BodyRim()
                                                  : WormManager::BodyRimLook{savedOutlineWidth_, savedOutlineColor_};
        line->outlineWidth = rim.width;
        line->outlineColor = rim.color;
    }
    line_ = {};
}

void WormShieldEffect::OnDisable() {
    if (showing_) End();
}

void WormShieldEffect::LateUpdate() {
    const WormManager* worm = worm_.Get();
    if (!worm || !worm->IsShield) {
        if (showing_) End();
        return;
    }
    if (!showing_) Begin();

    const double now = engine::Time::GameTime();
    const auto phase = [now](float hertz) {
        // Whole turns are dropped in double before narrowing to float, which keeps the motion
        // smooth at large clock values: at 10.25 s and 2.2 Hz, 22.55 turns become 0.55.
        const double turns = now * hertz;
        return static_cast<float>(2.0 * engine::kPi * (turns - std::floor(turns)));
    };
    const bool invincible = look_ == Look::Invincible;
    const float breathe = 1.0f + kBreatheAmount * std::sin(phase(kBreatheHertz));
    transform().SetLocalScale({breathe, breathe, 1});
    transform().SetLocalZAngle(invincible ? static_cast<float>(std::fmod(now * kHaloDegreesPerSecond, 360.0)) : 0.0f);

    // The last second blinks: the protection is about to go.
    float alpha = 1;
    if (endsAt_ >= 0) {
        const double left = endsAt_ - now;
        // Swings between 0.3 and 1 five times a second. It goes on past the end time, with left
        // negative, for as long as IsShield holds.
        if (left < kBlinkSeconds) alpha = 0.3f + 0.7f * (0.5f + 0.5f * std::cos(phase(kBlinkHertz)));
    }
    if (engine::SpriteRenderer* b = bubble.Get()) {
        b->sprite = invincible ? invincibleSprite : shieldSprite;
        b->color.a = alpha;
    }
    if (engine::StripRenderer* line = line_.Get()) {
        engine::Color rim = invincible ? kInvincibleRim : kShieldRim;
        rim.a *= alpha;
        line->outlineColor = rim;
        // Never thinner than the worm's own rim: a saved 0.06 grows to 0.11, a saved 0.2 stays.
        line->outlineWidth = std::max(savedOutlineWidth_, kRimWidth);
    }
}

}  // namespace game
