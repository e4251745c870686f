// The daily gift's cycle on a set calendar: two gifts ten minutes apart, then 24 hours; the labels;
// the stored JSON; a damaged record; a calendar wound back.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/calendar.h"
#include "engine/settings_store.h"
#include "game/ui/popup_quest.h"
#include "game/rewards/daily_gift.h"
#include "rewards_world.h"

namespace {

using game::DailyGift;
using rewards_test::At;
using std::chrono::seconds;

// The daily gift is driven by moving the engine's calendar by hand and asking the record whether
// it can be opened. Open stamps the current time and stores the record, Instance reads it back
// from the settings, and TimeToNextOpen and IsAvailable measure against the calendar. Asking can
// itself change the record, when a cycle has ended or the calendar has gone backwards, so the
// order of the calls matters.
class DailyGiftTest : public rewards_test::RewardsWorld {
protected:
    void Advance(long long s) { engine::Calendar::Advance(seconds(s)); }
};

TEST_F(DailyGiftTest, TwoGiftsTenMinutesApartThenADay) {
    DailyGift gift = DailyGift::Instance();
    EXPECT_TRUE(gift.IsAvailable()) << "a fresh install";
    gift.Open();
    EXPECT_EQ(gift.OpenTime, 1);
    EXPECT_FALSE(gift.IsAvailable());
    EXPECT_EQ(DailyGift::WaitText(gift.TimeToNextOpen()), "10m 0s");
    // The wait is 600 seconds, so 599 leaves exactly one and the gift must still be refused.
    Advance(599);
    EXPECT_EQ(DailyGift::WaitText(gift.TimeToNextOpen()), "1s");
    EXPECT_FALSE(gift.IsAvailable());
    Advance(1);
    EXPECT_TRUE(gift.IsAvailable());
    gift.Open();
    EXPECT_EQ(gift.OpenTime, 2);
    EXPECT_EQ(DailyGift::WaitText(gift.TimeToNextOpen()), "24h 0m");
    Advance(60);
    EXPECT_EQ(DailyGift::WaitText(gift.TimeToNextOpen()), "23h 59m");
    // With the 60 seconds above this makes 86399 since the second gift, one short of the full day.
    Advance(86400 - 61);
    EXPECT_FALSE(gift.IsAvailable());
    Advance(1);
    EXPECT_TRUE(gift.IsAvailable());
    // OpenTime is a plain field that held 2 after the second gift, so it is the availability check
    // that sets it back to 0.
    EXPECT_EQ(gift.OpenTime, 0) << "the cycle starts over";

    // The stored record is what a later read gets.
    gift.Open();
    const DailyGift stored = DailyGift::Instance();
    EXPECT_EQ(stored.OpenTime, 1);
    EXPECT_EQ(stored.firstOpen, game::SerializeDateTime(engine::Calendar::Now()));
}

TEST_F(DailyGiftTest, ASecondGiftNotTakenWithinADayStartsANewCycle) {
    DailyGift gift = DailyGift::Instance();
    gift.Open();
    // The day is counted from the first gift here, since no second one was opened.
    Advance(86400);
    EXPECT_TRUE(gift.IsAvailable());
    gift.Open();
    EXPECT_EQ(gift.OpenTime, 1) << "it counts as a first gift";
    EXPECT_FALSE(gift.IsAvailable());
}

TEST_F(DailyGiftTest, TheRecordIsStoredAsItsJsonAndDamagedOnesReadAsFresh) {
    // Day, month, hour, minute and second all differ, so two swapped fields would show in the text
    // below.
    engine::Calendar::Set(At("2024-03-05 23:59:07"));
    DailyGift gift;
    gift.Open();
    // The whole string is compared, so field order counts too. A gift not yet opened is written as
    // a date of zeros.
    EXPECT_EQ(engine::Prefs::GetString("DailyGift"),
              R"({"firstOpen":{"day":5,"month":3,"year":2024,"second":7,"minute":59,"hour":23},)"
              R"("secondOpen":{"day":0,"month":0,"year":0,"second":0,"minute":0,"hour":0},"OpenTime":1})");
    // Besides broken JSON, the list has a count out of range (7), a count of 2 with no dates to
    // support it, and a count stored as a string. Each must read as 0.
    for (const char* text :
         {"", "{}", "[1,2]", "{not json", R"({"OpenTime":7})", R"({"OpenTime":2})", R"({"OpenTime":"1"})"}) {
        SCOPED_TRACE(text);
        const DailyGift damaged = DailyGift::Parse(text);
        EXPECT_EQ(damaged.OpenTime, 0);
    }
}

TEST_F(DailyGiftTest, ACalendarWoundBackRestartsTheWaitInsteadOfPaying) {
    DailyGift gift = DailyGift::Instance();
    gift.Open();
    Advance(600);
    gift.Open();
    engine::Calendar::Set(At("2026-12-01 09:00:00"));  // a month before the second gift
    EXPECT_FALSE(gift.IsAvailable());
    EXPECT_EQ(gift.TimeToNextOpen(), 86400) << "the full day from now";
    // Read again from the settings, which shows that the restarted wait was stored and not just
    // changed in the local copy.
    EXPECT_EQ(DailyGift::Instance().secondOpen, game::SerializeDateTime(At("2026-12-01 09:00:00")));
}

TEST_F(DailyGiftTest, TheLobbyButtonOpensTheQuestRewardWithTwoToFiveHundredGold) {
    game::DailyGiftUI* button = G().world.Find("Canvas")->GetComponentInChildren<game::DailyGiftUI>(true);
    ASSERT_NE(button, nullptr);
    Seconds(0.1);
    EXPECT_EQ(button->timer.Get()->text, "Free!");
    EXPECT_TRUE(button->btnReward.Get()->interactable);
    button->btnReward.Get()->onClick.Invoke();
    game::PopupQuest* quest = Ui().PopupQuest.Get();
    ASSERT_TRUE(quest->IsShow());
    EXPECT_GE(quest->Reward(), 200);
    EXPECT_LE(quest->Reward(), 499);
    Seconds(0.1);
    EXPECT_EQ(button->timer.Get()->text, "10m 0s");
    EXPECT_FALSE(button->btnReward.Get()->interactable);
    // Calling the handler directly gets past the disabled button, so the handler itself has to
    // refuse.
    button->OnClickBtnReward();
    EXPECT_EQ(DailyGift::Instance().OpenTime, 1) << "no second gift while it waits";
}

}  // namespace
