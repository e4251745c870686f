/*
 * Drives the ad manager against a simulated mediation SDK and checks who gets a reward, what is
 * logged and what is on screen. Time moves only through Run, which steps world frames, so a test
 * starts the ads, waits out the load latency, asks for an ad, runs past its countdown and closes
 * it. ShowAdsReward answers at once with the route it took: video, fallback interstitial, nothing
 * ready or no internet. The handler runs later, when the ad is closed. The last test needs no
 * world and checks the service registry's slots by themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/log.h"
#include "game/ads/ad_manager.h"
#include "game/ads/ads_fixture.h"
#include "game/ads/sdk_manager.h"
#include "game/data/player_data_manager.h"
#include "sdk/mediation.h"
#include "sdk/runtime.h"

namespace {

using game::RewardAdStatus;
using sdk::AdKind;

class RewardedAdTest : public ads_test::AdsTest {
protected:
    // The base set-up comes first because it resets the SDK and creates the world that
    // StartServices adds its object to.
    void SetUp() override {
        AdsTest::SetUp();
        StartServices();
        sdk::AnalyticsSdk::Reset();  // only what the ads log from here on
    }
    // Bound when the fixture is constructed, before SetUp resets the services, so the tests rely
    // on Get() referring to the same object throughout.
    sdk::Mediation& max = sdk::Mediation::Get();

    // Closes the shown ad after its countdown (the player watched to the end).
    void WatchToTheEnd() {
        // With rewardedSeconds at 3 this runs 3.1 seconds; the extra 0.1 keeps frame rounding from
        // leaving the countdown unfinished.
        Run(config.rewardedSeconds + 0.1);
        ASSERT_TRUE(max.CloseShownAd());
    }
};

TEST_F(RewardedAdTest, WithoutNetworkEveryPlacementAnswersNoInternet) {
    game::AdManager* ads = StartAds();
    WaitForLoads();
    // Both kinds are loaded before the network goes, so the refusals below come from the
    // connection and not from a lack of ads.
    ASSERT_TRUE(adapter->IsLoadRewardedAd());
    ASSERT_TRUE(adapter->IsLoadInterstitial());
    bool earlierHandler = false;
    // A marker handler: calling it at the end shows that the refused requests neither replaced nor
    // cleared it.
    ads->onGetReward = [&](int) { earlierHandler = true; };
    sdk::Network::SetReachable(false);
    for (const char* placement : {"video_reward_revive", "video_reward_gift_box", "video_booster_ingame"}) {
        for (bool autoLog : {true, false}) {
            sdk::AnalyticsSdk::Reset();
            int calls = 0;
            EXPECT_EQ(ads->ShowAdsReward([&](int) { ++calls; }, placement, autoLog), RewardAdStatus::NoInternet);
            // One refused request logs an event for the video and one for the interstitial; with
            // autoLog false it logs neither.
            const std::vector<std::string> expected =
                autoLog ? std::vector<std::string>{"Monetize_reward_no_internet", "Monetize_interstitial_no_internet"}
                        : std::vector<std::string>{};
            EXPECT_EQ(Events(), expected) << placement;
            EXPECT_FALSE(max.Showing().has_value());
            EXPECT_EQ(calls, 0);
        }
    }
    // The pending handler was left as it was.
    ASSERT_TRUE(ads->onGetReward);
    ads->onGetReward(1);
    EXPECT_TRUE(earlierHandler);
}

TEST_F(RewardedAdTest, AReadyVideoLogsItsEventsBeforeTheHandlerGrants) {
    game::AdManager* ads = StartAds();
    WaitForLoads();
    // Set to something non-empty first, otherwise finding it empty after the request would prove
    // nothing.
    ads->onClosed = [] {};
    std::vector<std::string> eventsAtGrant;
    int calls = 0;
    EXPECT_EQ(ads->ShowAdsReward(
                  [&](int) {
                      ++calls;
                      // The events are copied inside the handler, so the later comparison proves
                      // they were logged before the reward and not merely by the end.
                      eventsAtGrant = Events();
                  },
                  "video_reward_revive", true),
              RewardAdStatus::ShowVideoReward);
    EXPECT_TRUE(Events().empty());  // nothing logged at once
    EXPECT_FALSE(ads->onClosed);    // the other callbacks were emptied
    ASSERT_TRUE(max.Showing().has_value());
    EXPECT_EQ(max.Showing()->kind, AdKind::Rewarded);
    EXPECT_EQ(max.Showing()->info.placement, "video_reward_revive");
    WatchToTheEnd();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(eventsAtGrant, (std::vector<std::string>{"event_watch_video", "video_reward_revive"}));
    const auto& records = sdk::AnalyticsSdk::Recorded();
    const auto watch = std::find_if(records.begin(), records.end(),
                                    [](const sdk::AnalyticsRecord& r) { return r.name == "event_watch_video"; });
    // Has to be an ASSERT: the lines below dereference the iterator, which is not valid at end().
    ASSERT_NE(watch, records.end());
    ASSERT_EQ(watch->parameters.size(), 1u);
    EXPECT_EQ(watch->parameters[0].name, "watch_video");
    EXPECT_EQ(std::get<std::string>(watch->parameters[0].value), "video_reward_revive");
    // A watched video puts the play counter at -1.
    EXPECT_EQ(game::PlayerDataManager().GetNumberPlay(), -1);
}

TEST_F(RewardedAdTest, NoVideoFallsBackToAnInterstitialWhoseCloseGrants) {
    // A fill rate of 0 leaves the rewarded slot empty. Apply must run before StartAds, since the
    // set-up already starts the loads.
    config.fillRate[static_cast<int>(AdKind::Rewarded)] = 0;
    Apply();
    game::AdManager* ads = StartAds();
    WaitForLoads();
    int calls = 0;
    EXPECT_EQ(ads->ShowAdsReward([&](int) { ++calls; }, "video_reward_end_game", true),
              RewardAdStatus::ShowInterstitialReward);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Monetize_no_reward"}));
    ASSERT_TRUE(max.Showing().has_value());
    EXPECT_EQ(max.Showing()->kind, AdKind::Interstitial);
    // Showing the fallback pays nothing yet; the count moves to 1 only after the close below.
    EXPECT_EQ(calls, 0);
    Run(config.interstitialCloseDelay + 0.1);
    ASSERT_TRUE(max.CloseShownAd());
    EXPECT_EQ(calls, 1);
    // A later ordinary interstitial grants nothing.
    WaitForLoads();
    ASSERT_TRUE(ads->ShowInterstitial("ingame_inter", game::AdManager::kInterstitial));
    Run(config.interstitialCloseDelay + 0.1);
    ASSERT_TRUE(max.CloseShownAd());
    EXPECT_EQ(calls, 1);
}

TEST_F(RewardedAdTest, OnlyTheFallbackInterstitialsOwnOutcomeDecidesItsReward) {
    config.fillRate[static_cast<int>(AdKind::Rewarded)] = 0;
    Apply();
    game::AdManager* ads = StartAds();
    WaitForLoads();
    int calls = 0;
    // The periodic in-match interstitial is asked for while the fallback is on screen: the next
    // interstitial loads behind it, and its show is refused ("another ad is on screen").
    ASSERT_EQ(ads->ShowAdsReward([&](int) { ++calls; }, "video_reward_revive", true),
              RewardAdStatus::ShowInterstitialReward);
    // Refused because the shown interstitial used up the loaded one and its successor is not there
    // yet.
    EXPECT_FALSE(ads->ShowInterstitial("ingame_inter", game::AdManager::kInterstitial));
    WaitForLoads();
    // True here means only that a loaded ad was handed over. The refusal arrives during the next
    // frames and must not cancel the fallback's pending reward.
    ASSERT_TRUE(ads->ShowInterstitial("ingame_inter", game::AdManager::kInterstitial));
    Run(0.1);
    ASSERT_TRUE(max.Showing().has_value());
    EXPECT_EQ(max.Showing()->info.placement, "video_reward_revive") << "the fallback is still up";
    EXPECT_TRUE(ads->FallbackRewardPending());
    Run(config.interstitialCloseDelay);
    ASSERT_TRUE(max.CloseShownAd());
    EXPECT_EQ(calls, 1) << "the watched fallback pays";

    // The other way round: the fallback is refused while the in-match one is up, so it carries no
    // reward, and closing the in-match one grants nothing.
    WaitForLoads();
    ASSERT_TRUE(ads->ShowInterstitial("ingame_inter", game::AdManager::kInterstitial));
    EXPECT_FALSE(ads->IsInterstitialLoaded(game::AdManager::kInterstitial));  // the next one loads
    WaitForLoads();
    // The status is decided before the show is refused, so it still names the interstitial; the
    // refusal within the next 0.1 seconds clears the pending reward.
    ASSERT_EQ(ads->ShowAdsReward([&](int) { ++calls; }, "video_reward_revive", true),
              RewardAdStatus::ShowInterstitialReward);
    Run(0.1);
    EXPECT_FALSE(ads->FallbackRewardPending());
    ASSERT_TRUE(max.Showing().has_value());
    EXPECT_EQ(max.Showing()->info.placement, "ingame_inter");
    Run(config.interstitialCloseDelay);
    ASSERT_TRUE(max.CloseShownAd());
    EXPECT_EQ(calls, 1);
}

TEST_F(RewardedAdTest, NothingReadyLogsTheThreeEventsAndAsksForAFallbackEachTime) {
    config.fillRate[static_cast<int>(AdKind::Rewarded)] = 0;
    config.fillRate[static_cast<int>(AdKind::Interstitial)] = 0;
    Apply();
    game::AdManager* ads = StartAds();
    WaitForLoads();
    // Taken after the first loads have failed, so the difference at the end counts only what the
    // two requests below add.
    const int loadsBefore = max.LoadRequests(AdKind::Interstitial);
    int calls = 0;
    EXPECT_EQ(ads->ShowAdsReward([&](int) { ++calls; }, "video_reward_chest_key", true),
              RewardAdStatus::NoVideoNoInterstitialReward);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Monetize_no_reward", "Monetize_no_interstitial",
                                                  "Monetize_no_reward_no_interstitial"}));
    sdk::AnalyticsSdk::Reset();
    EXPECT_EQ(ads->ShowAdsReward([&](int) { ++calls; }, "video_shop_skin", false),
              RewardAdStatus::NoVideoNoInterstitialReward);
    EXPECT_TRUE(Events().empty());
    // One new load for each of the two requests, including the one with autoLog off: logging and
    // loading are independent.
    EXPECT_EQ(max.LoadRequests(AdKind::Interstitial), loadsBefore + 2);
    EXPECT_EQ(calls, 0);
}

TEST_F(RewardedAdTest, KindZeroOnlyRunsTheClosingCallback) {
    game::AdManager* ads = StartAds();
    WaitForLoads();
    int closed = 0;
    // Returns true with the callback already run, no frame in between and no ad on screen.
    EXPECT_TRUE(ads->ShowInterstitial(
        "end_game_lose", game::AdManager::kNoAd, nullptr, [&] { ++closed; }, nullptr, nullptr));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(max.Showing().has_value());
    EXPECT_FALSE(ads->IsInterstitialLoaded(3));
    EXPECT_FALSE(ads->ShowInterstitial("x", 7));
}

TEST_F(RewardedAdTest, TheNewestRequestOwnsTheRewardAndAnEarlyCloseGrantsNothing) {
    game::AdManager* ads = StartAds();
    WaitForLoads();
    int first = 0, second = 0;
    ASSERT_EQ(ads->ShowAdsReward([&](int) { ++first; }, "video_reward_revive", true), RewardAdStatus::ShowVideoReward);
    // One second of a three-second video: the ad can be closed, but the reward is not earned.
    Run(1);
    ASSERT_TRUE(max.CloseShownAd());  // before the countdown: the player left early
    EXPECT_EQ(first, 0);
    WaitForLoads();
    ASSERT_EQ(ads->ShowAdsReward([&](int) { ++second; }, "video_booster_upgrade", true),
              RewardAdStatus::ShowVideoReward);
    WatchToTheEnd();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(RewardedAdTest, BannerAndTheRegistry) {
    game::AdManager* ads = StartAds();
    EXPECT_EQ(game::AdManager::Instance(), ads);
    EXPECT_EQ(game::SdkManager::Instance().AdsManager, static_cast<game::IAdsManager*>(ads));
    // The banner comes up by itself once loaded; the test has not called ShowBanner yet.
    Run(0.6);
    EXPECT_TRUE(max.IsBannerShowing());
    EXPECT_TRUE(ads->ShowBanner(1));
    EXPECT_TRUE(ads->HideBanner(1));
    EXPECT_FALSE(max.IsBannerShowing());

    // A second ad manager destroys itself and leaves the registry alone.
    auto* second = world_->CreateGameObject("AdManager2")->AddComponent<game::AdManager>();
    (void)second;
    // One frame is enough for the duplicate to go. After it the pointer must not be used, so the
    // check looks the object up by name.
    Run(0.05);
    EXPECT_EQ(world_->Find("AdManager2"), nullptr);
    EXPECT_EQ(game::AdManager::Instance(), ads);
    EXPECT_EQ(game::SdkManager::Instance().AdsManager, static_cast<game::IAdsManager*>(ads));

    // Destroying the real manager must clear both the instance and the registry slot, or they
    // would keep pointing at a dead object.
    world_->Destroy(ads->gameObject());
    Run(0.05);
    EXPECT_EQ(game::AdManager::Instance(), nullptr);
    EXPECT_EQ(game::SdkManager::Instance().AdsManager, nullptr);
}

TEST(SdkManagerTest, SlotsAreFilledOnceAndEmptiedOnlyByTheirService) {
    // Implements the bubble interface but not IAdsManager, which is why registering it as
    // ADVERTISEMENT leaves that slot null.
    struct Ads : game::IService, game::IBubbleAdManager {};
    game::SdkManager registry;
    Ads a, b;
    registry.RegisterService(game::ServiceType::BUBBLE_ADVERTISEMENT, &a);
    // The slot already holds a, so b is ignored. Likewise, unregistering b later changes nothing
    // because b is not the holder.
    registry.RegisterService(game::ServiceType::BUBBLE_ADVERTISEMENT, &b);
    registry.RegisterService(game::ServiceType::ADVERTISEMENT, &a);  // not an ad manager: stays empty
    registry.RegisterService(game::ServiceType::PAYMENT, &a);
    EXPECT_EQ(registry.BubbleAdManager, static_cast<game::IBubbleAdManager*>(&a));
    EXPECT_EQ(registry.AdsManager, nullptr);
    registry.UnregisterService(game::ServiceType::BUBBLE_ADVERTISEMENT, &b);
    EXPECT_EQ(registry.BubbleAdManager, static_cast<game::IBubbleAdManager*>(&a));
    registry.UnregisterService(game::ServiceType::BUBBLE_ADVERTISEMENT, &a);
    EXPECT_EQ(registry.BubbleAdManager, nullptr);

    game::SdkManager::Init("", false);
    EXPECT_FALSE(game::SdkManager::IsSandbox());
    // rfind with position 0 can match only at the very start, so a result of 0 means the address
    // begins with https.
    EXPECT_EQ(game::SdkManager::GetServerUrl().rfind("https://", 0), 0u);
    // Copied before the second Init, because the sandbox flag makes GetServerUrl return a
    // different address.
    const std::string real = game::SdkManager::GetServerUrl();
    game::SdkManager::Init("client", true);
    EXPECT_EQ(game::SdkManager::clientKey, "client");
    EXPECT_NE(game::SdkManager::GetServerUrl(), real);
}

}  // namespace
