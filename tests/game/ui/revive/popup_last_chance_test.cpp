// The revive offer in the real game after the player's worm died: the countdown reads 6 ... 1 and
// ends in the lose screen, the gold revive needs exactly 2000, a failed video freezes the offer,
// and a second death offers a full six seconds again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../scenes/game_world.h"
#include "game/ads/ad_manager.h"
#include "game/data/profile.h"
#include "game/match/gameplay_manager.h"
#include "game/ui/popup_dialog_canvas.h"
#include "game/ui/results/ui_lose.h"
#include "game/ui/revive/popup_last_chance.h"
#include "game/ui/ui_controller.h"
#include "game/worm/player_controller.h"
#include "game/worm/worm_manager.h"
#include "sdk/services_config.h"

namespace {

using game::GameState;
using game::PopupLastChance;

// Kept apart from gtest's Test class so that the table tests can build a fresh match inside a
// loop, one per case. ReviveOffer below joins it to a fixture for the single-scenario tests.
struct ReviveMatch {
    // The destructor body runs before the member g is destroyed, so the services are reset while
    // the world still exists. It also keeps a test's service configuration from reaching the next
    // test.
    ~ReviveMatch() { sdk::ResetServices(); }

    // An Endless match whose player has `gold`, then the player's death and the offer, as the
    // end-game state opens it.
    void DieWith(int gold) {
        ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 3));
        // AddGold takes a change, not a total, so the difference is passed. With 500 held and 2000
        // wanted it adds 1500, and the amount is negative when the profile holds more than wanted.
        g.Gm()->Profile().AddGold(gold - g.Gm()->Profile().GetGold(), "test");
        g.Gm()->currentGameMode = game::GameplayMode::Endless;
        game::LevelManager::SharedInstance()->SetupGameplay(0, false, false);
        g.Gm()->StartCurrentLevel();
        // The player, its head and an active object are all waited for, because Hold dereferences
        // the player and needs the head straight afterwards.
        ASSERT_TRUE(
            g.RunUntil([&] { return Player() && Player()->Head() && Player()->gameObject()->activeInHierarchy(); }, 3));
        Hold();
        Die();
    }
    // Looks the player up afresh on each call and gives null while there is no gameplay manager,
    // which lets DieWith poll it while the level is still loading.
    game::WormManager* Player() const {
        game::MatchController* gameplay = game::LevelManager::SharedInstance()->GetGameplayManager();
        return gameplay ? gameplay->playerManager.Get() : nullptr;
    }
    // The worm stays where it is so nothing but the test ends its life.
    void Hold() {
        Player()->IsShield = true;
        engine::Transform* head = Player()->Head();
        ASSERT_NE(head, nullptr);
        if (auto* steer = head->gameObject()->GetComponent<game::PlayerController>()) steer->SetEnabled(false);
    }
    // Ends the level through the level manager instead of a collision, then waits for the end-game
    // state. The ASSERTs here and in DieWith leave just the helper they stand in, so tests must
    // check HasFatalFailure after the call.
    void Die() {
        game::LevelManager::SharedInstance()->EndGame(game::LevelResult::Lose);
        ASSERT_TRUE(g.RunUntil([&] { return g.State() == GameState::END_GAME; }, 2));
        // An offer that is already open is left alone, so the countdown being tested is the one
        // that started with it.
        if (!Popup()->IsShow()) g.Gm()->uiController.Get()->OpenPopupLastChance();
        ASSERT_TRUE(Popup()->IsShow());
    }
    PopupLastChance* Popup() const { return g.Gm()->uiController.Get()->PopupLastChance.Get(); }
    std::string Seconds() const { return Popup()->txtCountDownSecond.Get()->text; }
    float Fill() const { return Popup()->imageProgress.Get()->fillAmount; }
    // A lose screen that does not exist counts as not shown, so this can be asked before one is
    // there.
    bool LoseShown() const {
        game::UiLose* lose = g.Gm()->uiController.Get()->UiLose.Get();
        return lose && lose->IsShow();
    }
    // Fires the click callbacks directly and does not look at interactable itself. The gold test
    // relies on this to press a button that is shown as disabled.
    void Press(const engine::Handle<engine::ui::Button>& button) { button.Get()->onClick.Invoke(); }

    game_test::GameWorld g;
};

struct ReviveOffer : ReviveMatch, ::testing::Test {};

TEST(ReviveCountdown, LabelShowsTheWholeSecondsLeft) {
    struct Case {
        float t;
        const char* text;
    };
    // The label is six minus the whole seconds gone by: at 2.5 s it is 6 - 2 = 4, at 5.99 s it is
    // 6 - 5 = 1. The pairs around 1 s pin the change to the exact second.
    for (const Case& c : {Case{0, "6"}, Case{0.99f, "6"}, Case{1, "5"}, Case{2.5f, "4"}, Case{3.01f, "3"},
                          Case{4.2f, "2"}, Case{5, "1"}, Case{5.99f, "1"}})
        EXPECT_EQ(PopupLastChance::CountdownText(6, c.t), c.text) << "at " << c.t << " s";
}

TEST_F(ReviveOffer, CountsDownSixToOneThenOpensTheLoseScreen) {
    DieWith(0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Seconds(), "6");
    EXPECT_GT(Fill(), 0.99f) << "a full ring";
    std::vector<std::string> seen{Seconds()};
    float lastFill = Fill();
    while (Popup()->IsShow() && seen.size() < 1000) {
        g.Run(1);
        // The frame just run may have closed the popup. Its label and ring are then no longer part
        // of the countdown and must not be sampled.
        if (!Popup()->IsShow()) break;
        EXPECT_LE(Fill(), lastFill) << "the ring only empties";
        lastFill = Fill();
        // A label is stored just when it differs from the last one, so the many frames within one
        // second give a single entry.
        if (Seconds() != seen.back()) seen.push_back(Seconds());
    }
    // Comparing the whole sequence catches a skipped number, a repeated one, and a "0" shown
    // before the close.
    EXPECT_EQ(seen, (std::vector<std::string>{"6", "5", "4", "3", "2", "1"}));
    EXPECT_FALSE(Popup()->IsShow());
    EXPECT_TRUE(LoseShown()) << "no answer: the lose screen";
    EXPECT_EQ(g.State(), GameState::END_GAME);
}

TEST_F(ReviveOffer, NoInputForSixSecondsEndsTheOffer) {
    DieWith(0);
    ASSERT_FALSE(HasFatalFailure());
    // The two runs bracket the end of the offer: 5.9 s is just short of six seconds, and 0.2 s
    // more makes 6.1 s.
    g.RunSeconds(5.9);
    EXPECT_TRUE(Popup()->IsShow());
    EXPECT_FALSE(LoseShown());
    g.RunSeconds(0.2);
    EXPECT_FALSE(Popup()->IsShow());
    EXPECT_TRUE(LoseShown());
}

TEST(ReviveOfferGold, GoldReviveNeedsExactly2000) {
    struct Case {
        int gold;
        bool interactable;
    };
    // One coin short, the exact price, and more than the price. The accepted cases must end with 0
    // and 500 gold.
    for (const Case& c : {Case{1999, false}, Case{2000, true}, Case{2500, true}}) {
        SCOPED_TRACE(std::to_string(c.gold) + " gold");
        ReviveMatch t;
        t.DieWith(c.gold);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(t.Popup()->btnReviveCoin.Get()->interactable, c.interactable);
        t.Press(t.Popup()->btnReviveCoin);
        // Both presses land before another frame runs, so the second one meets the state the first
        // left behind at once.
        t.Press(t.Popup()->btnReviveCoin);  // a double tap pays once
        t.g.RunSeconds(0.3);
        if (c.interactable) {
            EXPECT_EQ(t.g.State(), GameState::REVIVE);
            EXPECT_EQ(t.g.Gm()->Profile().GetGold(), c.gold - 2000);
            EXPECT_FALSE(t.Popup()->IsShow());
            EXPECT_TRUE(t.Player()->gameObject()->activeSelf()) << "the worm is back";
        } else {
            EXPECT_EQ(t.g.State(), GameState::END_GAME);
            EXPECT_EQ(t.g.Gm()->Profile().GetGold(), 1999);
            EXPECT_TRUE(t.Popup()->IsShow());
        }
    }
}

// The purchase comes with 0.05 s left. The 0.5 s that follow run past the six-second mark, so a
// countdown still alive after the payment would show up as a lose screen.
TEST_F(ReviveOffer, GoldInTheLastMomentStillRevives) {
    DieWith(2000);
    ASSERT_FALSE(HasFatalFailure());
    g.RunSeconds(5.95);
    ASSERT_TRUE(Popup()->IsShow());
    Press(Popup()->btnReviveCoin);
    Press(Popup()->btnSkip);  // too late: the revive is paid for
    g.RunSeconds(0.5);
    EXPECT_EQ(g.State(), GameState::REVIVE);
    EXPECT_FALSE(LoseShown());
    EXPECT_EQ(g.Gm()->Profile().GetGold(), 0);
}

TEST(ReviveOfferVideo, AFailedVideoFreezesTheOfferUntilSkip) {
    struct Case {
        bool noNetwork;
        const char* message;
    };
    for (const Case& c : {Case{true, "No Internet!"}, Case{false, "No Video!"}}) {
        SCOPED_TRACE(c.message);
        sdk::ServicesConfig config;
        config.noNetwork = c.noNetwork;
        // With the fill rate at zero in both cases, the network flag is the one setting that
        // differs, and it decides which message appears.
        config.fillRate.fill(0);  // nothing to show either way
        // Must come before the match is built, so that the world starts with these services. The
        // match's destructor resets them at the end of the pass.
        sdk::ResetServices(config);
        ReviveMatch t;
        t.DieWith(2000);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        t.g.RunSeconds(2.5);
        t.Press(t.Popup()->btnRevive);
        // Read after the failed press at 2.5 s, partway through the countdown, so the later
        // comparison is with a ring that is neither full nor empty.
        const std::string frozenText = t.Seconds();
        const float frozenFill = t.Fill();
        EXPECT_EQ(game::PopupDialogCanvas::Instance()->text.Get()->text, c.message);
        // About 3.5 s were left on the offer, so ten seconds would be ample for a running
        // countdown to close it.
        t.g.RunSeconds(10);
        EXPECT_TRUE(t.Popup()->IsShow()) << "no countdown runs after a failed video";
        EXPECT_EQ(t.Seconds(), frozenText);
        EXPECT_FLOAT_EQ(t.Fill(), frozenFill);
        EXPECT_FALSE(t.LoseShown());
        t.Press(t.Popup()->btnSkip);
        EXPECT_FALSE(t.Popup()->IsShow());
        EXPECT_TRUE(t.LoseShown());
        EXPECT_EQ(t.g.Gm()->Profile().GetGold(), 2000) << "skipping costs nothing";
    }
}

TEST_F(ReviveOffer, AVideoThatGrantsRevives) {
    sdk::ServicesConfig config;
    config.autoFinish = true;
    config.autoFinishSeconds = 1;
    config.rewardedSeconds = 1;
    // The fixture has already built the world here, so the settings are applied to it afterwards.
    // The base destructor resets the services when the test ends.
    sdk::Configure(config);
    DieWith(0);
    ASSERT_FALSE(HasFatalFailure());
    // The countdown keeps running during this wait, which is why the next line checks that the
    // offer is still open before it is frozen.
    ASSERT_TRUE(g.RunUntil([&] { return game::AdManager::Instance()->IsReady(); }, 5));
    ASSERT_TRUE(Popup()->IsShow()) << "still counting";
    Popup()->StopAllCoroutines();  // the ad took its time: keep the offer open for the test
    Press(Popup()->btnRevive);
    ASSERT_TRUE(g.RunUntil([&] { return g.State() == GameState::REVIVE; }, 20));
    EXPECT_FALSE(Popup()->IsShow());
    EXPECT_FALSE(LoseShown());
}

TEST_F(ReviveOffer, ASecondDeathOffersSixFullSeconds) {
    DieWith(5000);
    ASSERT_FALSE(HasFatalFailure());
    // After 4.1 s the label is 6 - 4 = 2, so the first offer is well used up before the revive. A
    // countdown resumed from here would end less than two seconds into the second offer.
    g.RunSeconds(4.1);
    EXPECT_EQ(Seconds(), "2");
    Press(Popup()->btnReviveCoin);
    g.RunSeconds(0.3);
    ASSERT_EQ(g.State(), GameState::REVIVE);
    // The first hold was set before the first death. It is applied again so that the revived worm
    // survives the next second until Die ends the match.
    Hold();
    g.RunSeconds(1);

    // The gold goes 5000 - 2000 = 3000 for the revive, then 3000 - 1500 = 1500, which is below the
    // price.
    g.Gm()->Profile().AddGold(-1500, "test");  // 1500 left: the fresh gold check refuses
    Die();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Seconds(), "6");
    EXPECT_GT(Fill(), 0.99f) << "a full ring";
    EXPECT_FALSE(Popup()->btnReviveCoin.Get()->interactable);
    // At 5.8 s the label is 6 - 5 = 1 and the offer is still open. The 0.4 s that follow bring it
    // to 6.2 s, past the end.
    g.RunSeconds(5.8);
    EXPECT_TRUE(Popup()->IsShow()) << "a full six seconds again";
    EXPECT_EQ(Seconds(), "1");
    g.RunSeconds(0.4);
    EXPECT_TRUE(LoseShown());
}

}  // namespace
