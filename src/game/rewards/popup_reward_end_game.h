#pragma once
// PopupRewardEndGame: the one popup that presents a wardrobe item the player receives. Its mode
// picks the buttons: LUCKY_WHEEL and NEW_LEVEL are a plain Claim for an item the opener has
// already granted (wheel prizes and milestones, level rewards, the lobby's gift box); END_GAME is
// the reward track's offer, taken by watching a rewarded video ("video_reward_end_game") or
// forgone by closing. An item already owned shows the coin and "+{0}" with its replacement gold.
//
//   ui->OpenPopupReward(reward, TypeDialogReward::LUCKY_WHEEL);  // nothing while it is shown
//
// Closing (Claim or Close) moves the end-of-match track on while the remote switch
// "next_reward_end_game_user_lose_it" is on (default on); taking the offer by video always does.

#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/data/types.h"
#include "game/data/data_assets.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class UiController;

class PopupRewardEndGame : public UICanvas {
public:
    static constexpr const char* kPlacement = "video_reward_end_game";

    void OnCreate() override;
    void Init(RewardEndGame reward, TypeDialogReward type);
    // Shows the prize's rays and sparkles with the reward sound.
    void ActiveReward();
    // Matches counted = 0; track position + 1.
    static void SetupNextReward();

    void OnClickBtnVideo();
    void OnRewardedVideo(int result);
    void OnClickBtnClose();

    const RewardEndGame& Reward() const { return _reward; }
    TypeDialogReward Mode() const { return mode_; }

    engine::Handle<engine::ui::Image> imgIcon;
    engine::Handle<engine::ui::Button> btnVideo;
    engine::Handle<engine::ui::Button> btnClose;
    engine::Handle<engine::ui::Button> btnClaim;
    engine::Handle<engine::ui::Text> txtCoinReplace;
    engine::Handle<engine::ui::Text> txtTitle;
    engine::Handle<engine::GameObject> objParentRewards;

private:
    RewardEndGame _reward;
    TypeDialogReward mode_ = TypeDialogReward::LUCKY_WHEEL;
    // The offer is granted at most once, however many reward callbacks arrive.
    bool granted_ = true;
};

void BuildPopupRewardEndGame(engine::World& world, UiController& controller);

}  // namespace game
