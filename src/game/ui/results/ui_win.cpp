/*
 * Shows the victory results and hands out what the match earned. Show() is the single entry: it
 * reads the match into match_, then the bonus fields are derived from it, and the coroutine
 * started last in that chain reads those fields frame by frame until it pays the gold. The order
 * therefore matters, since ShowBonus() and the final fold use whatever ShowStatistic() stored.
 * BuildUiWin() creates the object tree switched off, fills the component's handles and registers
 * the screen with the controller.
 */
#include "game/ui/results/ui_win.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/data/profile.h"
#include "game/data/saturating.h"
#include "game/hud/ui_art.h"
#include "game/ui/menus/popup_rate_game.h"
#include "game/ui/results/results_art.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {
// An empty handle is skipped, so a screen wired with only some of its labels still runs.
void SetText(const engine::Handle<engine::ui::Text>& label, std::string text) {
    if (engine::ui::Text* t = label.Get()) t->text = std::move(text);
}
}  // namespace

void UiWin::OnCreate() {
    if (engine::ui::Button* home = btnHome.Get()) home->onClick.Subscribe([this] { OnClickBtnHome(); }, this);
}

void UiWin::Show(bool _isShown, bool /*isHideMain*/) {
    UICanvas::Show(_isShown, false);
    // Closing ends here: the sound, the bonus and the fold belong to opening alone.
    if (!isShow) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundWin();
    // Must come before ShowBonus() and the fold, which both read the match_ it stores.
    ShowStatistic();
    ShowBonus();
    if (results::ShowRewardOrScheduleRate()) StartCoroutine(IEShowRateGame());
    // Without a match record the screen shows default values and nothing is folded.
    if (match_) results::FoldMatch(*match_);
}

void UiWin::ShowStatistic() {
    match_ = results::ReadMatchStatistic();
    const MatchStatistic shown = match_.value_or(MatchStatistic{});
    SetText(coinText, std::to_string(shown.coin));
    SetText(killsText, std::to_string(shown.kills));
    SetText(lifeTimeText, results::FormatLifeTime(shown.time));
}

void UiWin::ShowBonus() {
    const MatchStatistic shown = match_.value_or(MatchStatistic{});
    timeBonus = shown.time;
    // Widened to 64 bits before multiplying, because the product can pass the int range:
    // 300,000,000 kills give 3,000,000,000, above 2,147,483,647. ClampToInt then brings it back to
    // an int.
    killBonus = ClampToInt(static_cast<std::int64_t>(shown.kills) * 10);
    totalBonus = SaturatingAdd(timeBonus, killBonus);
    // Start the count only after the three fields are set, as the coroutine reads them rather than
    // taking copies.
    StartCoroutine(TweenCoinBonus());
}

int UiWin::BonusAt(int bonus, float t) {
    // A double holds every 32-bit int exactly, so t = 1 gives back the whole bonus; a float would
    // start rounding above 16,777,216. Example: a bonus of 125 at t = 0.5 is 62.5 and shows 62.
    const double f = std::clamp(static_cast<double>(t), 0.0, 1.0);
    return static_cast<int>(static_cast<double>(bonus) * f);
}

// Each label is truncated on its own, so midway the total can differ from the sum of the two
// lines. With bonuses 15 and 30 at t = 0.25 they show 3 and 7, while the total of 45 shows 11. At
// t = 1 they agree unless the total was capped.
void UiWin::ShowBonusTexts(float t) {
    SetText(txtTimeBonus, std::to_string(BonusAt(timeBonus, t)));
    SetText(txtKillBonus, std::to_string(BonusAt(killBonus, t)));
    SetText(txtTotalBonus, std::to_string(BonusAt(totalBonus, t)));
}

engine::Routine UiWin::TweenCoinBonus() {
    float t = 0;
    // Waits once before adding any time, so the frame that opened the screen does not use up part
    // of the count.
    co_await engine::NextFrame();
    for (;;) {
        t += engine::Time::DeltaTime();
        ShowBonusTexts(t);
        if (t < 1) {
            co_await engine::NextFrame();
            continue;
        }
        ShowBonusTexts(1);
        // Pays the stored total, not a number read from a label. The co_return right after it
        // keeps this to one payment per run of the coroutine.
        if (GameManager* gm = GameManager::Instance()) gm->Profile().AddGold(totalBonus, "mode_coop_bonus");
        co_return;
    }
}

// Not a coroutine itself: it passes on the routine made by PopupRateGame, which Show() then starts
// on this screen.
engine::Routine UiWin::IEShowRateGame() { return PopupRateGame::IEShowAfterMatch(); }

// The callback captures nothing, so it does not depend on this screen once it has been hidden.
void UiWin::OnClickBtnHome() {
    Show(false, true);
    // The reward track counts the match first; its Continue goes home.
    results::AfterRewardTrack([] { results::GoHome(); });
}

// --- building ---------------------------------------------------------------------------------

void BuildUiWin(engine::World& world, UiController& controller) {
    using namespace ui_art;
    namespace ra = results_art;
    engine::GameObject* screens = controller.Screens.Get();
    if (!screens) {
        engine::Log::Error("BuildUiWin: the controller has no Screens object");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "UiWin");
    // Kept inactive while it is built: OnCreate() subscribes to Home only if btnHome is already
    // set.
    root->gameObject()->SetActive(false);
    engine::Transform* t = &root->transform();
    AddImage(root, {}, engine::Color{0.05f, 0.06f, 0.16f, 0.93f});
    AddImage(Element(world, t, "Glow", {0.5f, 0}, {0, 140}, {1100, 640}), Sprite("glow:256"),
             engine::Color::FromRGBA8(0xFF, 0xC8, 0x3D, 110))
        ->raycastTarget = false;

    // Clear of the top bar's buttons above it and of the banner below the Home button.
    auto* ribbon = Element(world, t, "Title", {0.5f, 0}, {0, 170}, {620, 130});
    AddImage(ribbon, PanelSprite("teal", 480, 120), engine::Color::White(), true)->raycastTarget = false;
    AddText(Fill(world, &ribbon->transform(), "Text"), "VICTORY!", 84, ra::kGold);
    AddImage(Element(world, t, "Trophy", {0.5f, 0}, {0, 320}, {200, 200}), Sprite("icon:trophy:256"))->raycastTarget =
        false;
    AddText(Element(world, t, "Subtitle", {0.5f, 0}, {0, 528}, {900, 64}), "Your team wins!", 50, ra::kCream);

    constexpr float kCardW = 900;
    auto* card = Element(world, t, "Stats", {0.5f, 0}, {0, 612}, {kCardW, 420});
    AddImage(card, PanelSprite("cream", 480, 360), engine::Color::White(), true)->raycastTarget = false;
    engine::Transform* c = &card->transform();
    ra::StatRow coins = ra::MakeStatRow(world, c, "CoinSection", Sprite("coin:96"), "Coins", 26, kCardW - 70);
    ra::StatRow kills = ra::MakeStatRow(world, c, "KillsSection", ra::KillsIcon(), "Kills", 154, kCardW - 70);
    ra::StatRow time = ra::MakeStatRow(world, c, "LifeTimeSection", ra::ClockIcon(), "Time", 282, kCardW - 70);

    // The bonus: two lines and their total, counted up.
    auto* bonus = Element(world, t, "Bonus", {0.5f, 0}, {0, 1070}, {kCardW, 420});
    AddImage(bonus, PanelSprite("dark", 360, 200), engine::Color::White(), true)->raycastTarget = false;
    engine::Transform* b = &bonus->transform();
    AddText(Element(world, b, "Caption", {0.5f, 0}, {0, 20}, {kCardW - 60, 70}), "COOP BONUS", 52, ra::kGold);
    // Adds one bonus line and returns its number label, which starts at "0" until the count writes
    // to it. The number is 6 larger than its caption, so a line of size 50 gets a 56 number and
    // Total gets 66.
    auto line = [&](std::string name, std::string caption, float y, float size) {
        AddText(Element(world, b, name + "Caption", {0, 0}, {50, y}, {460, 90}), std::move(caption), size, ra::kCream,
                true, engine::ui::TextAnchor::MiddleLeft);
        AddImage(Element(world, b, name + "Coin", {1, 0}, {-50, y + 8}, {74, 74}), Sprite("coin:96"))->raycastTarget =
            false;
        engine::ui::Text* value = AddText(Element(world, b, name, {1, 0}, {-140, y}, {360, 90}), "0", size + 6,
                                          engine::Color::White(), true, engine::ui::TextAnchor::MiddleRight);
        return value;
    };
    // These locals are labels, not the int fields of the same names in UiWin; they go into the txt
    // handles below.
    engine::ui::Text* timeBonus = line("TimeBonus", "Time bonus", 100, 50);
    engine::ui::Text* killBonus = line("KillBonus", "Kill bonus", 195, 50);
    AddImage(Element(world, b, "Rule", {0.5f, 0}, {0, 298}, {kCardW - 100, 6}), {}, engine::Color{1, 1, 1, 0.3f})
        ->raycastTarget = false;
    engine::ui::Text* total = line("TotalBonus", "Total", 310, 60);
    total->color = ra::kGold;

    engine::ui::Button* home =
        ra::ActionButton(world, t, "BtnHome", "blue", "home", "HOME", {0.5f, 0}, {0, 1580}, {520, 150});

    auto* screen = root->gameObject()->AddComponent<UiWin>();
    screen->btnHome = home;
    screen->coinText = coins.value;
    screen->CoinSection = coins.row;
    screen->killsText = kills.value;
    screen->KillsSection = kills.row;
    screen->lifeTimeText = time.value;
    screen->LifeTimeSection = time.row;
    screen->txtTimeBonus = timeBonus;
    screen->txtKillBonus = killBonus;
    screen->txtTotalBonus = total;
    controller.UiWin = screen;
}

}  // namespace game
