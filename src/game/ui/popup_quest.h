#pragma once
// PopupQuest: pays the gold a match's quests earned (or a daily gift): Claim pays the amount on
// offer, the video button pays twice as much once a rewarded video has granted its reward.
// Opened through UiController::OpenPopupQuest(reward), which does nothing while the popup is
// shown: the offer keeps its first amount.
//
//   controller.OpenPopupQuest(QuestSpawner::SharedInstance()->totalReward);
//
// BuildPopupQuest lays it out under the controller's Screens:
//
//   PopupQuest        (PopupQuest) dim backdrop
//     Panel           cream card: Header "QUEST REWARD", Glow, Icon (imgIcon), Amount
//                     (txtCoinReplace "+{0}"), Rewards (objParentRewards: coin burst, hidden),
//                     Video (btnVideo, "x2"), Claim (btnClaim)

#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class UiController;

class PopupQuest : public UICanvas {
public:
    static constexpr const char* kPlacement = "video_reward_end_game";

    // Binds btnVideo to OnClickBtnVideo and btnClaim to OnClickBtnClose (first show).
    void OnCreate() override;

    void Init(int reward);
    // Claim: closes the popup and pays the amount on offer.
    void OnClickBtnClose();
    // Asks for a rewarded video; "No Video!" / "No Internet!" when there is none to show.
    void OnClickBtnVideo();
    // The video's reward: closes the popup and pays twice the amount.
    void OnRewardedVideo(int x);
    // Shows the coin burst with the reward sound.
    void ActiveReward();

    int Reward() const { return _reward; }

    engine::Handle<engine::ui::Image> imgIcon;
    engine::Handle<engine::ui::Button> btnVideo;
    engine::Handle<engine::ui::Button> btnClaim;
    engine::Handle<engine::ui::Text> txtCoinReplace;
    engine::Handle<engine::GameObject> objParentRewards;
    engine::Handle<UiController> controller;

private:
    void Pay(int amount);

    int _reward = 0;
    // The offer is paid at most once: a video reward that arrives after Claim pays nothing more.
    bool paid_ = true;
};

// The popup under controller.Screens (inactive), set as controller.PopupQuest.
void BuildPopupQuest(engine::World& world, UiController& controller);

}  // namespace game
