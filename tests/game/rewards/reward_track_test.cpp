// The end-of-match reward track and the reward popup: one match counted per show, the offer when
// the count completes, an owned item offered as its gold, the remote switch that decides whether
// closing forgoes the item, the wrap past the end, and the popup's three button layouts.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/rewards/popup_reward_end_game.h"
#include "game/rewards/popup_show_rewards.h"
#include "rewards_world.h"

namespace {

using game::RewardEndGame;
using game::TypeDialogReward;
using game::TypeEquipment;

// Each test starts in the lobby with a short known track, so indexes, counts and gold can be
// checked as plain numbers.
class RewardTrackTest : public rewards_test::RewardsWorld {
protected:
    void SetUp() override {
        RewardsWorld::SetUp();
        // Set after the base SetUp, once the game is up. The first entry is skin 3, complete after
        // 3 matches and worth 300 gold. With two entries the valid positions are 0 and 1, so 2 is
        // already past the end.
        Data().DataRewardEndGame.Datas = {{TypeEquipment::SKIN, 3, 3, 300}, {TypeEquipment::FLAG, 21, 1, 250}};
    }
    game::PopupShowRewards& Track() { return *Ui().PopupShowRewards.Get(); }
    game::PopupRewardEndGame& Popup() { return *Ui().PopupRewardEndGame.Get(); }
    // One match's display of the track, left with Continue once any offer is made.
    void ShowTrack() {
        bool continued = false;
        Ui().OpenPopupShowRewards([&] { continued = true; });
        Seconds(1.1);
        // Continue is pressed only without an offer, because the track ignores it while one is
        // pending. With an offer up, the caller must answer the popup itself.
        if (!Popup().IsShow()) {
            Track().OnClickBtnContinue();
            EXPECT_TRUE(continued);
        }
    }
};

class RewardTrackKeptTest : public RewardTrackTest {
protected:
    void SetUp() override {
        // Must be set before the base SetUp, which writes it to the file the remote service reads
        // and then waits for the fetch. Set later, it would have no effect on the test.
        remoteJson = R"({"next_reward_end_game_user_lose_it": "false"})";
        RewardTrackTest::SetUp();
    }
};

TEST_F(RewardTrackTest, ThreeMatchesFillTheItemAThirdAtATimeAndThenOfferIt) {
    // The percentage is cut, not rounded: 2 of 3 is 66.67 and shows as 66%.
    for (const char* expected : {"33%", "66%"}) {
        ShowTrack();
        EXPECT_EQ(Track().txtProcessReward.Get()->text, expected);
        EXPECT_FALSE(Popup().IsShow());
    }
    // The third show is opened directly, since ShowTrack would run past the moment between the
    // count completing and the popup appearing.
    Ui().OpenPopupShowRewards([] {});
    EXPECT_TRUE(Track().OfferPending());
    Track().OnClickBtnContinue();
    EXPECT_TRUE(Track().IsShow()) << "Continue waits for the offer";
    Seconds(1.1);
    EXPECT_EQ(Track().txtProcessReward.Get()->text, "100%");
    // The stored count returns to 0 when the offer is made, before the player answers it, while
    // the text still shows 100%.
    EXPECT_EQ(Data().GetProcessReceiveRewardEndGame(), 0);
    ASSERT_TRUE(Popup().IsShow());
    EXPECT_EQ(Popup().Mode(), TypeDialogReward::END_GAME);
    EXPECT_TRUE(Popup().btnVideo.Get()->gameObject()->activeSelf());
    EXPECT_TRUE(Popup().btnClose.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(Popup().btnClaim.Get()->gameObject()->activeSelf());

    // Taken by video: the item is the player's and the track moves on.
    Popup().OnRewardedVideo(1);
    EXPECT_TRUE(Data().GetUnlockSkin(TypeEquipment::SKIN, 3));
    EXPECT_EQ(Data().GetCurrentIndexRewardEndGame(), 1);
    EXPECT_FALSE(Popup().IsShow());
    Popup().OnRewardedVideo(1);
    EXPECT_EQ(Data().GetCurrentIndexRewardEndGame(), 1) << "a late second reward moves nothing";
}

TEST_F(RewardTrackTest, AnOwnedItemIsOfferedAsItsGold) {
    Data().SetUnlockSkin(TypeEquipment::SKIN, 3);
    // Two of three matches are stored, so the next show completes the count.
    Data().SetProcessReceiveRewardEndGame(2);
    Ui().OpenPopupShowRewards([] {});
    EXPECT_TRUE(Track().txtCoinReward.Get()->gameObject()->activeSelf());
    EXPECT_EQ(Track().txtCoinReward.Get()->text, "+300");
    Seconds(1.1);
    ASSERT_TRUE(Popup().IsShow());
    EXPECT_EQ(Popup().txtCoinReplace.Get()->text, "+300");
    // Read once the offer is up, so the difference afterwards is the video's grant alone.
    const int gold = Gold();
    Popup().OnRewardedVideo(1);
    EXPECT_EQ(Gold(), gold + 300);
}

TEST_F(RewardTrackTest, ClosingTheOfferForgoesItByDefault) {
    Data().SetProcessReceiveRewardEndGame(2);
    Ui().OpenPopupShowRewards([] {});
    Seconds(1.1);
    ASSERT_TRUE(Popup().IsShow());
    Popup().OnClickBtnClose();
    EXPECT_EQ(Data().GetCurrentIndexRewardEndGame(), 1);
    EXPECT_EQ(Data().GetProcessReceiveRewardEndGame(), 0);
    EXPECT_FALSE(Data().GetUnlockSkin(TypeEquipment::SKIN, 3));
}

TEST_F(RewardTrackKeptTest, ClosingTheOfferWithTheSwitchOffKeepsTheSameItem) {
    Data().SetProcessReceiveRewardEndGame(2);
    Ui().OpenPopupShowRewards([] {});
    Seconds(1.1);
    ASSERT_TRUE(Popup().IsShow());
    Popup().OnClickBtnClose();
    EXPECT_EQ(Data().GetCurrentIndexRewardEndGame(), 0);
    EXPECT_EQ(Data().GetProcessReceiveRewardEndGame(), 0);
    // Ends the first showing, so that ShowTrack opens a new one and its own callback is the one
    // that fires.
    Track().OnClickBtnContinue();
    ShowTrack();
    EXPECT_EQ(Track().txtProcessReward.Get()->text, "33%") << "the same item, counted again from 0";
}

TEST_F(RewardTrackTest, APositionPastTheEndOrBelowZeroStartsTheTrackAgain) {
    // Just past the end, far past it, and below zero: all three must lead back to entry 0.
    for (int stored : {2, 7, -4}) {
        SCOPED_TRACE(stored);
        Data().SetCurrentIndexRewardEndGame(stored);
        // Set again each round, because the previous round's show left the count at 1. From -5 the
        // count is taken as 0 and this match makes it 1.
        Data().SetProcessReceiveRewardEndGame(-5);
        ShowTrack();
        EXPECT_EQ(Data().GetCurrentIndexRewardEndGame(), 0);
        EXPECT_EQ(Data().GetProcessReceiveRewardEndGame(), 1) << "a negative count starts from 0";
    }
}

TEST_F(RewardTrackTest, ClaimModesShowClaimAndClosingThemMovesTheTrackWhileTheSwitchIsOn) {
    for (TypeDialogReward mode : {TypeDialogReward::LUCKY_WHEEL, TypeDialogReward::NEW_LEVEL}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // The position moves 0 to 1 in the first round and 1 to 2 in the second. Closing does not
        // wrap it: 2 is stored as it is, and the next show of the track brings it back to 0.
        const int before = Data().GetCurrentIndexRewardEndGame();
        Ui().OpenPopupReward({TypeEquipment::FLAG, 40, 0, 0}, mode);
        ASSERT_TRUE(Popup().IsShow());
        EXPECT_TRUE(Popup().btnClaim.Get()->gameObject()->activeSelf());
        EXPECT_FALSE(Popup().btnVideo.Get()->gameObject()->activeSelf());
        EXPECT_FALSE(Popup().btnClose.Get()->gameObject()->activeSelf());
        // A second opening while shown keeps the first reward.
        Ui().OpenPopupReward({TypeEquipment::SKIN, 9, 0, 0}, TypeDialogReward::END_GAME);
        EXPECT_EQ(Popup().Reward().Id, 40);
        EXPECT_EQ(Popup().Mode(), mode);
        Popup().OnClickBtnClose();
        EXPECT_EQ(Data().GetCurrentIndexRewardEndGame(), before + 1);
    }
}

}  // namespace
