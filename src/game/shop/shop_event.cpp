/*
 * Runs a shop screen on which a list of skins, masks and face parts can be bought for gold, earned
 * with an ad, and put on. BuildUiShopEvent lays it out inactive, then UiController::OpenUIEvent
 * calls Init, which selects the first item, and Show. A tile tap writes its item to
 * ShopEventHandler::currentData, the shared selection that the buttons read. A gold purchase, an
 * ad reward and the Use button all end in Grant, which equips the item and redraws the preview,
 * buttons and tiles. Grant records no ownership, so its callers store or check that first.
 */
#include "game/shop/shop_event.h"

#include <string>

#include "content/art/wardrobe.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/ads/ad_manager.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/data/profile.h"
#include "game/shop/shop_character.h"
#include "game/shop/shop_purchase.h"
#include "game/ui/lobby/lobby_art.h"
#include "game/ui/popup_dialog_canvas.h"
#include "game/hud/ui_art.h"
#include "game/ui/ui_controller.h"
#include "game/worm/skin_character_controller.h"

namespace game {

namespace {

// Face ids are cells of a square grid this many columns wide and as many rows high: id = kColumns
// * row + column. The shop sells half a face at a time: parts below kColumns name a column, parts
// from kColumns up name row part - kColumns.
constexpr int kColumns = content::art::kFaceColumns;

// Null while there is no GameManager. Callers must test it, and then treat items as neither owned
// nor worn.
PlayerDataManager* Data() {
    GameManager* gm = GameManager::Instance();
    return gm ? &gm->PlayerDataManager() : nullptr;
}

// The whole face id now equipped, not a shop part id. It supplies the half that a bought part
// leaves unchanged, and is 1 when there is no player data.
int WornFace() {
    const PlayerDataManager* data = Data();
    return data ? data->GetIdEquipSkin(TypeEquipment::FLAG) : 1;
}

// Uses the stored tile picture when the index is inside the list, otherwise a drawn panel. The
// drawn panels tell just the selected tile (1) apart: 0 and 2 share the cream one.
engine::Sprite TileSprite(int index) {
    if (const PlayerDataManager* data = Data())
        if (index >= 0 && index < static_cast<int>(data->DataTexture.ListSprBgItemShops.size()))
            return engine::Sprite::FromTexture(data->DataTexture.ListSprBgItemShops[static_cast<std::size_t>(index)],
                                               100);
    return ui_art::PanelSprite(index == 1 ? "teal" : "cream", 200, 200, 30);
}

// Looks the picture up in the icon table of the item's own kind, since a ShopId means something
// different for each kind.
engine::Sprite ItemIcon(const DataShopEvent& d) {
    const PlayerDataManager* data = Data();
    std::optional<engine::TextureId> icon;
    if (data) switch (d.ShopEventType) {
            case TypeItemShopEvent::SKIN: icon = data->DataTexture.GetIconSkin(d.ShopId); break;
            case TypeItemShopEvent::MASK: icon = data->DataTexture.GetIconMask(d.ShopId); break;
            case TypeItemShopEvent::FACE: icon = data->DataTexture.GetIconFace(d.ShopId); break;
        }
    // Both an empty result and a zero texture id fall through to the drawn face, so a tile still
    // gets a picture when its icon is missing.
    if (icon && *icon) return engine::Sprite::FromTexture(*icon, 100);
    return ui_art::Sprite("face:1:96");
}

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
}

}  // namespace

// --- ownership and wearing -------------------------------------------------------------------------------

int ShopEventHandler::ComposeFace(int part, int worn) {
    // A negative id means no usable worn face; it is taken as face 0, so the division and
    // remainder below stay non-negative.
    if (worn < 0) worn = 0;
    if (part < kColumns) return kColumns * (worn / kColumns) + part;
    return kColumns * (part - kColumns) + worn % kColumns;
}

bool ShopEventHandler::CheckUnlockItem() const {
    return currentData && CheckUnlockItem(currentData->ShopEventType, currentData->ShopId);
}

bool ShopEventHandler::CheckUnlockItem(TypeItemShopEvent type, int s) const {
    const PlayerDataManager* data = Data();
    if (!data) return false;
    switch (type) {
        // Ids 0 and 39 count as owned without a stored unlock flag.
        case TypeItemShopEvent::SKIN: return s == 0 || s == 39 || data->GetUnlockSkin(TypeEquipment::SKIN, s);
        case TypeItemShopEvent::MASK: return s == 0 || data->GetUnlockSkin(TypeEquipment::MASK, s);
        case TypeItemShopEvent::FACE:
            // The first column and the first row count as owned without a stored flag.
            if (s == 0 || s == kColumns) return true;
            // Unlock flags are stored for whole faces, so a column part is owned once a face in
            // that column is unlocked, in whichever row. With 10 columns, part 3 tests faces 3,
            // 13, 23 and so on up to 93.
            if (s > 0 && s < kColumns) {
                for (int r = 0; r < kColumns; ++r)
                    if (data->GetUnlockSkin(TypeEquipment::FLAG, kColumns * r + s)) return true;
                return false;
            }
            // A row part is owned once a face in that row is unlocked. With 10 columns, part 13
            // means row 3 and tests faces 30 to 39.
            if (s > kColumns && s < 2 * kColumns) {
                for (int c = 0; c < kColumns; ++c)
                    if (data->GetUnlockSkin(TypeEquipment::FLAG, kColumns * (s - kColumns) + c)) return true;
            }
            return false;
    }
    return false;
}

bool ShopEventHandler::CheckEquipItem() const {
    return currentData && CheckEquipItem(currentData->ShopEventType, currentData->ShopId);
}

bool ShopEventHandler::CheckEquipItem(TypeItemShopEvent type, int s) const {
    const PlayerDataManager* data = Data();
    if (!data) return false;
    switch (type) {
        case TypeItemShopEvent::SKIN: return data->GetIdEquipSkin(TypeEquipment::SKIN) == s;
        case TypeItemShopEvent::MASK: return data->GetIdEquipSkin(TypeEquipment::MASK) == s;
        // Splits the worn face back into its halves, the reverse of ComposeFace. With 10 columns,
        // worn face 52 makes both part 2 (its column) and part 15 (its row) count as worn.
        case TypeItemShopEvent::FACE: {
            const int b = data->GetIdEquipSkin(TypeEquipment::FLAG);
            return s < kColumns ? b % kColumns == s : b / kColumns == s - kColumns;
        }
    }
    return false;
}

// Stores ownership without equipping. A face part is saved as the whole face it makes with the
// worn one, so this has to run before the worn face changes to another, or a different face would
// be unlocked than the one then put on.
void ShopEventHandler::UnlockItem(TypeItemShopEvent itemType, int idSkin) {
    PlayerDataManager* data = Data();
    if (!data) return;
    switch (itemType) {
        case TypeItemShopEvent::FACE: data->SetUnlockSkin(TypeEquipment::FLAG, ComposeFace(idSkin, WornFace())); break;
        case TypeItemShopEvent::MASK: data->SetUnlockSkin(TypeEquipment::MASK, idSkin); break;
        case TypeItemShopEvent::SKIN: data->SetUnlockSkin(TypeEquipment::SKIN, idSkin); break;
    }
}

// Equips without checking ownership; that is up to the caller. A face part replaces its own half
// of the worn face and leaves the other half as it was.
void ShopEventHandler::SetEquipItem(TypeItemShopEvent itemType, int idSkin) {
    PlayerDataManager* data = Data();
    if (!data) return;
    switch (itemType) {
        case TypeItemShopEvent::FACE: data->SetIdEquipSkin(TypeEquipment::FLAG, ComposeFace(idSkin, WornFace())); break;
        case TypeItemShopEvent::MASK: data->SetIdEquipSkin(TypeEquipment::MASK, idSkin); break;
        case TypeItemShopEvent::SKIN: data->SetIdEquipSkin(TypeEquipment::SKIN, idSkin); break;
    }
}

// --- item views ------------------------------------------------------------------------------------------

void ItemShopEvent::Awake() {
    if (engine::ui::Button* b = thisBtn.Get()) b->onClick.Subscribe([this] { OnClickBtnView(); }, this);
}

void ItemShopEvent::SetBackground(int index) {
    if (engine::ui::Image* image = bg.Get()) image->sprite = TileSprite(index);
}

void ItemShopEvent::Init(const DataShopEvent& data) {
    dataShopEvent = data;
    if (engine::ui::Image* image = icon.Get()) {
        image->sprite = ItemIcon(data);
        image->preserveAspect = true;
    }
    game::UiShopEvent* screen = UiShopEvent.Get();
    game::ShopEventHandler* handler = screen ? screen->ShopEventHandler.Get() : nullptr;
    // Owned wins over selected, so an owned item that is also the current selection gets
    // background 2 here. The selected look on an owned tile comes from a tap.
    int index = 0;
    if (handler && handler->CheckUnlockItem(data.ShopEventType, data.ShopId))
        index = 2;
    else if (handler && handler->currentData && *handler->currentData == data)
        index = 1;
    SetBackground(index);
}

void ItemShopEvent::OnClickBtnView() {
    game::UiShopEvent* screen = UiShopEvent.Get();
    game::ShopEventHandler* handler = screen ? screen->ShopEventHandler.Get() : nullptr;
    if (!handler) return;
    ButtonSound();
    // The selection must be stored before UpdateBtnList, which picks the buttons from it.
    handler->currentData = dataShopEvent;
    screen->UpdateBtnList();
    if (game::SkinCharacterController* preview = screen->SkinCharacterController.Get())
        preview->PreviewWardrobe(EquipmentOfEventItem(dataShopEvent.ShopEventType), dataShopEvent.ShopId);
    // Clears the highlight from the tile tapped before. It repaints this tile as well, so
    // SetBackground(1) has to come after it.
    screen->ResetCursor();
    SetBackground(1);
}

// --- the screen -----------------------------------------------------------------------------------------

UiShopEvent::UiShopEvent() {
    isDisableWhenClosed = true;
    isAutoSetSortingLayer = true;
}

void UiShopEvent::OnCreate() {
    // Binds once even if called again; a second subscription would run each handler twice per tap.
    if (bound_) return;
    bound_ = true;
    if (engine::ui::Button* b = btnBack.Get()) b->onClick.Subscribe([this] { OnClickBtnBack(); }, this);
    // Same order as ListBtn: 0 coin, 1 video, 2 use. UpdateBtnList relies on the same positions,
    // so a reordering has to be made in all three places.
    void (UiShopEvent::*handlers[])() = {&UiShopEvent::OnClickBtnCoin, &UiShopEvent::OnClickBtnVideo,
                                         &UiShopEvent::OnClickBtnUse};
    for (std::size_t i = 0; i < ListBtn.size() && i < 3; ++i)
        if (engine::ui::Button* b = ListBtn[i].Get())
            b->onClick.Subscribe([this, h = handlers[i]] { (this->*h)(); }, this);
    // Keeps the gold label in step with changes reported by the player data, whatever the item
    // type reported.
    if (PlayerDataManager* data = Data()) data->actionUITop.Subscribe([this](TypeItem) { RefreshGold(); }, this);
}

void UiShopEvent::Show(bool _isShown, bool isHideMain) {
    (void)isHideMain;
    // Runs on the change from hidden to shown, and before the base call, because IsShow() is the
    // test for that change. A repeated Show(true) does not cover the lobby again.
    if (_isShown && !IsShow()) CoverLobby(*this);
    UICanvas::Show(_isShown, false);
    // The stage is a world object outside this canvas, so it does not follow the canvas's active
    // state and is switched by hand.
    if (engine::GameObject* s = stage.Get()) s->SetActive(IsShow());
    if (IsShow()) {
        RefreshGold();
        PlacePreviewStage(stage.Get(), stageRect.Get());
    }
}

// Covers the cases where the screen is disabled without going through Show(false); the preview
// would otherwise stay visible in the world.
void UiShopEvent::OnDisable() {
    if (engine::GameObject* s = stage.Get()) s->SetActive(false);
}

// The stage is placed through the camera, so it is put back under its rectangle each frame in case
// the camera or the layout has moved.
void UiShopEvent::LateUpdate() { PlacePreviewStage(stage.Get(), stageRect.Get()); }

// Resets the screen to its opening state: first item selected and tried on, tiles refilled. It may
// be called again on each opening. With an empty list nothing is selected, so no action button
// shows and every tile is hidden.
void UiShopEvent::Init() {
    if (!ShopEventHandler) ShopEventHandler = gameObject()->GetComponent<game::ShopEventHandler>();
    game::ShopEventHandler* handler = ShopEventHandler.Get();
    if (!handler) return;
    const auto& list = handler->ShopEventData.listDataShopEvent;
    if (list.empty()) {
        handler->currentData.reset();
    } else {
        handler->currentData = list.front();
    }
    UpdateBtnList();
    if (game::SkinCharacterController* preview = SkinCharacterController.Get()) {
        preview->Init();
        if (handler->currentData)
            preview->PreviewWardrobe(EquipmentOfEventItem(handler->currentData->ShopEventType),
                                     handler->currentData->ShopId);
    }
    // Tiles past the end of the list are hidden, and list entries past the last tile are not
    // shown. The screen pointer is set before Init because the tile reaches the handler through it
    // to choose its background.
    for (std::size_t i = 0; i < itemShopEvents.size(); ++i)
        if (ItemShopEvent* item = itemShopEvents[i].Get()) {
            item->gameObject()->SetActive(i < list.size());
            item->UiShopEvent = this;
            if (i < list.size()) item->Init(list[i]);
        }
}

// Hides the three buttons, then shows those that fit the selection: coin and video for an item not
// owned, Use for one owned but not worn, none for one already worn. Call it after any change of
// selection, ownership or equipment.
void UiShopEvent::UpdateBtnList() {
    for (const auto& b : ListBtn)
        if (engine::ui::Button* button = b.Get()) button->gameObject()->SetActive(false);
    game::ShopEventHandler* handler = ShopEventHandler.Get();
    if (!handler || !handler->currentData) return;
    const DataShopEvent& item = *handler->currentData;
    auto button = [this](std::size_t i) { return i < ListBtn.size() ? ListBtn[i].Get() : nullptr; };
    if (!handler->CheckUnlockItem()) {
        if (engine::ui::Button* coin = button(0)) {
            coin->gameObject()->SetActive(true);
            if (engine::ui::Text* t = txtCoin.Get()) t->text = std::to_string(item.numberCoinUnlock);
            GameManager* gm = GameManager::Instance();
            if (gm && gm->Profile().GetGold() < item.numberCoinUnlock) coin->interactable = false;
        }
        if (engine::ui::Button* video = button(1)) {
            video->gameObject()->SetActive(true);
            if (engine::ui::Text* t = txtVideo.Get()) t->text = "GET 0/" + std::to_string(item.numberVideoUnlock);
        }
    } else if (!handler->CheckEquipItem()) {
        if (engine::ui::Button* use = button(2)) use->gameObject()->SetActive(true);
    }
}

// The common last step of buying, earning and using. The item is equipped first, since the
// preview, the buttons and the tiles are all redrawn from the stored state.
void UiShopEvent::Grant(const DataShopEvent& item) {
    game::ShopEventHandler* handler = ShopEventHandler.Get();
    if (!handler) return;
    handler->SetEquipItem(item.ShopEventType, item.ShopId);
    if (game::SkinCharacterController* preview = SkinCharacterController.Get()) {
        // The preview drops its try-on and wears the stored look with the new item; a face part
        // is shown as the whole face it made.
        preview->Init();
        const TypeEquipment type = EquipmentOfEventItem(item.ShopEventType);
        // SetEquipItem has already run, so WornFace() returns the newly composed face here and not
        // the one worn before.
        const int shown = item.ShopEventType == TypeItemShopEvent::FACE ? WornFace() : item.ShopId;
        preview->ChangeWardrobe(type, shown);
    }
    UpdateBtnList();
    // The tiles take their owned look.
    for (const auto& i : itemShopEvents)
        if (ItemShopEvent* view = i.Get(); view && view->gameObject()->activeSelf()) view->Init(view->dataShopEvent);
}

void UiShopEvent::OnClickBtnCoin() {
    if (IsAdOnScreen()) return;
    game::ShopEventHandler* handler = ShopEventHandler.Get();
    GameManager* gm = GameManager::Instance();
    if (!handler || !handler->currentData || !gm) return;
    const DataShopEvent item = *handler->currentData;
    // What is owned is not sold again (a double tap pays once).
    if (handler->CheckUnlockItem()) return;
    if (gm->Profile().GetGold() < item.numberCoinUnlock) return;
    PlayerDataManager& data = gm->PlayerDataManager();
    const TypeEquipment type = EquipmentOfEventItem(item.ShopEventType);
    // Ownership is stored by whole face id, so a part is composed with the worn face first. Grant
    // composes it again from the same worn face, which makes the face bought and the face put on
    // the same one.
    const int owned = item.ShopEventType == TypeItemShopEvent::FACE
                          ? ShopEventHandler::ComposeFace(item.ShopId, WornFace())
                          : item.ShopId;
    // A refused purchase returns here, before anything is equipped.
    if (!BuyItemForGold(data, &gm->Profile(), type, owned, item.numberCoinUnlock, "shop_skin")) return;
    Grant(item);
    RefreshGold();
}

void UiShopEvent::OnClickBtnVideo() {
    if (IsAdOnScreen()) return;
    game::ShopEventHandler* handler = ShopEventHandler.Get();
    if (!handler || !handler->currentData || handler->CheckUnlockItem()) return;
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        engine::Log::Warning("No ad manager to show the event shop's ad");
        if (PopupDialogCanvas* dialog = PopupDialogCanvas::Instance()) dialog->Show("No Video!");
        return;
    }
    // Each request gets its own number. A later request replaces the pending one, so a callback
    // that still carries the older number grants nothing.
    const int token = nextToken_++;
    // Remembers the item at the tap, because the selection may change while the ad runs. It is set
    // before the ad call so that a reward delivered during that call finds it.
    pendingVideo_ = PendingVideo{token, *handler->currentData};
    // The callback may outlive the screen, so it holds a handle and looks the screen up again
    // instead of capturing this.
    engine::Handle<UiShopEvent> self = this;
    const RewardAdStatus status = ads->ShowAdsReward(
        [self, token](int) {
            if (UiShopEvent* screen = self.Get()) screen->Reward(token);
        },
        kShopEventPlacement, true);
    // With these two results no reward will come, so the request is dropped and the player is told
    // why. For other results it stays pending until the callback arrives.
    if (status == RewardAdStatus::NoVideoNoInterstitialReward || status == RewardAdStatus::NoInternet) {
        pendingVideo_.reset();
        if (PopupDialogCanvas* dialog = PopupDialogCanvas::Instance())
            dialog->Show(status == RewardAdStatus::NoInternet ? "No Internet!" : "No Video!");
    }
}

void UiShopEvent::Reward(int token) {
    if (!pendingVideo_ || pendingVideo_->token != token) return;  // one grant per ad
    // Copied out before the reset, which destroys the stored request. Clearing it before granting
    // makes a repeated callback fail the token test.
    const DataShopEvent item = pendingVideo_->item;
    pendingVideo_.reset();
    game::ShopEventHandler* handler = ShopEventHandler.Get();
    if (!handler) return;
    // Unlock comes before Grant: both compose a face part with the worn face, and Grant changes
    // that face.
    handler->UnlockItem(item.ShopEventType, item.ShopId);
    Grant(item);
}

void UiShopEvent::OnClickBtnUse() {
    game::ShopEventHandler* handler = ShopEventHandler.Get();
    // Ownership is checked again at the tap, because Grant would equip the item regardless.
    if (!handler || !handler->currentData || !handler->CheckUnlockItem()) return;
    Grant(*handler->currentData);
}

// Repaints each tile as owned or normal, which removes the selected look. currentData stays as it
// is, so the caller highlights the new selection itself.
void UiShopEvent::ResetCursor() {
    game::ShopEventHandler* handler = ShopEventHandler.Get();
    for (const auto& i : itemShopEvents)
        if (ItemShopEvent* view = i.Get())
            view->SetBackground(
                handler && handler->CheckUnlockItem(view->dataShopEvent.ShopEventType, view->dataShopEvent.ShopId) ? 2
                                                                                                                   : 0);
}

void UiShopEvent::OnClickBtnBack() {
    ButtonSound();
    Show(false, true);
}

void UiShopEvent::RefreshGold() {
    GameManager* gm = GameManager::Instance();
    if (engine::ui::Text* t = txtGold.Get(); t && gm) t->text = std::to_string(gm->Profile().GetGold());
}

// --- layout ------------------------------------------------------------------------------------------------

void BuildUiShopEvent(engine::World& world, UiController& controller) {
    using namespace ui_art;
    engine::GameObject* screens = controller.Screens.Get();
    if (!screens) {
        engine::Log::Error("The event shop needs the screens' parent; it is not built");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "UiShopEvent");
    auto* screen = root->gameObject()->AddComponent<UiShopEvent>();
    auto* handler = root->gameObject()->AddComponent<ShopEventHandler>();
    handler->ShopEventData = LoadShopEventData();
    screen->ShopEventHandler = handler;

    const ShopFrame frame = BuildShopFrame(world, *root, "EVENT SHOP", 70, engine::Color::FromRGBA8(0x3A, 0x1E, 0x5C),
                                           engine::Color{1, 0.55f, 0.85f, 0.2f});
    screen->btnBack = frame.back;
    screen->txtGold = frame.gold;
    screen->stageRect = frame.stage;

    // A ribbon over the featured items.
    auto* ribbon = Element(world, &root->transform(), "Ribbon", {0.5f, 0}, {0, 680}, {760, 110});
    AddImage(ribbon, ButtonSprite("red", 760, 110), engine::Color::White(), true)->raycastTarget = false;
    AddText(Element(world, &ribbon->transform(), "Text", {0.5f, 0.45f}, {0, 0}, {700, 90}), "LIMITED OFFERS", 58,
            engine::Color::White());

    auto* items = Element(world, &root->transform(), "Items", {0.5f, 0}, {0, 840}, {1000, 520});
    // Builds one tile even for an empty list; Init then hides it.
    const std::size_t count = std::max<std::size_t>(handler->ShopEventData.listDataShopEvent.size(), 1);
    for (std::size_t i = 0; i < count; ++i) {
        // Four tiles to a row, centred: columns 0 to 3 land at x = -360, -120, 120 and 360. The
        // step of 240 leaves 16 between tiles 224 wide.
        const float x = (static_cast<float>(i % 4) - 1.5f) * 240;
        // Centres the rows as a block by shifting them half the height of the steps between them.
        // With 8 tiles the last row is 1, so the rows sit at -125 and 125; with 4 or fewer the
        // single row sits at 0.
        const float y = (static_cast<float>(i / 4)) * 250 - 125 * static_cast<float>((count - 1) / 4);
        auto* tile = Element(world, &items->transform(), "Item" + std::to_string(i), {0.5f, 0.5f}, {x, y}, {224, 224});
        auto* view = tile->gameObject()->AddComponent<ItemShopEvent>();
        view->bg = AddImage(tile, TileSprite(0));
        auto* iconRect = Element(world, &tile->transform(), "Icon", {0.5f, 0.5f}, {0, -4}, {160, 160});
        view->icon = AddImage(iconRect, engine::Sprite{});
        // The icon lies over the tile, so it must let taps through to the button beneath.
        view->icon.Get()->raycastTarget = false;
        view->thisBtn = tile->gameObject()->AddComponent<engine::ui::Button>();
        view->UiShopEvent = screen;
        screen->itemShopEvents.push_back(view);
    }

    auto* buttons = Element(world, &root->transform(), "Buttons", {0.5f, 1}, {0, -190}, {1000, 170});
    // Builds one action button and hands back its label through out when the text has to change
    // later. An empty iconKey leaves out the icon and centres the label, which otherwise moves 44
    // to the right to make room.
    auto make = [&](const char* name, engine::Vec2 offset, std::string_view colour, std::string_view iconKey,
                    const char* label, engine::ui::Text** out) {
        auto* rect = Element(world, &buttons->transform(), name, {0.5f, 0.5f}, offset, {420, 160});
        AddImage(rect, ButtonSprite(colour, 420, 160), engine::Color::White(), true);
        if (!iconKey.empty())
            AddImage(Element(world, &rect->transform(), "Icon", {0, 0.45f}, {36, 0}, {90, 90}), Sprite(iconKey))
                ->raycastTarget = false;
        engine::ui::Text* text = AddText(Element(world, &rect->transform(), "Label", {0.5f, 0.45f},
                                                 {iconKey.empty() ? 0.0f : 44.0f, 0}, {280, 110}),
                                         label, 64, engine::Color::White());
        text->bestFit = true;
        text->minFontSize = 30;
        if (out) *out = text;
        return rect->gameObject()->AddComponent<engine::ui::Button>();
    };
    engine::ui::Text* coinText = nullptr;
    engine::ui::Text* videoText = nullptr;
    // The positions in this list are the indexes used by OnCreate and UpdateBtnList. Use sits in
    // the middle and overlaps the other two, which works because it is never shown together with
    // them.
    screen->ListBtn = {make("Coin", {-230, 0}, "green", "coin:128", "0", &coinText),
                       make("Video", {230, 0}, "orange", "icon:video:128", "GET 0/1", &videoText),
                       make("Use", {0, 0}, "blue", "", "USE", nullptr)};
    screen->txtCoin = coinText;
    screen->txtVideo = videoText;

    SkinCharacterController* preview = nullptr;
    engine::GameObject* pets = nullptr;
    // The stage is created in the world and not under root, which is why the screen has to show,
    // place and hide it itself. The pets object is not used by this screen.
    screen->stage = BuildPreviewStage(world, "EventShopStage", preview, pets);
    screen->SkinCharacterController = preview;

    root->gameObject()->SetActive(false);
    controller.UiShopEvent = screen;
}

// Init comes first so that the screen appears with its selection, buttons and tiles already
// filled; Show refreshes just the gold and the stage.
void UiController::OpenUIEvent() {
    if (game::UiShopEvent* screen = UiShopEvent.Get()) {
        screen->Init();
        screen->Show(true, true);
    }
}

}  // namespace game
