// Whole runs through the real screens, headless, driven by scripted taps and keys: the lobby's
// Play, the mode selection (and the Coop role selection), the match, the player's worm steered
// into the arena's bound, the revive offer paid with gold, a second death, "No, thanks", the lose
// screen and Home back to the lobby; a Coop match won by the player's team; and the lose screen's
// Retry starting the next Time match at once. After each run the stored statistics must be what
// the run implies.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../game/scenes/game_world.h"
#include "engine/settings_store.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_format.h"
#include "game/support/fresh_services.h"
#include "game/data/profile.h"
#include "game/hud/team_progress.h"
#include "game/match/gameplay_manager.h"
#include "game/match/gameplay_modes.h"
#include "game/rewards/level_rewards.h"
#include "game/scripting/script_runner.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/ui/lobby/ui_select_mode.h"
#include "game/ui/results/match_results.h"
#include "game/ui/results/ui_lose.h"
#include "game/ui/results/ui_win.h"
#include "game/ui/revive/popup_last_chance.h"
#include "game/ui/ui_controller.h"
#include "game/worm/worm_manager.h"
#include "sdk/services_config.h"

using game::GameState;
using game::GameplayMode;

namespace {

constexpr int kStartGold = 2500;
// Enough that a match's positive score levels the player up once: the level-up is part of the
// fold the lose screen does.
constexpr int kStartAccumulated = 19990;

const std::string kScreens = "Canvas/Screens/";
const std::string kPlay = kScreens + "UiMainLobby/Play";
const std::string kOffer = kScreens + "PopupLastChance";
const std::string kReviveGold = kOffer + "/Panel/ReviveCoin";
const std::string kSkip = kOffer + "/Skip";
const std::string kLose = kScreens + "UiLose";
const std::string kWin = kScreens + "UiWin";
const std::string kTrackContinue = kScreens + "PopupShowRewards/Panel/Continue";
// The start-up loading screen covers the lobby, and takes its taps, for its first five seconds.
const std::string kLoadingGone = "waithidden LoadingStartCanvas/LoadingStart 8\n";

// A tap as a player gives it: a full-screen ad in the way (an interstitial after a match) is
// waited out first; the phone services close shown ads by themselves in these runs.
std::string Tap(const std::string& path) { return "waithidden SdkAdOverlay/FullScreenAd 8\nclick " + path + "\n"; }

// Home or Retry first shows the reward track's progress; Continue goes on with the choice.
std::string PastTrack() { return "waitshown " + kTrackContinue + " 3\n" + Tap(kTrackContinue); }

std::string ModeCard(GameplayMode mode) {
    return kScreens + "UISelectMode/Panel/Modes/" + std::string(game::ToString(mode));
}

// Lobby -> Play -> the mode's card (-> a Coop role) -> IN_GAME.
std::string ToMatch(GameplayMode mode, const std::string& role = "TeamA/Role0") {
    std::string s = "waitstate LOBBY 5\n" + kLoadingGone + "waitshown " + kPlay + " 2\n" + Tap(kPlay) +  //
                    "waitshown " + ModeCard(mode) + " 2\nwait 0.3\n" +  // the panel pops in
                    Tap(ModeCard(mode));
    if (mode == GameplayMode::Coop) {
        const std::string path = kScreens + "UISelectRole/" + role;
        s += "waitshown " + path + " 2\n" + Tap(path);
    }
    return s + "waitstate IN_GAME 2\n";
}

// Holds KEY until the worm dies on the bound (or on a bot) and the revive offer opens.
std::string DieHolding(const std::string& key) {
    return "keydown " + key + "\nwaitshown " + kOffer + " 25\nkeyup " + key + "\n";
}

struct Observed {
    std::vector<GameState> states;
    int offers = 0;
    std::vector<int> goldAtOffer;
    std::vector<bool> goldReviveOffered;  // the 2000-gold button interactable as the offer opened
    int loseShows = 0;
    int winShows = 0;
    // The player worm's numbers and the match time as the result screen opened. The match clock
    // is the wall clock, so a headless run (faster than real time) counts the real seconds it took.
    int score = 0, coins = 0, kills = 0, time = 0;
    std::string killsText, scoreText, coinText;
    bool aliveInRevive = false;
};

game::GameplayManager* Gameplay() { return dynamic_cast<game::GameplayManager*>(game::results::CurrentGameplay()); }

bool Shown(game_test::GameWorld& g, const std::string& path) {
    engine::GameObject* o = game::scripting::FindByPath(g.world, path);
    return o && o->activeInHierarchy();
}

// Runs `script` to its end while `observed` collects what the screens did, frame by frame.
void Play(game_test::GameWorld& g, const std::string& script, Observed& observed, double seconds,
          const std::function<void()>& eachFrame = {}) {
    game::scripting::ScriptRunner runner(g.world, game::scripting::ParseScript(script));
    ASSERT_EQ(runner.script().malformedLines, 0);
    bool offerWasShown = false, loseWasShown = false, winWasShown = false;
    auto record = [&] {
        game::GameplayManager* gameplay = Gameplay();
        game::WormManager* worm = gameplay ? gameplay->playerManager.Get() : nullptr;
        if (!worm) return;
        observed.score = worm->WormStatistic.Score();
        observed.coins = worm->WormStatistic.Coin();
        observed.kills = worm->WormStatistic.Kills;
        observed.time = std::max(0, gameplay->GetTotalTimePlay());
    };
    g.beforeFrame = [&] {
        runner.BeforeFrame();
        game::GameManager* gm = g.Gm();
        if (gm->GameStateController().HasState() && (observed.states.empty() || observed.states.back() != g.State()))
            observed.states.push_back(g.State());
        game::UiController* ui = gm->uiController.Get();
        if (game::PopupLastChance* offer = ui->PopupLastChance.Get(); offer && offer->gameObject()->activeInHierarchy()) {
            if (!offerWasShown) {
                ++observed.offers;
                observed.goldAtOffer.push_back(gm->Profile().GetGold());
                observed.goldReviveOffered.push_back(offer->btnReviveCoin.Get()->interactable);
            }
            offerWasShown = true;
        } else {
            offerWasShown = false;
        }
        if (g.State() == GameState::REVIVE) {
            game::GameplayManager* gameplay = Gameplay();
            observed.aliveInRevive |= gameplay && gameplay->playerManager &&
                                      gameplay->playerManager.Get()->gameObject()->activeInHierarchy();
        }
        const bool lose = Shown(g, kLose);
        if (lose && !loseWasShown) {
            ++observed.loseShows;
            record();
            game::UiLose* screen = ui->UiLose.Get();
            observed.killsText = screen->killsText.Get()->text;
            observed.scoreText = screen->scoreText.Get()->text;
            observed.coinText = screen->coinText.Get()->text;
        }
        loseWasShown = lose;
        const bool win = Shown(g, kWin);
        if (win && !winWasShown) {
            ++observed.winShows;
            record();
        }
        winWasShown = win;
        if (eachFrame) eachFrame();
    };
    const bool done = g.RunUntil([&] { return runner.Done(); }, seconds);
    g.beforeFrame = nullptr;
    // What went wrong, in the game's own words.
    std::string warnings;
    for (const engine::LogCapture::Line& line : g.log.Lines())
        if (line.level >= engine::LogLevel::Warning) warnings += "\n  " + line.text;
    ASSERT_TRUE(done) << "the script stopped at step " << runner.StepsRun() << warnings;
    EXPECT_EQ(runner.TimedOutWaits(), 0) << warnings;
    EXPECT_EQ(runner.FailedSteps(), 0) << warnings;
    EXPECT_FALSE(g.log.Contains("something else lies over"))
        << "a tap landed on another screen than its button" << warnings;
}

// A store with the gold for one revive ("GOLD", as the game keeps it).
std::unique_ptr<engine::SettingsStore> StartingStore() {
    auto store = engine::MakeMemorySettingsStore();
    store->SetInt("GOLD", kStartGold);
    return store;
}

using game_test::FreshServices;

// The game with StartingStore's gold and a score just short of the first level-up.
struct Game {
    FreshServices services;
    std::unique_ptr<engine::SettingsStore> store = StartingStore();
    game_test::GameWorld g{store.get()};
    Game() { game::ProfileHelper::SetAccumulatedScore(kStartAccumulated); }
};

// The lifetime statistics after one match that scored `score` etc., starting from StartingStore.
void ExpectFolded(const Observed& o, int gamesPlayed) {
    using game::ProfileHelper;
    EXPECT_EQ(ProfileHelper::GetGamesPlayed(), gamesPlayed);
    EXPECT_EQ(ProfileHelper::GetBestScore(), std::max(0, o.score));
    EXPECT_EQ(ProfileHelper::GetCumulativeKills(), o.kills);
    EXPECT_EQ(ProfileHelper::GetTotalPlayTime(), o.time);
    EXPECT_EQ(ProfileHelper::GetBestSurvivalTime(), o.time);
    EXPECT_EQ(game::GameManager::Instance()->PlayerDataManager().GetSaveCoin(), o.coins)
        << "the egg bank holds the match's coins";
    const int total = kStartAccumulated + o.score;
    const int threshold = ProfileHelper::GetLevelThreshold(1);
    if (total > threshold) {
        EXPECT_EQ(ProfileHelper::GetPlayerLevel(), 2);
        EXPECT_EQ(ProfileHelper::GetAccumulatedScore(), total - threshold);
        // The level start after Home showed the level-up on the level-reward track, which clears it.
        EXPECT_EQ(engine::Prefs::GetInt("LevelUpEvent", 0), 0) << "the level-up was shown";
        EXPECT_TRUE(game::GameManager::Instance()->uiController.Get()->UiProgressReward.Get()->IsShow());
    } else {
        EXPECT_EQ(ProfileHelper::GetPlayerLevel(), 1);
        EXPECT_EQ(ProfileHelper::GetAccumulatedScore(), total);
    }
}

class ScreenFlow : public ::testing::TestWithParam<GameplayMode> {};

TEST_P(ScreenFlow, DeathReviveForGoldDeathSkipLoseScreenHome) {
    const GameplayMode mode = GetParam();
    Game run;
    game_test::GameWorld& g = run.g;
    Observed o;
    // Right into the bound; after the revive (near where it died, shielded for 3 s) across the
    // arena into the bound on the other side.
    Play(g,
         ToMatch(mode) + DieHolding("Right") + Tap(kReviveGold) +   //
             "waitstate REVIVE 1\nwaithidden " + kOffer + " 1\n" +  // the offer closes with the revive
             DieHolding("Left") + Tap(kSkip) +                      //
             "waitshown " + kLose + " 1\nwait 0.5\n" + Tap(kLose + "/BtnHome") + PastTrack() +
             // A level-up opens the level-reward track once Home's end-of-match ad is gone.
             "waitstate LOBBY 5\nwaitshown " + kPlay + " 2\nwaithidden SdkAdOverlay/FullScreenAd 8\n",
         o, 90);
    if (HasFatalFailure()) return;
    game::GameManager* gm = g.Gm();

    EXPECT_EQ(gm->currentGameMode, mode);
    EXPECT_EQ(o.states, (std::vector<GameState>{GameState::LOBBY, GameState::IN_GAME, GameState::END_GAME,
                                                GameState::REVIVE, GameState::END_GAME, GameState::LOBBY}));
    EXPECT_TRUE(o.aliveInRevive) << "the paid revive brought the worm back";
    // Two deaths, two offers; the second one finds too little gold for another paid revive.
    ASSERT_EQ(o.offers, 2);
    EXPECT_EQ(o.goldAtOffer[0], kStartGold);
    EXPECT_TRUE(o.goldReviveOffered[0]);
    EXPECT_EQ(o.goldAtOffer[1], kStartGold - game::PopupLastChance::kReviveGold + o.coins)
        << "the revive took exactly 2000; coins picked up pay at once";
    EXPECT_FALSE(o.goldReviveOffered[1]);
    EXPECT_EQ(gm->Profile().GetGold(), kStartGold - game::PopupLastChance::kReviveGold + o.coins);

    // The lose screen once, with this match's numbers.
    EXPECT_EQ(o.loseShows, 1);
    EXPECT_EQ(o.killsText, std::to_string(o.kills));
    if (mode == GameplayMode::Endless || mode == GameplayMode::Time)
        EXPECT_EQ(o.scoreText, engine::ui::FormatNumber(o.score));
    else
        EXPECT_EQ(o.coinText, std::to_string(o.coins));
    ExpectFolded(o, 1);
    EXPECT_FALSE(gm->retry) << "Home leaves no retry behind";
    EXPECT_TRUE(Shown(g, kScreens + "UiMainLobby"));
    EXPECT_FALSE(Shown(g, kLose));
    EXPECT_EQ(gm->playTimes, 2) << "Home loaded the level again";
    // The free first try of Treasure and Coop is used up; Endless and Time never touch the flags.
    EXPECT_EQ(engine::Prefs::GetInt(game::kTreasureFirstTimeKey, 0), mode == GameplayMode::Treasure ? 1 : 0);
    EXPECT_EQ(engine::Prefs::GetInt(game::kCoopFirstTimeKey, 0), mode == GameplayMode::Coop ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, ScreenFlow,
                         ::testing::Values(GameplayMode::Endless, GameplayMode::Time, GameplayMode::Treasure,
                                           GameplayMode::Coop),
                         [](const ::testing::TestParamInfo<GameplayMode>& p) {
                             return std::string(game::ToString(p.param));
                         });

TEST(ScreenFlowCoop, TheTeamPassingTheLimitWinsAndTheBonusIsPaid) {
    Game run;
    game_test::GameWorld& g = run.g;
    Observed o;
    // The player joins team B. The made-up players' points come in far too slowly for a test, so
    // once the panel is up one of team B's players (odd places) is given the limit at a stroke.
    bool pushed = false;
    int playerTeam = -1;
    engine::Transform* playerTeamObject = nullptr;
    engine::Transform* teamBObject = nullptr;
    auto push = [&] {
        if (pushed) return;
        game::GameplayManager* gameplay = Gameplay();
        auto* coop = dynamic_cast<game::GameplayCoop*>(gameplay);
        auto* panel = gameplay ? dynamic_cast<game::TeamProgress*>(gameplay->LeaderBoard.Get()) : nullptr;
        if (!coop || !panel || panel->playerScores.size() < 2 || !coop->playerManager) return;
        panel->playerScores[1]->score += game::TeamProgress::kTeamLimit;
        pushed = true;
        playerTeam = panel->playerTeam;
        playerTeamObject = coop->playerManager.Get()->transform().parent();
        teamBObject = coop->botParent ? coop->botParent.Get()->transform().GetChild(1) : nullptr;
    };
    Play(g,
         ToMatch(GameplayMode::Coop, "TeamB/Role1") + "waitshown " + kWin +
             " 5\nwait 1.5\n" +  // the bonus counts up for a second, then it is paid
             Tap(kWin + "/BtnHome") + PastTrack() + "waitstate LOBBY 5\nwaitshown " + kPlay + " 2\n",
         o, 30, push);
    if (HasFatalFailure()) return;
    game::GameManager* gm = g.Gm();
    ASSERT_TRUE(pushed);
    EXPECT_EQ(playerTeam, 1) << "the role picked team B";
    ASSERT_NE(teamBObject, nullptr);
    EXPECT_EQ(playerTeamObject, teamBObject) << "the player's worm plays under team B's object";
    EXPECT_EQ(o.states,
              (std::vector<GameState>{GameState::LOBBY, GameState::IN_GAME, GameState::END_GAME, GameState::LOBBY}));
    EXPECT_EQ(o.offers, 0);
    EXPECT_EQ(o.loseShows, 0);
    EXPECT_EQ(o.winShows, 1);
    const int bonus = o.time + o.kills * 10;
    EXPECT_EQ(gm->Profile().GetGold(), kStartGold + o.coins + bonus)
        << "coins as picked up, then the time and kill bonus";
    ExpectFolded(o, 1);
    EXPECT_EQ(gm->DataLevel().levelType, game::LevelType::NormalLevel) << "a win moves the level record on";
    EXPECT_EQ(engine::Prefs::GetInt(game::kCoopFirstTimeKey, 0), 1);
}

TEST(ScreenFlowRetry, RetryOnTheTimeLoseScreenStartsTheNextMatchAtOnce) {
    Game run;
    game_test::GameWorld& g = run.g;
    Observed first;
    Play(g, ToMatch(GameplayMode::Time) + DieHolding("Right") + Tap(kSkip) + "waitshown " + kLose + " 1\nwait 0.5\n",
         first, 40);
    if (HasFatalFailure()) return;
    game::GameManager* gm = g.Gm();
    ASSERT_TRUE(Shown(g, kLose + "/BtnRetry")) << "Time offers Retry";
    EXPECT_TRUE(gm->retry);
    game::GameplayManager* firstMatch = Gameplay();

    // Retry: the level loads again and the next Time match starts by itself; the lobby and the
    // mode selection never show in between. The interstitial Retry asks for holds the new match
    // (behind its start cover) until it closes by itself, three seconds on.
    Observed second;
    bool lobbySeen = false;
    Play(g, Tap(kLose + "/BtnRetry") + PastTrack() + "waitstate IN_GAME 5\nwait 4.5\n", second, 10,
         [&] { lobbySeen |= Shown(g, kScreens + "UiMainLobby") || Shown(g, kScreens + "UISelectMode"); });
    if (HasFatalFailure()) return;
    EXPECT_FALSE(lobbySeen);
    EXPECT_EQ(second.states, (std::vector<GameState>{GameState::END_GAME, GameState::IN_GAME}));
    EXPECT_EQ(gm->currentGameMode, GameplayMode::Time);
    EXPECT_FALSE(gm->retry) << "the retry is used up once the match starts";
    EXPECT_EQ(gm->playTimes, 2);
    game::GameplayManager* secondMatch = Gameplay();
    ASSERT_NE(secondMatch, nullptr);
    EXPECT_NE(secondMatch, firstMatch) << "a fresh match in the reloaded level";
    ASSERT_TRUE(secondMatch->playerManager);
    EXPECT_TRUE(secondMatch->playerManager.Get()->gameObject()->activeInHierarchy());
    EXPECT_EQ(secondMatch->playerManager.Get()->WormStatistic.Score(), 0) << "the new match starts from nothing";

    // The retried match ends like any other: this time Home goes back to the lobby and stays there.
    Observed third;
    Play(g,
         DieHolding("Left") + Tap(kSkip) + "waitshown " + kLose + " 1\n" +
             // From the second level load on the result screen asks once for a rating: skipped.
             "waitshown PopupRateGame/Card/Skip 1\n" + Tap("PopupRateGame/Card/Skip") +
             "waithidden PopupRateGame/Card 1\n" + Tap(kLose + "/BtnHome") + PastTrack() +
             "waitstate LOBBY 5\nwaitshown " + kPlay + " 2\nwait 0.5\n",
         third, 40);
    if (HasFatalFailure()) return;
    EXPECT_EQ(g.State(), GameState::LOBBY) << "Home after a retried match does not retry again";
    EXPECT_EQ(game::ProfileHelper::GetCumulativeKills(), first.kills + third.kills);
    EXPECT_EQ(game::ProfileHelper::GetTotalPlayTime(), first.time + third.time);
    EXPECT_EQ(game::ProfileHelper::GetBestScore(), std::max({0, first.score, third.score}));
    EXPECT_EQ(game::ProfileHelper::GetGamesPlayed(), 2) << "the retried match is a game played too";
    EXPECT_EQ(gm->PlayerDataManager().GetSaveCoin(), first.coins + third.coins);
    EXPECT_EQ(engine::Prefs::GetInt(game::results::kShowRateKey, 0), 1) << "the rating was asked for once";
}

}  // namespace
