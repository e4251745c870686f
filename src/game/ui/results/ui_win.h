#pragma once
// UiWin: the win screen of a Coop match won by the player's team. Each show plays the win
// sound, shows the match's coins, kills and time alive, counts a gold bonus up over one second
// (time bonus = seconds played, kill bonus = kills x 10, total = both) and pays the total when
// the count ends, opens the quest reward popup or schedules the rate popup once, and folds the
// match into the lifetime statistics, the player level and the egg bank. Closing the screen
// within that second stops the count, and the bonus is not paid. Home reloads the level.

#include <optional>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/results/match_results.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class UiController;

class UiWin : public UICanvas {
public:
    UiWin() {
        isDisableWhenClosed = true;
        isAutoSetSortingLayer = true;
    }

    // Binds Home.
    void OnCreate() override;
    void Show(bool _isShown, bool isHideMain) override;
    void OnClickBtnHome();

    // Steps of Show.
    void ShowStatistic();
    void ShowBonus();
    engine::Routine TweenCoinBonus();
    engine::Routine IEShowRateGame();

    // What a bonus label shows at fraction `t` of the count (t clamped to 0..1; truncated).
    static int BonusAt(int bonus, float t);

    engine::Handle<engine::ui::Button> btnHome;
    engine::Handle<engine::ui::Text> coinText;
    engine::Handle<engine::GameObject> CoinSection;
    engine::Handle<engine::ui::Text> killsText;
    engine::Handle<engine::GameObject> KillsSection;
    engine::Handle<engine::ui::Text> lifeTimeText;
    engine::Handle<engine::GameObject> LifeTimeSection;
    engine::Handle<engine::ui::Text> txtTimeBonus;
    int timeBonus = 0;
    engine::Handle<engine::ui::Text> txtKillBonus;
    int killBonus = 0;
    engine::Handle<engine::ui::Text> txtTotalBonus;
    int totalBonus = 0;

    const std::optional<MatchStatistic>& match() const { return match_; }

private:
    void ShowBonusTexts(float t);

    std::optional<MatchStatistic> match_;
};

// Builds the win screen (hidden) under the controller's Screens and sets UiController::UiWin.
void BuildUiWin(engine::World& world, UiController& controller);

}  // namespace game
