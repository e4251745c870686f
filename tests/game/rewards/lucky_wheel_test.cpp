// The lucky wheel in the real game: the slot draw, where the wheel comes to rest, what a slot pays,
// the milestones, the free spin's seven-hour wait on the calendar (a calendar wound back gives
// nothing), and the daily ad spins.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/random.h"
#include "game/data/helper.h"
#include "game/rewards/lucky_wheel.h"
#include "game/rewards/popup_reward_end_game.h"
#include "game/services/notification_manager.h"
#include "sdk/local_notifications.h"
#include "rewards_world.h"

namespace {

using game::LuckyWheel;
using game::TypeEquipment;
using game::TypeGift;
using rewards_test::At;

// The wheel's draw and resting angles are checked as plain calculations, and the rest is played
// through the open screen. Most tests fill all slots with one prize, open the wheel, spin it to
// rest and compare gold, unlocked items and the spin counters. Free spins and ad spins depend on
// times kept in the player's data, which are judged against the calendar when the wheel is shown.
// That is why tests that move the calendar hide the wheel first and open it again afterwards.
class LuckyWheelTest : public rewards_test::RewardsWorld {
protected:
    LuckyWheel& Wheel() { return *Ui().LuckeyWheel.Get(); }
    game::PopupRewardEndGame& Popup() { return *Ui().PopupRewardEndGame.Get(); }
    // Every slot the same prize, so a spin's result does not depend on the draw.
    void AllSlots(game::DataRewardLuckyWheel slot) {
        for (auto& s : Data().DataLuckyWheel.ListDataRewrds) s = slot;
    }
    // Runs slightly longer than the turn itself, so the prize has been paid by the time the caller
    // looks. isFree tells the wheel whether this is the free spin.
    void SpinToRest(bool isFree) {
        Wheel().StartRotateWheel(isFree);
        Seconds(LuckyWheel::TIME_ROTATE + 0.1);
        ASSERT_FALSE(Wheel().IsSpinning());
    }
    float RestAngle() {
        // fmod keeps the sign of its input and the wheel turns towards negative angles, so a
        // result such as -90 is shifted to 270 before it is compared.
        float a = std::fmod(Wheel().wheel.Get()->transform().LocalZAngle(), 360.0f);
        return a < 0 ? a + 360 : a;
    }
};

TEST_F(LuckyWheelTest, SlotsAreDrawnUniformly) {
    // Chi-square over 8000 seeded draws with 7 degrees of freedom: 24.3 is the 0.1 % tail.
    engine::Random::Seed(11);
    // One counter for each slot. The range checks below must pass before a draw is used as an
    // index here.
    std::array<int, 8> counts{};
    constexpr int kDraws = 8000;
    for (int i = 0; i < kDraws; ++i) {
        const int slot = Data().DataLuckyWheel.GetIdLuckyWheel();
        ASSERT_GE(slot, 0);
        ASSERT_LT(slot, 8);
        ++counts[static_cast<std::size_t>(slot)];
    }
    double chi = 0;
    // Each slot is expected 1000 times. A slot drawn 1050 times adds 50 x 50 / 1000 = 2.5 to the
    // sum.
    for (int c : counts) chi += (c - kDraws / 8.0) * (c - kDraws / 8.0) / (kDraws / 8.0);
    EXPECT_LT(chi, 24.3);
}

TEST_F(LuckyWheelTest, TheWheelComesToRestWithTheDrawnSlotUnderThePointer) {
    for (int slot = 0; slot < 8; ++slot) {
        const float end = LuckyWheel::SpinEndAngle(slot);
        // Adding ten whole turns makes the negative end angle positive without changing where it
        // points, so slot 3 must give 135.
        EXPECT_FLOAT_EQ(std::fmod(end + 3600, 360.0f), 45.0f * slot);
        // From any start 0..360 the turn is four to six whole turns backwards.
        for (float start : {0.0f, 359.0f}) {
            EXPECT_LE(end - start, -4 * 360.0f + 1);
            EXPECT_GE(end - start, -6 * 360.0f);
        }
    }
    AllSlots({TypeGift::GOLD, 0, 100, 0});
    Ui().OpenLuckyWheel();
    // Repeated spins begin wherever the last one stopped, so this also shows that an earlier
    // resting angle does not shift the next result.
    for (int i = 0; i < 3; ++i) {
        const int gold = Gold();
        SpinToRest(false);
        EXPECT_FLOAT_EQ(RestAngle(), 45.0f * Wheel().slotWheel);
        EXPECT_EQ(Gold(), gold + 100);
    }
}

TEST_F(LuckyWheelTest, AnOwnedItemPaysItsGoldAndShowsTheCoin) {
    Data().SetUnlockSkin(TypeEquipment::SKIN, 5);
    // The last number is the gold paid in place of an item the player owns. It is also what the
    // slot's label must show.
    AllSlots({TypeGift::SKIN, 5, 0, 500});
    Ui().OpenLuckyWheel();
    EXPECT_FALSE(Wheel().listItemRewards[0].Get()->txtNumberCoin.Get() == nullptr);
    EXPECT_EQ(Wheel().listItemRewards[0].Get()->txtNumberCoin.Get()->text, "500");
    const int gold = Gold();
    SpinToRest(true);
    EXPECT_EQ(Gold(), gold + 500);
    EXPECT_FALSE(Popup().IsShow());

    // Not owned: the reward popup presents it and it is the player's.
    AllSlots({TypeGift::FLAG, 33, 0, 300});
    // The free spin was used above, so it is given back before another one is started.
    Data().SetFreeSpin(true);
    SpinToRest(true);
    EXPECT_TRUE(Popup().IsShow());
    EXPECT_EQ(Popup().Reward().Type, TypeEquipment::FLAG);
    EXPECT_EQ(Popup().Reward().Id, 33);
    EXPECT_TRUE(Data().GetUnlockSkin(TypeEquipment::FLAG, 33));
}

TEST_F(LuckyWheelTest, AMilestoneIsGrantedByTheSpinThatReachesIt) {
    AllSlots({TypeGift::GOLD, 0, 10, 0});
    const game::RewardEndGame first = Data().DataLuckyWheel.ListDataReceiveFrees.at(0);
    // Two short of the milestone: the first spin brings the count to NumberWin - 1 and grants
    // nothing, the second reaches it.
    Data().SetNumberWatchVideoSpin(first.NumberWin - 2);
    Ui().OpenLuckyWheel();
    SpinToRest(false);
    EXPECT_FALSE(Data().GetUnlockSkin(first.Type, first.Id)) << "one spin short";
    SpinToRest(false);
    EXPECT_EQ(Data().GetNumberWatchVideoSpin(), first.NumberWin);
    EXPECT_TRUE(Data().GetUnlockSkin(first.Type, first.Id));
    EXPECT_TRUE(Popup().IsShow());
    EXPECT_EQ(Popup().Reward().Id, first.Id);

    // The bar fills at 20 spins and stays full past them.
    EXPECT_FLOAT_EQ(LuckyWheel::MilestoneFill(10), 0.5f);
    EXPECT_FLOAT_EQ(LuckyWheel::MilestoneFill(20), 1.0f);
    EXPECT_FLOAT_EQ(LuckyWheel::MilestoneFill(35), 1.0f);
}

TEST_F(LuckyWheelTest, TheFreeSpinWaitsSevenHoursOnTheCalendar) {
    Ui().OpenLuckyWheel();
    EXPECT_TRUE(Wheel().btnFreeSpin.Get()->interactable) << "a fresh install spins free at once";
    EXPECT_FALSE(Wheel().objClockFreeSpin.Get()->activeSelf());
    EXPECT_EQ(Data().GetNumberWatchDailyVideo(), Data().DataLuckyWheel.NumberSpinDaily);

    AllSlots({TypeGift::GOLD, 0, 10, 0});
    // Checked before the spin as well, so the reminder found afterwards must come from this spin.
    EXPECT_EQ(sdk::LocalNotifications::ScheduledOn(game::NotificationManager::CHANNEL_LUCKY), 0);
    Wheel().OnClickBtnFreeSpin();
    Seconds(LuckyWheel::TIME_ROTATE + 0.1);
    EXPECT_GT(sdk::LocalNotifications::ScheduledOn(game::NotificationManager::CHANNEL_LUCKY), 0)
        << "the free spin keeps a reminder of the next one";
    // The wait began when the wheel started turning. A few seconds are already gone, and the clock
    // drops the part of a minute that is left.
    EXPECT_EQ(Wheel().txtClockFreeSpin.Get()->text, "06H 59M");
    EXPECT_TRUE(Wheel().objClockFreeSpin.Get()->activeSelf());
    Wheel().OnClickBtnFreeSpin();
    // The count would be 2 if the second press had started a spin.
    EXPECT_EQ(Data().GetNumberWatchVideoSpin(), 1) << "no second free spin while the wait runs";

    struct Case {
        long long afterSeconds;
        bool free;
        const char* clock;
    };
    // The wait is 25200 seconds. After 23400 there are 1800 left, shown as 30 minutes. At 25199
    // the clock already reads zero but the spin is still held back, and it comes free exactly at
    // 25200.
    for (const Case& c :
         {Case{6 * 3600 + 1800, false, "00H 30M"}, Case{25199, false, "00H 00M"}, Case{25200, true, ""}}) {
        SCOPED_TRACE(c.afterSeconds);
        Wheel().Show(false, true);
        engine::Calendar::Set(At("2027-01-03 09:00:00") + std::chrono::seconds(c.afterSeconds));
        Ui().OpenLuckyWheel();
        EXPECT_EQ(Wheel().btnFreeSpin.Get()->interactable, c.free);
        EXPECT_EQ(Wheel().objClockFreeSpin.Get()->activeSelf(), !c.free);
        if (!c.free) {
            EXPECT_EQ(Wheel().txtClockFreeSpin.Get()->text, c.clock);
        }
    }
}

TEST_F(LuckyWheelTest, ACalendarWoundBackHandsOutNoFreeSpin) {
    Data().SetFreeSpin(false);
    // Taken as it stands, this time would mean a wait of 51 + 7 = 58 hours. The wheel replaces it
    // with the current time, so the player waits seven hours at most.
    Data().SetTimeLoginSpinFreeWheel("2027-01-05 12:00:00");  // two days ahead of the calendar
    Ui().OpenLuckyWheel();
    EXPECT_FALSE(Wheel().btnFreeSpin.Get()->interactable);
    EXPECT_EQ(Wheel().txtClockFreeSpin.Get()->text, "07H 00M");
    EXPECT_EQ(Data().GetTimeLoginSpinFreeWheel(), "2027-01-03 09:00:00") << "the wait starts again from now";
    EXPECT_TRUE(G().log.Contains("lies in the future"));

    // A damaged time cannot hold the spin back.
    Wheel().Show(false, true);
    // Text that cannot be read as a time counts as no wait at all, unlike a readable time in the
    // future.
    Data().SetTimeLoginSpinFreeWheel("yesterday-ish");
    Ui().OpenLuckyWheel();
    EXPECT_TRUE(Wheel().btnFreeSpin.Get()->interactable);
}

TEST_F(LuckyWheelTest, AdSpinsRefillOnTheFirstShowOfANewCalendarDay) {
    Ui().OpenLuckyWheel();  // stores today's refill
    // Set after opening, because the day's first opening refills the count and would overwrite it.
    Data().SetNumberWatchDailyVideo(1);
    Data().DataLuckyWheel.ListDataRewrds.assign(8, {TypeGift::GOLD, 0, 10, 0});
    Wheel().OnRewardVideo(1);
    Seconds(LuckyWheel::TIME_ROTATE + 0.1);
    EXPECT_EQ(Data().GetNumberWatchDailyVideo(), 0);
    EXPECT_FALSE(Wheel().btnVideoSpin.Get()->interactable);
    EXPECT_EQ(Wheel().txtNumberDaily.Get()->text, "0");
    // Even a finished video must not start a spin once the count is 0, so the check sits in the
    // reward handler as well as on the button.
    Wheel().OnRewardVideo(1);
    EXPECT_FALSE(Wheel().IsSpinning()) << "no ad spin is left today";

    struct Case {
        const char* now;
        int left;
    };
    // The refill goes by the date and not by hours passed: one second across midnight turns 0 into
    // 5, though only 15 hours have gone by since the last refill.
    for (const Case& c : {Case{"2027-01-03 23:59:59", 0}, Case{"2027-01-04 00:00:00", 5}}) {
        SCOPED_TRACE(c.now);
        Wheel().Show(false, true);
        engine::Calendar::Set(At(c.now));
        Ui().OpenLuckyWheel();
        EXPECT_EQ(Data().GetNumberWatchDailyVideo(), c.left);
        EXPECT_EQ(Wheel().btnVideoSpin.Get()->interactable, c.left > 0);
    }

    // Winding the calendar back to yesterday refills nothing; a count out of range is held to it.
    Data().SetNumberWatchDailyVideo(-3);
    Wheel().Show(false, true);
    engine::Calendar::Set(At("2027-01-03 10:00:00"));
    Ui().OpenLuckyWheel();
    EXPECT_EQ(Data().GetNumberWatchDailyVideo(), 0);
    // The refill time follows the calendar back, so the next refill is due on the day after this
    // one and does not hang on the later date.
    EXPECT_EQ(Data().GetTimeLoginSpinVideo(), "2027-01-03 10:00:00");
}

TEST_F(LuckyWheelTest, AnAdSpinThroughTheScreenSpinsAndCountsDown) {
    ASSERT_TRUE(RewardedReady());
    Data().DataLuckyWheel.ListDataRewrds.assign(8, {TypeGift::GOLD, 0, 50, 0});
    // The first opening fills the day's ad spins, which the press below needs.
    Ui().OpenLuckyWheel();
    const int gold = Gold();
    Wheel().OnClickBtnVideoSpin();
    // Gold is paid only after both the video and the turn of the wheel, so waiting for it covers
    // the two together.
    ASSERT_TRUE(RunUntilReal([&] { return Gold() == gold + 50; }));
    EXPECT_EQ(Data().GetNumberWatchDailyVideo(), Data().DataLuckyWheel.NumberSpinDaily - 1);
    // An ad spin uses up one of the day's spins and also counts towards the milestones.
    EXPECT_EQ(Data().GetNumberWatchVideoSpin(), 1);
}

}  // namespace
