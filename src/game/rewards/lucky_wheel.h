#pragma once
// LuckyWheel: the eight-slot prize wheel. One free spin every seven hours (the very first one at
// once) and a few spins a calendar day for a rewarded video ("video_reward_lucky_wheel"). The
// slot is drawn uniformly; the wheel turns about five whole turns in three seconds (in-out cubic)
// and comes to rest with that slot under the pointer, then pays it: gold, or a wardrobe item
// (face, skin, pet) through the reward popup, gold instead when the item is owned. Every spin also
// counts towards the milestone prizes on the bar under the wheel (scale: 20 spins), granted by
// the set-up that follows the spin that reaches them.
//
// Waits read the calendar (Helper::Now): a stored spin time in the future is "not yet due" and
// the wait starts again from now; a new calendar day refills the ad spins at the next show.
//
// Layout: Panel/Wheel (the turning disc with Slot0..Slot7), Pointer, Hub, FreeSpin (btnFreeSpin
// with its Clock), VideoSpin (btnVideoSpin with Left), Milestones/Bar (Fill, Marker, Item0..),
// Back.

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/data/data_assets.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class UiController;

class RewardLuckyWheel : public engine::Component {
public:
    void Init(const DataRewardLuckyWheel& dataLuckyWheel);
    // Keeps the icon and the number upright while the wheel turns.
    void LateUpdate() override;

    engine::Handle<engine::ui::Image> iconReward;
    engine::Handle<engine::ui::Text> txtNumberCoin;
};

class ItemFreeReward : public engine::Component {
public:
    void Init(const RewardEndGame& data);

    engine::Handle<engine::ui::Image> icon;
    engine::Handle<engine::ui::Text> txtNumberSpin;
    engine::Handle<engine::ui::Image> imgBg;
    std::vector<engine::Sprite> listSprBg;  // [0] claimed, [1] still locked
    float WidthBar = 700;
};

class LuckyWheel : public UICanvas {
public:
    static constexpr int NUMBER_PIECE_OF_WHEEL = 8;
    static constexpr int NUMBER_ROTATE_AROUND = 5;
    static constexpr float TIME_ROTATE = 3;
    static constexpr int kFreeSpinWaitSeconds = 25200;
    static constexpr int kMilestoneBarSpins = 20;
    static constexpr const char* kPlacement = "video_reward_lucky_wheel";

    void OnCreate() override;
    void Show(bool _isShown, bool isHideMain) override;
    void OnBackPressed() override;
    void Update() override;

    void Init();
    void SetupFreeRewards();
    void SetupTimeWaitFreeSpin();
    void SetLayoutBtnVideoSpin();
    void StartRotateWheel(bool isFree);
    void OnCompleteRotate();
    void OnRewardVideo(int result);
    void OnClickBtnFreeSpin();
    void OnClickBtnVideoSpin();

    // The z angle the wheel comes to rest at for a spin drawn `slot` from a start angle `start`
    // (0 <= start < 360): 45 x slot - 1800, about five turns the negative way.
    static float SpinEndAngle(int slot);
    bool IsSpinning() const { return spinning_; }
    // The milestone fill for `spins` lifetime spins (0..1).
    static float MilestoneFill(int spins);

    engine::Handle<engine::ui::RectTransform> wheel;
    engine::Handle<engine::ui::Button> btnFreeSpin;
    engine::Handle<engine::ui::Button> btnVideoSpin;
    engine::Handle<engine::ui::Button> btnBack;
    int slotWheel = 0;
    engine::Vec3 angleTarget;
    std::vector<engine::Handle<RewardLuckyWheel>> listItemRewards;
    std::vector<engine::Handle<ItemFreeReward>> listItemFreeSpin;
    engine::Handle<engine::ui::Text> txtNumberDaily;
    engine::Handle<engine::ui::RectTransform> rectPointNumberWatchVideoSpin;
    engine::Handle<engine::ui::Text> txtNumberWatchVideo;
    engine::Handle<engine::ui::Image> imgBarProcessWatchVideo;
    engine::Handle<engine::GameObject> objClockFreeSpin;
    engine::Handle<engine::ui::Text> txtClockFreeSpin;
    float WidthBar = 700;
    float totalTimeReset = 0;
    bool isCoutdown = false;
    float _time = 0;

private:
    void ShowClock();
    void SetFreeInteractable(bool on);
    bool spinning_ = false;
    engine::TweenHandle spin_;
};

void BuildLuckyWheel(engine::World& world, UiController& controller);

}  // namespace game
