/*
 * Plays matches to their end in the real game and checks the result screens and what follows them.
 * A test calls Start() for a fresh game, then PlayToEnd(), whose callback sets scores, gold or
 * preferences after the match has stopped and before the result screen reads them. The test then
 * reads texts and visibility from the screen, or presses its buttons and runs the game on. Setting
 * the numbers after PlayToEnd() would be too late, since the screen has opened by then. Tests with
 * several cases start a new game for each one, so nothing carries over.
 */
#pragma GCC diagnostic ignored "-Wdangling-else"
// The win and lose screens at the end of real matches: what they show per mode, the place from
// the match's board, the interstitials, Retry and Home, the lifetime numbers, and the Coop bonus
// counted over one second.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/art/ui.h"
#include "engine/settings_store.h"
#include "engine/ui/rect_transform.h"
#include "game/hud/coin_board.h"
#include "game/hud/score_board.h"
#include "game/quests/quest.h"
#include "game/quests/quest_line.h"
#include "game/quests/quest_spawner.h"
#include "game/rewards/popup_show_rewards.h"
#include "game/ui/menus/popup_rate_game.h"
#include "game/ui/popup_quest.h"
#include "game/ui/results/results_world.h"
#include "game/ui/results/ui_lose.h"
#include "game/ui/results/ui_win.h"

namespace {

using game::GameplayMode;
using game::GameState;

// Needs all the parents active as well, so a section inside a closed screen counts as hidden. An
// empty handle also counts as hidden.
bool Shown(const engine::Handle<engine::GameObject>& o) { return o.Get() && o.Get()->activeInHierarchy(); }
bool Shown(const engine::Handle<engine::ui::Button>& b) {
    return b.Get() && b.Get()->gameObject()->activeInHierarchy();
}
std::string TextOf(const engine::Handle<engine::ui::Text>& t) { return t.Get() ? t.Get()->text : "<none>"; }
engine::Rect ScreenRectOf(const engine::GameObject* o) { return engine::ui::RectTransform::Of(o)->ScreenRect(); }

// Moves the player's entry of the match's board to `place` (1-based).
void PutPlayerAt(game::GameplayManager* gameplay, int place) {
    // The board's own type decides which list holds the ranking. A board that is neither kind
    // fails the test, which is why callers skip this step for Coop.
    game::LeaderBoard* board = gameplay->LeaderBoard.Get();
    // Takes the player's slot out and puts it back at index place - 1, keeping the order of the
    // others. With A, B, P, C, D and place 5, the erase leaves A, B, C, D and the insert at index
    // 4 puts P last. The size check keeps that index within the shortened list; the slot itself
    // must already be in the list.
    auto move = [place](auto& list, const auto& slot) {
        ASSERT_GE(static_cast<int>(list.size()), place);
        list.erase(std::find(list.begin(), list.end(), slot));
        list.insert(list.begin() + (place - 1), slot);
    };
    if (auto* scores = dynamic_cast<game::ScoreBoard*>(board))
        move(scores->playerScores, scores->playerSlot);
    else if (auto* coins = dynamic_cast<game::CoinBoard*>(board))
        move(coins->playerCoins, coins->playerSlot);
    else
        FAIL() << "the match has no score or coin board";
}

class ResultScreens : public results_test::ResultsWorld {};

// Plays a timed-out match in each mode with the same numbers, so differences on the screen come
// from the mode. Endless and Time show the score and Retry; Treasure and Coop show the coins and
// Home alone.
TEST_F(ResultScreens, LoseScreenShowsSectionsButtonsAndPlacePerMode) {
    struct Case {
        GameplayMode mode;
        bool scoreShown, coinShown, retryShown, retryFlag;
        const char* rank;  // Coop ranks no player
    };
    const Case cases[] = {
        {GameplayMode::Endless, true, false, true, true, "3"},
        {GameplayMode::Time, true, false, true, true, "3"},
        {GameplayMode::Treasure, false, true, false, false, "3"},
        {GameplayMode::Coop, false, true, false, false, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Start();
        game::UiLose* lose = Ui().UiLose.Get();
        ASSERT_NE(lose, nullptr);
        if (c.mode == GameplayMode::Coop) {
            // An Endless match lost at place 5 first: the Coop screen must not show that place.
            PlayToEnd(GameplayMode::Endless, game::LevelResult::Timeout,
                      [&](game::GameplayManager* gp) { PutPlayerAt(gp, 5); });
            // Confirms that the old place really reached the screen; otherwise the later check for
            // "-" would prove nothing about leftovers.
            ASSERT_EQ(TextOf(lose->rankText), "5");
            lose->OnClickBtnHome();
            // Home shows the reward track first; its Continue goes home.
            game::PopupShowRewards* track = Ui().PopupShowRewards.Get();
            ASSERT_TRUE(track && track->IsShow());
            track->OnClickBtnContinue();
            CloseShownAd();  // the interstitial on the way home
            ASSERT_TRUE(game_->RunUntil([&] { return game_->InLobby(); }, 5));
        }
        game::GameplayManager* gameplay = PlayToEnd(c.mode, game::LevelResult::Timeout, [&](game::GameplayManager* gp) {
            // 125 seconds must read "2m 5s" and 12345 must read "12,345". SetMatch counts the
            // start back from the match's end time, so it has to run in this callback, once that
            // time is set.
            SetMatch(gp, 12345, 35, 3, 125);
            if (c.mode != GameplayMode::Coop) PutPlayerAt(gp, 3);
        });
        ASSERT_NE(gameplay, nullptr);
        EXPECT_TRUE(lose->IsShow()) << "a time-out opens the lose screen";
        EXPECT_EQ(Shown(lose->ScoreSection), c.scoreShown);
        EXPECT_EQ(Shown(lose->CoinSection), c.coinShown);
        EXPECT_TRUE(Shown(lose->btnHome));
        EXPECT_EQ(Shown(lose->btnRetry), c.retryShown);
        // The screen sets the flag itself as it opens, before any button is pressed.
        EXPECT_EQ(Gm().retry, c.retryFlag);
        EXPECT_EQ(TextOf(lose->rankText), c.rank);
        // These texts are compared in all four modes, even where their section is hidden, because
        // the screen fills them regardless of mode.
        EXPECT_EQ(TextOf(lose->scoreText), "12,345");
        EXPECT_EQ(TextOf(lose->coinText), "35");
        EXPECT_EQ(TextOf(lose->killsText), "3");
        EXPECT_EQ(TextOf(lose->lifeTimeText), "2m 5s");
        EXPECT_TRUE(Shown(lose->KillsSection));
        EXPECT_TRUE(Shown(lose->LifeTimeSection));
        // Home stands beside Retry, or alone in the middle of the screen.
        const engine::Rect home = ScreenRectOf(lose->btnHome.Get()->gameObject());
        if (c.retryShown) {
            EXPECT_FALSE(home.Overlaps(ScreenRectOf(lose->btnRetry.Get()->gameObject())));
            // 540 is the middle of the screen's width, so beside Retry the Home button's centre
            // must lie in the left half.
            EXPECT_LT(home.center().x, 540.0f);
        } else {
            EXPECT_NEAR(home.center().x, 540.0f, 0.5f) << "Home alone is centred";
        }
    }
}

// Checks the geometry of the medal without playing a match: first that the number's box lies on
// the round face, then that the numbers fit in the box.
TEST_F(ResultScreens, APlaceOfOneToThreeDigitsStaysInsideItsMedal) {
    Start();
    game::UiLose* lose = Ui().UiLose.Get();
    ASSERT_NE(lose, nullptr);
    engine::ui::Text* rank = lose->rankText.Get();
    engine::GameObject* medal = rank->transform().parent()->gameObject();
    const engine::Rect disc = ScreenRectOf(medal);
    const content::art::RoundFace face = content::art::kRoundButtonFace;
    // The face is given as fractions of the picture, so its centre and radius are scaled by the
    // medal's size on screen. The radius is scaled by the width.
    const engine::Vec2 centre{disc.x + disc.width * face.centreX, disc.y + disc.height * face.centreY};
    const float radius = disc.width * face.radius;
    engine::Vec2 corners[4];
    engine::ui::RectTransform::Of(rank->gameObject())->GetScreenCorners(corners);
    // A circle is convex, so if all four corners lie inside it, the whole box does. Half a pixel
    // is allowed for rounding.
    for (const engine::Vec2& corner : corners)
        EXPECT_LE(engine::Vec2::Distance(corner, centre), radius + 0.5f) << "the number's box lies on the medal's face";
    EXPECT_TRUE(rank->bestFit);
    const engine::Vec2 box = engine::ui::RectTransform::Of(rank->gameObject())->size();
    const float size = rank->fontSize;
    // Best fit may shrink the number down to minFontSize. Measuring at that size shows whether a
    // fitting size exists at all; if even this is too large, the text would spill out.
    rank->fontSize = rank->minFontSize;
    for (const char* place : {"7", "42", "125", "999"}) {
        rank->text = place;
        const engine::Vec2 need = rank->PreferredSize();
        EXPECT_LE(need.x, box.x) << place << " fits at the smallest size the number may take";
        EXPECT_LE(need.y, box.y) << place;
    }
    rank->fontSize = size;
}

// Seeds the lifetime numbers, ends a match with known results and checks how each is merged:
// records keep the higher value, totals add up.
TEST_F(ResultScreens, ShowingTheLoseScreenFoldsTheMatchIntoTheLifetimeNumbers) {
    Start();
    game::GameplayManager* gameplay =
        PlayToEnd(GameplayMode::Time, game::LevelResult::Timeout, [&](game::GameplayManager* gp) {
            // Seeded after the match has stopped, so only the result screen can change these
            // numbers before they are checked.
            game::ProfileHelper::SetBestScore(500);
            game::ProfileHelper::SetCumulativeKills(10);
            game::ProfileHelper::SetTotalPlayTime(1000);
            game::ProfileHelper::SetBestSurvivalTime(30);
            game::ProfileHelper::SetPlayerLevel(1);
            game::ProfileHelper::SetAccumulatedScore(19000);
            Gm().PlayerDataManager().SetSaveCoin(7);
            SetMatch(gp, 2000, 12, 2, 45);
        });
    ASSERT_NE(gameplay, nullptr);
    ASSERT_TRUE(Ui().UiLose.Get()->IsShow());
    // Best score rises from 500 to 2000 and best survival from 30 to 45; kills add to 10 + 2 = 12,
    // play time to 1000 + 45 = 1045 and coins to 7 + 12 = 19.
    EXPECT_EQ(game::ProfileHelper::GetBestScore(), 2000);
    EXPECT_EQ(game::ProfileHelper::GetCumulativeKills(), 12);
    EXPECT_EQ(game::ProfileHelper::GetTotalPlayTime(), 1045);
    EXPECT_EQ(game::ProfileHelper::GetBestSurvivalTime(), 45);
    EXPECT_EQ(Gm().PlayerDataManager().GetSaveCoin(), 19) << "the match's coins go to the egg bank";
    // 19000 + 2000 makes 21000. Going from level 1 to 2 uses 20000 of it, and the remaining 1000
    // counts toward the next level.
    EXPECT_EQ(game::ProfileHelper::GetPlayerLevel(), 2);
    EXPECT_EQ(game::ProfileHelper::GetAccumulatedScore(), 1000);
    EXPECT_EQ(engine::Prefs::GetInt("LevelUpEvent"), 1);
}

// Levels 7 and 8 stand on either side of the Treasure limit. Coop is tried at level 8 to show that
// the limit doesn't apply to it, and Time at level 1 to show that a low level alone brings no ad.
TEST_F(ResultScreens, TreasureResultsShowAnInterstitialOnlyBelowPlayerLevelEightCoopAlways) {
    struct Case {
        GameplayMode mode;
        int playerLevel;
        bool interstitial;
    };
    for (const Case c : {Case{GameplayMode::Treasure, 7, true}, Case{GameplayMode::Treasure, 8, false},
                         Case{GameplayMode::Coop, 8, true}, Case{GameplayMode::Time, 1, false}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + " at level " + std::to_string(c.playerLevel));
        Start();
        // An ad must be loaded in every case. Otherwise the cases that expect none would pass
        // merely because none was ready.
        ASSERT_TRUE(RunUntilReal([&] { return InterstitialReady(); }));
        PlayToEnd(c.mode, game::LevelResult::Timeout, [&](game::GameplayManager*) {
            // No ad may be up before the screen opens, so one seen afterwards belongs to the
            // result screen.
            ASSERT_FALSE(sdk::Mediation::Get().Showing().has_value());
            game::ProfileHelper::SetPlayerLevel(c.playerLevel);
        });
        ASSERT_TRUE(Ui().UiLose.Get()->IsShow());
        const auto& shown = sdk::Mediation::Get().Showing();
        EXPECT_EQ(shown.has_value(), c.interstitial);
        if (shown) {
            EXPECT_EQ(shown->info.placement, "end_game_treasure");
        }
    }
}

// Follows both buttons through the reward track to the reloaded level. Endless is played with each
// button: its screen sets the retry flag, so Home there has something to clear.
TEST_F(ResultScreens, RetryKeepsTheRetryFlagAndReplaysTheModeHomeClearsItAndGoesToTheLobby) {
    struct Case {
        GameplayMode mode;
        bool pressRetry;
        GameState after;
    };
    for (const Case c :
         {Case{GameplayMode::Endless, true, GameState::IN_GAME}, Case{GameplayMode::Time, true, GameState::IN_GAME},
          Case{GameplayMode::Endless, false, GameState::LOBBY}, Case{GameplayMode::Treasure, false, GameState::LOBBY}}) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.pressRetry ? " retry" : " home"));
        Start();
        PlayToEnd(c.mode);
        game::UiLose* lose = Ui().UiLose.Get();
        ASSERT_TRUE(lose->IsShow());
        (c.pressRetry ? lose->btnRetry : lose->btnHome).Get()->onClick.Invoke();
        // The click closes the lose screen at once, but the reload waits for Continue on the
        // reward track.
        EXPECT_FALSE(lose->IsShow());
        // The reward track counts the match first; its Continue goes on with the choice.
        game::PopupShowRewards* track = Ui().PopupShowRewards.Get();
        ASSERT_TRUE(track && track->IsShow());
        track->OnClickBtnContinue();
        EXPECT_EQ(Gm().retry, c.pressRetry) << "Retry keeps what the screen set, Home clears it";
        EXPECT_TRUE(Gm().IsLevelLoading()) << "the level scene reloads";
        // Waits for the end of loading and for a level manager to exist, since during the reload
        // there may be none. The second that follows lets the new level settle into its state.
        ASSERT_TRUE(game_->RunUntil([&] { return !Gm().IsLevelLoading() && game::LevelManager::SharedInstance(); }, 5));
        game_->RunSeconds(1);
        EXPECT_EQ(game_->State(), c.after);
        if (c.after == GameState::IN_GAME) {
            EXPECT_EQ(Gm().currentGameMode, c.mode);
        }
    }
}

// The bonus is 1 per second survived and 10 per kill: 42 seconds and 3 kills give 42 + 30 = 72.
// The zero case checks that the payment still happens, once, with nothing to add.
TEST_F(ResultScreens, WinBonusCountsUpOverOneSecondAndIsPaidAtTheEnd) {
    struct Case {
        int seconds, kills;
        int time, kill, total;
    };
    for (const Case c : {Case{42, 3, 42, 30, 72}, Case{0, 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.total);
        Start();
        int goldEvents = 0;
        game::GameplayManager* gameplay =
            PlayToEnd(GameplayMode::Coop, game::LevelResult::Win, [&](game::GameplayManager* gp) {
                SetMatch(gp, 0, 0, c.kills, c.seconds);
                SetGold(1000);
                // Subscribed after SetGold, so the test's own gold change isn't counted as a
                // payment.
                Gm().Profile().OnAddGold.Subscribe([&] { ++goldEvents; }, this);
            });
        ASSERT_NE(gameplay, nullptr);
        game::UiWin* win = Ui().UiWin.Get();
        ASSERT_NE(win, nullptr);
        ASSERT_TRUE(win->IsShow()) << "a win opens the win screen";
        EXPECT_EQ(TextOf(win->lifeTimeText), game::results::FormatLifeTime(c.seconds));
        EXPECT_EQ(TextOf(win->killsText), std::to_string(c.kills));
        game_->RunSeconds(0.5);
        // With a total of 0 the count has no value strictly between its ends, so the midway check
        // is left out.
        if (c.total > 0) {
            const int midway = std::stoi(TextOf(win->txtTotalBonus));
            EXPECT_GT(midway, 0);
            EXPECT_LT(midway, c.total);
        }
        // This brings the time to 0.9 seconds, just before the payment; the next step brings it to
        // 1.1, just after.
        game_->RunSeconds(0.4);
        EXPECT_EQ(goldEvents, 0) << "nothing paid before the second is over";
        game_->RunSeconds(0.2);
        EXPECT_EQ(TextOf(win->txtTimeBonus), std::to_string(c.time));
        EXPECT_EQ(TextOf(win->txtKillBonus), std::to_string(c.kill));
        EXPECT_EQ(TextOf(win->txtTotalBonus), std::to_string(c.total));
        EXPECT_EQ(goldEvents, 1) << "paid once, also when the bonus is 0";
        EXPECT_EQ(Gm().Profile().GetGold(), 1000 + c.total);
        // The handler holds a reference to goldEvents, which ends with this round of the loop, so
        // it must be removed before then.
        Gm().Profile().OnAddGold.Unsubscribe(this);
    }
}

// Closes the screen halfway through the count. The 2 seconds after that leave ample time for a
// payment still pending, which would make the gold 1072 instead of 1000.
TEST_F(ResultScreens, ClosingTheWinScreenWithinTheSecondPaysNoBonus) {
    Start();
    game::GameplayManager* gameplay =
        PlayToEnd(GameplayMode::Coop, game::LevelResult::Win, [&](game::GameplayManager* gp) {
            SetMatch(gp, 0, 0, 3, 42);
            SetGold(1000);
        });
    ASSERT_NE(gameplay, nullptr);
    ASSERT_TRUE(Ui().UiWin.Get()->IsShow());
    game_->RunSeconds(0.5);
    Ui().UiWin.Get()->OnBackPressed();
    game_->RunSeconds(2);
    EXPECT_EQ(Gm().Profile().GetGold(), 1000);
}

TEST_F(ResultScreens, CompletedQuestsOpenTheirPopupElseTheRatePopupIsOfferedOnceFromTheSecondLoad) {
    struct Case {
        const char* what;
        int playTimes;
        int storedShowRate;
        bool questDone;
        bool closeAtOnce;
        bool rateShown, questShown;
        int showRateAfter;
    };
    // The rate popup needs a second load, a stored showRate of 0 and no completed quest. In the
    // quest case showRate stays 0, so the offer isn't used up. In the last case it becomes 1
    // though no popup appears, so the offer is recorded before the popup opens.
    const Case cases[] = {
        {"first load of the run", 1, 0, false, false, false, false, 0},
        {"second load", 2, 0, false, false, true, false, 1},
        {"already offered", 3, 1, false, false, false, false, 1},
        {"a quest was completed", 2, 0, true, false, false, true, 0},
        {"closed before the popup", 2, 0, false, true, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        PlayToEnd(GameplayMode::Endless, game::LevelResult::Timeout, [&](game::GameplayManager*) {
            Gm().playTimes = c.playTimes;
            engine::Prefs::SetInt("showRate", c.storedShowRate);
            game::QuestSpawner* quests = game::QuestSpawner::SharedInstance();
            ASSERT_NE(quests, nullptr) << "the match's interface holds the quest line";
            // Drops quests the short match may have completed by itself, so questDone alone
            // decides the case.
            quests->completedQuest.clear();
            if (c.questDone) {
                game::Quest* done = quests->AddQuest(0);
                ASSERT_NE(done, nullptr);
                quests->completedQuest.emplace_back(done);
                quests->totalReward = 150;
            }
        });
        ASSERT_TRUE(Ui().UiLose.Get()->IsShow());
        // PlayToEnd returns in the frame the screen opened, so this closes it before the delayed
        // popup is due.
        if (c.closeAtOnce) Ui().UiLose.Get()->OnBackPressed();
        // The popups open a moment after the screen, so half a second must pass before their
        // presence or absence means anything.
        game_->RunSeconds(0.5);
        game::PopupRateGame* rate = game::PopupRateGame::Instance();
        // A rate popup that was never created counts as not shown.
        EXPECT_EQ(rate && rate->IsShow(), c.rateShown);
        game::PopupQuest* quest = Ui().PopupQuest.Get();
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->IsShow(), c.questShown);
        if (c.questShown) {
            // The popup must carry the 150 placed in the spawner's totalReward, not a sum worked
            // out from the quest added above.
            EXPECT_EQ(quest->Reward(), 150);
        }
        EXPECT_EQ(engine::Prefs::GetInt("showRate"), c.showRateAfter);
    }
}

}  // namespace
