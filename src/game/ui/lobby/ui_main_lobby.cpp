/*
 * Runs the lobby: it refreshes the level, the keys and the profile card whenever it is shown,
 * sends button presses on to other screens, and hands out the gift box's reward. BuildUiMainLobby
 * creates the objects and fills the handles, OnCreate then wires the buttons once, and Show and
 * OnDisable start and stop the Play button's pulse. A gift goes from the button through the ad
 * routine to OnRewardGift, which picks an item or gold. The gift's stored time and the first-gift
 * flag link that reward to IsShowGift.
 */
#include "game/ui/lobby/ui_main_lobby.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/data/data_assets.h"
#include "game/data/helper.h"
#include "game/data/profile.h"
#include "game/hud/ui_art.h"
#include "game/ui/lobby/action_watch_video.h"
#include "game/ui/lobby/lobby_art.h"
#include "game/ui/lobby/lobby_flow.h"
#include "game/ui/lobby/ui_select_mode.h"
#include "game/ui/ui_controller.h"
#include "game/ui/waiting_canvas.h"
#include "game/worm/camera_controller.h"

namespace game {

namespace {

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
}

// An unowned item of `items` (owned ones and wheel-only ones left out), drawn uniformly; -1 when
// none is left.
int DrawUnowned(const std::vector<DataShop>& items, TypeEquipment type) {
    const GameManager* gm = GameManager::Instance();
    // Without a game manager there is nothing to check ownership against, so the answer is the
    // same as for an empty list.
    if (!gm) return -1;
    const PlayerDataManager& data = gm->PlayerDataManager();
    std::vector<int> left;
    for (const DataShop& item : items)
        if (!data.GetUnlockSkin(type, item.idSkin) && !HasFlag(item.typeUnlock, TypeUnlockSkin::SPIN))
            left.push_back(item.idSkin);
    if (left.empty()) return -1;
    // Relies on Range leaving out its upper end: with three items left the index is 0, 1 or 2. The
    // empty case has returned above, so the range holds at least one value.
    return left[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(left.size())))];
}

}  // namespace

// --- ProfileLobby -----------------------------------------------------------------------------

void ProfileLobby::Start() { UpdateNameAndLevel(); }

float ProfileLobby::Progress(int score, int threshold) {
    // Keeps the division below from meeting a zero threshold.
    if (threshold <= 0) return 0;
    // A score of 150 against a threshold of 200 fills 0.75 of the bar; 250 is held at 1 and a
    // negative score at 0.
    return std::clamp(static_cast<float>(score) / static_cast<float>(threshold), 0.0f, 1.0f);
}

void ProfileLobby::UpdateNameAndLevel() {
    // The level is read once because the threshold further down depends on it; the number shown
    // and the bar then belong to the same level. Each widget is optional, so a partly built card
    // updates what it has.
    const int level = ProfileHelper::GetPlayerLevel();
    if (engine::ui::Text* name = txtPlayerName.Get()) name->text = ProfileHelper::GetPlayerName();
    if (engine::ui::Text* lvl = txtPlayerLevel.Get()) lvl->text = std::to_string(level);
    if (engine::ui::Image* bar = lvlProgress.Get())
        bar->fillAmount = Progress(ProfileHelper::GetAccumulatedScore(), ProfileHelper::GetLevelThreshold(level));
}

// --- UiMainLobby ------------------------------------------------------------------------------

UiMainLobby::UiMainLobby() {
    isDisableWhenClosed = true;
    isAutoSetSortingLayer = true;
}

void UiMainLobby::OnCreate() {
    // A second run would subscribe every handler again, and one tap would then act twice.
    if (bound_) return;
    bound_ = true;
    // Takes a member function so that each button needs a single line. A handle with no button
    // behind it is passed over, and because of the guard above it is not tried again later.
    auto bind = [this](const engine::Handle<engine::ui::Button>& button, void (UiMainLobby::*handler)()) {
        if (engine::ui::Button* b = button.Get()) b->onClick.Subscribe([this, handler] { (this->*handler)(); }, this);
    };
    // btnHide is the big PLAY button: BuildUiMainLobby sets it from the "Play" element.
    bind(btnHide, &UiMainLobby::OnClickBtnPlay);
    bind(btnSetting, &UiMainLobby::OnClickBtnSetting);
    bind(btnScreenRotation, &UiMainLobby::OnClickScreenRotation);
    bind(btnProfile, &UiMainLobby::OnClickBtnProfile);
    bind(btnBoosterUpgrade, &UiMainLobby::OnClickBtnBoosterUpgrade);
    bind(btnTopChart, &UiMainLobby::OnClickBtnTopChart);
    bind(btnSkin, &UiMainLobby::OnClickShopSkin);
    bind(btnUiEvent, &UiMainLobby::OnClickBtnUiEvent);
    // The gift box is wired here too (it has no other wiring in this game).
    bind(btnGift, &UiMainLobby::OnClickBtnGift);
    // A fallback for a lobby whose builder set no icon image: the picture on the button object
    // itself is used instead.
    if (!imgSettingScreenRotation)
        if (engine::ui::Button* rotation = btnScreenRotation.Get())
            imgSettingScreenRotation = rotation->gameObject()->GetComponent<engine::ui::Image>();
    Init();
}

void UiMainLobby::OnDisable() {
    // A pulse killed halfway leaves the button at some scale between 1 and 1.06, so the scale is
    // put back as well.
    if (playPulse) playPulse.Kill();
    if (engine::ui::Button* play = btnHide.Get()) play->transform().SetLocalScale({1, 1, 1});
}

void UiMainLobby::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    // A call that hides the lobby ends here; what follows is only for a lobby on screen.
    if (!IsShow()) return;
    // Level, keys and profile may have changed since the lobby was last up, so they are read again
    // on each showing.
    Init();
    // The Play button breathes to draw the eye.
    if (engine::ui::Button* play = btnHide.Get(); play && !playPulse) {
        // The tween starts from the current scale, so it is set to exactly 1 first. The check
        // above keeps a repeated Show from laying a second pulse over the running one.
        play->transform().SetLocalScale({1, 1, 1});
        // Each leg lasts 0.7 seconds and the loop turns back without end, so a full breath takes
        // 1.4 seconds.
        playPulse = engine::Tweens::Scale(play->transform(), {1.06f, 1.06f, 1}, 0.7f)
                        .SetEase(engine::Ease::InOutSine)
                        .SetLoops(-1, engine::LoopType::Yoyo)
                        .SetTarget(play->gameObject());
    }
}

void UiMainLobby::Init() {
    // Also called from OnCreate, so it must be safe to repeat: it only overwrites texts and
    // pictures.
    SetLayoutKey();
    if (engine::ui::Text* level = txtCurentLevel.Get())
        if (GameManager* gm = GameManager::Instance())
            level->text = "LEVEL " + std::to_string(gm->DataLevel().displayLevel);
    if (engine::ui::Button* profile = btnProfile.Get())
        if (ProfileLobby* card = profile->gameObject()->GetComponent<ProfileLobby>()) card->UpdateNameAndLevel();
}

void UiMainLobby::SetLayoutKey() {
    // Every slot is first set to missing, because the key count can be lower than at the last call
    // and old gold keys would stay.
    for (const auto& slot : listImgKeys)
        if (engine::ui::Image* image = slot.Get()) image->sprite = lobby_art::KeyIcon(false);
    const GameManager* gm = GameManager::Instance();
    // The count is held within 0 to 3 and the loop also stops at the number of slots. With 2 keys,
    // slots 0 and 1 turn gold and slot 2 stays dark.
    const int keys = gm ? std::clamp(gm->Profile().GetKey(), 0, 3) : 0;
    for (int i = 0; i < keys && i < static_cast<int>(listImgKeys.size()); ++i)
        if (engine::ui::Image* image = listImgKeys[static_cast<std::size_t>(i)].Get())
            image->sprite = lobby_art::KeyIcon(true);
}

void UiMainLobby::OnClickBtnPlay() {
    GameManager* gm = GameManager::Instance();
    // The level scene is still loading: there is nothing to play yet.
    if (!gm || gm->IsLevelLoading() || !LevelManager::SharedInstance()) return;
    // The lobby still hides without a controller; only the bar, the counter and the mode selection
    // depend on it.
    UiController* ui = lobby_flow::Controller();
    if (ui) {
        lobby_flow::ShowTopBar(*ui, false);
        ui->ShowCoinFront(false);
        if (game::UISelectMode* mode = ui->UISelectMode.Get()) mode->Show(true, true);
    }
    Show(false, true);
    ButtonSound();
}

// Hides at once, through the same path as any other hide. ConnectGameScreens uses it when a match
// is retried without a visit to the lobby.
void UiMainLobby::ShowAniHide() { Show(false, true); }

void UiMainLobby::ActiveMainLobby() { Show(true, true); }

void UiMainLobby::OnClickBtnSetting() { ButtonSound(); }

void UiMainLobby::OnClickScreenRotation() {
    GameManager* gm = GameManager::Instance();
    CameraController* camera = gm ? gm->MainCamera.Get() : nullptr;
    if (!camera) {
        engine::Log::Warning("The rotation button was pressed but there is no game camera");
        return;
    }
    const bool landscape = camera->CurrentOrientation == CameraOrientation::Landscape;
    const std::size_t index = landscape ? 0 : 1;
    if (engine::ui::Image* image = imgSettingScreenRotation.Get(); image && index < listSprRotations.size()) {
        image->sprite = listSprRotations[index];
        image->SetNativeSize();
    }
    camera->RotateScreen();
}

void UiMainLobby::OnClickBtnProfile() { lobby_flow::OpenProfile(); }

void UiMainLobby::OnClickBtnBoosterUpgrade() { lobby_flow::OpenBoosterUpgrade(); }

void UiMainLobby::OnClickBtnTopChart() {
    lobby_flow::ButtonSound();
    lobby_flow::OpenTopChart();
}

// --- shops ---------------------------------------------------------------------------------------
void UiMainLobby::OnClickShopSkin() {
    if (UiController* ui = lobby_flow::Controller()) ui->OpenShopCharacter();
    ButtonSound();
}

void UiMainLobby::OnClickBtnUiEvent() {
    if (UiController* ui = lobby_flow::Controller()) ui->OpenUIEvent();
}
// --- end of shops ----------------------------------------------------------------------------------

void UiMainLobby::OnClickBtnGift() {
    // The overlay goes up before the first attempt, and ActionWatchVideo takes it down again when
    // it ends.
    if (WaitingCanvas* waiting = WaitingCanvas::Instance()) waiting->Show("", nullptr, 15);
    // The attempts run on the screens' controller, which stays active while the lobby hides, so
    // they always end with the overlay hidden; the reward handler checks the lobby is still there.
    engine::Handle<UiMainLobby> self = this;
    RewardAdRequest request = RewardedAdRequest(
        [self](int x) {
            if (UiMainLobby* lobby = self.Get()) lobby->OnRewardGift(x);
        },
        kGiftBoxPlacement);
    UiController* ui = lobby_flow::Controller();
    // The request is moved into whichever routine starts; only one of the two branches runs.
    if (ui)
        ui->StartCoroutine(ActionWatchVideo(std::move(request)));
    else
        StartCoroutine(ActionWatchVideo(std::move(request)));
}

// Runs once the ad has paid out. It closes the gift first and then chooses: an item for the very
// first gift, otherwise an item one time in five, and gold whenever no item is given.
void UiMainLobby::OnRewardGift(int x) {
    (void)x;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // Stored before the reward is chosen, so the waiting time counts from this moment whichever
    // reward comes out.
    gm->PlayerDataManager().SetTimeLoginOpenGift(Helper::FormatDateTime(Helper::Now()));
    if (engine::ui::Button* gift = btnGift.Get()) gift->gameObject()->SetActive(false);

    bool tryItem = false;
    // IsShowGift sets this flag when no opening time is stored. It is used up here, so the sure
    // item comes once.
    if (isFistOpen) {
        isFistOpen = false;
        tryItem = true;
    } else {
        // Range gives 0 to 99, so the values 80 to 99 pass: 20 in 100.
        tryItem = engine::Random::Range(0, 100) > 79;
    }
    if (tryItem) {
        // Both are drawn every time, the skin first.
        const int skin = GetIdSkin();
        const int flag = GetIdHat();
        // A skin goes before a flag, so flags are given only once no skin is left to draw. With
        // both at -1 the code falls through to the gold.
        if (skin != -1) {
            GrantItem(TypeEquipment::SKIN, skin);
            return;
        }
        if (flag != -1) {
            GrantItem(TypeEquipment::FLAG, flag);
            return;
        }
    }
    GiveGold();
}

// Presents one item and unlocks it. The unlock does not depend on the popup, so the player gets
// the item even when there is no controller to show it.
void UiMainLobby::GrantItem(TypeEquipment type, int id) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The reward popup presents the item (with its sound), then the item is the player's.
    RewardEndGame reward;
    reward.Type = type;
    reward.Id = id;
    // The gift box borrows the lucky wheel's style of reward dialog.
    if (UiController* ui = lobby_flow::Controller()) ui->OpenPopupReward(reward, TypeDialogReward::LUCKY_WHEEL);
    gm->PlayerDataManager().SetUnlockSkin(type, id);
    engine::Log::Info(std::string("Gift box: ") + (type == TypeEquipment::SKIN ? "skin " : "flag ") +
                      std::to_string(id) + " unlocked");
}

void UiMainLobby::GiveGold() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The upper end is left out, so the gift is 200 to 999 gold.
    const int gold = engine::Random::Range(200, 1000);
    // The gold goes through the profile with the gift box named as its source.
    gm->Profile().AddGold(gold, "gift_box");
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundReward();
}

// Not a plain question: when the waiting time is over, or the stored time is unreadable, it stores
// the current time as it answers true. A second call straight after then answers false, so ask
// once and keep the answer.
bool UiMainLobby::IsShowGift() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return false;
    PlayerDataManager& data = gm->PlayerDataManager();
    const std::string stored = data.GetTimeLoginOpenGift();
    // No gift has been opened yet. Nothing is stored in this case, so the answer stays true until
    // OnRewardGift writes a time, and the flag makes that first gift try for an item.
    if (stored.empty()) {
        isFistOpen = true;
        return true;
    }
    const LocalTime now = Helper::Now();
    std::optional<LocalTime> last = Helper::ParseDateTime(stored);
    if (!last) {
        // A damaged time cannot hold the gift back: offer it and store a sound time.
        engine::Log::Warning("The gift box's last opening time '" + stored + "' is unreadable; the gift is offered");
        data.SetTimeLoginOpenGift(Helper::FormatDateTime(now));
        return true;
    }
    // Fractions of a second are dropped and exactly the full interval is enough. A stored time
    // ahead of the clock gives a negative count, so the gift stays closed.
    if (std::chrono::duration_cast<std::chrono::seconds>(now - *last).count() >= kGiftIntervalSeconds) {
        // The next interval starts with the offer, whether or not the player takes it; taking it
        // moves the start to the moment of the reward.
        data.SetTimeLoginOpenGift(Helper::FormatDateTime(now));
        return true;
    }
    return false;
}

// -1 means that no skin can be given, which OnRewardGift takes as a reason to try the flag.
int UiMainLobby::GetIdSkin() const {
    const GameManager* gm = GameManager::Instance();
    return gm ? DrawUnowned(gm->PlayerDataManager().DataShopSkin.listDataShopSkins, TypeEquipment::SKIN) : -1;
}

// Despite its name it draws from the flags, and OnRewardGift grants the result as a flag.
int UiMainLobby::GetIdHat() const {
    const GameManager* gm = GameManager::Instance();
    return gm ? DrawUnowned(gm->PlayerDataManager().DataShopSkin.listDataShopFlags, TypeEquipment::FLAG) : -1;
}

// --- layout -----------------------------------------------------------------------------------

namespace {

engine::ui::Button* BuildProfileCard(engine::World& world, engine::Transform* parent) {
    using namespace ui_art;
    auto* card = Element(world, parent, "Profile", {0, 0}, {36, 200}, {580, 180});
    AddImage(card, PanelSprite("dark", 580, 180), engine::Color::White(), true);

    auto* ring = Element(world, &card->transform(), "Avatar", {0, 0.5f}, {22, 0}, {140, 140});
    AddImage(ring, Sprite("roundbutton:blue:128"))->raycastTarget = false;
    auto* head = Element(world, &ring->transform(), "Head", {0.5f, 0.5f}, {0, 0}, {104, 104});
    // Skin 0 is the face on the card when there is no game manager to ask. The avatar is chosen
    // here, once; UpdateNameAndLevel does not touch it.
    int skin = 0;
    if (const GameManager* gm = GameManager::Instance())
        skin = gm->PlayerDataManager().GetIdEquipSkin(TypeEquipment::SKIN);
    engine::ui::Image* avatar = AddImage(head, lobby_art::SkinIcon(skin));
    avatar->raycastTarget = false;
    avatar->preserveAspect = true;
    head->transform().SetLocalZAngle(90);  // the head art faces +x; the card shows it looking up

    engine::ui::Text* name = AddText(Element(world, &card->transform(), "Name", {0, 0}, {186, 26}, {370, 64}), "YOU",
                                     50, lobby_art::kCream, true, engine::ui::TextAnchor::MiddleLeft);
    // A long name shrinks from 50 down to 28 to fit its box of 370 by 64.
    name->bestFit = true;
    name->minFontSize = 28;

    auto* badge = Element(world, &card->transform(), "Level", {0, 0}, {180, 100}, {76, 76});
    AddImage(badge, Sprite("icon:star:96"))->raycastTarget = false;
    engine::ui::Text* level = AddText(Element(world, &badge->transform(), "Value", {0.5f, 0.55f}, {0, 0}, {70, 50}),
                                      "1", 34, lobby_art::kInk);

    auto* frame = Element(world, &card->transform(), "Progress", {0, 0}, {266, 118}, {286, 40});
    AddImage(frame, Sprite("progress_frame:286:40"))->raycastTarget = false;
    engine::ui::Image* fill = AddImage(Fill(world, &frame->transform(), "Fill"), Sprite("progress_fill:286:40:yellow"));
    // Filled horizontally, the picture shows only the fillAmount share of its width, which is the
    // 0 to 1 that ProfileLobby::Progress returns.
    fill->type = engine::ui::ImageType::Filled;
    fill->fillMethod = engine::ui::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;

    // It has to sit on the same object as the button returned below, because UiMainLobby::Init
    // finds the card through btnProfile's game object.
    auto* profile = card->gameObject()->AddComponent<ProfileLobby>();
    profile->txtPlayerName = name;
    profile->txtPlayerLevel = level;
    profile->lvlProgress = fill;
    profile->playerAvatar = avatar;
    return card->gameObject()->AddComponent<engine::ui::Button>();
}

}  // namespace

// Builds the whole lobby under the screens' parent and hands it to the controller. The button
// handles must be filled before OnCreate runs, since it binds once and passes over empty ones.
void BuildUiMainLobby(engine::World& world, UiController& controller) {
    using namespace ui_art;
    engine::GameObject* screens = controller.Screens.Get();
    // Nothing has been created yet at this point, so giving up leaves controller.UiMainLobby as it
    // was.
    if (!screens) {
        engine::Log::Error("The lobby needs the screens' parent; it is not built");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "UiMainLobby");
    auto* lobby = root->gameObject()->AddComponent<UiMainLobby>();

    // A soft shade at the top and the bottom so the type reads over any arena.
    AddImage(Element(world, &root->transform(), "ShadeTop", {0.5f, 0}, {0, 0}, {1080, 760}), Sprite("glow:256"),
             engine::Color{0.02f, 0.02f, 0.08f, 0.45f})
        ->raycastTarget = false;
    AddImage(Element(world, &root->transform(), "ShadeBottom", {0.5f, 1}, {0, 120}, {1300, 700}), Sprite("glow:256"),
             engine::Color{0.02f, 0.02f, 0.08f, 0.5f})
        ->raycastTarget = false;

    lobby->btnProfile = BuildProfileCard(world, &root->transform());

    // The level and the keys toward a chest.
    auto* level = Element(world, &root->transform(), "Level", {0.5f, 0}, {0, 405}, {900, 300});
    // This text holds the place until Init writes the real level.
    lobby->txtCurentLevel = AddText(Element(world, &level->transform(), "Title", {0.5f, 0}, {0, 0}, {900, 150}),
                                    "LEVEL 1", 128, lobby_art::kGold);
    auto* keys = Element(world, &level->transform(), "Keys", {0.5f, 0}, {0, 160}, {430, 120});
    AddImage(keys, PanelSprite("dark", 430, 120), engine::Color{1, 1, 1, 0.85f}, true)->raycastTarget = false;
    for (int i = 0; i < 3; ++i) {
        // The offsets are -130, 0 and 130. Slots 100 wide then leave gaps of 30 and take up 360 of
        // the panel's 430.
        auto* slot = Element(world, &keys->transform(), "Key" + std::to_string(i), {0.5f, 0.5f},
                             {static_cast<float>((i - 1) * 130), 0}, {100, 100});
        engine::ui::Image* image = AddImage(slot, lobby_art::KeyIcon(false));
        image->raycastTarget = false;
        image->preserveAspect = true;
        // Added from left to right, and SetLayoutKey relies on this order to fill the keys from
        // the left.
        lobby->listImgKeys.push_back(image);
    }

    // The side row: gift box, rotation, booster upgrades.
    auto* side = Element(world, &root->transform(), "Side", {1, 0}, {-30, 400}, {190, 720});
    lobby->btnGift = lobby_art::RoundIconButton(world, &side->transform(), "Gift", {0.5f, 0}, {0, 0}, 150, "orange",
                                                "icon:gift:128", "FREE GIFT");
    // The order matters, as the list is read by index: 0 is the upright phone and 1 the phone on
    // its side.
    lobby->listSprRotations = {lobby_art::RotationIcon(false), lobby_art::RotationIcon(true)};
    // The retry icon only holds the place; the drawn phone replaces it just below.
    engine::ui::Button* rotation = lobby_art::RoundIconButton(world, &side->transform(), "Rotation", {0.5f, 0},
                                                              {0, 230}, 150, "blue", "icon:retry:128", "ROTATE");
    // The name comes from RoundIconButton. If the child were not found, the button would keep the
    // retry icon and OnCreate would fall back to the button's own image.
    if (engine::Transform* icon = rotation->transform().Find("Icon")) {
        if (auto* image = icon->gameObject()->GetComponent<engine::ui::Image>()) {
            // The icon shows the orientation the button switches to: landscape while portrait.
            image->sprite = lobby->listSprRotations[1];
            image->SetNativeSize();
            lobby->imgSettingScreenRotation = image;
        }
    }
    lobby->btnScreenRotation = rotation;
    lobby->btnBoosterUpgrade = lobby_art::RoundIconButton(world, &side->transform(), "Booster", {0.5f, 0}, {0, 460},
                                                          150, "purple", "powerup:speed:128", "UPGRADE");

    // The shops go on down the right-hand column, under the side row, at its spacing (the left
    // column holds the reward buttons): the wardrobe and the event shop.
    auto* shops = Element(world, &root->transform(), "Shops", {1, 0}, {-30, 1090}, {190, 460});
    lobby->btnSkin = lobby_art::RoundIconButton(world, &shops->transform(), "Wardrobe", {0.5f, 0}, {0, 0}, 150, "green",
                                                "shop:skin:5", "SKINS");
    lobby->btnUiEvent = lobby_art::RoundIconButton(world, &shops->transform(), "Event", {0.5f, 0}, {0, 230}, 150, "red",
                                                   "icon:star:128", "EVENT");
    // The top chart goes on down the left-hand column, under the reward buttons.
    auto* sideLeft = Element(world, &root->transform(), "SideLeft", {0, 0}, {30, 1340}, {190, 230});
    lobby->btnTopChart = lobby_art::RoundIconButton(world, &sideLeft->transform(), "TopChart", {0.5f, 0}, {0, 0}, 150,
                                                    "yellow", "icon:trophy:128", "TOP CHART");

    // Play.
    auto* play = Element(world, &root->transform(), "Play", {0.5f, 1}, {0, -250}, {640, 210});
    // Drawn at its own size, not sliced: it breathes by scaling, and a sliced picture scaled by a
    // fraction shows its seams.
    AddImage(play, ButtonSprite("green", 640, 210));
    AddImage(Element(world, &play->transform(), "Icon", {0, 0.45f}, {70, 0}, {120, 120}), Sprite("icon:play:128"))
        ->raycastTarget = false;
    // Moved 50 to the right of the middle to make room for the play icon at the left edge.
    AddText(Element(world, &play->transform(), "Label", {0.5f, 0.45f}, {50, 0}, {400, 150}), "PLAY", 112,
            engine::Color::White());
    lobby->btnHide = play->gameObject()->AddComponent<engine::ui::Button>();

    // The lobby waits hidden until ConnectGameScreens shows it after a level has loaded.
    root->gameObject()->SetActive(false);
    // Set last, so whoever finds the lobby through the controller finds it complete.
    controller.UiMainLobby = lobby;
}

}  // namespace game
