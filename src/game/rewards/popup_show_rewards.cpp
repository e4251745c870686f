/*
 * Counts a finished match towards the current reward item, animates the progress and, once the
 * count is complete, hands the item to the offer popup. UiController::OpenPopupShowRewards passes
 * the caller's next step to ShowThen, which stores it and calls Show; Show runs
 * SetupRewardEndGame, where the counting happens. A completed count starts
 * IEWaitShowRewardEndGame, and offerPending_ blocks Continue until that routine has waited.
 * OnClickBtnContinue then hides the popup and runs the stored step. The track position moves on in
 * PopupRewardEndGame, not here, apart from being reset to 0 when out of range.
 */
#include "game/rewards/popup_show_rewards.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/rewards/popup_reward_end_game.h"
#include "game/rewards/rewards_art.h"
#include "game/rewards/rewards_common.h"
#include "game/services/torvex_remote_config.h"
#include "game/ui/lobby/lobby_art.h"
#include "game/ui/results/match_results.h"
#include "game/hud/ui_art.h"
#include "game/ui/ui_controller.h"

namespace game {

void PopupShowRewards::OnCreate() {
    if (engine::ui::Button* next = btnContinue.Get()) next->onClick.Subscribe([this] { OnClickBtnContinue(); }, this);
}

void PopupShowRewards::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    // Hiding must not count a match, hence the test. Each call that leaves the popup shown counts
    // one, so calling Show again just to refresh the display would advance the track.
    if (IsShow()) SetupRewardEndGame();
}

void PopupShowRewards::OnBackPressed() { UICanvas::OnBackPressed(); }

// Returns a reference, so the empty fallback is static: a local one would be gone before the
// caller could read it.
const DataRewardEndGame& PopupShowRewards::Rewards() const {
    if (!dataRewards.Datas.empty()) return dataRewards;
    static const DataRewardEndGame kNone;
    const PlayerDataManager* data = rewards::Data();
    return data ? data->DataRewardEndGame : kNone;
}

void PopupShowRewards::SetupRewardEndGame() {
    PlayerDataManager* data = rewards::Data();
    const DataRewardEndGame& track = Rewards();
    if (engine::ui::Text* coins = txtCoinReward.Get()) coins->gameObject()->SetActive(false);
    if (!data || track.Datas.empty()) {
        engine::Log::Warning("The end-of-match reward track is empty; no progress to show");
        return;
    }
    int p = data->GetCurrentIndexRewardEndGame();
    // Running past the end is the normal wrap and gives no warning: with 5 items, position 5
    // becomes 0. The 0 is stored as well, so that SetupNextReward later steps from it to 1.
    if (p < 0 || p >= static_cast<int>(track.Datas.size())) {
        if (p < 0)
            engine::Log::Warning("The stored reward track position " + std::to_string(p) +
                                 " is negative; it starts again at 0");
        p = 0;
        data->SetCurrentIndexRewardEndGame(0);
    }
    const RewardEndGame reward = track.Datas[static_cast<std::size_t>(p)];

    engine::Sprite sprite;
    if (rewards::IsOwned(reward.Type, reward.Id)) {
        sprite = rewards_art::CoinIcon();
        if (engine::ui::Text* coins = txtCoinReward.Get()) {
            coins->text = "+" + std::to_string(reward.NumberCoinReplace);
            coins->gameObject()->SetActive(true);
        }
    } else {
        sprite = rewards_art::ItemIcon(reward.Type, reward.Id);
    }
    // The dark silhouette and the picture filling over it need the same sprite and size to line
    // up.
    for (engine::ui::Image* image : {iconReward.Get(), iconRewardBg.Get()})
        if (image) {
            image->sprite = sprite;
            rewards::FitIcon(*image, 320);
        }

    int counted = data->GetProcessReceiveRewardEndGame();
    if (counted < 0) {
        engine::Log::Warning("The stored reward track count " + std::to_string(counted) +
                             " is negative; it counts from 0");
        counted = 0;
    }
    // With NumberWin 3 and 1 match stored, n is 2: the label reads "MATCH 2 OF 3", the fill goes
    // to 0.667 and the percentage, cut to a whole number, is 66. One match later n is 3 and the
    // item is offered.
    const int n = counted + 1;
    data->SetProcessReceiveRewardEndGame(n);
    const int needed = std::max(1, reward.NumberWin);  // an item needing no match is offered at its first
    if (n < needed) {
        const int threshold = TorvexRemoteConfig::GetIntConfig("config_show_rate_game", 1000);
        GameManager* gm = rewards::Gm();
        // Raised only from 0, so any other stored value is kept, and only on a match that
        // completes no item.
        if (engine::Prefs::GetInt(results::kShowRateKey, 0) == 0 && gm && gm->DataLevel().displayLevel >= threshold)
            engine::Prefs::SetInt(results::kShowRateKey, 1);
    } else {
        // The count starts over at once, but the position stays until the offer popup is answered.
        // offerPending_ has to be set before the Continue button's state is worked out below.
        data->SetProcessReceiveRewardEndGame(0);
        offerPending_ = true;
        // The routine takes the reward by value, so its copy outlives this function while it
        // waits.
        StartCoroutine(IEWaitShowRewardEndGame(reward));
    }
    // A stored count can exceed what the item needs; capping it shows "MATCH 3 OF 3" rather than
    // "MATCH 5 OF 3".
    if (engine::ui::Text* matches = txtMatches.Get())
        matches->text = "MATCH " + std::to_string(std::min(n, needed)) + " OF " + std::to_string(needed);
    if (engine::ui::Button* next = btnContinue.Get()) next->interactable = !offerPending_;

    const float f = std::min(1.0f, static_cast<float>(n) / static_cast<float>(needed));
    for (engine::ui::Image* image : {imgProcessReward.Get(), iconReward.Get()}) {
        if (!image) continue;
        image->fillAmount = 0;
        // The tween reads and writes through a handle, so an image destroyed during the second of
        // filling is skipped.
        engine::Handle<engine::ui::Image> target(image);
        engine::Tweens::Fill(
            image->gameObject(), [target] { return target.Get() ? target.Get()->fillAmount : 0.0f; },
            [target](float v) {
                if (engine::ui::Image* i = target.Get()) i->fillAmount = v;
            },
            f, 1.0f)
            .SetTarget(image->gameObject());
    }
    // Stored before the call because the tween's completion step reads percentReward, not the
    // argument.
    percentReward = static_cast<int>(f * 100);
    SetPercentReward(percentReward);
}

void PopupShowRewards::SetPercentReward(int percent) {
    auto show = [this](int value) {
        tmpPercent = value;
        if (engine::ui::Text* text = txtProcessReward.Get()) text->text = std::to_string(value) + "%";
    };
    // One tween is created on first use and kept after finishing, so later shows only change its
    // range and restart it. Its completion step was captured on that first call, which is why it
    // reads the member: a captured percent would be out of date. Counting starts at the last
    // number shown, for example from 66 up to 100, or from 100 down to 33 for the next item.
    if (!tweenCoin) {
        tweenCoin = engine::Tweens::Value(static_cast<float>(tmpPercent), static_cast<float>(percent), 1.0f,
                                          [show](float v) { show(static_cast<int>(v)); })
                        .SetAutoKill(false)
                        .SetTarget(gameObject())
                        .OnComplete([this, show] { show(percentReward); });
    } else {
        tweenCoin.ChangeValues(static_cast<float>(tmpPercent), static_cast<float>(percent)).Restart();
    }
}

engine::Routine PopupShowRewards::IEWaitShowRewardEndGame(RewardEndGame reward) {
    co_await engine::WaitForSeconds(1.0f);
    // Cleared before the controller is looked up, so Continue works again even if no offer can be
    // opened.
    offerPending_ = false;
    if (engine::ui::Button* next = btnContinue.Get()) next->interactable = true;
    if (UiController* ui = rewards::Ui()) ui->OpenPopupReward(reward, TypeDialogReward::END_GAME);
}

void PopupShowRewards::ShowThen(std::function<void()> then) {
    then_ = std::move(then);
    // Must come before Show, which may set the flag again for a newly completed item.
    offerPending_ = false;
    Show(true, true);
}

void PopupShowRewards::OnClickBtnContinue() {
    if (offerPending_) return;  // the completed item is about to be offered
    OnBackPressed();
    rewards::PlayButton();
    // The step is taken out of then_ before it runs, so a second tap finds nothing to run, and a
    // step that opens this popup again can store its own successor without losing it.
    if (auto then = std::exchange(then_, nullptr)) then();
}

void UiController::OpenPopupShowRewards(std::function<void()> then) {
    game::PopupShowRewards* popup = PopupShowRewards.Get();
    if (!popup) {
        // Without the popup the caller's step runs at once, so the player is not left stuck on the
        // result screen; no match is counted then.
        if (then) then();
        return;
    }
    popup->ShowThen(std::move(then));
}

void BuildPopupShowRewards(engine::World& world, UiController& controller) {
    using namespace ui_art;
    engine::GameObject* screens = controller.Screens.Get();
    if (!screens) {
        engine::Log::Error("The screen canvas has no Screens object; the reward track popup is not built");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "PopupShowRewards");
    root->gameObject()->SetActive(false);
    AddImage(root, {}, lobby_art::kDim);

    auto* panel = Element(world, &root->transform(), "Panel", {0.5f, 0.5f}, {0, 0}, {900, 1180});
    AddImage(panel, PanelSprite("cream", 480, 480), engine::Color::White(), true);
    auto* header = Element(world, &panel->transform(), "Header", {0.5f, 0}, {0, -50}, {740, 140});
    AddImage(header, PanelSprite("teal", 480, 140), engine::Color::White(), true)->raycastTarget = false;
    AddText(Fill(world, &header->transform(), "Title"), "NEXT REWARD", 70, engine::Color::White());

    auto* stage = Element(world, &panel->transform(), "Stage", {0.5f, 0}, {0, 130}, {560, 560});
    AddImage(Fill(world, &stage->transform(), "Rays"), rewards_art::Rays())->raycastTarget = false;
    // The item's silhouette, filled from the bottom as the matches add up.
    auto* bgRect = Element(world, &stage->transform(), "IconBg", {0.5f, 0.5f}, {0, 0}, {320, 320});
    engine::ui::Image* bg = AddImage(bgRect, rewards_art::CoinIcon(), engine::Color{0.16f, 0.15f, 0.32f, 0.55f});
    bg->raycastTarget = false;
    bg->preserveAspect = true;
    auto* iconRect = Element(world, &stage->transform(), "Icon", {0.5f, 0.5f}, {0, 0}, {320, 320});
    engine::ui::Image* icon = AddImage(iconRect, rewards_art::CoinIcon());
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    // Filled from the bottom over the silhouette of the same size, so the part not yet earned
    // stays dark.
    icon->type = engine::ui::ImageType::Filled;
    icon->fillMethod = engine::ui::FillMethod::Vertical;
    icon->fillOrigin = engine::ui::FillOrigin::Bottom;
    icon->fillAmount = 0;
    engine::ui::Text* coins = AddText(Element(world, &panel->transform(), "Coins", {0.5f, 0}, {0, 640}, {600, 90}),
                                      "+0", 72, lobby_art::kGold);

    auto* frame = Element(world, &panel->transform(), "Bar", {0.5f, 0}, {0, 760}, {700, 70});
    AddImage(frame, Sprite("progress_frame:700:70"))->raycastTarget = false;
    engine::ui::Image* fill = AddImage(Fill(world, &frame->transform(), "Fill"), Sprite("progress_fill:700:70:yellow"));
    fill->type = engine::ui::ImageType::Filled;
    fill->fillMethod = engine::ui::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    engine::ui::Text* percent = AddText(Fill(world, &frame->transform(), "Percent"), "0%", 50, engine::Color::White());
    engine::ui::Text* matches = AddText(Element(world, &panel->transform(), "Matches", {0.5f, 0}, {0, 850}, {700, 70}),
                                        "MATCH 1 OF 3", 46, lobby_art::kInk);

    engine::ui::Button* next = lobby_art::LabelButton(world, &panel->transform(), "Continue", {0.5f, 1}, {0, -60},
                                                      {520, 150}, "green", "CONTINUE", 66);

    // As OnCreate skips an empty btnContinue without a message, the handles have to be filled
    // before it runs.
    auto* popup = root->gameObject()->AddComponent<PopupShowRewards>();
    popup->iconRewardBg = bg;
    popup->iconReward = icon;
    popup->imgProcessReward = fill;
    popup->txtProcessReward = percent;
    popup->txtCoinReward = coins;
    popup->txtMatches = matches;
    popup->btnContinue = next;
    controller.PopupShowRewards = popup;
}

}  // namespace game
