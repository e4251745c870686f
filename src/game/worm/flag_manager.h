#pragma once
// FlagManager: the flag a worm drags behind its head (head child 5), drawn as a trail. A thicker
// worm draws a wider, longer flag; Clear() erases it after a teleport (death, respawn) so no
// streak is drawn across the arena.
//
// The flag is held still at the back of the head: the trail then follows the head's own smooth
// path, so its edges stay clean whatever cadence a worm moves at (the folds that make it look
// like cloth are in its picture).

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/render/trail_renderer.h"

namespace game {

class FlagManager : public engine::Component {
public:
    static constexpr float kBaseWidth = 1.5f;
    static constexpr float kBaseSeconds = 0.3f;

    // The trail beside this component, found when created if not configured.
    engine::Handle<engine::TrailRenderer> flagTrail;
    float scaleModifier = 1;

    void Awake() override;

    void SetTexture(const engine::Sprite& sprite);
    // Width multiplier 1.5 × widthModifier, lifetime 0.3 × widthModifier seconds.
    void SetWidth(float widthModifier);
    void Clear();
};

}  // namespace game
