#pragma once
// FlagManager: the flag a worm drags behind its head (head child 5), drawn as a trail. A thicker
// worm draws a wider, longer flag; Clear() erases it after a teleport (death, respawn) so no
// streak is drawn across the arena.
//
// The flag's end at the head sways from side to side a little, so the trail it leaves ripples
// like a banner streaming in the wind instead of lying flat on the body.

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/render/trail_renderer.h"

namespace game {

class FlagManager : public engine::Component {
public:
    static constexpr float kBaseWidth = 1.5f;
    static constexpr float kBaseSeconds = 0.3f;
    // Sideways sway of the flag's end at the head: world units at thickness 1, and cycles per
    // second of game time.
    static constexpr float kSwayAmplitude = 0.2f;
    static constexpr float kSwayHertz = 2.4f;

    // The trail beside this component, found when created if not configured.
    engine::Handle<engine::TrailRenderer> flagTrail;
    float scaleModifier = 1;

    void Awake() override;
    void Update() override;

    void SetTexture(const engine::Sprite& sprite);
    // Width multiplier 1.5 × widthModifier, lifetime 0.3 × widthModifier seconds.
    void SetWidth(float widthModifier);
    void Clear();

private:
    engine::Vec3 anchor_{};  // the flag's place on the head as configured
    bool anchored_ = false;
};

}  // namespace game
