#pragma once
// Small behaviours the shared screens use: a turning spinner, the loading cover's bar and dots,
// and the coin counter drawn over the lobby. All run on real time so a paused game still shows
// that it is busy.

#include <string>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

// Turns its element about its pivot, clockwise, `degreesPerSecond` of real time.
class UiSpinner : public engine::Component {
public:
    void Update() override;
    float degreesPerSecond = 240;
};

// The loading cover: its bar creeps towards full while it is shown (it never claims to be done
// before the level reports) and the label's dots count up.
class LoadingCover : public engine::Component {
public:
    void OnEnable() override;
    void Update() override;
    // Fraction shown on the bar after `seconds` shown: eases towards 0.95.
    static float ProgressAfter(float seconds);

    engine::Handle<engine::ui::Image> bar;
    engine::Handle<engine::ui::Text> label;
    std::string labelText = "Loading";

private:
    float shownFor_ = 0;
};

// Keeps the screens laid out for a portrait phone after the rotation button and at any interface
// scale: in portrait with room for the reference size (100 % or a smaller interface) the element
// fills its parent; in landscape, or when a larger interface leaves less room, it becomes a
// portrait column of the reference size in the middle, shrunk to fit, so every screen still fits
// and every button stays in reach.
class PortraitColumn : public engine::Component {
public:
    void Awake() override { Apply(); }
    void LateUpdate() override { Apply(); }
    void Apply();
};

// Shows the player's gold, refreshed every frame from the game manager's profile.
class CoinCounter : public engine::Component {
public:
    void Update() override;
    engine::Handle<engine::ui::Text> label;
};

}  // namespace game
