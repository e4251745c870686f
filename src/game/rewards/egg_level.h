#pragma once
// UIEggLevel: the egg bank. The coins of every match fill it ("SaveCoin", banked by the result
// screens); the egg of level n ("EggLevel", from 1) is full at n x 200 coins. A full egg cracks,
// its bank is held at the target (coins beyond are dropped) and a second later the claim button
// offers its gold for a rewarded video ("video_reward_end_game"): the video pays n x 200 gold and
// the next egg starts empty at level n + 1.
//
// EggReward (UiController::PopupLevelReward): a gold popup, Claim pays the amount and the video
// button twice as much; opened only through UiController::OpenPopupLevelReward.

#include <vector>

#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/routine.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class UiController;

class UIEggLevel : public UICanvas {
public:
    static constexpr int kCoinsPerLevel = 200;
    static constexpr float kBarSeconds = 1.5f;
    static constexpr const char* kPlacement = "video_reward_end_game";

    UIEggLevel();
    void OnCreate() override;
    void Show(bool _isShown, bool isHideMain) override;

    engine::Routine TweenProgress(float duration, float fromV, float toV);
    engine::Routine DelayedShowClaimBtn(float invokeTime);
    void OnClickBtnBack();
    void OnClickBtnClaim();
    void OnRewardedVideo();

    // The egg level and bank as stored, repaired (level at least 1, bank at least 0).
    static int EggLevel();
    static int EggBank();

    engine::Handle<engine::ui::Image> progressImage;
    engine::Handle<engine::ui::Text> progressScore;
    engine::Handle<engine::ui::Text> levelText;
    engine::Handle<engine::ui::Image> eggImage;
    engine::Handle<engine::GameObject> eggCrack;
    engine::Handle<engine::ui::Button> btnBack;
    engine::Handle<engine::ui::Button> btnClaim;
    engine::Handle<engine::ui::Text> btnClaimText;
    std::vector<engine::Sprite> eggSprites;
    int totalReward = 0;

private:
    void Refresh();
    bool claimable_ = false;
    engine::TweenHandle wobble_;
};

class EggReward : public UICanvas {
public:
    static constexpr const char* kPlacement = "video_reward_end_game";

    void OnCreate() override;
    void Init(int reward);
    void OnClickBtnClaim();
    void OnClickBtnVideo();

    engine::Handle<engine::ui::Image> imgIcon;
    engine::Handle<engine::ui::Button> btnVideo;
    engine::Handle<engine::ui::Button> btnClaim;
    engine::Handle<engine::ui::Text> txtCoinReplace;
    engine::Handle<engine::GameObject> objParentRewards;
    int Reward() const { return _reward; }

private:
    void Pay(int amount);
    int _reward = 0;
    bool paid_ = true;
};

void BuildUIEggLevel(engine::World& world, UiController& controller);
void BuildEggReward(engine::World& world, UiController& controller);

}  // namespace game
