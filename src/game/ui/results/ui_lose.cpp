/*
 * Shows how a finished match went and leads the player on to home or a retry. Show opens the
 * screen, then ShowStatistic reads the match into match_ and fills the labels, LoadRankAndButton
 * sets the place, sections and buttons for the mode, and FoldMatch counts the same match last.
 * Home and Retry close the screen and pass their real action to the reward track, which comes in
 * between. The builder makes the tree inactive and sets the component's handles before it can be
 * shown.
 */
#include "game/ui/results/ui_lose.h"

#include "engine/log.h"
#include "engine/ui/text_format.h"
#include "engine/world.h"
#include "game/ads/game_ads.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/data/profile.h"
#include "game/hud/coin_board.h"
#include "game/hud/score_board.h"
#include "game/hud/ui_art.h"
#include "game/match/gameplay_manager.h"
#include "game/ui/menus/popup_rate_game.h"
#include "game/ui/results/results_art.h"
#include "game/ui/results/upgrade_endgame.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

// This helper and the ones below skip an empty handle, so a screen built without some part still
// shows the others.
void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void SetButtonShown(const engine::Handle<engine::ui::Button>& button, bool shown) {
    if (engine::ui::Button* b = button.Get()) b->gameObject()->SetActive(shown);
}

// Home beside Retry, or centred when Retry is not offered.
void PlaceHome(const engine::Handle<engine::ui::Button>& home, bool besideRetry) {
    // The x is measured from the screen's middle: -235 beside Retry, 0 alone. Only x is written,
    // so the height set by the builder stays.
    engine::ui::Button* b = home.Get();
    if (engine::ui::RectTransform* rect = b ? b->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr)
        rect->anchoredPosition.x = besideRetry ? UiLose::kHomeBesideRetryX : 0;
}

void SetText(const engine::Handle<engine::ui::Text>& label, std::string text) {
    if (engine::ui::Text* t = label.Get()) t->text = std::move(text);
}

// Treasure matches of players below this level end with an interstitial.
constexpr int kTreasureAdsBelowLevel = 8;

}  // namespace

// The mode decides which board type to expect. A missing board or one of another type makes the
// cast null and leaves rank at 0, which ends in the warning and an empty result, as does a board
// that gives 0; Coop and Event return empty without a warning.
std::optional<int> PlaceOnBoard(const MatchController* gameplay, GameplayMode mode) {
    LeaderBoard* board = gameplay ? gameplay->LeaderBoard.Get() : nullptr;
    int rank = 0;
    if (mode == GameplayMode::Endless || mode == GameplayMode::Time) {
        if (auto* scores = dynamic_cast<ScoreBoard*>(board)) rank = scores->PlayerRank();
    } else if (mode == GameplayMode::Treasure) {
        if (auto* coins = dynamic_cast<CoinBoard*>(board)) rank = coins->PlayerRank();
    } else {
        return std::nullopt;
    }
    if (rank <= 0) {
        engine::Log::Warning("Lose screen: the match's board does not rank the player; the place is not shown");
        return std::nullopt;
    }
    return rank;
}

void UiLose::OnCreate() {
    if (engine::ui::Button* home = btnHome.Get()) home->onClick.Subscribe([this] { OnClickBtnHome(); }, this);
    if (engine::ui::Button* retry = btnRetry.Get()) retry->onClick.Subscribe([this] { OnClickBtnRetry(); }, this);
    if (engine::ui::Button* watch = btnWatch.Get()) watch->onClick.Subscribe([this] { OnClickBtnWatch(); }, this);
}

void UiLose::OnClickBtnWatch() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
    // The offer is asked again because it may have lapsed since Show placed the button. Each
    // std::function is tested before its call, as calling an empty one throws.
    if (watchOffer.available && watchOffer.available() && watchOffer.watch) watchOffer.watch();
}

void UiLose::Show(bool _isShown, bool /*isHideMain*/) {
    UICanvas::Show(_isShown, false);
    // Closing stops here, so the sound, the ads and the counting of the match belong to opening
    // alone.
    if (!isShow) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundWin();
    ShowStatistic();
    // Has to run before FoldMatch, which can raise the player level: a level 7 player whose match
    // brings level 8 still counts as below 8 for the Treasure interstitial.
    LoadRankAndButton();
    SetButtonShown(btnWatch, watchOffer.available && watchOffer.available());
    if (results::ShowRewardOrScheduleRate()) StartCoroutine(IEShowRateGame());
    if (game::UiUpgradeEndgame* strip = UiUpgradeEndgame.Get()) strip->Init();
    if (match_) results::FoldMatch(*match_);
}

void UiLose::ShowStatistic() {
    // Replaces the earlier value even when nothing is read, so an old match cannot be counted
    // again; the labels then show a default MatchStatistic.
    match_ = results::ReadMatchStatistic();
    const MatchStatistic shown = match_.value_or(MatchStatistic{});
    SetText(scoreText, engine::ui::FormatNumber(shown.score));
    SetText(coinText, std::to_string(shown.coin));
    SetText(killsText, std::to_string(shown.kills));
    SetText(lifeTimeText, results::FormatLifeTime(shown.time));
}

void UiLose::LoadRankAndButton() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    const GameplayMode mode = gm->currentGameMode;
    switch (mode) {
        case GameplayMode::Endless:
        case GameplayMode::Time:
        case GameplayMode::Treasure: {
            // True for Endless and Time, false for Treasure. This one flag picks score or coins,
            // offers Retry and moves Home, which stands alone in Treasure.
            const bool scored = mode != GameplayMode::Treasure;
            if (scored) gm->retry = true;
            SetShown(ScoreSection, scored);
            SetShown(CoinSection, !scored);
            if (std::optional<int> place = PlaceOnBoard(results::CurrentGameplay(), mode))
                SetText(rankText, std::to_string(*place));
            else
                SetText(rankText, "-");
            SetButtonShown(btnHome, true);
            SetButtonShown(btnRetry, scored);
            PlaceHome(btnHome, scored);
            // A Treasure player at level 7 gets the interstitial, one at level 8 does not; the
            // Coop case below asks for it at any level.
            if (!scored && ProfileHelper::GetPlayerLevel() < kTreasureAdsBelowLevel) ShowInterAds("end_game_treasure");
            break;
        }
        case GameplayMode::Coop:
            // The team panel ranks no player: no place, and never an earlier match's.
            SetText(rankText, "-");
            SetShown(CoinSection, true);
            SetShown(ScoreSection, false);
            SetButtonShown(btnHome, true);
            SetButtonShown(btnRetry, false);
            PlaceHome(btnHome, false);
            ShowInterAds("end_game_treasure");
            break;
        // Event changes nothing: place, sections and buttons keep the state from the build or the
        // last show.
        case GameplayMode::Event: break;
    }
}

engine::Routine UiLose::IEShowRateGame() { return PopupRateGame::IEShowAfterMatch(); }

void UiLose::OnClickBtnHome() {
    // Show(false) returns right after the base call, so closing does not read or count the match a
    // second time.
    Show(false, true);
    // The reward track counts the match first; its Continue goes home.
    results::AfterRewardTrack([] { results::GoHome(); });
}

void UiLose::OnClickBtnRetry() {
    Show(false, true);
    // The reward track counts the match first; its Continue retries.
    results::AfterRewardTrack([] { Retry(); });
}

void UiLose::Retry() {
    if (GameManager* gm = GameManager::Instance()) {
        ShowInterAds("end_game_lose");
        gm->LoadLevel();
        // The retried match starts by itself once the level is up, without the mode selection
        // that counts the other games: it is a game played all the same.
        ProfileHelper::SetGamesPlayed(ProfileHelper::GetGamesPlayed() + 1);
    }
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
}

// --- building ---------------------------------------------------------------------------------

void BuildUiLose(engine::World& world, UiController& controller) {
    using namespace ui_art;
    namespace ra = results_art;
    engine::GameObject* screens = controller.Screens.Get();
    if (!screens) {
        engine::Log::Error("BuildUiLose: the controller has no Screens object");
        return;
    }
    engine::ui::RectTransform* root = Fill(world, &screens->transform(), "UiLose");
    // Switched off while it is built: the screen binds its buttons when first shown.
    root->gameObject()->SetActive(false);
    engine::Transform* t = &root->transform();
    AddImage(root, {}, engine::Color{0.05f, 0.06f, 0.16f, 0.95f});
    AddImage(Element(world, t, "Glow", {0.5f, 0}, {0, 150}, {1100, 560}), Sprite("glow:256"),
             engine::Color::FromRGBA8(0x4D, 0x96, 0xFF, 90))
        ->raycastTarget = false;

    // Clear of the top bar's buttons above it and of the banner below the screen's buttons.
    auto* ribbon = Element(world, t, "Title", {0.5f, 0}, {0, 170}, {620, 130});
    AddImage(ribbon, PanelSprite("teal", 480, 120), engine::Color::White(), true)->raycastTarget = false;
    AddText(Fill(world, &ribbon->transform(), "Text"), "RESULTS", 78, engine::Color::White());

    // The place: a gold medal with the number.
    AddText(Element(world, t, "PlaceCaption", {0.5f, 0}, {0, 318}, {600, 56}), "YOUR PLACE", 44, ra::kCream);
    auto* medal = Element(world, t, "Place", {0.5f, 0}, {0, 378}, {210, 210});
    AddImage(medal, Sprite("roundbutton:yellow:256"))->raycastTarget = false;
    AddImage(Element(world, &medal->transform(), "Trophy", {0, 0}, {-130, 0}, {120, 120}), Sprite("icon:trophy:128"))
        ->raycastTarget = false;
    // The number keeps inside the medal's face: a three-digit place shrinks rather than spill
    // over the rim.
    engine::ui::Text* rank = AddText(
        Element(world, &medal->transform(), "Rank", {0.5f, 0.5f}, {0, -8}, UiLose::kPlaceTextSize), "-", 96, ra::kInk);
    // The font may shrink from 96 down to 36 to fit the 124 by 84 box; with wrap off the digits
    // stay on one line.
    rank->bestFit = true;
    rank->minFontSize = 36;
    rank->wrap = false;

    // The match's numbers.
    constexpr float kCardW = 900;
    auto* card = Element(world, t, "Stats", {0.5f, 0}, {0, 612}, {kCardW, 420});
    AddImage(card, PanelSprite("cream", 480, 360), engine::Color::White(), true)->raycastTarget = false;
    engine::Transform* c = &card->transform();
    ra::StatRow score = ra::MakeStatRow(world, c, "ScoreSection", Sprite("icon:star:96"), "Score", 26, kCardW - 70);
    // Shares y 26 with the score row, because LoadRankAndButton shows one of the two and hides the
    // other in every mode but Event. The rows below follow at steps of 128: 154 and 282.
    ra::StatRow coins = ra::MakeStatRow(world, c, "CoinSection", Sprite("coin:96"), "Coins", 26, kCardW - 70);
    ra::StatRow kills = ra::MakeStatRow(world, c, "KillsSection", ra::KillsIcon(), "Kills", 154, kCardW - 70);
    ra::StatRow time = ra::MakeStatRow(world, c, "LifeTimeSection", ra::ClockIcon(), "Time", 282, kCardW - 70);

    // The card ends at 612 + 420 = 1032, so the strip starts 20 below it.
    UiUpgradeEndgame* strip = BuildUpgradeEndgame(world, t, 1052);

    // Home and Retry are placed 470 apart and each is 440 wide, which leaves a gap of 30 between
    // them. PlaceHome moves Home later.
    engine::ui::Button* home = ra::ActionButton(world, t, "BtnHome", "blue", "home", "HOME", {0.5f, 0},
                                                {UiLose::kHomeBesideRetryX, 1600}, {440, 140});
    engine::ui::Button* retry =
        ra::ActionButton(world, t, "BtnRetry", "green", "retry", "RETRY", {0.5f, 0}, {235, 1600}, {440, 140});

    // Watch: the last seconds before the death, again (shown only when they can be played),
    // right of the place medal, clear of the stats and the upgrade strip.
    engine::ui::Button* watch =
        ra::ActionButton(world, t, "BtnWatch", "orange", "video", "WATCH", {0.5f, 0}, {330, 423}, {380, 110});

    // Added while the root is inactive, so the handles below are set before OnCreate binds the
    // buttons; a button still empty at that point would get no click handler.
    auto* screen = root->gameObject()->AddComponent<UiLose>();
    screen->btnHome = home;
    screen->btnWatch = watch;
    screen->btnRetry = retry;
    screen->backButton = screen->btnHome;  // Escape / B goes home
    screen->rankText = rank;
    screen->scoreText = score.value;
    screen->ScoreSection = score.row;
    screen->coinText = coins.value;
    screen->CoinSection = coins.row;
    screen->killsText = kills.value;
    screen->KillsSection = kills.row;
    screen->lifeTimeText = time.value;
    screen->LifeTimeSection = time.row;
    screen->UiUpgradeEndgame = strip;
    controller.UiLose = screen;
}

}  // namespace game
