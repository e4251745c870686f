/*
 * Runs the lucky egg, which fills with saved coins and pays them as gold after a rewarded ad, and
 * a popup that pays a given reward, doubled for an ad. UIEggLevel::Show compares the bank with the
 * level's target and animates the bar. For a full egg DelayedShowClaimBtn then opens the offer,
 * the claim button asks for the ad, and OnRewardedVideo pays, empties the bank and raises the
 * level. The two Build functions create the screens switched off and register them with
 * UiController, whose Open methods only log a warning until that is done.
 */
#include "game/rewards/egg_level.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/data/player_data_manager.h"
#include "game/rewards/rewards_art.h"
#include "game/rewards/rewards_common.h"
#include "game/ui/lobby/lobby_art.h"
#include "game/hud/ui_art.h"
#include "game/ui/ui_controller.h"

namespace game {

void UiController::OpenUIEggLevel() {
    // The game:: prefix is needed because the controller has a member of the same name, which
    // hides the class here.
    if (game::UIEggLevel* screen = UIEggLevel.Get())
        screen->Show(true, true);
    else
        engine::Log::Warning("The egg level screen is not built");
}

void UiController::OpenPopupLevelReward(int reward) {
    EggReward* popup = PopupLevelReward.Get();
    if (!popup) {
        engine::Log::Warning("The egg reward popup is not built");
        return;
    }
    // A popup already on screen keeps its reward; a second Init would clear paid_ and let it pay
    // again.
    if (popup->IsShow()) return;
    popup->Show(true, true);
    popup->Init(reward);
}

// --- UIEggLevel ---------------------------------------------------------------------------------

UIEggLevel::UIEggLevel() {
    isDisableWhenClosed = true;
    isAutoSetSortingLayer = true;
}

void UIEggLevel::OnCreate() {
    if (engine::ui::Button* b = btnBack.Get()) b->onClick.Subscribe([this] { OnClickBtnBack(); }, this);
    if (engine::ui::Button* b = btnClaim.Get()) b->onClick.Subscribe([this] { OnClickBtnClaim(); }, this);
}

// Returns at least 1 and repairs a lower stored value. Show divides by a target that is a multiple
// of this number, so a level of 0 must not get through.
int UIEggLevel::EggLevel() {
    PlayerDataManager* data = rewards::Data();
    if (!data) return 1;
    const int n = data->GetEggLevel();
    if (n >= 1) return n;
    engine::Log::Warning("The stored egg level " + std::to_string(n) + " is below 1; the egg starts again at level 1");
    data->SetEggLevel(1);
    return 1;
}

// The bank is never negative for callers; a bad stored value is reset to 0 and logged.
int UIEggLevel::EggBank() {
    PlayerDataManager* data = rewards::Data();
    if (!data) return 0;
    const int b = data->GetSaveCoin();
    if (b >= 0) return b;
    engine::Log::Warning("The stored egg bank " + std::to_string(b) + " is negative; it starts again empty");
    data->SetSaveCoin(0);
    return 0;
}

void UIEggLevel::Show(bool _isShown, bool isHideMain) {
    // The base class is told false whatever the caller asked for, so isHideMain has no effect on
    // this screen.
    UICanvas::Show(_isShown, false);
    (void)isHideMain;
    if (!_isShown) return;
    // Each showing starts without an offer. The button and claimable_ come back together in
    // DelayedShowClaimBtn, and only for a full egg.
    if (engine::ui::Button* claim = btnClaim.Get()) claim->gameObject()->SetActive(false);
    claimable_ = false;
    const int n = EggLevel();
    int b = EggBank();
    // Multiplied in 64 bits and capped at 2000000000, which still fits an int, so a very high
    // level cannot wrap the target round to a negative number.
    const long long target64 = static_cast<long long>(n) * kCoinsPerLevel;
    const int target = static_cast<int>(std::min<long long>(target64, 2000000000));
    Refresh();
    // The wobble loops without end, so the one from an earlier showing has to be stopped before
    // another may start on the same egg.
    if (wobble_) wobble_.Kill();
    // The bar moves on from where it stands now, not from empty; without a bar the start is 0.
    const float from = progressImage.Get() ? progressImage.Get()->fillAmount : 0.0f;
    if (b < target) {
        if (engine::GameObject* crack = eggCrack.Get()) crack->SetActive(false);
        // A bank of 150 against a target of 600 moves the bar to 0.25. The cast to float matters,
        // as whole-number division would give 0.
        StartCoroutine(TweenProgress(kBarSeconds, from, static_cast<float>(b) / static_cast<float>(target)));
    } else {
        totalReward = target;
        // Coins above the target are dropped: 250 against 200 is stored as 200, and 200 is also
        // the reward.
        if (PlayerDataManager* data = rewards::Data()) data->SetSaveCoin(target);
        StartCoroutine(TweenProgress(kBarSeconds, from, 1));
        StartCoroutine(DelayedShowClaimBtn(1));
        // The label below then reads full, for example "200/200", not the uncut bank.
        b = target;
        // The full egg cracks and rocks on its base.
        if (engine::GameObject* crack = eggCrack.Get()) crack->SetActive(true);
        if (engine::ui::Image* egg = eggImage.Get()) {
            // Starting at -6 and turning to 6, back and forth, makes the egg lean equally to both
            // sides, 0.35 seconds each way.
            egg->transform().SetLocalZAngle(-6);
            wobble_ = engine::Tweens::LocalRotateZ(egg->transform(), 6, 0.35f)
                          .SetEase(engine::Ease::InOutSine)
                          .SetLoops(-1, engine::LoopType::Yoyo)
                          .SetTarget(egg->gameObject());
        }
    }
    if (engine::ui::Text* level = levelText.Get()) level->text = "LEVEL " + std::to_string(n);
    if (engine::ui::Text* score = progressScore.Get()) score->text = std::to_string(b) + "/" + std::to_string(target);
}

// Reads level and bank afresh and redraws the egg and its labels; it changes neither the bar nor
// the offer.
void UIEggLevel::Refresh() {
    const int n = EggLevel();
    const int b = EggBank();
    const int target = static_cast<int>(std::min<long long>(static_cast<long long>(n) * kCoinsPerLevel, 2000000000));
    if (engine::ui::Image* egg = eggImage.Get(); egg && !eggSprites.empty()) {
        // Level 1 uses the first picture, and levels beyond the list keep the last: with four
        // pictures level 6 gives index 5, cut to 3.
        egg->sprite =
            eggSprites[static_cast<std::size_t>(std::clamp(n - 1, 0, static_cast<int>(eggSprites.size()) - 1))];
        // Comes after the new sprite is set, since the size is taken from it.
        egg->SetNativeSize();
    }
    if (engine::ui::Text* level = levelText.Get()) level->text = "LEVEL " + std::to_string(n);
    if (engine::ui::Text* score = progressScore.Get())
        score->text = std::to_string(std::min(b, target)) + "/" + std::to_string(target);
}

// Moves the bar in a straight line over duration seconds, one step a frame. From 0.2 to 0.6 it
// stands at 0.4 halfway.
engine::Routine UIEggLevel::TweenProgress(float duration, float fromV, float toV) {
    float t = 0;
    while (t <= duration) {
        co_await engine::NextFrame{};
        t += engine::Time::DeltaTime();
        // The last step usually passes duration, and the min holds it at the end value instead of
        // running beyond.
        if (engine::ui::Image* bar = progressImage.Get())
            bar->fillAmount = std::clamp(fromV + (toV - fromV) * std::min(1.0f, t / duration), 0.0f, 1.0f);
    }
    // Writes the end value itself, free of rounding from the sum above.
    if (engine::ui::Image* bar = progressImage.Get()) bar->fillAmount = std::clamp(toV, 0.0f, 1.0f);
    Refresh();
}

// Waits, then makes the offer valid and visible in one go. totalReward must already be set, which
// Show does before starting this.
engine::Routine UIEggLevel::DelayedShowClaimBtn(float invokeTime) {
    co_await engine::WaitForSeconds(invokeTime);
    claimable_ = true;
    if (engine::ui::Button* claim = btnClaim.Get()) claim->gameObject()->SetActive(true);
    if (engine::ui::Text* text = btnClaimText.Get()) text->text = std::to_string(totalReward);
}

// Show returns right after the base class when closing, so bank, level and offer are left alone.
void UIEggLevel::OnClickBtnBack() { Show(false, true); }

void UIEggLevel::OnClickBtnClaim() {
    // The ad may end after the screen is gone, so the callback holds a handle and looks the screen
    // up again instead of keeping this.
    engine::Handle<UIEggLevel> self(this);
    rewards::ShowRewardedAd(
        [self](int) {
            if (UIEggLevel* screen = self.Get()) screen->OnRewardedVideo();
        },
        kPlacement, true);
}

void UIEggLevel::OnRewardedVideo() {
    // Pays only while an offer stands, so a reward that arrives twice, or after the screen was
    // shown anew, is refused.
    if (!claimable_) {
        engine::Log::Warning("An egg reward arrived with no full egg on offer; nothing is paid");
        return;
    }
    // Cleared before paying, so one full egg gives one payment.
    claimable_ = false;
    PlayerDataManager* data = rewards::Data();
    if (!data) return;
    rewards::AddGold(totalReward, "Lucky egg");
    data->SetSaveCoin(0);
    // Level 3 pays its target, empties the bank and goes on as level 4 with a higher target.
    data->SetEggLevel(EggLevel() + 1);
    rewards::PlayReward();
    // Show starts the bar from its present fill, so without this the new egg's bar would run down
    // from full.
    if (engine::ui::Image* bar = progressImage.Get()) bar->fillAmount = 0;
    // Stopping the wobble leaves the egg at whatever angle it had, so it is set upright here; the
    // Show below does the stopping.
    if (engine::ui::Image* egg = eggImage.Get()) egg->transform().SetLocalZAngle(0);
    Show(true, true);
}

// --- EggReward ----------------------------------------------------------------------------------

void EggReward::OnCreate() {
    if (engine::ui::Button* b = btnClaim.Get()) b->onClick.Subscribe([this] { OnClickBtnClaim(); }, this);
    if (engine::ui::Button* b = btnVideo.Get()) b->onClick.Subscribe([this] { OnClickBtnVideo(); }, this);
}

// Prepares the popup for one payment. Clearing paid_ is what allows Pay to work again, so this
// must run for each new reward.
void EggReward::Init(int reward) {
    _reward = reward;
    paid_ = false;
    // Hides the rays only; the icon and the amount hang beside that object, not under it.
    if (engine::GameObject* parent = objParentRewards.Get()) parent->SetActive(false);
    if (engine::ui::Image* icon = imgIcon.Get()) {
        icon->sprite = rewards_art::CoinIcon();
        rewards::FitIcon(*icon, 220);
    }
    if (engine::ui::Text* coins = txtCoinReplace.Get()) {
        coins->text = "+" + std::to_string(reward);
        coins->gameObject()->SetActive(true);
    }
    if (engine::ui::Button* b = btnClaim.Get()) b->gameObject()->SetActive(true);
    if (engine::ui::Button* b = btnVideo.Get()) b->gameObject()->SetActive(true);
    if (UiController* ui = rewards::Ui()) ui->ShowCoinFront(true);
}

// Both buttons end here, and paid_ lets the first one through. Pressing Claim while an ad is still
// pending therefore cannot add the doubled sum as well.
void EggReward::Pay(int amount) {
    if (paid_) return;
    paid_ = true;
    rewards::AddGold(amount, kPlacement);
}

void EggReward::OnClickBtnClaim() {
    OnBackPressed();
    Pay(_reward);
    rewards::PlayButton();
}

void EggReward::OnClickBtnVideo() {
    engine::Handle<EggReward> self(this);
    rewards::ShowRewardedAd(
        [self](int) {
            if (EggReward* popup = self.Get()) {
                popup->OnBackPressed();
                // A reward of 300 pays 600 here. Nothing closes the popup before this callback, so
                // if no reward comes the plain claim is still open to the player.
                popup->Pay(2 * popup->_reward);
            }
        },
        kPlacement, true);
    rewards::PlayButton();
}

// --- layout -------------------------------------------------------------------------------------

void BuildUIEggLevel(engine::World& world, UiController& controller) {
    using namespace ui_art;
    engine::GameObject* screens = controller.Screens.Get();
    if (!screens) {
        engine::Log::Error("The screen canvas has no Screens object; the egg level is not built");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "UIEggLevel");
    // Built switched off, so the screen does not appear until it is shown.
    root->gameObject()->SetActive(false);
    AddImage(root, {}, lobby_art::kDim);
    auto* screen = root->gameObject()->AddComponent<UIEggLevel>();

    auto* panel = Element(world, &root->transform(), "Panel", {0.5f, 0.5f}, {0, 30}, {900, 1400});
    AddImage(panel, PanelSprite("cream", 480, 480), engine::Color::White(), true);
    // Heights count downwards from the anchor: {0.5, 0} with -50 lifts the header over the panel's
    // top edge, while {0.5, 1} with a negative offset places an element above the bottom.
    auto* header = Element(world, &panel->transform(), "Header", {0.5f, 0}, {0, -50}, {740, 140});
    // Pictures that are mere decoration are no raycast targets, so they do not catch presses meant
    // for the buttons.
    AddImage(header, PanelSprite("teal", 480, 140), engine::Color::White(), true)->raycastTarget = false;
    AddText(Fill(world, &header->transform(), "Title"), "LUCKY EGG", 72, engine::Color::White());
    screen->btnBack = lobby_art::RoundIconButton(world, &panel->transform(), "Back", {1, 0}, {40, -60}, 120, "red",
                                                 "icon:close:128", "");
    screen->levelText = AddText(Element(world, &panel->transform(), "Level", {0.5f, 0}, {0, 120}, {700, 90}), "LEVEL 1",
                                66, lobby_art::kInk);
    AddText(Element(world, &panel->transform(), "Hint", {0.5f, 0}, {0, 205}, {780, 70}),
            "Coins from your matches fill the egg", 40, engine::Color::FromRGBA8(0x6A, 0x66, 0x98), false);

    // Reaches from 270 to 870, which leaves 40 above the bar at 910.
    auto* stage = Element(world, &panel->transform(), "Stage", {0.5f, 0}, {0, 270}, {560, 600});
    AddImage(Element(world, &stage->transform(), "Glow", {0.5f, 0.5f}, {0, 0}, {560, 560}), Sprite("glow:256"),
             engine::Color::FromRGBA8(0xFF, 0xD2, 0x4A, 150))
        ->raycastTarget = false;
    auto* eggRect = Element(world, &stage->transform(), "Egg", {0.5f, 1}, {0, 0},
                            {static_cast<float>(rewards_art::kEggWidth), static_cast<float>(rewards_art::kEggHeight)});
    eggRect->pivot = {0.5f, 0.92f};  // it rocks on its base
    engine::ui::Image* egg = AddImage(eggRect, rewards_art::Egg(0));
    egg->raycastTarget = false;
    // A child of the egg, so the crack tilts with it when the egg rocks.
    engine::ui::Image* crack = AddImage(Fill(world, &eggRect->transform(), "Crack"), rewards_art::EggCrack());
    crack->raycastTarget = false;
    crack->gameObject()->SetActive(false);

    auto* frame = Element(world, &panel->transform(), "Bar", {0.5f, 0}, {0, 910}, {700, 80});
    AddImage(frame, Sprite("progress_frame:700:80"))->raycastTarget = false;
    engine::ui::Image* fill = AddImage(Fill(world, &frame->transform(), "Fill"), Sprite("progress_fill:700:80:yellow"));
    // A filled image is cut off at fillAmount, between 0 and 1, which is the value TweenProgress
    // moves.
    fill->type = engine::ui::ImageType::Filled;
    fill->fillMethod = engine::ui::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    screen->progressScore = AddText(Fill(world, &frame->transform(), "Score"), "0/200", 52, engine::Color::White());
    AddImage(Element(world, &frame->transform(), "Coin", {0, 0.5f}, {-50, 0}, {100, 100}), Sprite("coin:96"))
        ->raycastTarget = false;

    auto* claimRect = Element(world, &panel->transform(), "Claim", {0.5f, 1}, {0, -110}, {660, 170});
    AddImage(claimRect, ButtonSprite("green", 660, 170), engine::Color::White(), true);
    AddImage(Element(world, &claimRect->transform(), "Video", {0, 0.5f}, {40, -6}, {100, 100}),
             Sprite("icon:video:128"))
        ->raycastTarget = false;
    AddText(Element(world, &claimRect->transform(), "Label", {0, 0.5f}, {150, -6}, {200, 110}), "OPEN", 58,
            engine::Color::White(), true, engine::ui::TextAnchor::MiddleLeft);
    AddImage(Element(world, &claimRect->transform(), "Coin", {1, 0.5f}, {-220, -6}, {80, 80}), Sprite("coin:96"))
        ->raycastTarget = false;
    screen->btnClaimText = AddText(Element(world, &claimRect->transform(), "Amount", {1, 0.5f}, {-30, -6}, {170, 100}),
                                   "200", 60, engine::Color::White(), true, engine::ui::TextAnchor::MiddleRight);
    screen->btnClaim = claimRect->gameObject()->AddComponent<engine::ui::Button>();
    // Hidden until DelayedShowClaimBtn finds the egg full; "200" above is a placeholder that it
    // overwrites.
    claimRect->gameObject()->SetActive(false);

    // The order matters: Refresh picks by level minus one, so variant 0 belongs to level 1.
    for (int v = 0; v < rewards_art::kEggVariants; ++v) screen->eggSprites.push_back(rewards_art::Egg(v));
    screen->progressImage = fill;
    screen->eggImage = egg;
    screen->eggCrack = crack->gameObject();
    // Registered last, when the fields are filled in; from here on OpenUIEggLevel finds the
    // screen.
    controller.UIEggLevel = screen;
}

void BuildEggReward(engine::World& world, UiController& controller) {
    using namespace ui_art;
    engine::GameObject* screens = controller.Screens.Get();
    // Silent, as BuildUIEggLevel logs an error for the same missing object.
    if (!screens) return;
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "EggReward");
    root->gameObject()->SetActive(false);
    AddImage(root, {}, lobby_art::kDim);
    auto* panel = Element(world, &root->transform(), "Panel", {0.5f, 0.5f}, {0, 40}, {860, 940});
    AddImage(panel, PanelSprite("cream", 480, 480), engine::Color::White(), true);
    auto* header = Element(world, &panel->transform(), "Header", {0.5f, 0}, {0, -50}, {700, 140});
    AddImage(header, PanelSprite("teal", 480, 140), engine::Color::White(), true)->raycastTarget = false;
    AddText(Fill(world, &header->transform(), "Title"), "EGG REWARD", 70, engine::Color::White());
    // Holds nothing but the rays, and becomes objParentRewards, which Init switches off.
    auto* rewardsRoot = Element(world, &panel->transform(), "Rewards", {0.5f, 0}, {0, 120}, {520, 420});
    AddImage(Fill(world, &rewardsRoot->transform(), "Rays"), rewards_art::Rays())->raycastTarget = false;
    auto* iconRect = Element(world, &panel->transform(), "Icon", {0.5f, 0}, {0, 220}, {220, 220});
    engine::ui::Image* icon = AddImage(iconRect, rewards_art::CoinIcon());
    icon->raycastTarget = false;
    engine::ui::Text* amount = AddText(Element(world, &panel->transform(), "Amount", {0.5f, 0}, {0, 470}, {700, 120}),
                                       "+0", 100, lobby_art::kGold);
    auto* videoRect = Element(world, &panel->transform(), "Video", {0.5f, 1}, {0, -210}, {600, 150});
    AddImage(videoRect, ButtonSprite("green", 420, 140), engine::Color::White(), true);
    AddImage(Element(world, &videoRect->transform(), "Icon", {0, 0.5f}, {50, -6}, {100, 100}), Sprite("icon:video:128"))
        ->raycastTarget = false;
    AddText(Element(world, &videoRect->transform(), "Label", {0, 0.5f}, {170, -6}, {400, 110}), "CLAIM x2", 64,
            engine::Color::White(), true, engine::ui::TextAnchor::MiddleLeft);
    auto* video = videoRect->gameObject()->AddComponent<engine::ui::Button>();
    engine::ui::Button* claim = lobby_art::LabelButton(world, &panel->transform(), "Claim", {0.5f, 1}, {0, -50},
                                                       {400, 120}, "orange", "Claim", 56);
    auto* popup = root->gameObject()->AddComponent<EggReward>();
    popup->imgIcon = icon;
    popup->btnVideo = video;
    popup->btnClaim = claim;
    popup->txtCoinReplace = amount;
    popup->objParentRewards = rewardsRoot->gameObject();
    controller.PopupLevelReward = popup;
}

}  // namespace game
