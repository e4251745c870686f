#pragma once
// PopupChestKey: keys collected in matches open chests, one key each. A chest holds 100..249
// gold, except the first chest opened after a rewarded video in this opening of the popup: that
// one holds the grand prize, the end-of-match track's current item (its gold when owned), and
// moves the track on. A video ("video_reward_chest_key") gives three more keys; after the second
// video the Done button replaces the video button. Close forfeits the keys left, Done keeps
// them; either way the lobby shows again.
//
// The lobby state opens it on entering the lobby with three keys or more
// (UiController::OpenPopupChestKey with the track's item, the position held to the last item).

#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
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
class PopupChestKey;

class ItemChest : public engine::Component {
public:
    void Bind();
    void Init(PopupChestKey& popup, const RewardEndGame& reward);
    void OnClickBtnChest();
    bool IsOpened() const;

    engine::Handle<engine::ui::Button> btnChest;
    engine::Handle<engine::GameObject> objOpened;  // the opened chest behind what it held
    engine::Handle<engine::ui::Image> imgIconReward;
    engine::Handle<engine::GameObject> objRewardCoin;
    engine::Handle<engine::ui::Text> txtAmountCoin;
    engine::Handle<game::PopupChestKey> popupChestKey;
    RewardEndGame _reward;

private:
    bool bound_ = false;
};

class PopupChestKey : public UICanvas {
public:
    static constexpr int kKeysPerVideo = 3;
    static constexpr const char* kSource = "video_reward_chest_key";

    void OnCreate() override;
    void Show(bool _isShown, bool isHideMain) override;

    void Init(RewardEndGame reward);
    void SetLayoutKey();
    void OnClickBtnVideo();
    void OnRewardedVideo(int result);
    void OnClickBtnClose();
    void OnClickBtnDone();
    // The key mark's flight to a chest that is being opened.
    void FlyKeyTo(engine::Transform& chest);
    engine::Routine ComeToFront();

    std::vector<engine::Handle<engine::GameObject>> listObjKeys;
    std::vector<engine::Handle<ItemChest>> listChest;
    engine::Handle<engine::ui::Image> imgIconReward;
    engine::Handle<engine::ui::Text> txtKeys;
    engine::Handle<engine::ui::Button> btnVideo;
    engine::Handle<engine::ui::Button> btnClose;
    engine::Handle<engine::ui::Button> btnDone;
    engine::Handle<engine::ui::RectTransform> flyKey;
    RewardEndGame reward;
    int NumberWatchVideo = 0;
    bool IsOpenPrize = false;
};

void BuildPopupChestKey(engine::World& world, UiController& controller);

}  // namespace game
