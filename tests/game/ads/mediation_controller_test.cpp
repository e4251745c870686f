/*
 * Checks how the mediation adapter answers what happens to its ads: failed loads are retried after
 * growing delays, a fill or a click clears the failure count, paid impressions become analytics
 * records and stored sums, and an abandoned ad is replaced. Changes to config reach the simulated
 * SDK only through Apply, so a test calls it after editing rates, latencies or revenue. Results
 * are read back from the SDK's request counts, the recorded events and the adapter's public
 * counters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "game/ads/ads_fixture.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/max_mediation_controller.h"
#include "sdk/mediation.h"

namespace {

using sdk::AdKind;

class MediationControllerTest : public ads_test::AdsTest {
protected:
    sdk::Mediation& max = sdk::Mediation::Get();

    // Gives the first record that matches both service and name, or null, so callers assert before
    // using it.
    const sdk::AnalyticsRecord* Find(const std::string& service, const std::string& name) const {
        for (const sdk::AnalyticsRecord& r : sdk::AnalyticsSdk::Recorded())
            if (r.service == service && r.name == name) return &r;
        return nullptr;
    }
};

TEST_F(MediationControllerTest, LoadFailuresBackOffUpToSixtyFourSeconds) {
    config.fillRate[static_cast<int>(AdKind::Interstitial)] = 0;
    // Without latency the gap between two requests is the retry delay alone.
    config.loadLatencyMin = config.loadLatencyMax = 0;
    Apply();
    // Skips the fixture's 0.2 s wait, so the loop below sees the first request when it is made.
    StartAds(game::TypeAdsMax::Inter, false);
    std::vector<double> requestTimes;
    int seen = 0;
    double now = 0;
    const double step = 0.02;
    // Nine requests give eight gaps, 254 s in total; the 400 s limit ends the loop if the retries
    // stop.
    while (requestTimes.size() < 9 && now < 400) {
        world_->Frame(step);
        now += step;
        if (max.LoadRequests(AdKind::Interstitial) != seen) {
            seen = max.LoadRequests(AdKind::Interstitial);
            requestTimes.push_back(now);
        }
    }
    ASSERT_EQ(requestTimes.size(), 9u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    for (std::size_t i = 0; i + 1 < requestTimes.size(); ++i)
        EXPECT_NEAR(requestTimes[i + 1] - requestTimes[i], expected[i], 0.1) << "after failure " << i + 1;
    // Eight failures led to the ninth request, whose own failure is not counted yet.
    EXPECT_EQ(adapter->interstitialRetryAttempt, 8);
    // The delay doubles with each attempt and stops at 64 s: attempt 1 gives 2 s, while attempt 9
    // would otherwise give 512 s.
    EXPECT_FLOAT_EQ(game::MaxMediationController::RetryDelaySeconds(1), 2);
    EXPECT_FLOAT_EQ(game::MaxMediationController::RetryDelaySeconds(9), 64);
}

TEST_F(MediationControllerTest, ASuccessfulLoadOrAClickResetsTheFailureCount) {
    // Used in order by the first load, its retry, and the load made while the ad is on screen.
    max.QueueLoadOutcomes(AdKind::Interstitial, {false, true, false});
    StartAds(game::TypeAdsMax::Inter);
    // About 0.8 s have passed since the start: enough for 0.1 s of set-up and a 0.5 s load, too
    // early for the 2 s retry.
    WaitForLoads();
    EXPECT_EQ(adapter->interstitialRetryAttempt, 1);
    Run(2.6);  // the retry after 2 s fills
    ASSERT_TRUE(adapter->IsLoadInterstitial());
    EXPECT_EQ(adapter->interstitialRetryAttempt, 0);

    adapter->ShowInterstitial("ingame_inter");
    adapter->LoadInterstitial();  // the unit is empty while its ad is on screen: this load fails
    Run(0.6);
    EXPECT_EQ(adapter->interstitialRetryAttempt, 1);
    max.ClickShownAd();
    EXPECT_EQ(adapter->interstitialRetryAttempt, 0);
    const sdk::AnalyticsRecord* click = Find("attribution", "event_interstitial_ad_clicked");
    ASSERT_NE(click, nullptr);
    ASSERT_EQ(click->parameters.size(), 1u);
    EXPECT_EQ(click->parameters[0].name, "interstitial_ad_clicked");
    EXPECT_NE(Find("attribution", "event_interstitial_ad_impression"), nullptr);
}

TEST_F(MediationControllerTest, PaidImpressionsReachTheRevenueReportWithTheirFormat) {
    // Equal bounds fix the simulated revenue, so the exact value can be checked.
    config.revenueMin = config.revenueMax = 0.25;
    config.countryCode = "DE";
    Apply();
    StartAds(game::TypeAdsMax::Inter | game::TypeAdsMax::Reward);
    WaitForLoads();
    adapter->ShowRewardedAd("video_reward_lucky_wheel");
    // Showing the video clears this flag, which keeps an app-open ad from appearing when the
    // player returns from it.
    EXPECT_FALSE(game::AppOpenAdManager::Instance().IsShowAds);
    Run(0.1);
    const sdk::AnalyticsRecord* paid = Find("analytics", "ad_impression_torvex");
    ASSERT_NE(paid, nullptr);
    std::vector<std::string> names;
    for (const sdk::Parameter& p : paid->parameters) names.push_back(p.name);
    // The order matters as well as the names, since the checks below pick parameters by index.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "currency", "value",
                                               "placement", "country_code", "ad_format"}));
    EXPECT_EQ(std::get<std::string>(paid->parameters[1].value), config.networkName);
    EXPECT_EQ(std::get<std::string>(paid->parameters[2].value), game::MaxMediationController::RewardedAdUnitId);
    EXPECT_EQ(std::get<std::string>(paid->parameters[3].value), "USD");
    EXPECT_DOUBLE_EQ(std::get<double>(paid->parameters[4].value), 0.25);
    EXPECT_EQ(std::get<std::string>(paid->parameters[5].value), "video_reward_lucky_wheel");
    EXPECT_EQ(std::get<std::string>(paid->parameters[6].value), "DE");
    EXPECT_EQ(std::get<std::string>(paid->parameters[7].value), "video_reward");
    // 0.25 is too little for a batch, so it stays in the stored sum of its own format.
    EXPECT_NEAR(engine::Prefs::GetFloat("revenueAdvideo_rewarded"), 0.25f, 1e-6);
    EXPECT_FALSE(engine::Prefs::HasKey("revenueAdinterstitial"));
}

TEST_F(MediationControllerTest, ClosedAndFailedAdsAreReloadedAtOnce) {
    StartAds();
    WaitForLoads();
    const int rewardedLoads = max.LoadRequests(AdKind::Rewarded);
    adapter->ShowRewardedAd("video_shop_event");
    Run(0.1);
    max.AbandonShownAd();
    // No frame runs after the ad is abandoned, so the new request must come straight from that
    // event.
    EXPECT_EQ(max.LoadRequests(AdKind::Rewarded), rewardedLoads + 1);
    WaitForLoads();
    EXPECT_TRUE(adapter->IsLoadRewardedAd());
    // Showing while nothing is ready does nothing.
    config.fillRate[static_cast<int>(AdKind::Interstitial)] = 0;
    // The interstitial loaded earlier can still be shown; only the loads after it find nothing,
    // which leaves the second show without an ad.
    Apply();
    adapter->ShowInterstitial("ingame_inter");
    Run(config.interstitialCloseDelay + 0.1);
    max.CloseShownAd();
    adapter->ShowInterstitial("ingame_inter");
    EXPECT_FALSE(max.Showing().has_value());
}

}  // namespace
