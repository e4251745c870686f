// The publisher's frequency cap across every full-screen SDK: after a full-screen ad closes, no
// interstitial, rewarded interstitial or app-open ad is shown within the capped interval,
// whichever unit or placement asks; a rewarded video, or a show for a reward the player asked
// for, always goes through and starts the interval again. The SDKs also say at once when a
// full-screen ad comes up and goes away.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sdk/app_open.h"
#include "sdk/full_screen.h"
#include "sdk/mediation.h"
#include "sdk_fixture.h"

namespace {

using sdk::AdKind;

class FrequencyCap : public sdk_test::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        config.frequencyCapSeconds = 30;
        config.interstitialCloseDelay = 0;
        config.rewardedSeconds = 1;
        Apply();
        max.SetSdkKey("key");
        max.InitializeSdk();
        Run(0.2);
        max.interstitial.OnAdDisplayFailed.Subscribe(
            [this](const std::string& unit, const sdk::ErrorInfo& e, const sdk::AdInfo&) {
                failures.push_back({unit, e.code});
            });
        max.rewardedInterstitial.OnAdDisplayFailed.Subscribe(
            [this](const std::string& unit, const sdk::ErrorInfo& e, const sdk::AdInfo&) {
                failures.push_back({unit, e.code});
            });
    }
    // Loads every unit the test shows.
    void LoadAll() {
        max.LoadAd(AdKind::Interstitial, "inter_a");
        max.LoadAd(AdKind::Interstitial, "inter_b");
        max.LoadAd(AdKind::RewardedInterstitial, "rinter");
        max.LoadAd(AdKind::Rewarded, "video");
        Run(0.6);
    }
    // Shows the unit; whether the ad came on screen (and then closes it at once, after a
    // rewarded video's countdown).
    bool ShowAndClose(AdKind kind, const std::string& unit, const std::string& placement, bool playerAsked = false) {
        max.ShowAd(kind, unit, placement, playerAsked);
        Run(0.05);
        if (!max.Showing()) return false;
        if (kind != AdKind::Interstitial) Run(config.rewardedSeconds);
        EXPECT_TRUE(max.CloseShownAd());
        return true;
    }
    struct Failure {
        std::string unit;
        int code;
    };
    sdk::Mediation& max = sdk::Mediation::Get();
    std::vector<Failure> failures;
};

TEST_F(FrequencyCap, NoTwoFullScreenAdsWithinTheIntervalWhicheverPlacementAsks) {
    std::vector<bool> changes;
    sdk::FullScreenAds::OnShowingChanged().Subscribe([&](bool up) { changes.push_back(up); }, this);
    LoadAll();
    ASSERT_TRUE(ShowAndClose(AdKind::Interstitial, "inter_a", "ingame_inter"));
    EXPECT_EQ(changes, (std::vector<bool>{true, false})) << "told at once as it comes and goes";

    LoadAll();  // the shown unit loads its next ad
    Run(9.4);
    struct Ask {
        AdKind kind;
        const char* unit;
        const char* placement;
    };
    for (const Ask& a : {Ask{AdKind::Interstitial, "inter_a", "end_game_lose"},
                         Ask{AdKind::Interstitial, "inter_b", "end_game_treasure"},
                         Ask{AdKind::RewardedInterstitial, "rinter", "ingame_inter"}}) {
        SCOPED_TRACE(a.unit);
        EXPECT_FALSE(ShowAndClose(a.kind, a.unit, a.placement));
        ASSERT_FALSE(failures.empty());
        EXPECT_EQ(failures.back().code, sdk::kErrorFrequencyCapped);
        EXPECT_TRUE(max.IsAdReady(a.kind, a.unit)) << "a capped ad stays loaded for later";
    }
    bool appOpenFailed = false;
    auto appOpen = std::make_shared<sdk::AppOpenAd>("open");
    appOpen->OnAdFullScreenContentFailed.Subscribe(
        [&](const sdk::AdError& e) { appOpenFailed = e.code == sdk::kErrorFrequencyCapped; });
    appOpen->Show();
    Run(0.05);
    EXPECT_TRUE(appOpenFailed) << "the app-open ad keeps the same spacing";
    EXPECT_EQ(sdk::AppOpenAds::Showing(), nullptr);

    // The interval runs from the close of the last ad: 30 s after it the next one shows.
    EXPECT_GT(sdk::FullScreenAds::CapRemaining(), 19.0f);
    Run(20.1);
    EXPECT_EQ(sdk::FullScreenAds::CapRemaining(), 0.0f);
    EXPECT_TRUE(ShowAndClose(AdKind::Interstitial, "inter_b", "end_game_lose"));
    sdk::FullScreenAds::OnShowingChanged().Unsubscribe(this);
}

TEST_F(FrequencyCap, ARewardThePlayerAskedForIsNeverCappedAndRestartsTheInterval) {
    LoadAll();
    ASSERT_TRUE(ShowAndClose(AdKind::Interstitial, "inter_a", "ingame_inter"));
    EXPECT_TRUE(ShowAndClose(AdKind::Rewarded, "video", "video_reward_revive")) << "a rewarded video is never capped";
    // The fallback interstitial shown for a reward the player asked for goes through too.
    EXPECT_TRUE(ShowAndClose(AdKind::Interstitial, "inter_b", "video_reward_revive", true));
    LoadAll();
    Run(24.4);
    EXPECT_FALSE(ShowAndClose(AdKind::Interstitial, "inter_a", "end_game_lose"))
        << "the interval counts from the last ad, the rewarded one included";
    Run(5.1);
    EXPECT_TRUE(ShowAndClose(AdKind::Interstitial, "inter_a", "end_game_lose"));
}

TEST_F(FrequencyCap, AZeroCapLetsEveryAdThrough) {
    config.frequencyCapSeconds = 0;
    Apply();
    LoadAll();
    EXPECT_TRUE(ShowAndClose(AdKind::Interstitial, "inter_a", "ingame_inter"));
    EXPECT_TRUE(ShowAndClose(AdKind::Interstitial, "inter_b", "end_game_lose"));
    EXPECT_TRUE(failures.empty());
}

}  // namespace
