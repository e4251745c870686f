/*
 * Presents one RewardEndGame item and, in the track's offer mode, pays it out when the rewarded
 * video answers. UiController::OpenPopupReward shows the popup and hands the item to Init, which
 * picks the picture and buttons and re-arms granted_. From there the video leads to
 * OnRewardedVideo, while Claim and Close both lead to OnClickBtnClose; each path sets granted_ and
 * hides the popup, so whichever comes first shuts out a later payout. The match count and track
 * position in the player data are shared with PopupShowRewards, and SetupNextReward changes the
 * two together.
 */
#include "game/rewards/popup_reward_end_game.h"

#include <string>

#include "engine/log.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "game/data/player_data_manager.h"
#include "game/rewards/rewards_art.h"
#include "game/rewards/rewards_common.h"
#include "game/services/torvex_remote_config.h"
#include "game/ui/lobby/lobby_art.h"
#include "game/hud/ui_art.h"
#include "game/ui/ui_controller.h"

namespace game {

void UiController::OpenPopupReward(RewardEndGame reward, TypeDialogReward type) {
    // The class needs its namespace here, because inside UiController the plain name means the
    // member handle read on the right.
    game::PopupRewardEndGame* popup = PopupRewardEndGame.Get();
    if (!popup) {
        engine::Log::Warning("The reward popup is not built; the reward is not shown");
        return;
    }
    if (popup->IsShow()) return;  // the reward on screen stays
    popup->Show(true, true);
    popup->Init(reward, type);
}

void PopupRewardEndGame::OnCreate() {
    if (engine::ui::Button* close = btnClose.Get()) close->onClick.Subscribe([this] { OnClickBtnClose(); }, this);
    if (engine::ui::Button* claim = btnClaim.Get()) claim->onClick.Subscribe([this] { OnClickBtnClose(); }, this);
    if (engine::ui::Button* video = btnVideo.Get()) video->onClick.Subscribe([this] { OnClickBtnVideo(); }, this);
}

void PopupRewardEndGame::Init(RewardEndGame reward, TypeDialogReward type) {
    _reward = reward;
    mode_ = type;
    // The flag starts out true, so nothing can be paid before an item is set; each Init re-arms it
    // for one payout.
    granted_ = false;
    auto setShown = [](auto handle, bool shown) {
        if (auto* o = handle.Get()) o->gameObject()->SetActive(shown);
    };
    // Hidden while the picture changes; ActiveReward switches it on again at the end of Init.
    if (engine::GameObject* parent = objParentRewards.Get()) parent->SetActive(false);
    setShown(txtCoinReplace, false);
    if (engine::ui::Image* icon = imgIcon.Get()) {
        // An owned item with a NumberCoinReplace of 500 becomes the coin and "+500".
        // OnRewardedVideo applies the same test when it pays.
        if (rewards::IsOwned(reward.Type, reward.Id)) {
            icon->sprite = rewards_art::CoinIcon();
            if (engine::ui::Text* coins = txtCoinReplace.Get()) {
                coins->text = "+" + std::to_string(reward.NumberCoinReplace);
                coins->gameObject()->SetActive(true);
            }
        } else {
            icon->sprite = rewards_art::ItemIcon(reward.Type, reward.Id);
            if (reward.Type != TypeEquipment::CUSTOMIZE) icon->transform().SetLocalScale({1, 1, 1});
        }
        rewards::FitIcon(*icon, 280);
    }
    switch (type) {
        case TypeDialogReward::LUCKY_WHEEL:
        case TypeDialogReward::NEW_LEVEL:
            setShown(btnClaim, true);
            setShown(btnVideo, false);
            setShown(btnClose, false);
            setShown(txtCoinReplace, false);
            break;
        case TypeDialogReward::END_GAME:
            setShown(btnClaim, false);
            setShown(btnVideo, true);
            setShown(btnClose, true);
            break;
        default: break;
    }
    if (engine::ui::Text* title = txtTitle.Get())
        title->text = type == TypeDialogReward::END_GAME ? "SPECIAL OFFER" : "NEW REWARD!";
    ActiveReward();
}

void PopupRewardEndGame::ActiveReward() {
    if (engine::GameObject* parent = objParentRewards.Get()) {
        parent->SetActive(true);
        // Setting the small start scale on each call lets a reopened popup replay the whole pop;
        // OutBack overshoots full size a little before settling.
        parent->transform().SetLocalScale({0.6f, 0.6f, 1});
        engine::Tweens::Scale(parent->transform(), {1, 1, 1}, 0.35f).SetEase(engine::Ease::OutBack).SetTarget(parent);
    }
    rewards::PlayReward();
}

// Counts a negative stored position as 0 before stepping, so -1 becomes 1 and 4 becomes 5. There
// is no upper bound here: PopupShowRewards::SetupRewardEndGame puts a position past the end back
// to 0 when it next reads it. The match count is cleared too, because it belongs to the item being
// left.
void PopupRewardEndGame::SetupNextReward() {
    PlayerDataManager* data = rewards::Data();
    if (!data) return;
    data->SetProcessReceiveRewardEndGame(0);
    data->SetCurrentIndexRewardEndGame(std::max(0, data->GetCurrentIndexRewardEndGame()) + 1);
}

void PopupRewardEndGame::OnClickBtnVideo() {
    // The ad can answer after the popup is gone, so the callback holds a handle and does nothing
    // once that is empty.
    engine::Handle<PopupRewardEndGame> self(this);
    rewards::ShowRewardedAd(
        [self](int) {
            if (PopupRewardEndGame* popup = self.Get()) popup->OnRewardedVideo(1);
        },
        kPlacement, true);
    rewards::PlayButton();
}

void PopupRewardEndGame::OnRewardedVideo(int result) {
    if (result <= 0 && !isShow) return;
    if (granted_) {
        engine::Log::Warning("The end-of-match reward was granted already; a second grant is refused");
        return;
    }
    // Set before paying, so a repeated callback stops at the check above.
    granted_ = true;
    // Ownership is read again now instead of being remembered from Init, so an item gained in
    // between pays its replacement gold.
    if (rewards::IsOwned(_reward.Type, _reward.Id))
        rewards::AddGold(_reward.NumberCoinReplace, kPlacement);
    else
        rewards::MarkOwned(_reward.Type, _reward.Id);
    SetupNextReward();
    OnBackPressed();
}

void PopupRewardEndGame::OnClickBtnClose() {
    // With the switch off the position stays. For a track offer PopupShowRewards has already
    // cleared the count, so the same item comes up again after another full run of NumberWin
    // matches.
    if (TorvexRemoteConfig::GetBoolConfig("next_reward_end_game_user_lose_it", true)) SetupNextReward();
    granted_ = true;  // a video answering after the close grants nothing
    OnBackPressed();
    rewards::PlayButton();
}

void BuildPopupRewardEndGame(engine::World& world, UiController& controller) {
    using namespace ui_art;
    engine::GameObject* screens = controller.Screens.Get();
    // Returning here leaves the controller's handle unfilled, and OpenPopupReward then logs a
    // warning instead of showing anything.
    if (!screens) {
        engine::Log::Error("The screen canvas has no Screens object; the reward popup is not built");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "PopupRewardEndGame");
    root->gameObject()->SetActive(false);
    AddImage(root, {}, lobby_art::kDim);

    auto* panel = Element(world, &root->transform(), "Panel", {0.5f, 0.5f}, {0, 20}, {880, 1060});
    AddImage(panel, PanelSprite("cream", 480, 480), engine::Color::White(), true);
    auto* header = Element(world, &panel->transform(), "Header", {0.5f, 0}, {0, -50}, {720, 140});
    AddImage(header, PanelSprite("teal", 480, 140), engine::Color::White(), true)->raycastTarget = false;
    engine::ui::Text* title =
        AddText(Fill(world, &header->transform(), "Title"), "NEW REWARD!", 70, engine::Color::White());

    auto* rewardsRoot = Element(world, &panel->transform(), "Rewards", {0.5f, 0}, {0, 140}, {620, 620});
    AddImage(Fill(world, &rewardsRoot->transform(), "Rays"), rewards_art::Rays())->raycastTarget = false;
    AddImage(Element(world, &rewardsRoot->transform(), "Glow", {0.5f, 0.5f}, {0, 0}, {460, 460}), Sprite("glow:256"),
             engine::Color::FromRGBA8(0xFF, 0xD2, 0x4A, 190))
        ->raycastTarget = false;
    auto* iconRect = Element(world, &rewardsRoot->transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {256, 256});
    engine::ui::Image* icon = AddImage(iconRect, rewards_art::CoinIcon());
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    engine::ui::Text* coins = AddText(Element(world, &panel->transform(), "Amount", {0.5f, 0}, {0, 730}, {700, 110}),
                                      "+0", 96, lobby_art::kGold);

    engine::ui::Button* claim = lobby_art::LabelButton(world, &panel->transform(), "Claim", {0.5f, 1}, {0, -70},
                                                       {460, 150}, "green", "CLAIM", 68);
    auto* videoRect = Element(world, &panel->transform(), "Video", {0.5f, 1}, {0, -150}, {600, 150});
    AddImage(videoRect, ButtonSprite("orange", 420, 140), engine::Color::White(), true);
    AddImage(Element(world, &videoRect->transform(), "Icon", {0, 0.5f}, {50, -6}, {100, 100}), Sprite("icon:video:128"))
        ->raycastTarget = false;
    AddText(Element(world, &videoRect->transform(), "Label", {0, 0.5f}, {170, -6}, {400, 110}), "GET IT", 68,
            engine::Color::White(), true, engine::ui::TextAnchor::MiddleLeft);
    auto* video = videoRect->gameObject()->AddComponent<engine::ui::Button>();
    auto* closeRect = Element(world, &panel->transform(), "Close", {0.5f, 1}, {0, -40}, {420, 90});
    AddText(Fill(world, &closeRect->transform(), "Label"), "No, thanks", 46, engine::Color::FromRGBA8(0x8A, 0x86, 0xB8));
    // The button has only a text label, so a fully transparent image gives it a graphic over its
    // whole 420 by 90 area.
    AddImage(closeRect, {}, engine::Color{1, 1, 1, 0});
    auto* close = closeRect->gameObject()->AddComponent<engine::ui::Button>();

    // OnCreate silently skips a button whose handle is empty, so the handles below must be filled
    // before it runs.
    auto* popup = root->gameObject()->AddComponent<PopupRewardEndGame>();
    popup->imgIcon = icon;
    popup->btnVideo = video;
    popup->btnClose = close;
    popup->btnClaim = claim;
    popup->txtCoinReplace = coins;
    popup->txtTitle = title;
    popup->objParentRewards = rewardsRoot->gameObject();
    controller.PopupRewardEndGame = popup;
}

}  // namespace game
