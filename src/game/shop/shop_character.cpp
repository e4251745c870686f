/*
 * Builds and runs the wardrobe: four tabs of paged item tiles, a preview worm with a pet on a
 * stage seen through a hole in the screen, and the buttons that equip, buy or unlock.
 * BuildShopCharacter creates it all once and leaves it hidden; Show then fills it through Init. A
 * tile tap stores the selected item in ShopSkinHandler and changes the preview, and UpdateButton
 * picks the buttons from that selection and the player data. Tiles and buttons read ownership and
 * equipment from the player data, so changes are stored there before a reload. A tab change clears
 * the selection.
 */
#include "game/shop/shop_character.h"

#include <algorithm>
#include <string>

#include "content/art/shop_art.h"
#include "content/art/skins.h"
#include "content/art/wardrobe.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/world.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "engine/render/texture.h"
#include "engine/world.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/data/profile.h"
#include "game/shop/shop_purchase.h"
#include "game/ui/lobby/action_watch_video.h"
#include "game/ui/lobby/lobby_art.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/ui/menus/ui_top.h"
#include "game/hud/ui_art.h"
#include "game/ui/ui_controller.h"
#include "game/ui/waiting_canvas.h"
#include "game/worm/pet_controller.h"
#include "game/worm/skin_character_controller.h"

namespace game {

namespace {

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
}

// Null while there is no GameManager, so callers have to test it; the wardrobe then counts nothing
// as owned or worn.
PlayerDataManager* Data() {
    GameManager* gm = GameManager::Instance();
    return gm ? &gm->PlayerDataManager() : nullptr;
}

const DataTexture* Icons() {
    PlayerDataManager* data = Data();
    return data ? &data->DataTexture : nullptr;
}

// An icon can be absent in two ways, no entry for the id or an entry with an empty texture id, and
// both lead to the fallback picture.
engine::Sprite IconOr(std::optional<engine::TextureId> icon, std::string_view fallbackKey) {
    if (icon && *icon) return engine::Sprite::FromTexture(*icon, 100);
    return ui_art::Sprite(fallbackKey);
}

// Without the filled tile list a plain panel stands in. There 1 is teal and the rest cream, so
// owned and plain tiles look alike.
engine::Sprite TileSprite(int index) {
    if (const DataTexture* icons = Icons())
        if (index >= 0 && index < static_cast<int>(icons->ListSprBgItemShops.size()))
            return engine::Sprite::FromTexture(icons->ListSprBgItemShops[static_cast<std::size_t>(index)], 100);
    return ui_art::PanelSprite(index == 1 ? "teal" : "cream", 180, 180, 30);
}

// The name alone decides: if it is already registered, that texture is returned whatever size and
// drawing function are passed here.
engine::Sprite Deferred(const std::string& name, int w, int h, engine::Textures::MakeImage make) {
    engine::TextureId id = engine::Textures::Find(name);
    if (!id) id = engine::Textures::AddDeferred(name, w, h, std::move(make));
    return engine::Sprite::FromTexture(id, 100);
}

// BuildContent centres the tiles with the fixed offsets 2.0 and 1.5, which are half of 5 - 1 and
// half of 4 - 1. Changing the columns or rows means changing those too.
constexpr int kColumns = 5;
constexpr int kRows = 4;
constexpr int kPerPage = kColumns * kRows;
constexpr float kTile = 184;
// The step from tile to tile. Five columns take 4 * 196 + 184 = 968 of the page's 1000, and four
// rows take 3 * 188 + 184 = 748 of its 760.
constexpr float kCellX = 196;
constexpr float kCellY = 188;
constexpr float kPageWidth = 1000;
constexpr float kPageHeight = 760;
// The stage is drawn 9.6 x 4.5 units and scaled to its hole on screen.
constexpr float kStageWidth = 9.6f;
constexpr float kStageHeight = 4.5f;

}  // namespace

// --- item views ------------------------------------------------------------------------------------

void ItemSkinShop::Awake() {
    if (engine::ui::Button* b = btnView.Get()) b->onClick.Subscribe([this] { OnClickBtnView(); }, this);
}

// Falls back to the Image on the tile's own object when none was assigned, and remembers it for
// the next call.
void ItemSkinShop::SetBackground(int index) {
    if (!imgBg) imgBg = gameObject()->GetComponent<engine::ui::Image>();
    if (engine::ui::Image* bg = imgBg.Get()) bg->sprite = TileSprite(index);
}

// The look of a tile that is not selected: 2 when owned, 0 otherwise. Background 1 is set by the
// click handlers alone.
int ItemSkinShop::RestingBackground() const {
    const PlayerDataManager* data = Data();
    return data && data->GetUnlockSkin(Category(), dataShop.idSkin) ? 2 : 0;
}

void ItemSkinShop::Init(const DataShop& data) {
    // Stored first, because RestingBackground below reads the id from dataShop and would otherwise
    // judge the tile's previous item.
    dataShop = data;
    if (engine::ui::Image* image = icon.Get()) {
        image->sprite = Icon(data.idSkin);
        image->preserveAspect = true;
    }
    // This also removes a selection highlight, so whoever reloads a tab has to highlight the
    // chosen tile afterwards.
    SetBackground(RestingBackground());
    // A padlock marks what the player's level does not reach yet.
    if (engine::ui::Image* lock = imgLock.Get())
        lock->gameObject()->SetActive(RestingBackground() != 2 && ProfileHelper::GetPlayerLevel() < data.levelUnlock);
}

// Drops the highlight when the tile is hidden, for instance by a tab change, so it does not come
// back still looking selected.
void ItemSkinShop::OnDisable() { SetBackground(RestingBackground()); }

// The four tile types share everything in ItemSkinShop except the icon's source and the click; the
// fallback also covers a missing player data.
engine::Sprite ItemSkin::Icon(int id) const {
    const DataTexture* icons = Icons();
    return IconOr(icons ? icons->GetIconSkin(id) : std::nullopt, "head:0:128");
}
engine::Sprite ItemMask::Icon(int id) const {
    const DataTexture* icons = Icons();
    return IconOr(icons ? icons->GetIconMask(id) : std::nullopt, "head:0:128");
}
engine::Sprite ItemFlag::Icon(int id) const {
    const DataTexture* icons = Icons();
    return IconOr(icons ? icons->GetIconFace(id) : std::nullopt, "face:1:96");
}
engine::Sprite ItemCustomize::Icon(int id) const {
    const DataTexture* icons = Icons();
    return IconOr(icons ? icons->GetIconPet(id) : std::nullopt, "pet:bird:128");
}

namespace {

// The clicks of the skin and mask tiles: try it on, select it, buttons, reload, highlight.
void ClickTryOn(ItemSkinShop& item, TypeEquipment type) {
    ButtonSound();
    // A tile learns its shop in TabEquipmentCharacter::Init. Without a shop or a handler the tap
    // only makes its sound.
    ShopCharacter* shop = item.shopCharacter.Get();
    ShopSkinHandler* handler = shop ? shop->ShopSkinHandler.Get() : nullptr;
    if (!shop || !handler) return;
    if (SkinCharacterController* preview = shop->SkinCharacterController())
        preview->PreviewWardrobe(type, item.dataShop.idSkin);
    // The selection has to be in place before the next calls, since UpdateButton chooses the
    // buttons from these two fields.
    handler->currentItemData = item.dataShop;
    handler->currentItemType = type;
    handler->UpdateButton();
    handler->ReloadShop(type);
}

}  // namespace

void ItemSkin::OnClickBtnView() {
    ClickTryOn(*this, TypeEquipment::SKIN);
    // Comes after the reload in ClickTryOn, which runs Init on the tab's tiles and puts them back
    // to their resting background, this one included.
    SetBackground(1);
}

void ItemMask::OnClickBtnView() {
    ClickTryOn(*this, TypeEquipment::MASK);
    SetBackground(1);
}

void ItemFlag::OnClickBtnView() {
    ButtonSound();
    ShopCharacter* shop = shopCharacter.Get();
    ShopSkinHandler* handler = shop ? shop->ShopSkinHandler.Get() : nullptr;
    if (!shop || !handler) return;
    handler->currentItemData = dataShop;
    handler->currentItemType = TypeEquipment::FLAG;
    if (SkinCharacterController* preview = shop->SkinCharacterController())
        preview->PreviewWardrobe(TypeEquipment::FLAG, dataShop.idSkin);
    for (const auto& b : handler->listBtnBehavior)
        if (engine::ui::Button* button = b.Get()) button->gameObject()->SetActive(false);
    // The faces' reload runs UpdateButton, which shows the buttons this face calls for.
    handler->ReloadShop(TypeEquipment::FLAG);
    SetBackground(1);
}

void ItemCustomize::OnClickBtnView() {
    ButtonSound();
    ShopCharacter* shop = shopCharacter.Get();
    ShopSkinHandler* handler = shop ? shop->ShopSkinHandler.Get() : nullptr;
    if (!shop || !handler) return;
    // No UpdateButton is needed for a pet: it shows no buttons for this category, and opening the
    // tab has already hidden them.
    handler->currentItemData = dataShop;
    handler->currentItemType = TypeEquipment::CUSTOMIZE;
    handler->ReloadShop(TypeEquipment::CUSTOMIZE);
    // The pet comes out beside the preview worm.
    shop->ChangePet(dataShop.idSkin);
    SetBackground(1);
}

// --- tab contents ------------------------------------------------------------------------------------

void TabEquipmentCharacter::Init(const std::vector<DataShop>& listData, bool isRestPosTab) {
    // The tiles are built once, from the catalogue's size at that time. A longer list later shows
    // only as many items as there are tiles.
    const std::size_t shown = std::min(listData.size(), listItems.size());
    if (listData.size() > listItems.size())
        engine::Log::Warning("A wardrobe tab holds " + std::to_string(listItems.size()) + " tiles for " +
                             std::to_string(listData.size()) + " items; the rest are not shown");
    // Rounds up: 41 items give (41 + 19) / 20 = 3 pages, 40 give 2 and an empty list gives 0.
    usedPages_ = static_cast<int>((shown + kPerPage - 1) / kPerPage);
    for (std::size_t p = 0; p < listPageItems.size(); ++p)
        if (engine::GameObject* page = listPageItems[p].Get()) page->SetActive(static_cast<int>(p) < usedPages_);
    // Tiles are reused by position: tile i takes item i and the spare ones are hidden, so a reload
    // creates no objects.
    for (std::size_t i = 0; i < listItems.size(); ++i) {
        ItemSkinShop* item = listItems[i].Get();
        if (!item) continue;
        item->gameObject()->SetActive(i < shown);
        if (i < shown) {
            // The builder does not give tiles their shop, so their clicks depend on this
            // assignment.
            item->shopCharacter = shopCharacter;
            item->Init(listData[i]);
        }
    }
    // The scroll view gets at least one page even for an empty list, while usedPages_ stays 0 so
    // that no dots are shown.
    if (engine::ui::ScrollRect* scroll = scrollViewController.Get()) scroll->pageCount = std::max(1, usedPages_);
    // True when the screen opens. A reload after a tap or a purchase passes false, so the player
    // stays on the same page.
    if (isRestPosTab) {
        if (engine::ui::ScrollRect* scroll = scrollViewController.Get()) scroll->SetPage(0, false);
        currentIndex = 0;
        maxIndex = usedPages_;
    }
}

void TabEquipmentCharacter::Reset() {
    if (engine::ui::ScrollRect* scroll = scrollViewController.Get()) scroll->SetPage(0, false);
    currentIndex = 0;
    // Called directly, because the page listener ignores a page equal to currentIndex. On a tab
    // already at page 0 it would leave the dots of the previous tab on screen.
    if (ShopCharacter* shop = shopCharacter.Get()) shop->SetupTabBottom(0, usedPages_);
}

void TabEquipmentCharacter::Start() {
    // Guards against a second subscription if Start runs again.
    if (listening_) return;
    listening_ = true;
    if (engine::ui::ScrollRect* scroll = scrollViewController.Get())
        scroll->onPageChanged.Subscribe(
            [this](int page) {
                // A page that is already recorded has had its dots set, for example by ShowPage,
                // so there is nothing to do.
                if (page == currentIndex) return;
                currentIndex = page;
                if (ShopCharacter* shop = shopCharacter.Get()) shop->SetupTabBottom(page, usedPages_);
            },
            this);
}

// --- tab buttons -------------------------------------------------------------------------------------

void TabTopShopCharacter::Awake() {
    if (engine::ui::Button* b = btnTab.Get()) b->onClick.Subscribe([this] { OnClickBtnTab(); }, this);
}

void TabTopShopCharacter::OnClickBtnTab() {
    // The type's number is used as the index into listContents, so the contents must be added in
    // the order of TypeTabShopCharacter.
    if (ShopCharacter* shop = shopController.Get()) shop->ActiveContentTab(static_cast<int>(type));
    ButtonSound();
}

// Sprite 0 is the active plate and 1 the idle one; with fewer than two the picture stays as it is.
void TabTopShopCharacter::SetActive(bool active) {
    if (engine::ui::Image* image = imgButton.Get(); image && listSprStateTabs.size() >= 2)
        image->sprite = listSprStateTabs[active ? 0 : 1];
    // The label and the icon stand out on the active tab.
    for (std::size_t i = 0; i < transform().childCount(); ++i)
        if (auto* text = transform().GetChild(i)->gameObject()->GetComponent<engine::ui::Text>())
            text->color = active ? engine::Color::White() : engine::Color{0.72f, 0.74f, 0.95f, 1};
}

// --- behaviour buttons -----------------------------------------------------------------------------------

void ShopSkinHandler::Awake() {
    // Binding twice would run a purchase handler twice for one tap.
    if (bound_) return;
    bound_ = true;
    // The position i is captured by value and later cast back to TypeButtonBehavior, so it is the
    // position in the list that gives a button its meaning.
    for (std::size_t i = 0; i < listBtnBehavior.size(); ++i)
        if (engine::ui::Button* b = listBtnBehavior[i].Get())
            b->onClick.Subscribe([this, i] { OnClickBtnBehaviour(static_cast<int>(i)); }, this);
}

// Fills in only what the builder has not set, taking the shop from the same object and the preview
// worm from the shop.
void ShopSkinHandler::Start() {
    if (!shopCharacter) shopCharacter = gameObject()->GetComponent<ShopCharacter>();
    if (ShopCharacter* shop = shopCharacter.Get(); shop && !SkinCharacterController)
        SkinCharacterController = shop->skinCharacterController;
}

// Prefers the whole panel, so that its background and padlock go with the text; with no panel the
// text's own object is switched.
engine::GameObject* ShopSkinHandler::LevelNote() const {
    if (engine::GameObject* panel = levelNote.Get()) return panel;
    engine::ui::Text* text = levelToUnlock.Get();
    return text ? text->gameObject() : nullptr;
}

engine::ui::Button* ShopSkinHandler::Button(TypeButtonBehavior b) const {
    const auto i = static_cast<std::size_t>(b);
    return i < listBtnBehavior.size() ? listBtnBehavior[i].Get() : nullptr;
}

void ShopSkinHandler::UnlockSkin(TypeEquipment itemType, int idSkin) {
    // Pets cannot be unlocked from the wardrobe, so a call for one changes nothing.
    if (itemType == TypeEquipment::CUSTOMIZE) return;
    if (PlayerDataManager* data = Data()) data->SetUnlockSkin(itemType, idSkin);
}

bool ShopSkinHandler::CheckUnlockSkin(TypeEquipment itemType, int idSkin) const {
    const PlayerDataManager* data = Data();
    return data && data->GetUnlockSkin(itemType, idSkin);
}

bool ShopSkinHandler::CheckEquipSkin(TypeEquipment itemType, int idSkin) const {
    const PlayerDataManager* data = Data();
    return data && data->GetIdEquipSkin(itemType) == idSkin;
}

// Changes the stored equipment alone. The preview worm and the tiles are updated separately by the
// callers, through ChangeWardrobe and ReloadShop.
void ShopSkinHandler::SetEquipSkin(TypeEquipment itemType, int idSkin) {
    PlayerDataManager* data = Data();
    if (!data) return;
    switch (itemType) {
        case TypeEquipment::FLAG: data->SetIdEquipSkin(TypeEquipment::FLAG, idSkin); break;
        case TypeEquipment::MASK: data->SetIdEquipSkin(TypeEquipment::MASK, idSkin); break;
        case TypeEquipment::SKIN:
            data->SetIdEquipSkin(TypeEquipment::SKIN, idSkin);
            // A new skin is worn without a mask.
            data->SetIdEquipSkin(TypeEquipment::MASK, 0);
            break;
        case TypeEquipment::CUSTOMIZE: break;
    }
}

// For skins, faces and masks the reload ends in UpdateButton, so equipment, ownership and video
// counts must be stored before this call.
void ShopSkinHandler::ReloadShop(TypeEquipment itemType) {
    ShopCharacter* shop = shopCharacter.Get();
    if (!shop) return;
    switch (itemType) {
        case TypeEquipment::FLAG: shop->ReloadLayoutShopHat(); break;
        case TypeEquipment::SKIN: shop->ReloadLayoutShopSkin(); break;
        case TypeEquipment::MASK: shop->ReloadLayoutShopMask(); break;
        case TypeEquipment::CUSTOMIZE: break;
    }
}

void ShopSkinHandler::UpdateButton() {
    // All buttons and the note are hidden first. The early returns below therefore leave a clean
    // row: nothing without a selection, and nothing for a pet.
    for (const auto& b : listBtnBehavior)
        if (engine::ui::Button* button = b.Get()) button->gameObject()->SetActive(false);
    if (engine::GameObject* note = LevelNote()) note->SetActive(false);
    if (!currentItemData) return;
    const DataShop& item = *currentItemData;
    // Pets are not obtained here.
    if (currentItemType == TypeEquipment::CUSTOMIZE) return;
    auto show = [this](TypeButtonBehavior b) {
        if (engine::ui::Button* button = Button(b)) button->gameObject()->SetActive(true);
    };
    // What the player owns (from the wheel, a gift or the event shop) can be worn whatever the
    // level: the level only holds back buying.
    if (CheckUnlockSkin(currentItemType, item.idSkin)) {
        // An owned item offers one button: REMOVE while it is worn, USE while it is not.
        show(CheckEquipSkin(currentItemType, item.idSkin) ? TypeButtonBehavior::REMOVE : TypeButtonBehavior::USE);
        LayOutButtons();
        return;
    }
    // Below the required level the note replaces the buttons. For levelUnlock 5 a player at level
    // 4 reads the note, and at level 5 the ways to get the item appear.
    if (ProfileHelper::GetPlayerLevel() < item.levelUnlock) {
        if (engine::ui::Text* note = levelToUnlock.Get())
            note->text = "REACH LEVEL " + std::to_string(item.levelUnlock) + " TO BUY";
        if (engine::GameObject* note = LevelNote()) note->SetActive(true);
        return;
    }
    // typeUnlock is a set of flags, so one item can show several of the three buttons; an item
    // with none of them shows an empty row.
    if (HasFlag(item.typeUnlock, TypeUnlockSkin::SPIN)) show(TypeButtonBehavior::SPIN);
    if (HasFlag(item.typeUnlock, TypeUnlockSkin::COIN)) {
        show(TypeButtonBehavior::UNLOCK_BY_COIN);
        if (engine::ui::Text* t = coinBtnText.Get()) t->text = std::to_string(item.numberCoinUnlock);
    }
    if (HasFlag(item.typeUnlock, TypeUnlockSkin::VIDEO)) {
        show(TypeButtonBehavior::UNLOCK_BY_VIDEO);
        const PlayerDataManager* data = Data();
        // The label shows progress, such as "GET 1/3" after one of three videos; with no player
        // data it counts from 0.
        const int watched = data ? data->GetNumberWatchVideoSkin(currentItemType, item.idSkin) : 0;
        if (engine::ui::Text* t = videoBtnText.Get())
            t->text = "GET " + std::to_string(watched) + "/" + std::to_string(item.numberVideoUnlock);
    }
    LayOutButtons();
}

void ShopSkinHandler::LayOutButtons() {
    // The buttons shown share the row evenly.
    std::vector<engine::ui::Button*> shown;
    // Collects the visible buttons in list order, so this has to run after UpdateButton has
    // switched them on.
    for (const auto& b : listBtnBehavior)
        if (engine::ui::Button* button = b.Get(); button && button->gameObject()->activeSelf()) shown.push_back(button);
    // One or two buttons are 400 wide and 440 apart. From three on they shrink to 310 at 330
    // apart, so three take 2 * 330 + 310 = 970 of the row's 1000.
    const float gap = shown.size() >= 3 ? 330.0f : 440.0f;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        auto* rect = engine::ui::RectTransform::Ensure(shown[i]->gameObject());
        // Centres the group on 0: one button sits at 0, two at -220 and 220, three at -330, 0 and
        // 330.
        rect->anchoredPosition = {(static_cast<float>(i) - 0.5f * static_cast<float>(shown.size() - 1)) * gap, 0};
        rect->sizeDelta = {shown.size() >= 3 ? 310.0f : 400.0f, 150};
    }
}

void ShopSkinHandler::OnClickBtnBehaviour(int idBehaviour) {
    // While a full-screen ad is up nothing under it may buy or grant.
    if (IsAdOnScreen()) return;
    ShopCharacter* shop = shopCharacter.Get();
    switch (static_cast<TypeButtonBehavior>(idBehaviour)) {
        case TypeButtonBehavior::SPIN:
            // The wardrobe closes back to the lobby and the lucky wheel opens over it, as from
            // the lobby's own Spin button.
            if (shop) {
                // Closed first, because closing runs the action CoverLobby stored, which brings
                // the lobby back; the wheel can then open over it.
                shop->OnBackPressed();
                if (UiController* ui = shop->gameObject()->GetComponentInParent<UiController>()) ui->OpenLuckyWheel();
            }
            break;
        case TypeButtonBehavior::UNLOCK_BY_COIN: BuyForGold(); break;
        case TypeButtonBehavior::UNLOCK_BY_VIDEO: WatchVideo(); break;
        case TypeButtonBehavior::REMOVE:
            if (!currentItemData) return;
            // Id 0 means nothing worn in the category, so taking an item off is the same as
            // equipping 0.
            SetEquipSkin(currentItemType, 0);
            // The type is written with game:: because the handler's member of the same name hides
            // it inside this class.
            if (game::SkinCharacterController* preview = SkinCharacterController.Get())
                preview->ChangeWardrobe(currentItemType, 0);
            ReloadShop(currentItemType);
            break;
        case TypeButtonBehavior::USE:
            if (!currentItemData) return;
            // Only what is owned is put on (a late tap after a tab change cannot dress a locked item).
            if (!CheckUnlockSkin(currentItemType, currentItemData->idSkin)) return;
            SetEquipSkin(currentItemType, currentItemData->idSkin);
            if (game::SkinCharacterController* preview = SkinCharacterController.Get())
                preview->ChangeWardrobe(currentItemType, currentItemData->idSkin);
            ReloadShop(currentItemType);
            break;
        default: engine::Log::Warning("Wardrobe: no behaviour button " + std::to_string(idBehaviour)); break;
    }
}

void ShopSkinHandler::BuyForGold() {
    if (!currentItemData) return;
    // Item and type are copied, so the purchase keeps to one item from the checks to the reload
    // even if a call below changes the selection.
    const DataShop item = *currentItemData;
    const TypeEquipment type = currentItemType;
    GameManager* gm = GameManager::Instance();
    if (!gm || type == TypeEquipment::CUSTOMIZE) return;
    // A second tap on the price of what was just bought pays nothing.
    if (CheckUnlockSkin(type, item.idSkin) || !HasFlag(item.typeUnlock, TypeUnlockSkin::COIN)) return;
    if (ProfileHelper::GetPlayerLevel() < item.levelUnlock) return;
    // Checked ahead of the purchase in order to show the notice. Gold equal to the price is
    // enough: 500 buys an item for 500.
    if (gm->Profile().GetGold() < item.numberCoinUnlock) {
        if (ShopCharacter* shop = shopCharacter.Get()) shop->ActiveNotiNotEnoughtGold(nullptr);
        return;
    }
    // This call decides. If it returns false, nothing is put on, equipped or reloaded.
    if (!BuyItemForGold(gm->PlayerDataManager(), &gm->Profile(), type, item.idSkin, item.numberCoinUnlock,
                        kShopGoldSource))
        return;
    if (game::SkinCharacterController* preview = SkinCharacterController.Get())
        preview->ChangeWardrobe(type, item.idSkin);
    // Equipped before the reload, because the reload's UpdateButton reads the worn id to choose
    // between REMOVE and USE.
    SetEquipSkin(type, item.idSkin);
    ReloadShop(type);
    if (ShopCharacter* shop = shopCharacter.Get()) shop->RefreshGold();
}

void ShopSkinHandler::WatchVideo() {
    if (!currentItemData || currentItemType == TypeEquipment::CUSTOMIZE) return;
    // An item that has become owned since the button was shown needs no ad.
    if (CheckUnlockSkin(currentItemType, currentItemData->idSkin)) return;
    // While the waiting screen is up a request is already running, so another tap starts no second
    // one.
    if (WaitingCanvas* waiting = WaitingCanvas::Instance(); waiting && waiting->IsShow()) return;
    // The number ties a reward to its request: a late callback from an earlier request carries an
    // older number, and Reward ignores it.
    const int token = nextToken_++;
    // The ad counts for the item tapped now, even if another is selected when it ends; a newer
    // request (the ad manager rewards only the latest) replaces this one.
    pendingVideo_ = PendingVideo{token, currentItemType, *currentItemData};
    if (WaitingCanvas* waiting = WaitingCanvas::Instance()) waiting->Show("", nullptr, 15);
    // The callback holds a handle, not this, because the ad may end after the handler is gone; Get
    // then gives null and nothing is rewarded.
    engine::Handle<ShopSkinHandler> self = this;
    StartCoroutine(ActionWatchVideo(RewardedAdRequest(
        [self, token](int) {
            if (ShopSkinHandler* handler = self.Get()) handler->Reward(token);
        },
        kShopSkinPlacement)));
}

// A way in for a reward reported without a token: it is credited to the pending request, if there
// is one. The result value is not used.
void ShopSkinHandler::OnRewardedVideo(int result) {
    (void)result;
    if (pendingVideo_) Reward(pendingVideo_->token);
}

void ShopSkinHandler::Reward(int token) {
    if (!pendingVideo_ || pendingVideo_->token != token) return;  // each ad counts once
    const PendingVideo done = *pendingVideo_;
    // Cleared before any reward is given, so a second report with the same token finds nothing
    // pending.
    pendingVideo_.reset();
    PlayerDataManager* data = Data();
    if (!data) return;
    // Counts the ad just watched. With numberVideoUnlock 3 and 2 already stored, n is 3 and the
    // item is unlocked and put on; with 1 stored, only the count grows.
    const int n = data->GetNumberWatchVideoSkin(done.type, done.item.idSkin) + 1;
    if (n >= done.item.numberVideoUnlock) {
        UnlockSkin(done.type, done.item.idSkin);
        SetEquipSkin(done.type, done.item.idSkin);
        if (game::SkinCharacterController* preview = SkinCharacterController.Get())
            preview->ChangeWardrobe(done.type, done.item.idSkin);
    }
    // Saved whether or not the item was unlocked, and before the reload, so that the tiles and
    // buttons work from the new state.
    data->SetNumberWatchVideoSkin(done.type, done.item.idSkin, n);
    // The reload runs UpdateButton, which can show buttons again, so the loop that hides them has
    // to follow it.
    ReloadShop(done.type);
    // The player taps the item again to go on.
    for (const auto& b : listBtnBehavior)
        if (engine::ui::Button* button = b.Get()) button->gameObject()->SetActive(false);
}

// --- the screen --------------------------------------------------------------------------------------------

ShopCharacter::ShopCharacter() {
    isDisableWhenClosed = true;
    isAutoSetSortingLayer = true;
}

game::SkinCharacterController* ShopCharacter::SkinCharacterController() const { return skinCharacterController.Get(); }

void ShopCharacter::OnCreate() {
    // Guards the subscriptions below: bound twice, one tap on an arrow would ask for two pages.
    if (bound_) return;
    bound_ = true;
    if (engine::ui::Button* b = btnBack.Get()) b->onClick.Subscribe([this] { OnBackPressed(); }, this);
    if (engine::ui::Button* b = btnPrevPage.Get()) b->onClick.Subscribe([this] { ShowPage(-1); }, this);
    if (engine::ui::Button* b = btnNextPage.Get()) b->onClick.Subscribe([this] { ShowPage(1); }, this);
    if (PlayerDataManager* data = Data()) {
        dataShopSkin = data->DataShopSkin;
        // The event names the kind of item that changed, but the label is rewritten for any of
        // them, so it also follows gold changed elsewhere while the shop is open.
        data->actionUITop.Subscribe([this](TypeItem) { RefreshGold(); }, this);
    }
}

// Hides the lobby, the top bar and the front coin while a shop is open, and leaves a close action
// that undoes this. It takes a plain UICanvas, so it is not tied to the wardrobe.
void CoverLobby(UICanvas& shop) {
    UiController* ui = shop.gameObject()->GetComponentInParent<UiController>();
    if (!ui) return;
    UiMainLobby* lobby = ui->UiMainLobby.Get();
    UiTop* top = ui->UiTop.Get();
    // Both states are read before anything is hidden, because the close action must bring back
    // only what was visible. A shop opened without the lobby must not make one appear.
    const bool lobbyShown = lobby && lobby->IsShow();
    const bool topShown = top && top->gameObject()->activeSelf();
    if (lobbyShown) lobby->Show(false, true);
    if (topShown) top->gameObject()->SetActive(false);
    ui->ShowCoinFront(false);
    // Closing the shop brings back what it covered.
    engine::Handle<UiController> controller = ui;
    // The action runs later, so it holds a handle to the controller and looks up the lobby and the
    // top bar again instead of keeping pointers.
    shop.SetActionClose([controller, lobbyShown, topShown] {
        UiController* c = controller.Get();
        if (!c) return;
        if (lobbyShown)
            if (UiMainLobby* l = c->UiMainLobby.Get()) l->Show(true, true);
        if (topShown)
            if (UiTop* t = c->UiTop.Get()) t->gameObject()->SetActive(true);
        if (lobbyShown) c->ShowCoinFront(true);
    });
}

void ShopCharacter::Show(bool _isShown, bool isHideMain) {
    // Only on the way from hidden to shown, and before the base class changes that state. Covering
    // again while open would find the lobby already hidden and store a close action that never
    // brings it back.
    if (_isShown && !IsShow()) CoverLobby(*this);
    UICanvas::Show(_isShown, isHideMain);
    // The stage is a world object outside this screen's hierarchy, so hiding the screen does not
    // hide it and it has to be switched along.
    if (engine::GameObject* s = stage.Get()) s->SetActive(IsShow());
    if (IsShow()) Init();
}

void ShopCharacter::OnBackPressed() {
    UICanvas::OnBackPressed();
    ButtonSound();
}

void ShopCharacter::OnDisable() {
    // Covers the case where the screen's object is switched off without going through Show, which
    // would leave the stage standing in the world.
    if (engine::GameObject* s = stage.Get()) s->SetActive(false);
    // A negative timer means stopped, so LateUpdate no longer counts down to the pet's next
    // action.
    petTimer_ = -1;
}

void ShopCharacter::Init() {
    // Taken afresh at each opening, so the tiles follow the catalogue as it is now and not as it
    // was in OnCreate.
    if (PlayerDataManager* data = Data()) dataShopSkin = data->DataShopSkin;
    // The order must match listContents: skins, faces, pets, masks. Another order would fill a tab
    // with items of a different category.
    const std::vector<DataShop>* lists[] = {&dataShopSkin.listDataShopSkins, &dataShopSkin.listDataShopFlags,
                                            &dataShopSkin.listDataShopPets, &dataShopSkin.listDataShopHeads};
    for (std::size_t i = 0; i < listContents.size() && i < 4; ++i)
        if (TabEquipmentCharacter* content = listContents[i].Get()) {
            content->shopCharacter = this;
            content->Init(*lists[i], true);
        }
    for (const auto& tab : listTabsTop)
        if (TabTopShopCharacter* t = tab.Get()) t->Init(this);
    // Runs after the contents are filled, because showing a tab sets its dots from the page count
    // that Init worked out.
    ActiveContentTab(0);
    if (game::SkinCharacterController* preview = SkinCharacterController()) preview->Init();
    DisableNotiNotEnoughtGold();
    RefreshGold();
    InitPet();
    // Placed at once, without waiting for LateUpdate, so the stage does not show for a moment at
    // its old place and size.
    PlaceStage();
}

void ShopCharacter::ActiveContentTab(int idTab) {
    // Tested before anything is changed, so a wrong number leaves the current tab and selection as
    // they are.
    if (idTab < 0 || idTab >= static_cast<int>(listContents.size())) {
        engine::Log::Warning("The wardrobe has no tab " + std::to_string(idTab));
        return;
    }
    if (game::ShopSkinHandler* handler = ShopSkinHandler.Get()) {
        // Cleared before UpdateButton, which then hides the buttons and the level note. Otherwise
        // a button could still act on an item of the tab just left.
        handler->currentItemData.reset();
        handler->UpdateButton();
    }
    if (game::SkinCharacterController* preview = SkinCharacterController()) preview->Init();
    for (std::size_t i = 0; i < listContents.size(); ++i) {
        if (TabEquipmentCharacter* content = listContents[i].Get()) content->gameObject()->SetActive(false);
        if (i < listTabsTop.size())
            if (TabTopShopCharacter* tab = listTabsTop[i].Get()) tab->SetActive(false);
    }
    // ShowPage reads this to know whose pages the arrows turn.
    activeTab = idTab;
    if (TabEquipmentCharacter* content = listContents[static_cast<std::size_t>(idTab)].Get()) {
        content->gameObject()->SetActive(true);
        // Goes back to the first page and redraws the dots, which are shared by all the tabs.
        content->Reset();
    }
    if (static_cast<std::size_t>(idTab) < listTabsTop.size())
        if (TabTopShopCharacter* tab = listTabsTop[static_cast<std::size_t>(idTab)].Get()) tab->SetActive(true);
}

namespace {
// Refills one tab from its list without leaving the current page. `buttons` is false for pets,
// which have no behaviour buttons to refresh.
void Reload(ShopCharacter& shop, int tab, const std::vector<DataShop>& list, bool buttons) {
    if (tab < static_cast<int>(shop.listContents.size()))
        if (TabEquipmentCharacter* content = shop.listContents[static_cast<std::size_t>(tab)].Get())
            content->Init(list, false);
    if (buttons)
        if (ShopSkinHandler* handler = shop.ShopSkinHandler.Get()) handler->UpdateButton();
}
}  // namespace

// The numbers 0 to 3 in these four methods are positions in listContents and have to follow the
// order in which the builder adds the contents.
void ShopCharacter::ReloadLayoutShopSkin() { Reload(*this, 0, dataShopSkin.listDataShopSkins, true); }
void ShopCharacter::ReloadLayoutShopHat() { Reload(*this, 1, dataShopSkin.listDataShopFlags, true); }
void ShopCharacter::ReloadLayoutShopPet() { Reload(*this, 2, dataShopSkin.listDataShopPets, false); }
void ShopCharacter::ReloadLayoutShopMask() { Reload(*this, 3, dataShopSkin.listDataShopHeads, true); }

// Despite the parameter names, the callers pass a page and a number of pages, and the dots stand
// for the pages of the open tab.
void ShopCharacter::SetupTabBottom(int currentTab, int countTab) {
    for (const auto& dot : listObjTabBottom)
        if (ElementTabBottom* d = dot.Get()) d->gameObject()->SetActive(false);
    // Never more dots than were built; extra pages would simply have none.
    const int count = std::min(countTab, static_cast<int>(listObjTabBottom.size()));
    // The dots sit centred under the pages.
    constexpr float kDotStep = 44;
    for (int i = 0; i < count; ++i)
        if (ElementTabBottom* d = listObjTabBottom[static_cast<std::size_t>(i)].Get()) {
            d->gameObject()->SetActive(true);
            auto* rect = engine::ui::RectTransform::Ensure(d->gameObject());
            // Centres the row on 0: three dots sit at -44, 0 and 44, and two at -22 and 22.
            rect->anchoredPosition = {(static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * kDotStep, 0};
            if (engine::ui::Image* img = d->imgIcon.Get(); img && d->listSprTab.size() >= 2)
                img->sprite = d->listSprTab[1];
        }
    // All dots were given the idle sprite above, so the current one is changed last; a page out of
    // range leaves them all idle.
    if (currentTab >= 0 && currentTab < count)
        if (ElementTabBottom* d = listObjTabBottom[static_cast<std::size_t>(currentTab)].Get())
            if (engine::ui::Image* img = d->imgIcon.Get(); img && !d->listSprTab.empty())
                img->sprite = d->listSprTab[0];
    const bool paged = count > 1;
    // On the first of three pages only the next arrow is shown, in the middle both, on the last
    // only the previous one. With a single page both are hidden.
    if (engine::ui::Button* b = btnPrevPage.Get()) b->gameObject()->SetActive(paged && currentTab > 0);
    if (engine::ui::Button* b = btnNextPage.Get()) b->gameObject()->SetActive(paged && currentTab < count - 1);
}

void ShopCharacter::ShowPage(int delta) {
    if (activeTab < 0 || activeTab >= static_cast<int>(listContents.size())) return;
    TabEquipmentCharacter* content = listContents[static_cast<std::size_t>(activeTab)].Get();
    if (!content) return;
    // Stays within the tab's pages: one step back from page 0 gives 0, and the next line then ends
    // without a sound. The inner max keeps the upper bound from falling to -1 for an empty tab,
    // which std::clamp does not allow.
    const int page = std::clamp(content->currentIndex + delta, 0, std::max(0, content->UsedPages() - 1));
    if (page == content->currentIndex) return;
    ButtonSound();
    if (engine::ui::ScrollRect* scroll = content->scrollViewController.Get()) scroll->SetPage(page, true);
    // Recorded here, so the page listener does nothing when the scroll view later reports this
    // same page.
    content->currentIndex = page;
    SetupTabBottom(page, content->UsedPages());
}

// The argument is not used: the notice appears wherever it currently sits in the hierarchy.
void ShopCharacter::ActiveNotiNotEnoughtGold(engine::Transform* trans) {
    (void)trans;
    if (engine::GameObject* n = objNotEnoughtGold.Get()) n->SetActive(true);
}

void ShopCharacter::DisableNotiNotEnoughtGold() {
    if (engine::GameObject* n = objNotEnoughtGold.Get()) n->SetActive(false);
}

void ShopCharacter::SetParentNotiNotEnoughtGold(engine::Transform* trans) {
    engine::GameObject* n = objNotEnoughtGold.Get();
    if (!n || !trans) return;
    n->transform().SetParent(trans);
    n->transform().SetLocalPosition({0, 0, 0});
}

void ShopCharacter::RefreshGold() {
    GameManager* gm = GameManager::Instance();
    if (engine::ui::Text* t = txtGold.Get(); t && gm) t->text = std::to_string(gm->Profile().GetGold());
}

// --- pets -------------------------------------------------------------------------------------------------

engine::GameObject* ShopCharacter::PetObject(int key) {
    // Pets are made on first use and kept by key. If a kept handle no longer leads to an object,
    // the code goes on and makes the pet anew.
    auto it = dictObjPets.find(key);
    if (it != dictObjPets.end())
        if (engine::GameObject* pet = it->second.Get()) return pet;
    engine::GameObject* parent = transPets.Get();
    if (!parent) return nullptr;
    // The pet templates may not have been registered yet when the wardrobe opens, so they are
    // added on demand.
    if (!world().templates().Has(PetTemplatePath(key))) RegisterPetTemplates(world());
    engine::GameObject* pet = world().templates().Instantiate(PetTemplatePath(key), &parent->transform());
    if (!pet) {
        engine::Log::Warning("The wardrobe has no pet " + PetName(key));
        return nullptr;
    }
    // A shop pet stands still beside the worm: it follows nobody.
    if (PetController* controller = pet->GetComponent<PetController>()) controller->SetEnabled(false);
    pet->transform().SetLocalPosition({0, 0, 0});
    // On the stage, above its picture.
    std::vector<engine::Renderer*> renderers;
    pet->GetComponentsInChildren<engine::Renderer>(renderers, true);
    for (engine::Renderer* r : renderers) {
        r->sortingLayer = engine::SortingLayer::kForeground;
        // Added, not assigned, so the pet's parts keep their order among themselves while all move
        // up by 110, past the backdrop's 100.
        r->sortingOrder += 110;
    }
    dictObjPets[key] = pet;
    return pet;
}

void ShopCharacter::InitPet() {
    // -1 means no pet: it remains when there is no player data, and the method then leaves the
    // stage without one.
    int key = -1;
    if (const PlayerDataManager* data = Data()) key = data->GetIdEquipSkin(TypeEquipment::CUSTOMIZE);
    for (auto& [id, obj] : dictObjPets)
        if (engine::GameObject* pet = obj.Get()) pet->SetActive(false);
    // Emptied so that MakePetDoAction does not act on a pet that was shown at an earlier opening.
    currentPet.Reset();
    if (key == -1) return;
    ChangePet(key);
}

void ShopCharacter::ChangePet(int key) {
    // Hides all the pets made so far, so at most one stands on the stage whichever was shown
    // before.
    for (auto& [id, obj] : dictObjPets)
        if (engine::GameObject* pet = obj.Get()) pet->SetActive(false);
    engine::GameObject* pet = PetObject(key);
    if (!pet) return;
    pet->SetActive(true);
    currentPet = pet;
    MakePetDoActionRepeating();
}

// Starts the wait anew: the first action comes 10 seconds after the pet appears, and LateUpdate
// then repeats it every 5.
void ShopCharacter::MakePetDoActionRepeating() { petTimer_ = 10; }

void ShopCharacter::MakePetDoAction() {
    engine::GameObject* pet = currentPet.Get();
    if (!pet) return;
    // A pet without an animator just stands still.
    if (auto* animator = pet->GetComponentInChildren<PetAnimator>(true)) animator->SetTrigger("Action");
}

// --- the preview's place ------------------------------------------------------------------------------------

void ShopCharacter::PlaceStage() { PlacePreviewStage(stage.Get(), stageRect.Get()); }

void ShopCharacter::LateUpdate() {
    // Repeated each frame, because the hole is fixed to the screen while the stage lives in the
    // world: any change of the camera or the layout shifts where it must be.
    PlaceStage();
    if (petTimer_ >= 0) {
        petTimer_ -= engine::Time::DeltaTime();
        // Crossing zero triggers the action and sets 5 seconds again, so the countdown never rests
        // below zero by itself; only OnDisable stops it.
        if (petTimer_ < 0) {
            MakePetDoAction();
            petTimer_ = 5;
        }
    }
}

// --- layout -------------------------------------------------------------------------------------------------

namespace {

// Builds one behaviour button, hidden until UpdateButton calls for it. labelOut hands back the
// text for the buttons whose label changes later, and may be null.
engine::ui::Button* ActionButton(engine::World& world, engine::Transform* parent, const std::string& name,
                                 std::string_view colour, std::string_view iconKey, const std::string& label,
                                 engine::ui::Text** labelOut) {
    using namespace ui_art;
    auto* rect = Element(world, parent, name, {0.5f, 0.5f}, {0, 0}, {400, 150});
    AddImage(rect, ButtonSprite(colour, 400, 150), engine::Color::White(), true);
    // With an icon the label moves 40 to the right and narrows to 260; without one it is centred
    // and 360 wide.
    const bool withIcon = !iconKey.empty();
    if (withIcon)
        AddImage(Element(world, &rect->transform(), "Icon", {0, 0.45f}, {34, 0}, {84, 84}), Sprite(iconKey))
            ->raycastTarget = false;
    engine::ui::Text* text = AddText(Element(world, &rect->transform(), "Label", {0.5f, 0.45f},
                                             {withIcon ? 40.0f : 0.0f, 0}, {withIcon ? 260.0f : 360.0f, 110}),
                                     label, 62, engine::Color::White());
    text->bestFit = true;
    text->minFontSize = 30;
    if (labelOut) *labelOut = text;
    auto* button = rect->gameObject()->AddComponent<engine::ui::Button>();
    rect->gameObject()->SetActive(false);
    return button;
}

// Builds one tab's pages and tiles without items. Tiles join listItems page after page and row
// after row, so item i of a list lands on page i / 20 at place i % 20.
template <class Content, class Item>
Content* BuildContent(engine::World& world, engine::Transform* parent, int index, int items) {
    using namespace ui_art;
    auto* root = Element(world, parent, "Content" + std::to_string(index), {0.5f, 0}, {0, 0}, {kPageWidth, kPageHeight});
    auto* content = root->gameObject()->AddComponent<Content>();
    auto* viewport = Element(world, &root->transform(), "Viewport", {0.5f, 0.5f}, {0, 0}, {kPageWidth, kPageHeight});
    // The same rounding up as in TabEquipmentCharacter::Init, but with at least one page, so the
    // scroll view has something to hold even for an empty tab.
    const int pages = std::max(1, (items + kPerPage - 1) / kPerPage);
    // The pages lie side by side in one strip as wide as all of them together: three pages make it
    // 3000, and page p begins at 1000 * p.
    auto* row = Element(world, &viewport->transform(), "Pages", {0, 0}, {0, 0},
                        {kPageWidth * static_cast<float>(pages), kPageHeight});
    for (int p = 0; p < pages; ++p) {
        auto* page = Element(world, &row->transform(), "Page" + std::to_string(p), {0, 0},
                             {kPageWidth * static_cast<float>(p), 0}, {kPageWidth, kPageHeight});
        content->listPageItems.push_back(page->gameObject());
        // The last page gets only what is left: with 45 items its tiles stop after 5.
        for (int k = 0; k < kPerPage && p * kPerPage + k < items; ++k) {
            // Place 0 is at x = (0 - 2) * 196 = -392 and y = (0 - 1.5) * 188 = -282; place 7 is
            // column 2 of row 1, so x = 0 and y = -94.
            const float x = (static_cast<float>(k % kColumns) - 2.0f) * kCellX;
            const float y = (static_cast<float>(k / kColumns) - 1.5f) * kCellY;
            auto* tile =
                Element(world, &page->transform(), "Item" + std::to_string(k), {0.5f, 0.5f}, {x, y}, {kTile, kTile});
            engine::ui::Image* bg = AddImage(tile, TileSprite(0));
            auto* iconRect = Element(world, &tile->transform(), "Icon", {0.5f, 0.5f}, {0, -4}, {134, 134});
            engine::ui::Image* icon = AddImage(iconRect, engine::Sprite{});
            // The icon and the padlock do not take taps, so a tap on them reaches the button of
            // the tile beneath.
            icon->raycastTarget = false;
            auto* lockRect = Element(world, &tile->transform(), "Lock", {0, 1}, {10, -14}, {62, 62});
            engine::ui::Image* lock = AddImage(lockRect, Sprite("icon:lock:64"));
            lock->raycastTarget = false;
            auto* item = tile->gameObject()->AddComponent<Item>();
            item->imgBg = bg;
            item->icon = icon;
            item->imgLock = lock;
            item->btnView = tile->gameObject()->AddComponent<engine::ui::Button>();
            content->listItems.push_back(item);
        }
    }
    auto* scroll = viewport->gameObject()->AddComponent<engine::ui::ScrollRect>();
    scroll->content = row;
    scroll->pageCount = pages;
    content->rectTransParent = row;
    content->scrollViewController = scroll;
    return content;
}

}  // namespace

// Makes the stage as world objects with no parent, not as part of the screen, so whoever owns it
// must show, hide and place it. The preview worm and the pets' parent come back through the two
// reference parameters.
engine::GameObject* BuildPreviewStage(engine::World& world, std::string name, SkinCharacterController*& preview,
                                      engine::GameObject*& pets) {
    engine::GameObject* root = world.CreateGameObject(std::move(name));
    auto* backdrop = world.CreateGameObject("Backdrop", &root->transform())->AddComponent<engine::SpriteRenderer>();
    backdrop->sprite = Deferred("shop:stage:960:450", 960, 450, [] { return content::art::PreviewStage(960, 450); });
    backdrop->sortingLayer = engine::SortingLayer::kForeground;
    // The base of the stage's draw order: the worm and the pets add 110 to their own orders so as
    // to lie above it.
    backdrop->sortingOrder = 100;
    preview = BuildPreviewWorm(world, &root->transform(), 14);
    // Centred on the stage, a little above its floor.
    preview->transform().SetLocalPosition({2.9f, 0.2f, 0});
    preview->transform().SetLocalScale({1.0f, 1.0f, 100});
    std::vector<engine::Renderer*> renderers;
    preview->gameObject()->GetComponentsInChildren<engine::Renderer>(renderers, true);
    for (engine::Renderer* r : renderers) {
        r->sortingLayer = engine::SortingLayer::kForeground;
        // A shift, so the worm's parts keep their order among themselves.
        r->sortingOrder += 110;
    }
    pets = world.CreateGameObject("Pets", &root->transform());
    pets->transform().SetLocalPosition({-3.3f, -1.2f, 0});
    pets->transform().SetLocalScale({1.3f, 1.3f, 1});
    // Starts hidden; the shop's Show switches it on together with the screen.
    root->SetActive(false);
    return root;
}

void PlacePreviewStage(engine::GameObject* stage, const engine::ui::RectTransform* hole) {
    engine::Camera* camera = engine::Camera::main();
    // With no camera, stage or hole, the stage keeps its last place.
    if (!stage || !hole || !camera) return;
    const engine::Rect r = hole->ScreenRect();
    // Two opposite corners of the hole are taken into the world: their midpoint is the stage's
    // centre and their distances give its size.
    const engine::Vec3 a = camera->ScreenToWorldPoint({r.x, r.y});
    const engine::Vec3 b = camera->ScreenToWorldPoint({r.x + r.width, r.y + r.height});
    stage->transform().SetPosition({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0});
    // The absolute value is needed because a corner's order can be reversed between screen and
    // world. A hole 4.8 units wide gives 4.8 / 9.6 = 0.5.
    const float scale = std::abs(b.x - a.x) / kStageWidth;
    // Width and height are scaled separately, so the stage fills the hole even when its
    // proportions are not exactly 9.6 to 4.5.
    stage->transform().SetLocalScale({scale, std::abs(b.y - a.y) / kStageHeight, 1});
    // The wave spaces the worm's points by its own z scale, in world units: it follows the stage
    // (the camera is zoomed out after a match, and the stage grows in world units with it).
    if (SkinCharacterController* preview = stage->GetComponentInChildren<SkinCharacterController>(true)) {
        const engine::Vec3 s = preview->transform().localScale();
        // 100 is the z scale the worm was built with, so at a stage scale of 0.5 it becomes 50. It
        // is set from that base and not multiplied, or it would drift with each frame.
        preview->transform().SetLocalScale({s.x, s.y, 100 * scale});
    }
}

// Builds what lies around the stage: backdrop, light, title, back button and gold. The parts the
// caller has to wire up come back in ShopFrame, and nothing here depends on the wardrobe.
ShopFrame BuildShopFrame(engine::World& world, engine::ui::RectTransform& root, const std::string& title,
                         float titleSize, engine::Color backdrop, engine::Color glow) {
    using namespace ui_art;
    ShopFrame frame;
    // The backdrop leaves a hole for the stage (190..640 high, 60..1020 wide).
    AddImage(Element(world, &root.transform(), "BackTop", {0, 0}, {0, 0}, {1080, 190}), engine::Sprite{}, backdrop);
    // The strips must leave exactly the rectangle of the "Stage" element below: 60 + 960 + 60 =
    // 1080 across and 190 + 450 = 640 down. If one changes, the others have to follow.
    AddImage(Element(world, &root.transform(), "BackLeft", {0, 0}, {0, 190}, {60, 450}), engine::Sprite{}, backdrop);
    AddImage(Element(world, &root.transform(), "BackRight", {1, 0}, {0, 190}, {60, 450}), engine::Sprite{}, backdrop);
    AddImage(Element(world, &root.transform(), "BackBottom", {0, 0}, {0, 640}, {1080, 1280}), engine::Sprite{},
             backdrop);
    // Soft light behind what is on sale.
    AddImage(Element(world, &root.transform(), "Glow", {0.5f, 0}, {0, 720}, {1300, 960}), Sprite("glow:256"), glow)
        ->raycastTarget = false;

    auto* header = Element(world, &root.transform(), "Header", {0.5f, 0}, {0, 30}, {1080, 140});
    frame.back = lobby_art::RoundIconButton(world, &header->transform(), "Back", {0, 0.5f}, {36, 0}, 120, "blue",
                                            "icon:back:128", "");
    AddText(Element(world, &header->transform(), "Title", {0.5f, 0.5f}, {-30, 0}, {520, 120}), title, titleSize,
            lobby_art::kGold);
    auto* gold = Element(world, &header->transform(), "Gold", {1, 0.5f}, {-36, 0}, {250, 86});
    AddImage(gold, PanelSprite("dark", 250, 86, 28), engine::Color::White(), true)->raycastTarget = false;
    AddImage(Element(world, &gold->transform(), "Coin", {0, 0.5f}, {-14, 0}, {96, 96}), Sprite("coin:128"))->raycastTarget =
        false;
    frame.gold = AddText(Element(world, &gold->transform(), "Value", {1, 0.5f}, {-18, 0}, {160, 70}), "0", 50,
                         lobby_art::kCream, true, engine::ui::TextAnchor::MiddleRight);
    // Has no picture of its own; its rectangle tells PlacePreviewStage where the stage belongs.
    frame.stage = Element(world, &root.transform(), "Stage", {0, 0}, {60, 190}, {960, 450});
    return frame;
}

void BuildShopCharacter(engine::World& world, UiController& controller) {
    using namespace ui_art;
    engine::GameObject* screens = controller.Screens.Get();
    // Without the parent the controller's handle stays as it was and no objects are made.
    if (!screens) {
        engine::Log::Error("The wardrobe needs the screens' parent; it is not built");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "ShopCharacter");
    auto* shop = root->gameObject()->AddComponent<ShopCharacter>();
    auto* handler = root->gameObject()->AddComponent<ShopSkinHandler>();
    // The two components refer to each other: the shop passes on selections and refreshes, and the
    // handler reloads tabs and shows the notice through the shop.
    shop->ShopSkinHandler = handler;
    handler->shopCharacter = shop;

    // Null when there is no game data yet; the tile counts then come from the art's own numbers.
    // Since the tiles are made only here, the catalogue should be loaded before this runs.
    const DataShopSkin* catalogue = Data() ? &Data()->DataShopSkin : nullptr;
    const ShopFrame frame = BuildShopFrame(world, *root, "WARDROBE", 74, engine::Color::FromRGBA8(0x22, 0x24, 0x5E),
                                           engine::Color{0.45f, 0.5f, 1, 0.18f});
    shop->btnBack = frame.back;
    shop->txtGold = frame.gold;
    shop->stageRect = frame.stage;

    // Tabs.
    auto* tabs = Element(world, &root->transform(), "Tabs", {0.5f, 0}, {0, 655}, {1000, 112});
    constexpr const char* kTabNames[] = {"SKINS", "FACES", "PETS", "MASKS"};
    const engine::Sprite activeTab =
        Deferred("shop:tab:1:240:112", 240, 112, [] { return content::art::TabPlate(true, 240, 112); });
    const engine::Sprite idleTab =
        Deferred("shop:tab:0:240:112", 240, 112, [] { return content::art::TabPlate(false, 240, 112); });
    const engine::Sprite tabIcons[] = {Deferred("shop:skin:0", 160, 160, [] { return content::art::SkinIcon(0, 160); }),
                                       Sprite("face:57:96"), Sprite("pet:cat:128"),
                                       Deferred("shop:mask:4", 160, 160, [] { return content::art::MaskIcon(4, 160); })};
    // i is at once the tab's name, its icon, its enum value and the index of its content, so all
    // four have to keep one order.
    for (int i = 0; i < kShopTabCount; ++i) {
        auto* tabRect = Element(world, &tabs->transform(), "Tab" + std::to_string(i), {0.5f, 0.5f},
                                {(static_cast<float>(i) - 1.5f) * 250, 0}, {240, 112});
        engine::ui::Image* plate = AddImage(tabRect, idleTab);
        engine::ui::Image* tabIcon =
            AddImage(Element(world, &tabRect->transform(), "Icon", {0, 0.5f}, {10, -4}, {78, 78}), tabIcons[i]);
        tabIcon->raycastTarget = false;
        tabIcon->preserveAspect = true;
        engine::ui::Text* label =
            AddText(Element(world, &tabRect->transform(), "Label", {1, 0.5f}, {-12, -4}, {140, 70}), kTabNames[i], 40,
                    engine::Color::White());
        label->bestFit = true;
        label->minFontSize = 24;
        auto* tab = tabRect->gameObject()->AddComponent<TabTopShopCharacter>();
        tab->type = static_cast<TypeTabShopCharacter>(i);
        tab->imgButton = plate;
        // Active first, idle second, as TabTopShopCharacter::SetActive expects.
        tab->listSprStateTabs = {activeTab, idleTab};
        tab->btnTab = tabRect->gameObject()->AddComponent<engine::ui::Button>();
        tab->shopController = shop;
        shop->listTabsTop.push_back(tab);
    }

    // The item pages.
    auto* contents = Element(world, &root->transform(), "Contents", {0.5f, 0}, {0, 775}, {kPageWidth, kPageHeight});
    // Takes the size of one of the catalogue's lists, chosen by a pointer to member, or the
    // fallback when there is no catalogue.
    auto count = [&](const std::vector<DataShop> DataShopSkin::*list, int fallback) {
        return catalogue ? static_cast<int>((catalogue->*list).size()) : fallback;
    };
    // The four calls must stay in this order, because tabs, reloads and Init address the contents
    // by position.
    shop->listContents.push_back(BuildContent<TabContentSkin, ItemSkin>(
        world, &contents->transform(), 0, count(&DataShopSkin::listDataShopSkins, content::art::kSkinCount)));
    shop->listContents.push_back(BuildContent<TabContentFace, ItemFlag>(
        world, &contents->transform(), 1, count(&DataShopSkin::listDataShopFlags, content::art::kFaceCount)));
    shop->listContents.push_back(BuildContent<TabContentCustomize, ItemCustomize>(
        world, &contents->transform(), 2, count(&DataShopSkin::listDataShopPets, content::art::kPetCount)));
    // One more than there are masks, because id 0 is the entry for no mask.
    shop->listContents.push_back(BuildContent<TabContentMask, ItemMask>(
        world, &contents->transform(), 3, count(&DataShopSkin::listDataShopHeads, content::art::kMaskCount + 1)));
    for (const auto& c : shop->listContents)
        if (TabEquipmentCharacter* content = c.Get()) content->shopCharacter = shop;

    // Page arrows and dots.
    shop->btnPrevPage = lobby_art::RoundIconButton(world, &root->transform(), "PrevPage", {0, 0}, {8, 1545}, 92,
                                                   "purple", "icon:back:128", "");
    shop->btnNextPage = lobby_art::RoundIconButton(world, &root->transform(), "NextPage", {1, 0}, {-8, 1545}, 92,
                                                   "purple", "icon:play:128", "");
    auto* dots = Element(world, &root->transform(), "Dots", {0.5f, 0}, {0, 1560}, {900, 44});
    const engine::Sprite dotOn = Deferred("shop:dot:1", 40, 26, [] { return content::art::PageDot(true, 40, 26); });
    const engine::Sprite dotOff = Deferred("shop:dot:0", 40, 26, [] { return content::art::PageDot(false, 40, 26); });
    // One row of dots serves all tabs, so it needs as many as the tab with the most pages;
    // SetupTabBottom then shows the number the open tab uses.
    int maxPages = 1;
    for (const auto& c : shop->listContents)
        if (TabEquipmentCharacter* content = c.Get()) maxPages = std::max(maxPages, content->PageCount());
    for (int i = 0; i < maxPages; ++i) {
        auto* dotRect = Element(world, &dots->transform(), "Dot" + std::to_string(i), {0.5f, 0.5f}, {0, 0}, {40, 26});
        auto* dot = dotRect->gameObject()->AddComponent<ElementTabBottom>();
        dot->imgIcon = AddImage(dotRect, dotOff);
        dot->imgIcon.Get()->raycastTarget = false;
        // Sprite 0 marks the current page and sprite 1 the others, which is the order
        // SetupTabBottom relies on.
        dot->listSprTab = {dotOn, dotOff};
        shop->listObjTabBottom.push_back(dot);
    }

    // Behaviour buttons and the level note.
    auto* actions = Element(world, &root->transform(), "Actions", {0.5f, 1}, {0, -150}, {1000, 170});
    engine::ui::Text* coinText = nullptr;
    engine::ui::Text* videoText = nullptr;
    // The order is the numbering of TypeButtonBehavior, 0 for Spin to 4 for Use; swapping two
    // entries would make a button perform the other's action.
    handler->listBtnBehavior = {
        ActionButton(world, &actions->transform(), "Spin", "purple", "icon:star:96", "SPIN", nullptr),
        ActionButton(world, &actions->transform(), "Coin", "green", "coin:128", "0", &coinText),
        ActionButton(world, &actions->transform(), "Video", "orange", "icon:video:128", "GET 0/0", &videoText),
        ActionButton(world, &actions->transform(), "Remove", "red", "", "REMOVE", nullptr),
        ActionButton(world, &actions->transform(), "Use", "blue", "", "USE", nullptr),
    };
    handler->coinBtnText = coinText;
    handler->videoBtnText = videoText;
    // Sits in the same place as the buttons; UpdateButton shows either the note or the buttons, so
    // they do not overlap.
    auto* note = Element(world, &actions->transform(), "LevelNote", {0.5f, 0.5f}, {0, 0}, {860, 130});
    AddImage(note, PanelSprite("dark", 860, 130, 40), engine::Color::White(), true)->raycastTarget = false;
    AddImage(Element(world, &note->transform(), "Lock", {0, 0.5f}, {30, 0}, {84, 84}), Sprite("icon:lock:96"))
        ->raycastTarget = false;
    engine::ui::Text* noteText = AddText(Element(world, &note->transform(), "Text", {0.5f, 0.5f}, {40, 0}, {680, 100}),
                                         "", 52, lobby_art::kGold);
    noteText->bestFit = true;
    noteText->minFontSize = 30;
    handler->levelToUnlock = noteText;
    handler->levelNote = note->gameObject();
    note->gameObject()->SetActive(false);

    // Not enough gold.
    auto* notice = Element(world, &root->transform(), "NotEnoughGold", {0.5f, 0.5f}, {0, 180}, {760, 420});
    AddImage(notice, PanelSprite("cream", 760, 420, 40), engine::Color::White(), true);
    AddImage(Element(world, &notice->transform(), "Coin", {0.5f, 0}, {0, 36}, {120, 120}), Sprite("coin:128"))
        ->raycastTarget = false;
    AddText(Element(world, &notice->transform(), "Text", {0.5f, 0}, {0, 160}, {680, 100}), "NOT ENOUGH GOLD", 64,
            lobby_art::kInk);
    engine::ui::Button* ok =
        lobby_art::LabelButton(world, &notice->transform(), "Ok", {0.5f, 1}, {0, -34}, {300, 120}, "green", "OK", 60);
    ok->onClick.Subscribe([shop] { shop->DisableNotiNotEnoughtGold(); }, shop);
    notice->gameObject()->SetActive(false);
    shop->objNotEnoughtGold = notice->gameObject();

    SkinCharacterController* preview = nullptr;
    engine::GameObject* pets = nullptr;
    shop->stage = BuildPreviewStage(world, "WardrobeStage", preview, pets);
    shop->skinCharacterController = preview;
    shop->transPets = pets;
    // The handler gets the same worm as the shop, so trying on, buying and removing all show on
    // one preview.
    handler->SkinCharacterController = shop->skinCharacterController;

    // Left hidden; opening goes through OpenShopCharacter and Show, which also fills the tabs.
    root->gameObject()->SetActive(false);
    controller.shopCharater = shop;
}

void UiController::OpenShopCharacter() {
    // Does nothing if the wardrobe was never built or is gone.
    if (ShopCharacter* shop = shopCharater.Get()) shop->Show(true, true);
}

}  // namespace game
