// The calendar: the system's local time until a run sets it, then standing still until moved.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/calendar.h"

namespace {

using engine::Calendar;

struct SetCalendar : ::testing::Test {
    // The set time is static state that outlives a test, so it is dropped here even when a failed
    // ASSERT ends the body early.
    void TearDown() override { Calendar::UseSystem(); }
};

TEST_F(SetCalendar, StandsStillUntilSetOrAdvanced) {
    EXPECT_FALSE(Calendar::IsSet());
    const auto t = Calendar::Parse("2027-01-03 23:59:30");
    ASSERT_TRUE(t);
    Calendar::Set(*t);
    EXPECT_EQ(Calendar::Now(), *t);
    // Crosses midnight: 30 of the 45 seconds reach 00:00:00 on the 4th, the other 15 give
    // 00:00:15.
    Calendar::Advance(std::chrono::seconds(45));
    EXPECT_EQ(Calendar::Format(Calendar::Now()), "2027-01-04 00:00:15");
    Calendar::Advance(std::chrono::hours(-48));
    EXPECT_EQ(Calendar::Format(Calendar::Now()), "2027-01-02 00:00:15");
    Calendar::UseSystem();
    EXPECT_FALSE(Calendar::IsSet());
}

TEST_F(SetCalendar, ReadsOnlyRealLocalTimes) {
    EXPECT_EQ(Calendar::Format(*Calendar::Parse("2024-02-29T08:05:09")), "2024-02-29 08:05:09");
    EXPECT_EQ(Calendar::Format(*Calendar::Parse("2024-03-05")), "2024-03-05 00:00:00");
    // 2023 has no 29 February, unlike the leap year 2024 above; the unpadded date and the time
    // without seconds are refused too.
    for (const char* bad : {"", "2023-02-29 00:00:00", "2024-13-01 00:00:00", "2024-01-01 24:00:00", "2024-1-1",
                            "2024-01-01 10:00", "soon"})
        EXPECT_FALSE(Calendar::Parse(bad)) << bad;
}

}  // namespace
