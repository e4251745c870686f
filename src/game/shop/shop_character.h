#pragma once
// ShopCharacter: the wardrobe. Four tabs (skins, faces, pets, masks) of paged item grids, a
// preview worm that tries on what is tapped, and the behaviour buttons of ShopSkinHandler that
// buy an item for gold, unlock it by watching its number of ads, send the player to the lucky
// wheel, or put it on and take it off. Items above the player's level only say "REACH LEVEL n
// TO BUY". Pets are shown here but not obtained here (the wheel gives them).
//
// Showing the screen starts on the skins tab, first page, nothing selected, the preview wearing
// what is equipped. A tab change clears the selection and undoes any try-on.
//
// Buying: the gold and the owned flag are one stored change (BuyItemForGold). A second tap on a
// bought item's price does nothing (it is owned: the price button is gone and a late tap is
// refused); taps on the behaviour buttons while a full-screen ad is up are ignored; each watched
// ad counts once, for the item whose button was tapped, whatever is selected when it ends.
//
// BuildShopCharacter lays it out on the 1080 x 1920 canvas under controller.Screens:
//
//   ShopCharacter
//     Header      Back, Title "WARDROBE", Gold (coin and amount)
//     Stage       the hole the preview worm shows through (the worm and its stage are world
//                 objects kept under this rectangle while the screen is shown)
//     Tabs        Tab0..Tab3 (TabTopShopCharacter): SKINS, FACES, PETS, MASKS
//     Contents    Content0..Content3 (TabEquipmentCharacter): Viewport/Pages/Page<n>/Item<k>
//     PrevPage, NextPage, Dots/Dot<n> (ElementTabBottom)
//     Actions     Spin, Coin, Video, Remove, Use (ShopSkinHandler.listBtnBehavior), LevelNote
//     NotEnoughGold   the notice, with its OK button

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/data/types.h"
#include "game/data/data_assets.h"
#include "game/shop/shop_assets.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
}

namespace game {

class ShopCharacter;
class SkinCharacterController;
class UiController;

// A page dot.
class ElementTabBottom : public engine::Component {
public:
    engine::Handle<engine::ui::Image> imgIcon;
    std::vector<engine::Sprite> listSprTab;  // [0] the page shown, [1] another page
};

// One item tile of a tab. The tile picture comes from DataTexture.ListSprBgItemShops:
// [0] normal, [1] selected, [2] owned.
class ItemSkinShop : public engine::Component {
public:
    engine::Handle<engine::ui::Image> icon;
    engine::Handle<engine::ui::Button> btnView;
    engine::Handle<engine::ui::Image> imgBg;
    engine::Handle<engine::ui::Image> imgLock;  // a padlock on items above the player's level
    DataShop dataShop;
    engine::Handle<ShopCharacter> shopCharacter;

    virtual void Init(const DataShop& data);
    virtual void OnClickBtnView() = 0;
    void OnDisable() override;
    void Awake() override;

    virtual TypeEquipment Category() const = 0;
    // Background index after Init and when the tile is hidden.
    virtual int RestingBackground() const;

protected:
    void SetBackground(int index);
    virtual engine::Sprite Icon(int id) const = 0;
};

class ItemSkin final : public ItemSkinShop {
public:
    void OnClickBtnView() override;
    TypeEquipment Category() const override { return TypeEquipment::SKIN; }

protected:
    engine::Sprite Icon(int id) const override;
};

class ItemMask final : public ItemSkinShop {
public:
    void OnClickBtnView() override;
    TypeEquipment Category() const override { return TypeEquipment::MASK; }

protected:
    engine::Sprite Icon(int id) const override;
};

class ItemFlag final : public ItemSkinShop {
public:
    void OnClickBtnView() override;
    TypeEquipment Category() const override { return TypeEquipment::FLAG; }

protected:
    engine::Sprite Icon(int id) const override;
};

class ItemCustomize final : public ItemSkinShop {
public:
    void OnClickBtnView() override;
    TypeEquipment Category() const override { return TypeEquipment::CUSTOMIZE; }
    int RestingBackground() const override { return 0; }

protected:
    engine::Sprite Icon(int id) const override;
};

// The item pages of one tab.
class TabEquipmentCharacter : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> listPageItems;  // the pages
    std::vector<engine::Handle<ItemSkinShop>> listItems;            // every tile, page by page
    engine::Handle<engine::ui::RectTransform> rectTransParent;      // the row of pages
    engine::Handle<engine::ui::ScrollRect> scrollViewController;
    engine::Handle<ShopCharacter> shopCharacter;
    int currentIndex = 0;
    int maxIndex = 0;

    virtual void Init(const std::vector<DataShop>& listData, bool isRestPosTab);
    virtual void Reset();
    void Start() override;
    int PageCount() const { return static_cast<int>(listPageItems.size()); }
    // Pages with at least one item of the list shown last.
    int UsedPages() const { return usedPages_; }

private:
    int usedPages_ = 0;
    bool listening_ = false;
};
class TabContentSkin final : public TabEquipmentCharacter {};
class TabContentFace final : public TabEquipmentCharacter {};
class TabContentCustomize final : public TabEquipmentCharacter {};
class TabContentMask final : public TabEquipmentCharacter {};

class TabTopShopCharacter : public engine::Component {
public:
    TypeTabShopCharacter type = TypeTabShopCharacter::SKIN;
    engine::Handle<engine::ui::Button> btnTab;
    std::vector<engine::Sprite> listSprStateTabs;  // [0] active, [1] inactive
    engine::Handle<engine::ui::Image> imgButton;
    engine::Handle<ShopCharacter> shopController;

    void Init(ShopCharacter* shop) { shopController = shop; }
    void Awake() override;
    void OnClickBtnTab();
    void SetActive(bool active);
};

class ShopSkinHandler : public engine::Component {
public:
    std::vector<engine::Handle<engine::ui::Button>> listBtnBehavior;  // by TypeButtonBehavior
    engine::Handle<engine::ui::Button> clearCustomizeButton;
    engine::Handle<engine::ui::Text> coinBtnText;
    engine::Handle<engine::ui::Text> videoBtnText;
    engine::Handle<engine::ui::Text> levelToUnlock;
    engine::Handle<engine::GameObject> levelNote;  // the note's panel, shown with its text
    std::optional<DataShop> currentItemData;
    TypeEquipment currentItemType = TypeEquipment::SKIN;
    engine::Handle<ShopCharacter> shopCharacter;
    engine::Handle<game::SkinCharacterController> SkinCharacterController;

    void Awake() override;
    void Start() override;

    void UnlockSkin(TypeEquipment itemType, int idSkin);
    bool CheckUnlockSkin(TypeEquipment itemType, int idSkin) const;
    bool CheckEquipSkin(TypeEquipment itemType, int idSkin) const;
    // SKIN also takes the mask off.
    void SetEquipSkin(TypeEquipment itemType, int idSkin);
    void ReloadShop(TypeEquipment itemType);
    void UpdateButton();
    void OnClickBtnBehaviour(int idBehaviour);
    // The ad's reward for the item `item` of `type` (the one whose ad button was tapped).
    void OnRewardedVideo(int result);
    // Whether an ad the player asked for is still to give its reward.
    bool IsVideoPending() const { return pendingVideo_.has_value(); }

private:
    struct PendingVideo {
        int token = 0;
        TypeEquipment type = TypeEquipment::SKIN;
        DataShop item;
    };
    void BuyForGold();
    void WatchVideo();
    void Reward(int token);
    void LayOutButtons();
    engine::ui::Button* Button(TypeButtonBehavior b) const;
    engine::GameObject* LevelNote() const;

    std::optional<PendingVideo> pendingVideo_;
    int nextToken_ = 1;
    bool bound_ = false;
};

inline constexpr const char* kShopSkinPlacement = "video_shop_skin";
inline constexpr const char* kShopGoldSource = "shop_skin";

class ShopCharacter : public UICanvas {
public:
    ShopCharacter();

    std::vector<engine::Handle<TabEquipmentCharacter>> listContents;  // by tab
    std::vector<engine::Handle<TabTopShopCharacter>> listTabsTop;     // by tab
    DataShopSkin dataShopSkin;
    engine::Handle<game::SkinCharacterController> skinCharacterController;
    engine::Handle<engine::GameObject> transPets;
    std::map<int, engine::Handle<engine::GameObject>> dictObjPets;
    engine::Handle<engine::GameObject> currentPet;
    std::vector<engine::Handle<ElementTabBottom>> listObjTabBottom;
    engine::Handle<engine::GameObject> objNotEnoughtGold;
    engine::Handle<game::ShopSkinHandler> ShopSkinHandler;
    // The preview's world objects and the hole they show through.
    engine::Handle<engine::GameObject> stage;
    engine::Handle<engine::ui::RectTransform> stageRect;
    engine::Handle<engine::ui::Text> txtGold;
    engine::Handle<engine::ui::Button> btnBack, btnPrevPage, btnNextPage;
    int activeTab = 0;

    game::SkinCharacterController* SkinCharacterController() const;

    void OnCreate() override;
    void Show(bool _isShown, bool isHideMain) override;
    void OnBackPressed() override;
    void OnDisable() override;
    void LateUpdate() override;

    void Init();
    void ActiveContentTab(int idTab);
    void ReloadLayoutShopHat();
    void ReloadLayoutShopSkin();
    void ReloadLayoutShopMask();
    void ReloadLayoutShopPet();
    void SetupTabBottom(int currentTab, int countTab);
    void ActiveNotiNotEnoughtGold(engine::Transform* trans);
    void DisableNotiNotEnoughtGold();
    void SetParentNotiNotEnoughtGold(engine::Transform* trans);

    // Pets beside the preview worm (shown when a pet tile is tapped).
    void InitPet();
    void ChangePet(int key);
    void MakePetDoActionRepeating();
    void MakePetDoAction();

    // Page arrows: the tab shown goes one page back or on.
    void ShowPage(int delta);
    void RefreshGold();

private:
    void PlaceStage();
    engine::GameObject* PetObject(int key);
    engine::Handle<engine::Component> petTimerOwner_;
    float petTimer_ = -1;  // seconds to the next pet action; < 0: none
    bool bound_ = false;
};

// The world half of a shop screen: a stage picture with a preview worm (and a place for pets)
// drawn above the arena; kept inactive until its screen shows. PlacePreviewStage puts it under
// the screen rectangle `hole` (through the main camera).
engine::GameObject* BuildPreviewStage(engine::World& world, std::string name, SkinCharacterController*& preview,
                                      engine::GameObject*& pets);
void PlacePreviewStage(engine::GameObject* stage, const engine::ui::RectTransform* hole);

// The frame both shops share: a backdrop with a hole for the stage, a glow, and the header
// (Back, the title, the gold).
struct ShopFrame {
    engine::ui::Button* back = nullptr;
    engine::ui::Text* gold = nullptr;
    engine::ui::RectTransform* stage = nullptr;
};
ShopFrame BuildShopFrame(engine::World& world, engine::ui::RectTransform& root, const std::string& title,
                         float titleSize, engine::Color backdrop, engine::Color glow);

// Hides the lobby, its top bar and coin counter under a shop that is being shown, and brings
// them back when the shop closes.
void CoverLobby(UICanvas& shop);

// Builds the wardrobe under controller.Screens (inactive) and sets controller.shopCharater.
void BuildShopCharacter(engine::World& world, UiController& controller);

}  // namespace game
