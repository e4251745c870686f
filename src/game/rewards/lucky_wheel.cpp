/*
 * Runs a prize wheel that turns for a timed free spin or for a rewarded ad. StartRotateWheel draws
 * the slot first, the tween merely turns the disc to it, and OnCompleteRotate pays the slot and
 * calls Init, which rebuilds the screen from the stored data. While spinning_ is set, both spin
 * buttons, the back button and a late ad result are held off. Spins of both kinds raise a lifetime
 * count, and the milestone views hand out their own prizes when a refresh finds that count high
 * enough.
 */
#include "game/rewards/lucky_wheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/data/player_data_manager.h"
#include "game/rewards/popup_reward_end_game.h"
#include "game/rewards/rewards_art.h"
#include "game/rewards/rewards_common.h"
#include "game/services/notification_manager.h"
#include "game/ui/lobby/action_watch_video.h"
#include "game/ui/lobby/lobby_art.h"
#include "game/hud/ui_art.h"
#include "game/ui/ui_controller.h"
#include "game/ui/waiting_canvas.h"

namespace game {

namespace {

constexpr const char* kGoldSource = "lucky_wheel";

void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}

// The wardrobe category of a wheel prize; false for the kinds the wheel does not pay.
bool Category(TypeGift type, TypeEquipment& out) {
    // A pet belongs to the CUSTOMIZE wardrobe. When the result is false, out is left untouched, so
    // callers must not read it.
    switch (type) {
        case TypeGift::FLAG: out = TypeEquipment::FLAG; return true;
        case TypeGift::SKIN: out = TypeEquipment::SKIN; return true;
        case TypeGift::PET: out = TypeEquipment::CUSTOMIZE; return true;
        default: return false;
    }
}

// The table lives inside the PlayerDataManager, so the pointer is borrowed and is null when there
// is no player data.
const DataLuckyWheel* Table() {
    const PlayerDataManager* data = rewards::Data();
    return data ? &data->DataLuckyWheel : nullptr;
}

}  // namespace

void UiController::OpenLuckyWheel() {
    if (game::LuckyWheel* screen = LuckeyWheel.Get())
        screen->Show(true, true);
    else
        engine::Log::Warning("The lucky wheel is not built");
}

// --- RewardLuckyWheel ---------------------------------------------------------------------------

void RewardLuckyWheel::Init(const DataRewardLuckyWheel& data) {
    engine::ui::Image* icon = iconReward.Get();
    engine::ui::Text* number = txtNumberCoin.Get();
    // The views are reused after each spin, and an earlier pass may have hidden the number for a
    // prize not yet owned. Once that prize is won, the same slot has to show its gold amount
    // instead.
    SetShown(number, true);
    TypeEquipment category{};
    if (data.Type == TypeGift::GOLD) {
        if (icon) icon->sprite = rewards_art::CoinIconLuckyWheel();
        if (number) number->text = std::to_string(data.Amount);
    } else if (Category(data.Type, category)) {
        // OnCompleteRotate makes the same ownership test, so a slot shows what it will pay: the
        // item while it is missing, the replacement gold once it is owned.
        if (rewards::IsOwned(category, data.IdType)) {
            // An owned face shows the wheel's coin pile, an owned skin or pet the plain coin.
            if (icon)
                icon->sprite = data.Type == TypeGift::FLAG ? rewards_art::CoinIconLuckyWheel() : rewards_art::CoinIcon();
            if (number) number->text = std::to_string(data.NumberCoinReplace);
        } else {
            if (icon) icon->sprite = rewards_art::ItemIcon(category, data.IdType);
            SetShown(number, false);
        }
    }
    if (icon) rewards::FitIcon(*icon, 130);
}

// The icon and number are children of the turning disc. Setting their world angle back to zero
// each frame keeps them upright while the slot itself goes round.
void RewardLuckyWheel::LateUpdate() {
    for (engine::Component* part :
         {static_cast<engine::Component*>(iconReward.Get()), static_cast<engine::Component*>(txtNumberCoin.Get())})
        if (part) {
            part->transform().SetZAngle(0);
        }
}

// --- ItemFreeReward -----------------------------------------------------------------------------

void ItemFreeReward::Init(const RewardEndGame& data) {
    // Refreshes a milestone and also grants it. Ownership doubles as the record of the grant, so a
    // prize is handed out once, and an item the player already owns counts as received. With
    // NumberWin at 10, the tenth spin raises the stored count and the Init that follows the turn
    // opens the popup from here.
    PlayerDataManager* store = rewards::Data();
    const int spins = store ? std::max(0, store->GetNumberWatchVideoSpin()) : 0;
    if (engine::ui::Text* number = txtNumberSpin.Get()) number->text = std::to_string(data.NumberWin);
    if (!rewards::IsOwned(data.Type, data.Id) && spins >= data.NumberWin) {
        RewardEndGame prize;
        prize.Type = data.Type;
        prize.Id = data.Id;
        if (UiController* ui = rewards::Ui()) ui->OpenPopupReward(prize, TypeDialogReward::LUCKY_WHEEL);
        rewards::MarkOwned(data.Type, data.Id);
    }
    // Asked again after the grant, so a prize won a moment ago already gets the owned background
    // and the faded icon in this pass.
    const bool owned = rewards::IsOwned(data.Type, data.Id);
    if (engine::ui::Image* bg = imgBg.Get(); bg && listSprBg.size() >= 2) bg->sprite = listSprBg[owned ? 0 : 1];
    if (engine::ui::Image* image = icon.Get()) {
        image->sprite = rewards_art::ItemIcon(data.Type, data.Id);
        rewards::FitIcon(*image, 84);
        image->color = owned ? engine::Color{1, 1, 1, 0.55f} : engine::Color::White();
    }
    auto* rect = engine::ui::RectTransform::Ensure(gameObject());
    // Places the prize along the bar by its share of the full spin range. On the builder's scale
    // of 20 spins across 700 pixels, a prize at 5 spins gets 0.25 and lands at x = 180. The 5
    // added is the left offset of the bar's frame.
    const float f = std::clamp(static_cast<float>(data.NumberWin) / LuckyWheel::kMilestoneBarSpins, 0.0f, 1.0f);
    rect->anchoredPosition = {WidthBar * f + 5, rect->anchoredPosition.y};
}

// --- LuckyWheel ---------------------------------------------------------------------------------

void LuckyWheel::OnCreate() {
    if (engine::ui::Button* b = btnFreeSpin.Get()) b->onClick.Subscribe([this] { OnClickBtnFreeSpin(); }, this);
    if (engine::ui::Button* b = btnVideoSpin.Get()) b->onClick.Subscribe([this] { OnClickBtnVideoSpin(); }, this);
    if (engine::ui::Button* b = btnBack.Get()) b->onClick.Subscribe([this] { OnBackPressed(); }, this);
}

void LuckyWheel::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    // Each opening rebuilds the screen, so the daily refill, the wait and any milestone due are
    // settled before the player can press a button.
    if (IsShow()) Init();
}

void LuckyWheel::OnBackPressed() {
    if (spinning_) return;  // the prize of a turning wheel is paid when it stops
    UICanvas::OnBackPressed();
    rewards::PlayButton();
}

// The disc rests at 45 degrees times the slot; taking off whole turns leaves the same pose but
// makes the tween run clockwise through them. Slot 3 ends at 135 degrees less NUMBER_ROTATE_AROUND
// full turns.
float LuckyWheel::SpinEndAngle(int slot) { return 45.0f * static_cast<float>(slot) - 360.0f * NUMBER_ROTATE_AROUND; }

// Uses the same scale as the prizes in ItemFreeReward::Init, so the marker stands exactly under a
// prize when its spin count is reached. Counts past the end of the bar stay at 1.
float LuckyWheel::MilestoneFill(int spins) {
    return std::clamp(static_cast<float>(spins) / kMilestoneBarSpins, 0.0f, 1.0f);
}

// The extra test matters when the wait runs out during a turn: Update asks for the button, and it
// still stays off until the wheel has stopped.
void LuckyWheel::SetFreeInteractable(bool on) {
    if (engine::ui::Button* b = btnFreeSpin.Get()) b->interactable = on && !spinning_;
}

void LuckyWheel::Init() {
    // Off by default; SetupTimeWaitFreeSpin turns the countdown back on if there is still time to
    // wait.
    isCoutdown = false;
    PlayerDataManager* data = rewards::Data();
    const DataLuckyWheel* table = Table();
    if (!data || !table) return;
    const std::size_t slots = std::min(listItemRewards.size(), table->ListDataRewrds.size());
    for (std::size_t i = 0; i < slots; ++i)
        if (RewardLuckyWheel* view = listItemRewards[i].Get()) view->Init(table->ListDataRewrds[i]);
    // Has to come before SetupTimeWaitFreeSpin. That call enables the button when the wait is over
    // even though the stored flag is still false, and this line would switch it off again if it
    // ran later.
    SetFreeInteractable(data->GetFreeSpin());
    SetupFreeRewards();
    SetupTimeWaitFreeSpin();

    const std::string stored = data->GetTimeLoginSpinVideo();
    // On a new day the ad spins are set to the full daily number, not added to what was left, and
    // the refill time is stamped so the next opening keeps the count.
    if (Helper::CheckNewDay(stored, true)) {
        data->SetNumberWatchDailyVideo(table->NumberSpinDaily);
        data->SetTimeLoginSpinVideo(Helper::FormatDateTime(Helper::Now()));
    } else if (std::optional<LocalTime> last = Helper::ParseDateTime(stored)) {
        // A refill dated later than now cannot count as today's: the day starts again now.
        rewards::SecondsSince(*last, "The lucky wheel's last daily refill",
                              [data](LocalTime now) { data->SetTimeLoginSpinVideo(Helper::FormatDateTime(now)); });
    }
    const int left = data->GetNumberWatchDailyVideo();
    if (left < 0 || left > table->NumberSpinDaily) {
        // With 5 spins a day, a stored 9 becomes 5 and a stored -2 becomes 0. The inner max keeps
        // the upper bound from dropping below the lower one, which std::clamp does not allow.
        const int fixed = std::clamp(left, 0, std::max(0, table->NumberSpinDaily));
        engine::Log::Warning("The stored ad spins left today (" + std::to_string(left) + ") are out of range; " +
                             std::to_string(fixed) + " is used");
        data->SetNumberWatchDailyVideo(fixed);
    }
    SetLayoutBtnVideoSpin();
}

void LuckyWheel::SetupFreeRewards() {
    PlayerDataManager* data = rewards::Data();
    const DataLuckyWheel* table = Table();
    if (!data || !table) return;
    int spins = data->GetNumberWatchVideoSpin();
    // Repaired in the store as well as in the local copy, so the next spin and the next opening
    // start from a valid count.
    if (spins < 0) {
        engine::Log::Warning("The stored lifetime spin count " + std::to_string(spins) + " is negative; 0 is used");
        data->SetNumberWatchVideoSpin(0);
        spins = 0;
    }
    const std::size_t views = std::min(listItemFreeSpin.size(), table->ListDataReceiveFrees.size());
    for (std::size_t i = 0; i < views; ++i)
        if (ItemFreeReward* view = listItemFreeSpin[i].Get()) view->Init(table->ListDataReceiveFrees[i]);
    if (engine::ui::Text* text = txtNumberWatchVideo.Get()) text->text = std::to_string(spins);
    const float f = MilestoneFill(spins);
    if (engine::ui::RectTransform* marker = rectPointNumberWatchVideoSpin.Get())
        marker->anchoredPosition = {WidthBar * f + 5, marker->anchoredPosition.y};
    if (engine::ui::Image* bar = imgBarProcessWatchVideo.Get()) bar->fillAmount = f;
}

void LuckyWheel::ShowClock() {
    // The fraction is cut off and the seconds are left out: 25140 seconds gives 6 hours and 59
    // minutes, and anything under a minute gives 0 and 0.
    const int remaining = std::max(0, static_cast<int>(totalTimeReset));
    if (engine::ui::Text* clock = txtClockFreeSpin.Get())
        clock->text = Helper::FormatTimeIgnoreSecond(remaining / 3600, remaining % 3600 / 60, true);
}

// Works out the wait from the stored time of the last free spin, so time spent with the game
// closed counts too. The stored free-spin flag overrides it: while that is set there is no wait
// and no clock.
void LuckyWheel::SetupTimeWaitFreeSpin() {
    PlayerDataManager* data = rewards::Data();
    if (!data) return;
    if (data->GetFreeSpin()) {
        if (engine::GameObject* clock = objClockFreeSpin.Get()) clock->SetActive(false);
        return;
    }
    const std::string stored = data->GetTimeLoginSpinFreeWheel();
    // Starts as a completed wait, so an unreadable time leaves nothing remaining and the free spin
    // is offered.
    long long elapsed = kFreeSpinWaitSeconds;
    if (std::optional<LocalTime> last = Helper::ParseDateTime(stored)) {
        elapsed = rewards::SecondsSince(*last, "The lucky wheel's last free spin", [data](LocalTime now) {
            data->SetTimeLoginSpinFreeWheel(Helper::FormatDateTime(now));
        });
    } else {
        engine::Log::Warning("The lucky wheel's last free spin time '" + stored +
                             "' is unreadable; the free spin is offered");
    }
    const long long remaining = kFreeSpinWaitSeconds - elapsed;
    totalTimeReset = static_cast<float>(remaining);
    if (remaining <= 0) {
        totalTimeReset = 0;
        if (engine::GameObject* clock = objClockFreeSpin.Get()) clock->SetActive(false);
        SetFreeInteractable(true);
        return;
    }
    isCoutdown = true;
    ShowClock();
    if (engine::GameObject* clock = objClockFreeSpin.Get()) clock->SetActive(true);
}

void LuckyWheel::SetLayoutBtnVideoSpin() {
    const PlayerDataManager* data = rewards::Data();
    const int left = data ? data->GetNumberWatchDailyVideo() : 0;
    if (engine::ui::Text* text = txtNumberDaily.Get()) text->text = std::to_string(left);
    if (engine::ui::Button* b = btnVideoSpin.Get()) b->interactable = left > 0 && !spinning_;
}

// Counts the wait down in steps of one second, on unscaled time so that a slowed or paused game
// clock does not stretch it. It goes on for a hidden screen while a countdown is active. At zero
// it opens the free button itself, without waiting for the next Init.
void LuckyWheel::Update() {
    if (!isShow && !isCoutdown) return;
    _time += engine::Time::UnscaledDeltaTime();
    if (_time < 1) return;
    totalTimeReset -= 1;
    if (totalTimeReset <= 0) {
        totalTimeReset = 0;
        isCoutdown = false;
        SetFreeInteractable(true);
        if (engine::GameObject* clock = objClockFreeSpin.Get()) clock->SetActive(false);
    }
    ShowClock();
    _time = 0;
}

void LuckyWheel::OnClickBtnFreeSpin() {
    PlayerDataManager* data = rewards::Data();
    if (!data || spinning_) return;
    // A free spin is due either because the stored flag is set or because the wait has run out;
    // the second case does not set the flag.
    if (!data->GetFreeSpin() && totalTimeReset > 0) return;  // still waiting: the button is off
    if (data->DataLuckyWheel.ListDataRewrds.empty()) {
        engine::Log::Error("The lucky wheel has no slots; the free spin is kept");
        return;
    }
    rewards::PlayButton();
    // The spin is marked as used and its time stored before the wheel turns, because the Init
    // after the turn works out the new wait from these two values.
    data->SetFreeSpin(false);
    data->SetTimeLoginSpinFreeWheel(Helper::FormatDateTime(Helper::Now()));
    StartRotateWheel(true);
    isCoutdown = true;
    totalTimeReset = kFreeSpinWaitSeconds;
    // The reminder that the next free spin is ready moves on to a day from now.
    if (NotificationManager* reminders = NotificationManager::Instance()) reminders->SendNotiLuckyWheel();
}

void LuckyWheel::OnClickBtnVideoSpin() {
    if (spinning_) return;
    rewards::PlayButton();
    if (WaitingCanvas* waiting = WaitingCanvas::Instance()) waiting->Show("", nullptr, 15);
    // The ad answers later, when the screen may be gone, so the callback holds a handle and looks
    // the screen up again.
    engine::Handle<LuckyWheel> self(this);
    StartCoroutine(ActionWatchVideo(RewardedAdRequest(
        [self](int x) {
            if (LuckyWheel* screen = self.Get()) screen->OnRewardVideo(x);
        },
        kPlacement)));
}

void LuckyWheel::OnRewardVideo(int result) {
    if (!(result > 0 || isShow) || spinning_) return;
    const PlayerDataManager* data = rewards::Data();
    // The daily count is tested again when the ad returns, since it is StartRotateWheel that takes
    // a spin off it, not the press of the button.
    if (!data || data->GetNumberWatchDailyVideo() <= 0) {
        engine::Log::Warning("An ad spin was granted with no ad spins left today; it is not taken");
        return;
    }
    StartRotateWheel(false);
}

// Shared by both kinds of spin. The buttons are switched off before the draw, and the result is
// fixed in slotWheel before anything moves, so the animation has no say in the prize.
void LuckyWheel::StartRotateWheel(bool isFree) {
    PlayerDataManager* data = rewards::Data();
    const DataLuckyWheel* table = Table();
    if (!data || !table) return;
    rewards::PlaySpin();
    spinning_ = true;
    SetFreeInteractable(false);
    if (engine::ui::Button* b = btnVideoSpin.Get()) b->interactable = false;

    slotWheel = table->GetIdLuckyWheel();
    if (slotWheel < 0) {
        spinning_ = false;
        return;
    }
    angleTarget = {0, 0, -(NUMBER_PIECE_OF_WHEEL - slotWheel) * 45.0f - 360.0f * NUMBER_ROTATE_AROUND};
    if (engine::ui::RectTransform* disc = wheel.Get()) {
        // Brings the disc's angle into the range from 0 up to 360 so that the length of the turn
        // does not depend on its history. fmod keeps the sign, hence the added turn: 765 becomes
        // 45, and -30 becomes 330.
        float start = std::fmod(disc->transform().LocalZAngle(), 360.0f);
        if (start < 0) start += 360;
        disc->transform().SetLocalZAngle(start);
        // The tween outlives this call, so its callback checks the disc through a handle at each
        // step.
        engine::Handle<engine::ui::RectTransform> target(disc);
        spin_ = engine::Tweens::Value(start, SpinEndAngle(slotWheel), TIME_ROTATE,
                                      [target](float angle) {
                                          if (engine::ui::RectTransform* r = target.Get())
                                              r->transform().SetLocalZAngle(angle);
                                      })
                    .SetEase(engine::Ease::InOutCubic)
                    .SetTarget(gameObject())
                    .OnComplete([this] { OnCompleteRotate(); });
    }
    // Ad spins alone use up the daily count, while the lifetime count on the next line rises for
    // free spins too. Both are written before the instant payout below, because OnCompleteRotate
    // refreshes the screen and its milestones from them.
    if (!isFree) data->SetNumberWatchDailyVideo(std::max(data->GetNumberWatchDailyVideo() - 1, 0));
    data->SetNumberWatchVideoSpin(std::max(0, data->GetNumberWatchVideoSpin()) + 1);
    if (!wheel.Get()) OnCompleteRotate();  // nothing to turn: pay at once
}

void LuckyWheel::OnCompleteRotate() {
    // Cleared first, because the Init at the end enables the buttons only when no spin is running.
    spinning_ = false;
    const DataLuckyWheel* table = Table();
    // Drops the whole turns from the end angle without moving the picture: 135 degrees less full
    // turns looks the same as 135.
    if (engine::ui::RectTransform* disc = wheel.Get())
        disc->transform().SetLocalZAngle(45.0f * static_cast<float>(slotWheel));
    if (table && slotWheel >= 0 && slotWheel < static_cast<int>(table->ListDataRewrds.size())) {
        const DataRewardLuckyWheel& slot = table->ListDataRewrds[static_cast<std::size_t>(slotWheel)];
        TypeEquipment category{};
        if (slot.Type == TypeGift::GOLD) {
            rewards::AddGold(slot.Amount, kGoldSource);
            rewards::PlayReward();
        } else if (Category(slot.Type, category)) {
            if (rewards::IsOwned(category, slot.IdType)) {
                rewards::AddGold(slot.NumberCoinReplace, kGoldSource);
                rewards::PlayReward();
            } else {
                RewardEndGame prize;
                prize.Type = category;
                prize.Id = slot.IdType;
                if (UiController* ui = rewards::Ui()) ui->OpenPopupReward(prize, TypeDialogReward::LUCKY_WHEEL);
                // Marked after the popup is opened and before the Init below, which then redraws
                // this slot with its replacement gold.
                rewards::MarkOwned(category, slot.IdType);
            }
        }
    }
    // The slots, the buttons, the daily count, the wait (read back from the store) and the
    // milestones, which the spin may just have reached.
    Init();
}

// --- layout -------------------------------------------------------------------------------------

void BuildLuckyWheel(engine::World& world, UiController& controller) {
    using namespace ui_art;
    engine::GameObject* screens = controller.Screens.Get();
    if (!screens) {
        engine::Log::Error("The screen canvas has no Screens object; the lucky wheel is not built");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "LuckyWheel");
    root->gameObject()->SetActive(false);
    AddImage(root, {}, engine::Color::FromRGBA8(0x14, 0x16, 0x38, 250));
    AddImage(Element(world, &root->transform(), "Glow", {0.5f, 0}, {0, 260}, {1300, 1200}), Sprite("glow:256"),
             engine::Color::FromRGBA8(0x6B, 0x4D, 0xFF, 120))
        ->raycastTarget = false;
    auto* screen = root->gameObject()->AddComponent<LuckyWheel>();

    AddText(Element(world, &root->transform(), "Title", {0.5f, 0}, {0, 170}, {900, 140}), "LUCKY SPIN", 96,
            lobby_art::kGold);
    screen->btnBack = lobby_art::RoundIconButton(world, &root->transform(), "Back", {1, 0}, {-30, 175}, 120, "red",
                                                 "icon:close:128", "");

    auto* wheelRect = Element(world, &root->transform(), "Wheel", {0.5f, 0}, {0, 380}, {840, 840});
    // The pivot moves to the middle so the disc turns about its own centre. The position set next
    // therefore names that centre, and the hub uses the same 760 to sit on it.
    wheelRect->pivot = {0.5f, 0.5f};
    wheelRect->anchoredPosition = {0, 760};
    AddImage(wheelRect, rewards_art::Wheel())->raycastTarget = false;
    screen->wheel = wheelRect;
    for (int i = 0; i < LuckyWheel::NUMBER_PIECE_OF_WHEEL; ++i) {
        // Slot i sits i x 45 degrees clockwise from the top, so the wheel at rest at 45 x i degrees
        // shows it under the pointer.
        const float a = static_cast<float>(i) * 45.0f * 3.14159265f / 180.0f;
        // Y grows downwards here, hence the minus sign: slot 0 lands 255 pixels above the centre
        // and slot 2, at 90 degrees, 255 pixels to its right.
        const engine::Vec2 at{std::sin(a) * 255.0f, -std::cos(a) * 255.0f};
        auto* slot = Element(world, &wheelRect->transform(), "Slot" + std::to_string(i), {0.5f, 0.5f}, at, {180, 200});
        slot->pivot = {0.5f, 0.5f};
        auto* iconRect = Element(world, &slot->transform(), "Icon", {0.5f, 0.5f}, {0, -18}, {130, 130});
        iconRect->pivot = {0.5f, 0.5f};
        engine::ui::Image* icon = AddImage(iconRect, rewards_art::CoinIconLuckyWheel());
        icon->raycastTarget = false;
        icon->preserveAspect = true;
        auto* numberRect = Element(world, &slot->transform(), "Number", {0.5f, 0.5f}, {0, 62}, {180, 64});
        numberRect->pivot = {0.5f, 0.5f};
        engine::ui::Text* number = AddText(numberRect, "0", 50, lobby_art::kInk);
        auto* view = slot->gameObject()->AddComponent<RewardLuckyWheel>();
        view->iconReward = icon;
        view->txtNumberCoin = number;
        // The order matters: view i shows table entry i, and the stopping angle is computed from
        // that same index.
        screen->listItemRewards.push_back(view);
    }
    auto* hub = Element(world, &root->transform(), "Hub", {0.5f, 0}, {0, 760}, {200, 200});
    hub->pivot = {0.5f, 0.5f};
    AddImage(hub, rewards_art::WheelHub())->raycastTarget = false;
    auto* pointer = Element(world, &root->transform(), "Pointer", {0.5f, 0}, {0, 290}, {160, 200});
    AddImage(pointer, rewards_art::WheelPointer())->raycastTarget = false;

    // The spin buttons.
    auto* freeRect = Element(world, &root->transform(), "FreeSpin", {0.5f, 0}, {-230, 1220}, {420, 160});
    AddImage(freeRect, ButtonSprite("green", 420, 160), engine::Color::White(), true);
    AddText(Element(world, &freeRect->transform(), "Label", {0.5f, 0.45f}, {0, 0}, {380, 120}), "FREE SPIN", 62);
    screen->btnFreeSpin = freeRect->gameObject()->AddComponent<engine::ui::Button>();
    // A grey cover of the same size as the free button, shown during the wait. It takes no
    // raycasts, so it hides the green button without catching presses meant for it.
    auto* clock = Element(world, &freeRect->transform(), "Clock", {0.5f, 0}, {0, 0}, {420, 160});
    AddImage(clock, ButtonSprite("grey", 420, 160), engine::Color::White(), true)->raycastTarget = false;
    AddImage(Element(world, &clock->transform(), "Icon", {0, 0.5f}, {28, -6}, {90, 90}), lobby_art::StopwatchIcon())
        ->raycastTarget = false;
    screen->txtClockFreeSpin = AddText(Element(world, &clock->transform(), "Time", {0, 0.5f}, {124, -6}, {286, 100}),
                                       "06H 59M", 50, engine::Color::White(), true, engine::ui::TextAnchor::MiddleLeft);
    screen->txtClockFreeSpin.Get()->wrap = false;
    screen->objClockFreeSpin = clock->gameObject();
    clock->gameObject()->SetActive(false);

    auto* videoRect = Element(world, &root->transform(), "VideoSpin", {0.5f, 0}, {230, 1220}, {420, 160});
    AddImage(videoRect, ButtonSprite("orange", 420, 160), engine::Color::White(), true);
    AddImage(Element(world, &videoRect->transform(), "Icon", {0, 0.5f}, {30, -6}, {96, 96}), Sprite("icon:video:128"))
        ->raycastTarget = false;
    AddText(Element(world, &videoRect->transform(), "Label", {0, 0.5f}, {140, -6}, {260, 110}), "SPIN", 62,
            engine::Color::White(), true, engine::ui::TextAnchor::MiddleLeft);
    auto* badge = Element(world, &videoRect->transform(), "Left", {1, 0}, {14, -26}, {84, 84});
    AddImage(badge, Sprite("roundbutton:red:128"))->raycastTarget = false;
    screen->txtNumberDaily = AddText(Fill(world, &badge->transform(), "Value"), "5", 44);
    screen->btnVideoSpin = videoRect->gameObject()->AddComponent<engine::ui::Button>();

    // The milestone bar: 20 spins across 700 pixels, the prizes above their spin counts.
    auto* milestones = Element(world, &root->transform(), "Milestones", {0.5f, 0}, {0, 1430}, {900, 320});
    AddImage(milestones, PanelSprite("dark", 480, 320), engine::Color{1, 1, 1, 0.9f}, true)->raycastTarget = false;
    AddText(Element(world, &milestones->transform(), "Caption", {0, 0}, {40, 18}, {600, 60}), "SPIN BONUS", 44,
            lobby_art::kCream, true, engine::ui::TextAnchor::MiddleLeft);
    auto* barArea = Element(world, &milestones->transform(), "Bar", {0, 0}, {60, 90}, {720, 220});
    auto* frame = Element(world, &barArea->transform(), "Frame", {0, 0}, {5, 150}, {700, 40});
    AddImage(frame, Sprite("progress_frame:700:40"))->raycastTarget = false;
    engine::ui::Image* fill = AddImage(Fill(world, &frame->transform(), "Fill"), Sprite("progress_fill:700:40:yellow"));
    fill->type = engine::ui::ImageType::Filled;
    fill->fillMethod = engine::ui::FillMethod::Horizontal;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    screen->imgBarProcessWatchVideo = fill;
    auto* marker = Element(world, &barArea->transform(), "Marker", {0, 0}, {5, 134}, {76, 76});
    // With the pivot at half the width, the x set by SetupFreeRewards is the marker's centre; the
    // milestone items below do the same, so both line up on the bar.
    marker->pivot = {0.5f, 0};
    AddImage(marker, Sprite("roundbutton:blue:128"))->raycastTarget = false;
    screen->txtNumberWatchVideo = AddText(Fill(world, &marker->transform(), "Value"), "0", 38);
    screen->rectPointNumberWatchVideoSpin = marker;
    // The grant happens inside the view, so a table with more than three milestones needs more
    // items here.
    for (int i = 0; i < 3; ++i) {
        auto* item = Element(world, &barArea->transform(), "Item" + std::to_string(i), {0, 0}, {5, 10}, {120, 120});
        item->pivot = {0.5f, 0};
        engine::ui::Image* bg = AddImage(item, Sprite("roundbutton:grey:128"));
        bg->raycastTarget = false;
        auto* iconRect = Element(world, &item->transform(), "Icon", {0.5f, 0.5f}, {0, -4}, {84, 84});
        iconRect->pivot = {0.5f, 0.5f};
        engine::ui::Image* icon = AddImage(iconRect, rewards_art::CoinIcon());
        icon->raycastTarget = false;
        icon->preserveAspect = true;
        auto* countRect = Element(world, &item->transform(), "Spins", {1, 1}, {16, 10}, {64, 48});
        AddImage(countRect, PanelSprite("teal", 64, 48, 16), engine::Color::White(), true)->raycastTarget = false;
        engine::ui::Text* count = AddText(Fill(world, &countRect->transform(), "Value"), "0", 32);
        auto* view = item->gameObject()->AddComponent<ItemFreeReward>();
        view->icon = icon;
        view->imgBg = bg;
        view->txtNumberSpin = count;
        // ItemFreeReward::Init takes the first sprite for an owned prize and the second for one
        // still to be won.
        view->listSprBg = {Sprite("roundbutton:yellow:128"), Sprite("roundbutton:grey:128")};
        screen->listItemFreeSpin.push_back(view);
    }
    controller.LuckeyWheel = screen;
}

}  // namespace game
