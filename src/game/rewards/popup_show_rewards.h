#pragma once
// PopupShowRewards: the end-of-match reward track's progress. Each show counts one more match
// towards the item at the track's stored position ("CurrentRewardEndGame", wrapping to 0 past the
// end), fills the item's picture and a bar to matches / NumberWin over a second with the
// percentage counting up, and when the count is complete offers the item a second later through
// the reward popup (END_GAME mode).
//
// It sits between a match's result screens and what follows them: Home or Retry on the lose
// screen, Home on the win screen, first show this popup; its Continue button then goes on with
// that choice. So the track moves exactly one match per match played.
//
//   ui->OpenPopupShowRewards([] { results::GoHome(); });
//
// Continue waits while an offer is still to open, so leaving early cannot lose a completed item.

#include <functional>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/data/data_assets.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class UiController;

class PopupShowRewards : public UICanvas {
public:
    void OnCreate() override;
    void Show(bool _isShown, bool isHideMain) override;
    void OnBackPressed() override;

    void SetupRewardEndGame();
    void SetPercentReward(int percent);
    engine::Routine IEWaitShowRewardEndGame(RewardEndGame reward);

    // Shows the popup; Continue closes it and runs `then`.
    void ShowThen(std::function<void()> then);
    void OnClickBtnContinue();
    bool OfferPending() const { return offerPending_; }

    engine::Handle<engine::ui::Image> iconRewardBg;
    engine::Handle<engine::ui::Image> iconReward;
    engine::Handle<engine::ui::Image> imgProcessReward;
    engine::Handle<engine::ui::Text> txtProcessReward;
    engine::Handle<engine::ui::Text> txtCoinReward;
    engine::Handle<engine::ui::Text> txtMatches;
    engine::Handle<engine::ui::Button> btnContinue;
    // The track's items (the player data's DataRewardEndGame when empty).
    DataRewardEndGame dataRewards;
    int percentReward = 0;
    int tmpPercent = 0;
    engine::TweenHandle tweenCoin;

private:
    const DataRewardEndGame& Rewards() const;
    std::function<void()> then_;
    bool offerPending_ = false;
};

void BuildPopupShowRewards(engine::World& world, UiController& controller);

}  // namespace game
