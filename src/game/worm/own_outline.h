#pragma once
// OwnOutline: the rim that marks the player's own worm among the others. While the setting
// "OwnWormOutline" is on, the body line's outline pass (drawn under the body anyway) widens to the
// palette's outline width in its outline colour, and the head's outline ring grows by as much in
// the same colour, so head and body carry one continuous rim. Off, both are as the worm's look
// has them (WormManager::BodyRim(), the head ring in the worm's OutlineColor, its Coop team colour).
//
// On the player's worm root (the "Worm/Player" template adds it). It reads the settings every
// ColorSettings::kPollFrames frames and checks its rim every frame with a few comparisons, so a
// re-dressed worm (ChangeSkin recolours the head ring) gets it back at once; nothing is
// allocated. While the shield effect rims the body in its own colour the body line is left to it.

#include "engine/math.h"
#include "engine/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "game/data/color_palette.h"

namespace game {

class WormManager;
class WormShieldEffect;

class OwnOutline : public engine::Component {
public:
    void Start() override;
    void LateUpdate() override;

    // Whether the rim is on (the setting as last read).
    bool Shown() const { return on_; }
    // Reads the settings now (tests, and a worm re-dressed between polls).
    void Refresh();

private:
    void Find();
    void Apply();

    ColorSettings::Watch watch_;
    bool on_ = false;
    engine::Color color_{};
    float width_ = 0;

    engine::Handle<WormManager> worm_;
    engine::Handle<engine::StripRenderer> line_;
    engine::Handle<engine::SpriteRenderer> headRing_;
    engine::Handle<WormShieldEffect> shield_;
    bool found_ = false;
    // The head ring's own size, put back when the rim goes (the body line goes back to the
    // worm's BodyRim()).
    engine::Vec3 baseRingScale_{1, 1, 1};
};

}  // namespace game
