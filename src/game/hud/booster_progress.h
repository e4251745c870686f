#pragma once
// The power-up bars of the player's worm. While a power-up runs, its bar shows the time left
// and empties as it runs out; a repeated pickup starts it again from full. Only the player's
// worm starts bars (WormManager::GetUtil on the worm tagged "Player"); the player's death hides
// them all.
//
//   match->BoosterProgressManager->ActivateBooster(BoosterType::Magnet);   // 2 × level + 10 s
//   match->BoosterProgressManager->HideAll();

#include <array>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "game/data/types.h"

namespace game {

// One bar: `progress` is the image whose fill shows the time left.
class UIBoostItem : public engine::Component {
public:
    // Stops the bar's countdown, fills it, shows it and counts `duration` seconds down.
    void Reset(float duration);
    // Stops the countdown and hides the bar.
    void Hide();

    engine::Handle<engine::ui::Image> progress;

private:
    engine::Routine CountDown(float duration);
    void SetFill(float amount);
};

class BoosterProgressManager : public engine::Component {
public:
    static constexpr std::size_t kBoosterTypes = 6;

    // Starts the bar of `bt` for 2 × (the player's upgrade level of bt) + 10 seconds.
    void ActivateBooster(BoosterType bt);
    void HideAll();
    // How long the bar of `bt` runs for the player's current upgrade level.
    static float BarDuration(BoosterType bt);

    // Packs the shown bars into a column (when stackSpacing > 0).
    void LateUpdate() override;

    // The bars by BoosterType value; entries may be empty (no bar for that type).
    std::array<engine::Handle<UIBoostItem>, kBoosterTypes> UiBoostItems{};
    // Column layout of the shown bars: the first one's y, and the step between bars (0: the
    // bars stay where they were placed).
    float stackTop = 0;
    float stackSpacing = 0;
};

}  // namespace game
