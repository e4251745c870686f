#pragma once
// PowerupActivator: the in-match booster buttons. Button i gives the power-up of BoosterType
// value i (Speed, Magnet, Zoom, Score) for a rewarded ad; two of the four, chosen at random each
// match, are hidden. The buttons work any number of times: each watched ad applies (or
// restarts) the power-up on the player's worm.
//
//   game::BuildBoosterButtons(world, &levelCanvas->transform());   // after BuildMatchHud

#include <array>

#include "engine/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/data/types.h"

namespace game {

class PowerupActivator : public engine::Component {
public:
    static constexpr int kButtons = 4;
    static constexpr const char* kPlacement = "video_booster_ingame";

    void Start() override;
    // The keys and controller buttons bound to the power-ups (PowerUp1, PowerUp2) press the shown
    // buttons, top one first, as a tap would.
    void Update() override;
    void OnDestroy() override;

    // The handler of button i: the item sound, then a rewarded ad whose reward gives the player
    // the power-up; "No Video!" / "No Internet!" when the ad cannot be shown.
    void OnClickBtnActivator(int i);
    // The reward: power-up i on the player's worm (nothing when it is gone).
    void GrantBooster(int i);
    // The two buttons hidden this match (set before the first frame).
    std::array<int, 2> HiddenButtons() const { return hidden_; }

    std::array<engine::Handle<engine::ui::Button>, kButtons> btnActivator{};
    std::array<engine::Handle<engine::ui::Text>, kButtons> btnActivatorCount{};
    // Column layout of the two shown buttons: the first one's y and the step (0: as placed).
    float stackTop = 0;
    float stackSpacing = 0;

private:
    std::array<int, 2> hidden_{-1, -1};
};

// Side of a booster button (reference pixels).
inline constexpr float kBoosterButtonSize = 150;

// The booster buttons of a match's interface: a column at the bottom-right of `canvas` with the
// PowerupActivator and its four buttons (each with its icon, the rewarded-ad badge and a count).
void BuildBoosterButtons(engine::World& world, engine::Transform* canvas);

}  // namespace game
