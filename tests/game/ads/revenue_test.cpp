/*
 * Checks how ad revenue is reported: an impression is logged as its own event, and its revenue
 * also joins a stored sum per ad format that goes out as one batch event. The tests fix the clock,
 * send impressions, then read the recorded analytics events and the preferences. A batch is due
 * when the sum reaches the threshold or when enough days have passed since the stored batch time,
 * so both the amounts and the clock decide each result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "game/ads/ads_fixture.h"
#include "game/ads/analytics_revenue_ads.h"
#include "game/data/helper.h"

namespace {

using game::AdFormat;
using game::AnalyticsRevenueAds;
using namespace std::chrono;

class RevenueTest : public ads_test::AdsTest {
protected:
    // The base fixture is set up first, then the clock is fixed at 10:00 on 5 March 2026, the
    // "now" that the stored dates in the tests are measured against.
    void SetUp() override {
        AdsTest::SetUp();
        SetNow(2026, 3, 5, 10, 0);
    }
    // The clock is set through a static call and not held by the fixture, so it is cleared here to
    // keep the fixed time from reaching later tests.
    void TearDown() override {
        game::Helper::SetClock({});
        AdsTest::TearDown();
    }
    void SetNow(int y, unsigned m, unsigned d, int h, int min) {
        const game::LocalTime t = local_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min};
        // The lambda holds a copy of the time, so the clock stands still until the next SetNow.
        game::Helper::SetClock([t] { return t; });
    }
    // The format text here is only event data. The preference keys follow the AdFormat passed to
    // SendEvent: "video_reward" sent with video_rewarded is summed under
    // "revenueAdvideo_rewarded".
    static game::ImpressionData Impression(double revenue, const char* format) {
        game::ImpressionData d;
        d.CountryCode = "US";
        d.NetworkName = "SimNet";
        d.AdUnitIdentifier = "unit";
        d.Placement = "video_reward_revive";
        d.Revenue = revenue;
        d.AdFormat = format;
        return d;
    }
    // The "value" of every logged event with this name.
    static std::vector<double> Values(const std::string& name) {
        // Values come back in the order they were recorded. std::get throws if a "value" parameter
        // holds something other than a double, which fails the test.
        std::vector<double> values;
        for (const sdk::AnalyticsRecord& r : sdk::AnalyticsSdk::Recorded())
            if (r.name == name)
                for (const sdk::Parameter& p : r.parameters)
                    if (p.name == "value") values.push_back(std::get<double>(p.value));
        return values;
    }
};

TEST_F(RevenueTest, SmallImpressionsAddUpToTheThreshold) {
    for (int i = 0; i < 3; ++i)
        AnalyticsRevenueAds::SendEvent(Impression(0.4, "video_reward"), AdFormat::video_rewarded);
    EXPECT_EQ(Values("ad_impression_torvex").size(), 3u);
    const std::vector<double> batch = Values("ad_impression_threshold");
    ASSERT_EQ(batch.size(), 1u);
    EXPECT_NEAR(batch[0], 1.2, 1e-6);
    // The default of -1 tells a sum that was reset to 0 from a key that was never written.
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("revenueAdvideo_rewarded", -1), 0.0f);
    EXPECT_EQ(engine::Prefs::GetString("time_login_check_revvideo_rewarded"), "2026-03-05 10:00:00");
}

TEST_F(RevenueTest, ALargeImpressionOnAFreshInstallSendsBothEvents) {
    AnalyticsRevenueAds::SendEvent(Impression(1.5, "banner"), AdFormat::banner);
    EXPECT_EQ(Values("ad_impression_torvex"), std::vector<double>{1.5});
    EXPECT_EQ(Values("ad_impression_threshold"), std::vector<double>{1.5});
}

// Together the two amounts make 1.2, enough for a batch if the formats shared one sum; apart, each
// stays at 0.6.
TEST_F(RevenueTest, FormatsAreCountedApart) {
    AnalyticsRevenueAds::SendEvent(Impression(0.6, "interstitial"), AdFormat::interstitial);
    AnalyticsRevenueAds::SendEvent(Impression(0.6, "banner"), AdFormat::banner);
    EXPECT_TRUE(Values("ad_impression_threshold").empty());
    EXPECT_NEAR(engine::Prefs::GetFloat("revenueAdinterstitial"), 0.6f, 1e-6);
    EXPECT_NEAR(engine::Prefs::GetFloat("revenueAdbanner"), 0.6f, 1e-6);
}

TEST_F(RevenueTest, ADayAfterTheLastBatchAnyAmountIsSent) {
    AnalyticsRevenueAds::SendEvent(Impression(1.0, "banner"), AdFormat::banner);  // batch at 10:00 on the 5th
    ASSERT_EQ(Values("ad_impression_threshold").size(), 1u);
    SetNow(2026, 3, 5, 23, 59);
    AnalyticsRevenueAds::SendEvent(Impression(0.01, "banner"), AdFormat::banner);
    EXPECT_EQ(Values("ad_impression_threshold").size(), 1u);
    // Only 14 hours and 1 minute have passed since the batch, but days count from midnight of the
    // stored date. The 0.01 held back at 23:59 goes out with this one, giving 0.02.
    SetNow(2026, 3, 6, 0, 1);  // a full day from the start of the 5th
    AnalyticsRevenueAds::SendEvent(Impression(0.01, "banner"), AdFormat::banner);
    const std::vector<double> batch = Values("ad_impression_threshold");
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_NEAR(batch[1], 0.02, 1e-6);
}

TEST_F(RevenueTest, DayTest) {
    struct Case {
        const char* stored;
        int maxDays;
        bool due;
    };
    // With now at 10:00 on the 5th, the 3rd is 2 days 10 hours back from its midnight, short of 3
    // days, while the 2nd is 3 days 10 hours back and due. Text that is no real date, such as 30
    // February, counts as due.
    for (Case c : {Case{"", 1, false}, Case{"garbage", 1, true}, Case{"2026-02-30 10:00:00", 1, true},
                   Case{"2026-03-05 00:00:00", 1, false}, Case{"2026-03-04 23:59:59", 1, true},
                   Case{"2026-03-03 12:00:00", 3, false}, Case{"2026-03-02 12:00:00", 3, true}}) {
        EXPECT_EQ(AnalyticsRevenueAds::CheckConditionDay(c.stored, c.maxDays), c.due) << c.stored << " " << c.maxDays;
    }
    // The impression's own check reads the stored time as CheckConditionDay does, and counts a
    // format without one from now.
    struct Stored {
        const char* name;
        std::function<void()> store;
        int maxDays;
        bool due;
    };
    const std::string key(AnalyticsRevenueAds::TimeKey(AdFormat::interstitial));
    const std::vector<Stored> stored = {
        {"nothing, 1 day", [] {}, 1, false},
        {"nothing, 0 days", [] {}, 0, true},
        {"empty", [&] { engine::Prefs::SetString(key, ""); }, 0, false},
        {"unreadable", [&] { engine::Prefs::SetString(key, "not a time"); }, 1, true},
        {"a float", [&] { engine::Prefs::SetFloat(key, 2.0f); }, 0, false},
        {"earlier today", [&] { engine::Prefs::SetString(key, "2026-03-05 08:00:00"); }, 1, false},
        {"yesterday", [&] { engine::Prefs::SetString(key, "2026-03-04 23:00:00"); }, 1, true},
    };
    for (const Stored& c : stored) {
        // Each case starts without a stored time, so the value left by the case before cannot
        // decide this one.
        engine::Prefs::DeleteKey(key);
        c.store();
        EXPECT_EQ(AnalyticsRevenueAds::IsBatchDayDue(AdFormat::interstitial, c.maxDays), c.due) << c.name;
        const std::string time = AnalyticsRevenueAds::GetTimeLogin(AdFormat::interstitial);
        EXPECT_EQ(AnalyticsRevenueAds::CheckConditionDay(time, c.maxDays), c.due) << c.name;
    }
    engine::Prefs::DeleteKey(key);

    // An unreadable stored time makes the next impression send its batch.
    engine::Prefs::SetString("time_login_check_revinterstitial", "not a time");
    // 0.05 is far below the threshold, so only the day check can have sent this batch.
    AnalyticsRevenueAds::SendEvent(Impression(0.05, "interstitial"), AdFormat::interstitial);
    EXPECT_EQ(Values("ad_impression_threshold").size(), 1u);
}

}  // namespace
