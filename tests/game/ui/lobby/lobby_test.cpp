// The lobby, the mode selection and the role selection in the real game: Play and Back move
// between the right screens, the paid modes' faces and prices, the start boosters and the stock,
// the Coop role choice, and the gift box's rewarded-ad retries.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../scenes/game_world.h"
#include "engine/settings_store.h"
#include "game/ads/max_mediation_controller.h"
#include "game/data/helper.h"
#include "game/data/profile.h"
#include "game/match/gameplay_modes.h"
#include "game/scripting/script_runner.h"
#include "game/services/torvex_remote_config.h"
#include "game/ui/lobby/action_watch_video.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/ui/lobby/ui_select_mode.h"
#include "game/ui/lobby/ui_select_role.h"
#include "game/ui/menus/ui_top.h"
#include "game/ui/popup_dialog_canvas.h"
#include "game/ui/ui_controller.h"
#include "game/ui/waiting_canvas.h"
#include "game/worm/worm_manager.h"
#include "sdk/mediation.h"
#include "sdk/runtime.h"
#include "sdk/services_config.h"

using game::GameplayMode;
using game::GameState;

namespace {

// Ads that load at once, videos that can be closed with their reward at once, no app-open ad.
sdk::ServicesConfig QuickAds(float rewardedFill = 1, float interstitialFill = 1) {
    sdk::ServicesConfig c;
    // Equal bounds fix the loading time at a tenth of a second, which lets tests wait a known half
    // second for the next ad.
    c.loadLatencyMin = c.loadLatencyMax = 0.1f;
    c.initLatency = 0.05f;
    c.fetchLatency = 0.05f;
    c.rewardedSeconds = 0;
    c.overlays = false;
    // A fill rate of 0 means no ad of that kind is ever served, and 1 means a request is always
    // filled.
    c.fillRate[static_cast<int>(sdk::AdKind::AppOpen)] = 0;
    // Both rewarded kinds share one rate, so passing 0 for the two parameters leaves none of the
    // kinds set here to fall back on.
    c.fillRate[static_cast<int>(sdk::AdKind::Rewarded)] = rewardedFill;
    c.fillRate[static_cast<int>(sdk::AdKind::RewardedInterstitial)] = rewardedFill;
    c.fillRate[static_cast<int>(sdk::AdKind::Interstitial)] = interstitialFill;
    return c;
}

struct FreshPhone {
    // The services and the remote configuration are reached through static calls, so they are
    // reset before a test as well as after it.
    explicit FreshPhone(const sdk::ServicesConfig& c) {
        sdk::ResetServices(c);
        game::TorvexRemoteConfig::Reset();
    }
    // The destructor also runs when a failed assertion leaves the test early, so the next test
    // does not inherit this one's ad settings.
    ~FreshPhone() {
        sdk::ResetServices();
        game::TorvexRemoteConfig::Reset();
    }
};

// The game up to its lobby, with the lobby shown as the game manager does after a level load.
struct LobbyGame {
    // Builds the game on the configured services, waits up to five seconds for the lobby and then
    // shows it without running through the loading screen. That screen may still cover the lobby
    // when the constructor ends.
    explicit LobbyGame(const sdk::ServicesConfig& c = QuickAds())
        : phone(c), game(std::make_unique<game_test::GameWorld>()) {
        EXPECT_TRUE(game->RunUntil([&] { return game->InLobby(); }, 5));
        Lobby()->Show(true, true);
        // The ads load behind the lobby.
        game->RunSeconds(0.5);
    }

    GameState State() const { return game->State(); }
    game::UiController* Ui() const { return game->Gm()->uiController.Get(); }
    game::UiMainLobby* Lobby() const { return Ui()->UiMainLobby.Get(); }
    game::UISelectMode* Mode() const { return Ui()->UISelectMode.Get(); }
    game::UISelectRole* Role() const { return Ui()->UISelectRole.Get(); }
    // A handle that is empty counts as not shown. Just the object's own flag is read, not those of
    // its parents.
    bool Shown(const engine::Handle<engine::GameObject>& o) const { return o.Get() && o.Get()->activeSelf(); }
    bool CoinFrontShown() const { return Shown(Ui()->textCoinFront); }
    game::PopupDialogCanvas* Dialog() const { return game::PopupDialogCanvas::Instance(); }
    // The text is empty while the dialog is hidden, so comparing with an empty string checks that
    // no message is up.
    std::string DialogText() const { return Dialog()->IsShow() ? Dialog()->text.Get()->text : std::string(); }
    // This fires the button's click event directly, without a pointer, so whatever lies over the
    // button does not stop it. A missing button ends just this helper and the test goes on with
    // the failure recorded.
    void Press(const engine::Handle<engine::ui::Button>& b) const {
        ASSERT_TRUE(b.Get());
        b.Get()->onClick.Invoke();
    }
    void SetGold(int gold) const { game->Gm()->PlayerDataManager().SetGold(gold); }
    int Gold() const { return game->Gm()->Profile().GetGold(); }
    // Play from the lobby: the mode selection is shown.
    void OpenModes() const {
        Press(Lobby()->btnHide);
        // One frame lets the screen change settle before the test looks at it.
        game->Run(1);
    }
    // A real tap on the lobby's Play button, through the pointer events; the script's failed steps.
    int TapPlay() const {
        // Four frames give the script time to press and release. A result of 0 says that the step
        // ran, not that the button reacted: a tap caught by the loading screen also returns 0.
        game::scripting::ScriptRunner runner(game->world,
                                             game::scripting::ParseScript("click Canvas/Screens/UiMainLobby/Play\n"));
        game->beforeFrame = [&] { runner.BeforeFrame(); };
        game->Run(4);
        // The hook refers to the local script runner, so it must be cleared before this method
        // returns.
        game->beforeFrame = nullptr;
        return runner.FailedSteps();
    }
    bool LoadingScreenShown() const {
        // A cover that no longer exists counts as gone. Unlike Shown, this also takes the parents'
        // state into account.
        const engine::GameObject* cover = game::scripting::FindByPath(game->world, "LoadingStartCanvas/LoadingStart");
        return cover && cover->activeInHierarchy();
    }
    // The start-up loading screen fills, fades and goes.
    bool WaitForTheLoadingScreen() const {
        // False means that the screen was still there after eight seconds, so callers assert on
        // the result.
        return game->RunUntil([&] { return !LoadingScreenShown(); }, 8);
    }
    // The rewarded video on screen is watched to its end.
    bool WatchShownVideo() const {
        // With no ad on screen this returns false, which lets a test tell a missing video from one
        // that was watched.
        if (!sdk::Mediation::Get().Showing()) return false;
        const bool closed = sdk::Mediation::Get().CloseShownAd();
        // The frames after closing let the reward reach the game, so callers can check its effect
        // straight away.
        game->Run(3);
        return closed;
    }

    // Members are built in this order and destroyed in reverse: the services are configured before
    // the game starts, and the game is gone before they are reset. Swapping the two would start
    // the game on the wrong ad settings.
    FreshPhone phone;
    std::unique_ptr<game_test::GameWorld> game;
};

TEST(LobbyScreens, PlayHidesTheLobbyTopBarAndCoinsAndBackBringsThemAgain) {
    LobbyGame g;
    game::UiTop* top = g.Ui()->UiTop.Get();
    EXPECT_TRUE(g.Lobby()->IsShow());
    EXPECT_TRUE(g.CoinFrontShown());
    EXPECT_FALSE(g.Mode()->IsShow());

    // The tap below goes through real pointer events, so the cover has to be gone first.
    ASSERT_TRUE(g.WaitForTheLoadingScreen());
    EXPECT_EQ(g.TapPlay(), 0);
    EXPECT_FALSE(g.Lobby()->IsShow());
    EXPECT_FALSE(g.Lobby()->gameObject()->activeSelf());
    EXPECT_TRUE(g.Mode()->IsShow());
    EXPECT_FALSE(g.CoinFrontShown());
    // The top bar is checked only where the world has one.
    if (top) {
        EXPECT_FALSE(top->IsShown());
    }
    EXPECT_EQ(g.State(), GameState::LOBBY) << "no match before a mode is chosen";

    g.Press(g.Mode()->btnBack);
    EXPECT_FALSE(g.Mode()->IsShow());
    EXPECT_TRUE(g.Lobby()->IsShow());
    EXPECT_TRUE(g.CoinFrontShown());
    if (top) {
        EXPECT_TRUE(top->IsShown());
    }

    // Coop's role selection leads back the same way.
    g.OpenModes();
    g.Press(g.Mode()->btnCoop);
    ASSERT_TRUE(g.Role()->IsShow());
    EXPECT_FALSE(g.Mode()->IsShow());
    EXPECT_FALSE(g.CoinFrontShown()) << "the top bar and the coins stay hidden on the way to Coop";
    g.Press(g.Role()->btnBack);
    EXPECT_FALSE(g.Role()->IsShow());
    EXPECT_TRUE(g.Lobby()->IsShow());
    EXPECT_TRUE(g.CoinFrontShown());

    // A retried match hides the lobby at once.
    g.Lobby()->ShowAniHide();
    EXPECT_FALSE(g.Lobby()->gameObject()->activeSelf());
}

TEST(LobbyScreens, TheStartUpLoadingScreenTakesTheTapsUntilItHasGone) {
    LobbyGame g;
    ASSERT_TRUE(g.LoadingScreenShown());
    // The same tap is made twice, with the loading screen as the one difference. Both times the
    // script step succeeds; what changes is whether the button gets the tap.
    EXPECT_EQ(g.TapPlay(), 0);
    EXPECT_TRUE(g.Lobby()->IsShow()) << "Play lies under the loading screen";
    EXPECT_FALSE(g.Mode()->IsShow());
    ASSERT_TRUE(g.WaitForTheLoadingScreen());
    EXPECT_EQ(g.TapPlay(), 0);
    EXPECT_TRUE(g.Mode()->IsShow());
}

TEST(LobbyScreens, PlayDoesNothingWhileTheLevelLoads) {
    LobbyGame g;
    // No frame runs after the load begins, so the level is still loading when Play is called.
    g.game->Gm()->LoadLevel();
    ASSERT_TRUE(g.game->Gm()->IsLevelLoading());
    g.Lobby()->OnClickBtnPlay();
    EXPECT_TRUE(g.Lobby()->IsShow());
    EXPECT_FALSE(g.Mode()->IsShow());
}

TEST(ModeSelection, FacesFollowTheFirstTryFlagsAndTheGold) {
    // The first three fields are the inputs. The rest are the expected faces for Treasure (t) and
    // Coop (c): play for an unused free try, join when the gold is short, coin when the price can
    // be paid.
    struct Case {
        int treasureUsed, coopUsed, gold;
        bool tPlay, tJoin, tCoin, cPlay, cJoin, cCoin;
    };
    // In each row exactly one face per mode is shown. The pair 999 and 1000 fixes the price limit:
    // 999 gives join and 1000 gives coin. The last two rows mix used and unused tries, to show
    // that each mode follows its own flag.
    const Case cases[] = {
        {0, 0, 0, true, false, false, true, false, false},    {1, 1, 999, false, true, false, false, true, false},
        {1, 1, 1000, false, false, true, false, false, true}, {1, 0, 5000, false, false, true, true, false, false},
        {0, 1, 10, true, false, false, false, true, false},
    };
    LobbyGame g;
    game::ProfileHelper::SetPlayerLevel(9);  // the faces ignore the player level
    for (const Case& c : cases) {
        SCOPED_TRACE("treasure " + std::to_string(c.treasureUsed) + " coop " + std::to_string(c.coopUsed) + " gold " +
                     std::to_string(c.gold));
        engine::Prefs::SetInt("treasure_first_time", c.treasureUsed);
        engine::Prefs::SetInt("coop_first_time", c.coopUsed);
        g.SetGold(c.gold);
        // The screen is closed and opened again so that it picks its faces from the values just
        // set.
        g.Mode()->Show(false, true);
        g.Mode()->Show(true, true);
        game::UISelectMode* m = g.Mode();
        EXPECT_EQ(g.Shown(m->playBtn), c.tPlay);
        EXPECT_EQ(g.Shown(m->joinBtn), c.tJoin);
        EXPECT_EQ(g.Shown(m->coinBtnTreasure), c.tCoin);
        EXPECT_EQ(g.Shown(m->playCoop), c.cPlay);
        EXPECT_EQ(g.Shown(m->joinCoop), c.cJoin);
        EXPECT_EQ(g.Shown(m->coinCoop), c.cCoin);
    }
}

TEST(ModeSelection, EndlessAndTimeStartAtOnceAndCountAGame) {
    for (GameplayMode mode : {GameplayMode::Endless, GameplayMode::Time}) {
        SCOPED_TRACE(std::string(game::ToString(mode)));
        // Starting a match leaves the lobby, so each mode gets a new game.
        LobbyGame g;
        // The count is compared with this starting value, so the test does not depend on what is
        // stored at start.
        const int played = game::ProfileHelper::GetGamesPlayed();
        g.OpenModes();
        g.Press(mode == GameplayMode::Endless ? g.Mode()->btnEndless : g.Mode()->btnTime);
        EXPECT_EQ(g.State(), GameState::IN_GAME);
        EXPECT_EQ(g.game->Gm()->currentGameMode, mode);
        EXPECT_EQ(game::ProfileHelper::GetGamesPlayed(), played + 1);
        EXPECT_FALSE(g.Mode()->IsShow());
        game::MatchController* gameplay = game::LevelManager::SharedInstance()->GetGameplayManager();
        ASSERT_NE(gameplay, nullptr);
        // No booster was chosen, so neither may reach the match.
        EXPECT_FALSE(gameplay->IsInvicible);
        EXPECT_FALSE(gameplay->IsLonger);
    }
}

TEST(ModeSelection, TreasureAndCoopFirstTriesAreFree) {
    LobbyGame g;
    // With no gold at all, a match that starts can only have been free.
    g.SetGold(0);
    g.OpenModes();
    g.Press(g.Mode()->btnTreasure);
    EXPECT_EQ(g.State(), GameState::IN_GAME);
    EXPECT_EQ(g.game->Gm()->currentGameMode, GameplayMode::Treasure);
    // Starting the match uses up the free try, so the next one has to be paid for.
    EXPECT_EQ(engine::Prefs::GetInt("treasure_first_time", 0), 1);
    EXPECT_EQ(g.Gold(), 0);
    EXPECT_EQ(g.DialogText(), "");
}

TEST(ModeSelection, CoopFirstTryIsFree) {
    LobbyGame h;
    h.SetGold(0);
    h.OpenModes();
    h.Press(h.Mode()->btnCoop);
    // The try is already marked as used when the role selection opens, before any match has
    // started.
    EXPECT_EQ(engine::Prefs::GetInt("coop_first_time", 0), 1);
    EXPECT_TRUE(h.Role()->IsShow()) << "Coop goes on to the role selection";
    EXPECT_FALSE(h.Mode()->IsShow());
    EXPECT_EQ(h.State(), GameState::LOBBY) << "the role button starts the match";
    EXPECT_EQ(h.Gold(), 0);
}

TEST(ModeSelection, FromLevelEightTreasureIsFreeWhateverTheFace) {
    LobbyGame g;
    // The free try is used up and the gold would cover the price, so the level is the one reason
    // left for a free start.
    engine::Prefs::SetInt("treasure_first_time", 1);
    game::ProfileHelper::SetPlayerLevel(8);
    g.SetGold(5000);
    g.OpenModes();
    EXPECT_TRUE(g.Shown(g.Mode()->coinBtnTreasure)) << "the face still shows the price";
    // The face follows the flag and the gold, while the click also looks at the player level. With
    // 5000 gold the coin face shows, yet nothing is paid.
    g.Press(g.Mode()->btnTreasure);
    EXPECT_EQ(g.State(), GameState::IN_GAME);
    EXPECT_EQ(g.game->Gm()->currentGameMode, GameplayMode::Treasure);
    EXPECT_EQ(g.Gold(), 5000);
    EXPECT_FALSE(sdk::Mediation::Get().Showing().has_value());
}

TEST(ModeSelection, AfterTheFreeTryExactlyAThousandGoldPaysAndLessAsksForAnAd) {
    struct Case {
        bool coop;
        int gold;
    };
    for (const Case c : {Case{false, 1000}, Case{true, 1000}, Case{false, 999}, Case{true, 999}}) {
        SCOPED_TRACE(std::string(c.coop ? "coop " : "treasure ") + std::to_string(c.gold));
        LobbyGame g;
        engine::Prefs::SetInt("treasure_first_time", 1);
        engine::Prefs::SetInt("coop_first_time", 1);
        // Level 3 stays below level 8, from which Treasure is free, so the price applies.
        game::ProfileHelper::SetPlayerLevel(3);
        g.SetGold(c.gold);
        g.OpenModes();
        g.Press(c.coop ? g.Mode()->btnCoop : g.Mode()->btnTreasure);
        // Success looks different in the two modes: Treasure goes straight into the match, while
        // Coop first opens the role selection.
        const bool started = c.coop ? g.Role()->IsShow() : g.State() == GameState::IN_GAME;
        if (c.gold >= 1000) {
            EXPECT_TRUE(started);
            // Exactly 1000 leaves 0, so the price may take the last coin.
            EXPECT_EQ(g.Gold(), c.gold - 1000);
            EXPECT_FALSE(sdk::Mediation::Get().Showing().has_value());
            continue;
        }
        // 999: the price is refused; a rewarded video replaces it.
        EXPECT_FALSE(started);
        EXPECT_EQ(g.Gold(), 999);
        ASSERT_TRUE(sdk::Mediation::Get().Showing().has_value());
        // The placement names the mode, so the two offers can be told apart.
        EXPECT_EQ(sdk::Mediation::Get().Showing()->info.placement,
                  c.coop ? "video_pvp_gamemode" : "video_treasure_gamemode");
        ASSERT_TRUE(g.WatchShownVideo());
        if (c.coop)
            EXPECT_TRUE(g.Role()->IsShow());
        else
            EXPECT_EQ(g.State(), GameState::IN_GAME);
        // The video stands in for the price: the match starts and all 999 gold is still there.
        EXPECT_EQ(g.Gold(), 999);
    }
}

TEST(ModeSelection, WithoutAnAdOrAConnectionThePaidModeDoesNotStart) {
    {
        // Nothing is filled, neither rewarded nor interstitial, so no other ad can take the
        // video's place.
        LobbyGame g(QuickAds(0, 0));
        engine::Prefs::SetInt("treasure_first_time", 1);
        g.SetGold(10);
        g.OpenModes();
        g.Press(g.Mode()->btnTreasure);
        // The message is up right after the click, with no frame run: this path does not go
        // through the timed retries that the gift box uses.
        EXPECT_EQ(g.DialogText(), "No Video!");
        EXPECT_EQ(g.State(), GameState::LOBBY);
        EXPECT_TRUE(g.Mode()->IsShow());
    }
    {
        LobbyGame g;
        engine::Prefs::SetInt("coop_first_time", 1);
        g.SetGold(10);
        // The connection is cut after the game has started and had time to load its ads, so the
        // refusal comes from the missing connection and not from a missing ad.
        sdk::Network::SetReachable(false);
        g.OpenModes();
        g.Press(g.Mode()->btnCoop);
        EXPECT_EQ(g.DialogText(), "No Internet!");
        EXPECT_FALSE(g.Role()->IsShow());
        // Reachability is set through a static call, so it is put back for whatever runs next.
        sdk::Network::SetReachable(true);
    }
}

TEST(ModeSelection, StartBoostersComeWithAnAdReachTheMatchAndBackClearsThem) {
    LobbyGame g;
    g.OpenModes();
    game::UISelectMode* m = g.Mode();
    g.Press(m->btnInvincibility);
    EXPECT_FALSE(m->IsInvincible) << "only the ad's reward grants it";
    ASSERT_TRUE(g.WatchShownVideo());
    EXPECT_TRUE(m->IsInvincible);
    EXPECT_FALSE(m->IsLonger);
    // A granted booster cannot be asked for twice: its button goes dead and takes the first
    // background, while the second marks one still on offer.
    EXPECT_FALSE(m->btnInvincibility.Get()->interactable);
    EXPECT_EQ(m->btnInvincibility.Get()->gameObject()->GetComponent<engine::ui::Image>()->sprite.texture,
              m->bgBtn[0].texture);

    // Leaving through Back and opening the screen again must clear both the flag and the look of
    // the button.
    g.Press(m->btnBack);
    g.OpenModes();
    EXPECT_FALSE(m->IsInvincible) << "Back and Play again drops the booster";
    EXPECT_TRUE(m->btnInvincibility.Get()->interactable);
    EXPECT_EQ(m->btnInvincibility.Get()->gameObject()->GetComponent<engine::ui::Image>()->sprite.texture,
              m->bgBtn[1].texture);

    g.game->RunSeconds(0.5);  // the next video loads
    g.Press(m->btnLonger);
    ASSERT_TRUE(g.WatchShownVideo());
    // The match has to receive the booster watched just now and not the one dropped by Back, which
    // shows that the flags are read when the match starts.
    g.Press(m->btnEndless);
    game::MatchController* gameplay = game::LevelManager::SharedInstance()->GetGameplayManager();
    ASSERT_NE(gameplay, nullptr);
    EXPECT_TRUE(gameplay->IsLonger);
    EXPECT_FALSE(gameplay->IsInvicible);
}

TEST(ModeSelection, BoosterStockGainsOneChargePerWatchedAd) {
    LobbyGame g;
    game::PlayerDataManager& data = g.game->Gm()->PlayerDataManager();
    // The stock starts at 4 so that adding one charge can be told from setting the stock to one.
    data.SetBoosterStartGame(2, 4);
    g.OpenModes();
    game::UISelectMode* m = g.Mode();
    ASSERT_EQ(m->btnBooster.size(), 4u);
    // The stock was written straight to the player data, so the label is refreshed by hand before
    // it is compared.
    m->UpdateBoosterCount(2);
    EXPECT_EQ(m->btnBoosterCount[2].Get()->text, "4");
    g.Press(m->btnBooster[2]);
    // The click just opens the video. The charge comes with the reward, taking the stock from 4 to
    // 5.
    EXPECT_EQ(data.GetBoosterStartGame(2), 4);
    ASSERT_TRUE(g.WatchShownVideo());
    EXPECT_EQ(data.GetBoosterStartGame(2), 5);
    EXPECT_EQ(m->btnBoosterCount[2].Get()->text, "5");
    // Another booster's stock stays untouched, so the charge went to the button's own index.
    EXPECT_EQ(data.GetBoosterStartGame(1), 0);
}

TEST(RoleSelection, TeamBsButtonPutsTheWormInTheSecondTeamWithTeamAsColour) {
    LobbyGame g;
    g.OpenModes();
    g.Press(g.Mode()->btnCoop);
    game::UISelectRole* role = g.Role();
    ASSERT_TRUE(role->IsShow());
    ASSERT_FALSE(role->BtnRolesTeamB.empty());
    // The second button is used, so its skin must come from index 1 of team B's list; a button
    // that ignored its place would fail.
    game::BtnRole* button = role->BtnRolesTeamB[1].Get();
    // Team ids count from zero: 1 is team B, and 0 belongs to the other list of buttons.
    EXPECT_EQ(button->teamId, 1);
    EXPECT_EQ(button->skinId, role->coopData.teamBSkins[1]);
    EXPECT_EQ(role->BtnRolesSuperhero[0].Get()->teamId, 0);
    EXPECT_EQ(role->BtnRolesSuperhero[0].Get()->skinId, role->coopData.teamASkins[0]);

    const int played = game::ProfileHelper::GetGamesPlayed();
    g.Press(button->btnRole);
    EXPECT_EQ(g.State(), GameState::IN_GAME);
    EXPECT_EQ(g.game->Gm()->currentGameMode, GameplayMode::Coop);
    EXPECT_EQ(game::ProfileHelper::GetGamesPlayed(), played + 1);
    EXPECT_FALSE(role->IsShow());
    // The cast gives null if the running match is of another mode, so the assertion below also
    // confirms the mode.
    auto* coop = dynamic_cast<game::GameplayCoop*>(game::LevelManager::SharedInstance()->GetGameplayManager());
    ASSERT_NE(coop, nullptr);
    EXPECT_EQ(coop->playerTeam, 1);
    EXPECT_FALSE(coop->IsInvicible);

    // The worm comes out from behind the match's one-second cover in team B, wearing the role's
    // skin and team A's colour (the player's own team colour, whichever team it joined).
    g.game->RunSeconds(1.5);
    game::WormManager* worm = coop->playerManager.Get();
    ASSERT_NE(worm, nullptr);
    EXPECT_TRUE(worm->gameObject()->activeInHierarchy());
    // The teams' parents are children in team order, so index 1 is team B's.
    engine::Transform* teamB = coop->botParent.Get()->transform().GetChild(1);
    EXPECT_EQ(worm->transform().parent(), teamB);
    EXPECT_EQ(worm->OutlineColor, coop->coopData.ColorTeamA) << "not team B's colour";
    EXPECT_EQ(worm->skin, button->skinId);
}

TEST(RoleSelection, ButtonsBeyondATeamsSkinsAreHidden) {
    LobbyGame g;
    game::UISelectRole* role = g.Role();
    // One skin is left for team B, so button 0 gets skin 11 and button 1 has none. The list is
    // changed before the screen opens because opening it hands out the skins.
    role->coopData.teamBSkins = {11};
    g.Ui()->OpenUiSelectRole();
    EXPECT_TRUE(role->BtnRolesTeamB[0].Get()->gameObject()->activeSelf());
    EXPECT_EQ(role->BtnRolesTeamB[0].Get()->skinId, 11);
    EXPECT_FALSE(role->BtnRolesTeamB[1].Get()->gameObject()->activeSelf());
    // Too few skins is reported in the log and does not stop the screen from opening.
    EXPECT_TRUE(g.game->log.Contains("more role buttons than skins"));
}

// --- the rewarded-ad retries ------------------------------------------------------------------

struct Attempts {
    // There must be at least one answer, because the index below is worked out from the size less
    // one.
    std::vector<game::RewardAdStatus> answers;  // the last one repeats
    std::vector<int> frames;                    // frame of each attempt
    game::RewardAdStatus operator()() {
        // The frame is recorded before the index is taken, so the first attempt reads answer 0.
        // With three answers, attempts 1, 2 and 3 read 0, 1 and 2, and a fourth reads 2 again.
        frames.push_back(static_cast<int>(engine::Time::FrameCount()));
        const std::size_t i = std::min(frames.size() - 1, answers.size() - 1);
        return answers[i];
    }
};

TEST(WatchVideo, RetriesEveryHalfSecondForTwoSecondsThenSaysNoVideo) {
    using S = game::RewardAdStatus;
    struct Case {
        std::vector<S> answers;
        // The attempts made: with no ad at all, one at once and one about every half second until
        // two seconds have passed (the last may fall on the two-second mark).
        std::size_t minAttempts, maxAttempts;
        std::string dialog;
    };
    // In the first row nothing is ever found. At 30 frames between attempts they fall on frames 0,
    // 30, 60, 90 and 120, which is five; at 32 the fifth would fall on 128, past two seconds,
    // which leaves four. The other rows stop at the first final answer, so their counts are exact.
    const Case cases[] = {
        {{S::NoVideoNoInterstitialReward}, 4, 5, "No Video!"},
        {{S::NoVideoNoInterstitialReward, S::NoVideoNoInterstitialReward, S::ShowVideoReward}, 3, 3, ""},
        {{S::NoVideoNoInterstitialReward, S::ShowInterstitialReward}, 2, 2, ""},
        {{S::ShowVideoReward}, 1, 1, ""},
        {{S::NoInternet}, 1, 1, "No Internet!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("expect " + std::to_string(c.minAttempts) + " attempts");
        LobbyGame g;
        // The callback shares this record with the test. A plain copy would count its attempts
        // where the test cannot see them.
        auto attempts = std::make_shared<Attempts>();
        attempts->answers = c.answers;
        // The waiting screen is opened here because the retries are expected to close it,
        // whichever way they end.
        game::WaitingCanvas::Instance()->Show("", nullptr, 15);
        const int start = static_cast<int>(engine::Time::FrameCount());
        g.Ui()->StartCoroutine(game::ActionWatchVideo([attempts] { return (*attempts)(); }));
        ASSERT_FALSE(attempts->frames.empty()) << "the first attempt is made at once";
        EXPECT_EQ(attempts->frames[0], start);
        g.game->RunSeconds(1.9);
        // The two messages differ in time: a missing video is not reported before the two seconds
        // are over, while a missing connection must already have been reported.
        EXPECT_EQ(g.DialogText(), c.dialog == "No Video!" ? "" : c.dialog) << "no giving up before two seconds";
        g.game->RunSeconds(1);
        ASSERT_GE(attempts->frames.size(), c.minAttempts);
        ASSERT_LE(attempts->frames.size(), c.maxAttempts);
        for (std::size_t i = 1; i < attempts->frames.size(); ++i) {
            // Half a second is 30 frames at 60 frames a second. Up to two more are allowed for the
            // frame on which the wait is noticed.
            const int gap = attempts->frames[i] - attempts->frames[i - 1];
            EXPECT_GE(gap, 30);
            EXPECT_LE(gap, 32);
        }
        EXPECT_FALSE(game::WaitingCanvas::Instance()->IsShow());
        EXPECT_EQ(g.DialogText(), c.dialog);
    }
}

TEST(WatchVideo, GiftBoxGivesItsRewardOnlyWhenTheVideoGrantsIt) {
    LobbyGame g;
    game::PlayerDataManager& data = g.game->Gm()->PlayerDataManager();
    g.SetGold(0);
    g.Press(g.Lobby()->btnGift);
    // The box stays while the video is on screen, because nothing has been granted yet.
    EXPECT_TRUE(g.Lobby()->btnGift.Get()->gameObject()->activeSelf());
    ASSERT_TRUE(sdk::Mediation::Get().Showing().has_value());
    EXPECT_EQ(sdk::Mediation::Get().Showing()->info.placement, "video_reward_gift_box");
    // The first attempt found a video, so there is nothing left to wait for.
    EXPECT_FALSE(game::WaitingCanvas::Instance()->IsShow());
    EXPECT_TRUE(data.GetTimeLoginOpenGift().empty());

    // Closed early: no gift, the box stays.
    sdk::Mediation::Get().AbandonShownAd();
    g.game->Run(3);
    EXPECT_EQ(g.Gold(), 0);
    EXPECT_TRUE(g.Lobby()->btnGift.Get()->gameObject()->activeSelf());

    g.game->RunSeconds(0.5);  // the next video loads
    g.Press(g.Lobby()->btnGift);
    ASSERT_TRUE(g.WatchShownVideo());
    // The reward hides the box and stores the opening time, from which the next wait is counted.
    // The gold is not checked here, since a gift can also be an item.
    EXPECT_FALSE(g.Lobby()->btnGift.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(data.GetTimeLoginOpenGift().empty());
}

TEST(WatchVideo, GiftBoxWithoutAnyAdSaysNoVideoAfterItsRetries) {
    LobbyGame g(QuickAds(0, 0));
    g.Press(g.Lobby()->btnGift);
    // With no ad to show, the waiting screen stays up while the attempts go on.
    EXPECT_TRUE(game::WaitingCanvas::Instance()->IsShow());
    g.game->RunSeconds(1);
    EXPECT_EQ(g.DialogText(), "");
    // This brings the total to 2.2 seconds, just past the two-second limit, so the message must be
    // there now although it was not after one second.
    g.game->RunSeconds(1.2);
    EXPECT_EQ(g.DialogText(), "No Video!");
    EXPECT_FALSE(game::WaitingCanvas::Instance()->IsShow());
    // A failed offer does not use up the gift: the box stays and can be tried again.
    EXPECT_TRUE(g.Lobby()->btnGift.Get()->gameObject()->activeSelf());
}

}  // namespace
