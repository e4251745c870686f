/*
 * Offers a quest reward and pays it once, either as it stands or doubled through a rewarded video.
 * Init stores the amount and opens the offer, and both buttons end in Pay, which closes it through
 * paid_. The claim button pays directly; the video button asks the ad manager and pays from its
 * callback, which may come later. The builder creates the popup inactive and fills its handles
 * before the first show, when OnCreate binds the buttons.
 */
#include "game/ui/popup_quest.h"

#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/ads/ad_manager.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/data/profile.h"
#include "game/hud/ui_art.h"
#include "game/ui/popup_dialog_canvas.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

constexpr engine::Color kInk = engine::Color::FromRGBA8(0x1E, 0x1B, 0x3A);
constexpr engine::Color kGold = engine::Color::FromRGBA8(0xFF, 0xB8, 0x1C);
constexpr engine::Color kCream = engine::Color::FromRGBA8(0xFF, 0xF6, 0xE5);

// Does nothing when no dialog service is available, so callers need no check of their own.
void ShowMessage(const char* text) {
    if (PopupDialogCanvas* dialog = PopupDialogCanvas::Instance()) dialog->Show(text);
}

void PlayButton() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
}

}  // namespace

void PopupQuest::OnCreate() {
    if (engine::ui::Button* video = btnVideo.Get()) video->onClick.Subscribe([this] { OnClickBtnVideo(); }, this);
    if (engine::ui::Button* claim = btnClaim.Get()) claim->onClick.Subscribe([this] { OnClickBtnClose(); }, this);
}

// Starts a new offer. It must run before either button can pay, since paid_ is true until then and
// Pay refuses. It also undoes what an earlier showing may have left: the burst is hidden, and the
// amount and both buttons are shown again.
void PopupQuest::Init(int reward) {
    _reward = reward;
    paid_ = false;
    if (engine::GameObject* burst = objParentRewards.Get()) burst->SetActive(false);
    if (engine::ui::Image* icon = imgIcon.Get()) {
        icon->sprite = ui_art::Sprite("coin:200");
        // The size follows the sprite just assigned, so this has to come after the assignment.
        icon->SetNativeSize();
    }
    if (engine::ui::Text* amount = txtCoinReplace.Get()) {
        amount->text = "+" + std::to_string(reward);
        amount->gameObject()->SetActive(true);
    }
    if (engine::ui::Button* claim = btnClaim.Get()) claim->gameObject()->SetActive(true);
    if (engine::ui::Button* video = btnVideo.Get()) video->gameObject()->SetActive(true);
    if (UiController* ui = controller.Get()) ui->ShowCoinFront(true);
}

// The single gate for both ways of paying. With a reward of 50, Claim calls Pay(50) and the video
// calls Pay(100); whichever arrives first is booked and the other only logs a warning.
void PopupQuest::Pay(int amount) {
    if (paid_) {
        engine::Log::Warning("The quest reward was paid already; a second payment is refused");
        return;
    }
    // Set before the gold is added, so the offer counts as used from here on, also when no game
    // manager is found and the amount is only logged.
    paid_ = true;
    if (GameManager* gm = GameManager::Instance())
        gm->Profile().AddGold(amount, kPlacement);
    else
        engine::Log::Warning("No game manager: the quest reward of " + std::to_string(amount) + " gold is not paid");
}

void PopupQuest::OnClickBtnClose() {
    // The popup closes first, and closing does not depend on the payment: it goes away even when
    // Pay refuses.
    OnBackPressed();
    Pay(_reward);
    PlayButton();
}

void PopupQuest::OnClickBtnVideo() {
    AdManager* ads = AdManager::Instance();
    if (!ads) {
        engine::Log::Warning("No ad manager: the quest reward video cannot be shown");
        ShowMessage("No Video!");
        return;
    }
    // The reward callback may run after the popup is destroyed, so it holds a handle and not this,
    // and then does nothing.
    engine::Handle<PopupQuest> self(this);
    const RewardAdStatus status = ads->ShowAdsReward(
        [self](int) {
            if (PopupQuest* popup = self.Get()) popup->OnRewardedVideo(1);
        },
        kPlacement, true);
    // Only these two outcomes need a message. The popup stays open after them, so the player can
    // still take the plain amount with Claim.
    if (status == RewardAdStatus::NoVideoNoInterstitialReward) ShowMessage("No Video!");
    if (status == RewardAdStatus::NoInternet) ShowMessage("No Internet!");
}

void PopupQuest::OnRewardedVideo(int x) {
    // Returns only when x is not positive and the popup is also hidden. The ad callback passes 1,
    // so a granted video goes on to Pay even if the popup was closed meanwhile, and paid_ decides
    // whether anything is still owed.
    if (!(x > 0 || isShow)) return;
    OnBackPressed();
    Pay(2 * _reward);
    PlayButton();
}

void PopupQuest::ActiveReward() {
    if (engine::GameObject* burst = objParentRewards.Get()) burst->SetActive(true);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundReward();
}

void BuildPopupQuest(engine::World& world, UiController& controller) {
    using namespace ui_art;
    // The popup needs the Screens object as its parent. Without it nothing is created and
    // controller.PopupQuest keeps its value.
    engine::GameObject* screens = controller.Screens.Get();
    if (!screens) {
        engine::Log::Error("The screen canvas has no Screens object; the quest reward popup is not built");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "PopupQuest");
    root->gameObject()->SetActive(false);                         // wakes up on its first show, with its fields set
    AddImage(root, {}, engine::Color{0.03f, 0.03f, 0.1f, 0.7f});  // blocks the screen behind

    auto* panel = Element(world, &root->transform(), "Panel", {0.5f, 0.5f}, {0, 40}, {880, 980});
    AddImage(panel, PanelSprite("cream", 480, 480), engine::Color::White(), true);
    auto* header = Element(world, &panel->transform(), "Header", {0.5f, 0}, {0, -50}, {700, 140});
    // The header is decoration and lets pointer input through, like the glow, the icons and the
    // coins below.
    AddImage(header, PanelSprite("teal", 480, 140), engine::Color::White(), true)->raycastTarget = false;
    AddText(Fill(world, &header->transform(), "Title"), "QUEST REWARD", 70, engine::Color::White());
    AddText(Element(world, &panel->transform(), "Subtitle", {0.5f, 0}, {0, 120}, {760, 70}), "Missions accomplished!",
            46, kInk, false);

    AddImage(Element(world, &panel->transform(), "Glow", {0.5f, 0}, {0, 170}, {520, 420}), Sprite("glow:256"),
             engine::Color::FromRGBA8(0xFF, 0xD2, 0x4A, 170))
        ->raycastTarget = false;
    auto* iconRect = Element(world, &panel->transform(), "Icon", {0.5f, 0}, {0, 250}, {200, 200});
    engine::ui::Image* icon = AddImage(iconRect, Sprite("coin:200"));
    icon->raycastTarget = false;
    // "+0" is a placeholder that Init replaces with the real amount.
    engine::ui::Text* amount =
        AddText(Element(world, &panel->transform(), "Amount", {0.5f, 0}, {0, 470}, {760, 130}), "+0", 110, kGold);

    // The coin burst: a ring of small coins around the big one.
    auto* rewards = Element(world, &panel->transform(), "Rewards", {0.5f, 0}, {0, 170}, {560, 420});
    // Offsets from the top centre of the 560 by 420 Rewards area, one for each of the six coins;
    // the loop bound below has to match their number.
    const engine::Vec2 spots[] = {{-220, 70}, {230, 90}, {-250, 300}, {240, 320}, {-120, -10}, {140, 0}};
    for (int i = 0; i < 6; ++i)
        AddImage(Element(world, &rewards->transform(), "Coin" + std::to_string(i), {0.5f, 0}, spots[i], {72, 72}),
                 Sprite("coin:96"))
            ->raycastTarget = false;
    // Hidden until ActiveReward shows the whole group at once; Init hides it again for the next
    // offer.
    rewards->gameObject()->SetActive(false);

    auto* video = Element(world, &panel->transform(), "Video", {0.5f, 1}, {0, -220}, {640, 150});
    AddImage(video, ButtonSprite("green", 420, 140), engine::Color::White(), true);
    AddImage(Element(world, &video->transform(), "Icon", {0, 0.5f}, {60, -6}, {100, 100}), Sprite("icon:video:128"))
        ->raycastTarget = false;
    AddText(Element(world, &video->transform(), "Label", {0, 0.5f}, {180, -6}, {420, 110}), "CLAIM x2", 68,
            engine::Color::White(), true, engine::ui::TextAnchor::MiddleLeft);
    auto* videoButton = video->gameObject()->AddComponent<engine::ui::Button>();

    auto* claim = Element(world, &panel->transform(), "Claim", {0.5f, 1}, {0, -60}, {420, 120});
    AddImage(claim, ButtonSprite("orange", 320, 112), engine::Color::White(), true);
    AddText(Fill(world, &claim->transform(), "Label"), "Claim", 58, kCream);
    auto* claimButton = claim->gameObject()->AddComponent<engine::ui::Button>();

    // Added while the root is inactive, so the handles below are in place before OnCreate reads
    // the buttons.
    auto* popup = root->gameObject()->AddComponent<PopupQuest>();
    popup->imgIcon = icon;
    popup->txtCoinReplace = amount;
    popup->objParentRewards = rewards->gameObject();
    popup->btnVideo = videoButton;
    popup->btnClaim = claimButton;
    popup->controller = &controller;
    controller.PopupQuest = popup;
}

}  // namespace game
