#pragma once
// UiShopEvent: the event shop, a small second wardrobe of featured items (skins, masks and face
// parts) from data/shop_event.json. Each is bought for gold or for one rewarded ad and put on at
// once. A face is 20 x row + column; a face part is a column (ids 0..19) or a row (20 + row), and
// buying or wearing one combines it with the other part of the face the player wears
// (ShopEventHandler). Unlike the wardrobe, putting on a skin here keeps the mask on.
//
// BuildUiShopEvent lays it out on the 1080 x 1920 canvas under controller.Screens:
//
//   UiShopEvent
//     Header     Back (btnBack), Title "EVENT SHOP", Gold
//     Stage      the hole the screen's preview worm shows through
//     Items      Item0..Item<n> (ItemShopEvent)
//     Buttons    Coin (ListBtn[0]), Video (ListBtn[1]), Use (ListBtn[2])

#include <optional>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/shop/shop_assets.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class SkinCharacterController;
class UiController;
class UiShopEvent;

// The ownership and wearing rules of the event items (b = the worn face).
class ShopEventHandler : public engine::Component {
public:
    game::ShopEventData ShopEventData;
    std::optional<DataShopEvent> currentData;

    bool CheckUnlockItem() const;
    bool CheckUnlockItem(TypeItemShopEvent type, int id) const;
    bool CheckEquipItem() const;
    bool CheckEquipItem(TypeItemShopEvent type, int id) const;
    void UnlockItem(TypeItemShopEvent itemType, int idSkin);
    void SetEquipItem(TypeItemShopEvent itemType, int idSkin);
    // The face a part makes with the worn face `worn`: a column keeps the row, a row the column.
    static int ComposeFace(int part, int worn);
};

class ItemShopEvent : public engine::Component {
public:
    engine::Handle<engine::ui::Image> bg;
    engine::Handle<engine::ui::Image> icon;
    engine::Handle<engine::ui::Button> thisBtn;
    engine::Handle<game::UiShopEvent> UiShopEvent;
    DataShopEvent dataShopEvent;

    void Awake() override;
    void Init(const DataShopEvent& data);
    void OnClickBtnView();
    void SetBackground(int index);
};

inline constexpr const char* kShopEventPlacement = "video_shop_event";

class UiShopEvent : public UICanvas {
public:
    UiShopEvent();

    engine::Handle<engine::ui::Button> btnBack;
    engine::Handle<game::SkinCharacterController> SkinCharacterController;
    std::vector<engine::Handle<ItemShopEvent>> itemShopEvents;
    engine::Handle<game::ShopEventHandler> ShopEventHandler;
    std::vector<engine::Handle<engine::ui::Button>> ListBtn;  // [0] gold, [1] ad, [2] use
    engine::Handle<engine::ui::Text> txtCoin;
    engine::Handle<engine::ui::Text> txtVideo;
    engine::Handle<engine::ui::Text> txtGold;
    engine::Handle<engine::GameObject> stage;
    engine::Handle<engine::ui::RectTransform> stageRect;

    void OnCreate() override;
    void Show(bool _isShown, bool isHideMain) override;
    void OnDisable() override;
    void LateUpdate() override;

    void Init();
    void UpdateBtnList();
    void OnClickBtnCoin();
    void OnClickBtnVideo();
    void OnClickBtnUse();
    void ResetCursor();
    void OnClickBtnBack();
    bool IsVideoPending() const { return pendingVideo_.has_value(); }

private:
    struct PendingVideo {
        int token = 0;
        DataShopEvent item;
    };
    void Grant(const DataShopEvent& item);
    void Reward(int token);
    void RefreshGold();
    std::optional<PendingVideo> pendingVideo_;
    int nextToken_ = 1;
    bool bound_ = false;
};

// Builds the event shop under controller.Screens (inactive) and sets controller.UiShopEvent.
void BuildUiShopEvent(engine::World& world, UiController& controller);

}  // namespace game
