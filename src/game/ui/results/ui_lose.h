#pragma once
// UiLose: the lose screen, shown after a Timeout, and after a Lose once the revive offer was
// declined. Each show plays the result sound, shows the player's score (Endless, Time) or coins
// (Treasure, Coop), kills, time alive and place on the match's board ("-" in Coop, whose team
// panel ranks no player, and whenever the board cannot rank the player), picks the buttons by mode
// (Retry only in Endless and Time, which also sets GameManager::retry), may show an interstitial
// (Treasure below player level 8, Coop always), refreshes the booster-upgrade strip, schedules
// the rate popup once, and folds the match into the lifetime statistics, the player level and
// the egg bank.
//
// Home clears retry and reloads the level (back to the lobby); Retry reloads it with retry kept,
// so an Endless or Time match starts again at once. Watch (shown while `watchOffer` can play the
// match just lost) plays its last seconds before the death again; the screen stays as it is.

#include <functional>
#include <optional>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/data/types.h"
#include "game/ui/results/match_results.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class UiController;
class UiUpgradeEndgame;
class MatchController;

class UiLose : public UICanvas {
public:
    // The place's number is fitted into this rectangle, centred on the medal's face.
    static constexpr engine::Vec2 kPlaceTextSize{124, 84};
    // Home stands left of Retry, and alone in the middle where the mode offers no retry.
    static constexpr float kHomeBesideRetryX = -235;
    UiLose() {
        isDisableWhenClosed = true;
        isAutoSetSortingLayer = true;
    }

    // Binds Home and Retry.
    void OnCreate() override;
    void Show(bool _isShown, bool isHideMain) override;
    void OnClickBtnHome();
    void OnClickBtnRetry();
    void OnClickBtnWatch();

    // Set by the game's front end: whether the last seconds before the player's death can be
    // shown again, and showing them. Unset, the lose screen has no Watch button.
    struct WatchOffer {
        std::function<bool()> available;
        std::function<void()> watch;
    };
    static inline WatchOffer watchOffer;
    // What Retry does once the reward track has been seen: the level again, with an interstitial.
    static void Retry();

    // Steps of Show.
    void ShowStatistic();
    void LoadRankAndButton();
    engine::Routine IEShowRateGame();

    engine::Handle<engine::ui::Button> btnHome;
    engine::Handle<engine::ui::Button> btnRetry;
    engine::Handle<engine::ui::Button> btnWatch;
    engine::Handle<engine::ui::Text> rankText;
    engine::Handle<engine::ui::Text> scoreText;
    engine::Handle<engine::GameObject> ScoreSection;
    engine::Handle<engine::ui::Text> coinText;
    engine::Handle<engine::GameObject> CoinSection;
    engine::Handle<engine::ui::Text> killsText;
    engine::Handle<engine::GameObject> KillsSection;
    engine::Handle<engine::ui::Text> lifeTimeText;
    engine::Handle<engine::GameObject> LifeTimeSection;
    engine::Handle<game::UiUpgradeEndgame> UiUpgradeEndgame;

    // The match shown last (empty when none could be read).
    const std::optional<MatchStatistic>& match() const { return match_; }

private:
    std::optional<MatchStatistic> match_;
};

// The player's 1-based place on the match's board: the score board in Endless and Time, the coin
// board in Treasure; empty (Coop, Event, or no board) .
std::optional<int> PlaceOnBoard(const MatchController* gameplay, GameplayMode mode);

// Builds the lose screen (hidden) under the controller's Screens and sets UiController::UiLose.
void BuildUiLose(engine::World& world, UiController& controller);

}  // namespace game
