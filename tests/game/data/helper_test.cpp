// Countdown texts, the new-day test of the daily rewards (with the clock standing at chosen
// moments), stored date-time texts and the six-field date-time record.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "engine/calendar.h"
#include "engine/random.h"
#include "game/data/helper.h"

using game::Helper;
using game::LocalTime;
using game::SerializeDateTime;
using namespace std::chrono;

namespace {

LocalTime At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    // The result is a local time without a zone, so no daylight saving shift can move the chosen
    // moments. Callers pass real calendar dates; nothing is checked here.
    return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

class ClockTest : public ::testing::Test {
protected:
    // The clock is shared by the whole process, and an empty function restores the default one.
    // Doing it here also covers a test that stops at a failed assertion.
    void TearDown() override { Helper::SetClock({}); }
    void StandAt(LocalTime t) {
        // The moment is captured by copy because the clock is called after this method has
        // returned. Each reading gives the same time.
        Helper::SetClock([t] { return t; });
    }
};

TEST(HelperFormat, CountdownTexts) {
    struct Case {
        int first, second;
        bool special;
        const char* minutesSeconds;
        const char* hoursMinutes;
    };
    // Each part is padded to two digits but not cut or carried over, so 125 stays 125. The pairs
    // 9, 10 and 10, 9 test the edge of the padding on both sides, and negative parts show as 00.
    const Case cases[] = {
        {5, 7, false, "05:07", "05:07"},      {5, 7, true, "05M 07S", "05H 07M"}, {12, 30, false, "12:30", "12:30"},
        {0, 0, true, "00M 00S", "00H 00M"},   {9, 10, false, "09:10", "09:10"},   {10, 9, false, "10:09", "10:09"},
        {125, 59, false, "125:59", "125:59"}, {-1, -30, false, "00:00", "00:00"},
    };
    for (const Case& c : cases) {
        // Both functions get the same two numbers. Their plain texts agree; only the special form
        // shows the units, as 05M 07S against 05H 07M.
        EXPECT_EQ(Helper::FormatTime(c.first, c.second, c.special), c.minutesSeconds);
        EXPECT_EQ(Helper::FormatTimeIgnoreSecond(c.first, c.second, c.special), c.hoursMinutes);
    }
}

TEST(HelperGold, RandomRewardCoversOneHundredTo249) {
    engine::Random::Seed(99);
    std::set<int> seen;
    // 20000 draws over 150 possible values hit each about 133 times, so a value that can occur
    // will practically not be missed.
    for (int i = 0; i < 20000; ++i) seen.insert(Helper::GetRandomGoldReward());
    EXPECT_EQ(*seen.begin(), 100);
    EXPECT_EQ(*seen.rbegin(), 249);
    // 100 to 249 inclusive is 150 values, so this count together with the two ends means there are
    // no gaps.
    EXPECT_EQ(seen.size(), 150u);
}

TEST_F(ClockTest, NewDayBeginsAtMidnightWhateverTheStoredHour) {
    const std::string lateYesterday = Helper::FormatDateTime(At(2024, 3, 4, 23, 59, 0));
    const std::string earlyToday = Helper::FormatDateTime(At(2024, 3, 5, 0, 0, 30));
    struct Case {
        const char* what;
        LocalTime now;
        std::string stored;
        bool newDay;
    };
    // Only the calendar date counts: one second from 23:59:59 to 00:00:00 makes a new day, nearly
    // 24 hours within one date do not. The month case has the same day number, 5, and the year
    // case goes from 31 down to 1, so comparing day numbers alone would fail. A stored time ahead
    // of the clock gives no new day; one that cannot be read does.
    const Case cases[] = {
        {"23:59 yesterday, one second before midnight", At(2024, 3, 4, 23, 59, 59), lateYesterday, false},
        {"23:59 yesterday, at midnight", At(2024, 3, 5, 0, 0, 0), lateYesterday, true},
        {"earlier today", At(2024, 3, 5, 23, 59, 59), earlyToday, false},
        {"a month later", At(2024, 4, 5, 12, 0, 0), earlyToday, true},
        {"over the year's end", At(2025, 1, 1, 0, 0, 0), Helper::FormatDateTime(At(2024, 12, 31, 8, 0, 0)), true},
        {"a leap day", At(2024, 3, 1, 0, 0, 0), Helper::FormatDateTime(At(2024, 2, 29, 0, 0, 0)), true},
        {"a stored time ahead of the clock", At(2024, 3, 5, 10, 0, 0), Helper::FormatDateTime(At(2024, 3, 8, 0, 0, 0)),
         false},
        {"nothing stored", At(2024, 3, 5, 10, 0, 0), "", true},
        {"unreadable", At(2024, 3, 5, 10, 0, 0), "yesterday-ish", true},
        {"impossible date", At(2024, 3, 5, 10, 0, 0), "2023-02-29 10:00:00", true},
    };
    for (const Case& c : cases) {
        StandAt(c.now);
        EXPECT_EQ(Helper::CheckNewDay(c.stored, false), c.newDay) << c.what;
        EXPECT_EQ(Helper::CheckNewDay(c.stored, true), c.newDay) << c.what << " (unbiased)";
    }
}

TEST_F(ClockTest, TheClockCanBeReplacedAndRestored) {
    StandAt(At(2030, 6, 1, 9, 30, 0));
    EXPECT_EQ(Helper::FormatDateTime(Helper::Now()), "2030-06-01 09:30:00");
    Helper::SetClock({});
    const auto systemNow = Helper::Now();
    // The system time cannot be known exactly, so wide limits only show that the clock no longer
    // stands in 2030.
    EXPECT_GT(systemNow, At(2024, 1, 1, 0, 0, 0));
    EXPECT_LT(systemNow, At(2200, 1, 1, 0, 0, 0));
}

TEST(HelperDateTime, StoredTextRoundTripsAndRejectsAnythingElse) {
    const LocalTime t = At(2024, 3, 5, 23, 59, 7);
    EXPECT_EQ(Helper::FormatDateTime(t), "2024-03-05 23:59:07");
    EXPECT_EQ(Helper::ParseDateTime("2024-03-05 23:59:07"), t);
    // The format is strict: each field has its full width, nothing may follow the seconds, and the
    // date must exist, so 31 April is refused along with hour 24 and year 0000.
    for (const char* bad :
         {"", "2024-03-05", "2024-03-05T23:59:07", "2024-3-5 23:59:07", "2024-03-05 24:00:00", "2024-13-01 00:00:00",
          "2024-04-31 00:00:00", "2024-03-05 23:59:07 ", "0000-01-01 00:00:00", "2024-03-05 23:5a:07"})
        EXPECT_FALSE(Helper::ParseDateTime(bad)) << bad;
}

TEST(SerializeDateTime, SixFieldsAsJsonInOrder) {
    const SerializeDateTime d(At(2024, 3, 5, 23, 59, 7));
    // The seconds come before the minutes and hours in the stored order, and the numbers are not
    // padded.
    EXPECT_EQ(d.ToString(), R"({"day":5,"month":3,"year":2024,"second":7,"minute":59,"hour":23})");
    EXPECT_EQ(d.ToDatetime(), At(2024, 3, 5, 23, 59, 7));

    const auto back = SerializeDateTime::FromJson(d.ToString());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, d);
}

TEST(SerializeDateTime, DamagedRecordsAreRecognised) {
    std::string problem;
    EXPECT_FALSE(SerializeDateTime::FromJson("{\"day\":5", &problem));
    EXPECT_EQ(problem, "not valid JSON");
    EXPECT_FALSE(SerializeDateTime::FromJson(R"({"day":"5"})", &problem));
    EXPECT_EQ(problem, "\"day\" is not a 32-bit integer");

    // Fields that parse but do not form a date-time give none rather than a wrong date.
    const auto impossible = SerializeDateTime::FromJson(R"({"day":31,"month":2,"year":2024})");
    // Reading checks only that the fields are integers, and the absent time fields do not refuse
    // the record. Whether the date exists is decided in ToDatetime, so callers must check that
    // result too.
    ASSERT_TRUE(impossible);
    EXPECT_FALSE(impossible->ToDatetime());
    EXPECT_FALSE(SerializeDateTime{}.ToDatetime());
}

}  // namespace

TEST(HelperClock, ReadsTheEngineCalendarUnlessReplaced) {
    // The helper follows the engine calendar only while no clock of its own is set, which is why
    // the fixture above has to clear its replacement.
    engine::Calendar::Set(*engine::Calendar::Parse("2027-01-03 09:00:00"));
    EXPECT_EQ(game::Helper::FormatDateTime(game::Helper::Now()), "2027-01-03 09:00:00");
    engine::Calendar::Advance(std::chrono::hours(24));
    // The calendar now stands at 09:00 on 4 January, only nine hours and a second after the stored
    // time, yet the date has changed.
    EXPECT_TRUE(game::Helper::CheckNewDay("2027-01-03 23:59:59", true));
    // The calendar is shared as well, so it goes back to system time for the tests that follow.
    engine::Calendar::UseSystem();
}
