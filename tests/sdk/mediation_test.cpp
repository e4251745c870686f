/*
 * Drives the ad mediation service through whole ad lives and checks which notifications come, in
 * what order and with what data. A load is answered after a latency; a show uses up the loaded ad
 * and raises the overlay at once, while its "displayed" and "paid" notices wait for the next
 * frame; closing reports the reward, if earned, and then "hidden". Run moves time on between these
 * steps. The service is a single shared object, so tests change config and call Apply, or reset
 * the services, which also drops the subscribers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "sdk/ad_overlay.h"
#include "sdk/mediation.h"
#include "sdk/runtime.h"
#include "sdk/sdk_fixture.h"

namespace {

using sdk::AdKind;

// Notes holds the notifications as short texts in order of arrival, so one comparison checks both
// their content and their sequence.
class MediationTest : public sdk_test::ServicesTest {
protected:
    sdk::Mediation& max = sdk::Mediation::Get();
    std::vector<std::string> notes;

    // The lambdas copy kind because callers pass a temporary string that is gone when the events
    // fire. Failures add their code and payments their placement. After a reset of the services
    // Listen has to be called again.
    void Listen(sdk::AdUnitEvents& e, const std::string& kind) {
        e.OnAdLoaded.Subscribe(
            [this, kind](const std::string&, const sdk::AdInfo&) { notes.push_back(kind + " loaded"); });
        e.OnAdLoadFailed.Subscribe([this, kind](const std::string&, const sdk::ErrorInfo& er) {
            notes.push_back(kind + " failed " + std::to_string(er.code));
        });
        e.OnAdDisplayed.Subscribe(
            [this, kind](const std::string&, const sdk::AdInfo&) { notes.push_back(kind + " displayed"); });
        e.OnAdDisplayFailed.Subscribe([this, kind](const std::string&, const sdk::ErrorInfo&, const sdk::AdInfo&) {
            notes.push_back(kind + " display failed");
        });
        e.OnAdHidden.Subscribe(
            [this, kind](const std::string&, const sdk::AdInfo&) { notes.push_back(kind + " hidden"); });
        e.OnAdClicked.Subscribe(
            [this, kind](const std::string&, const sdk::AdInfo&) { notes.push_back(kind + " clicked"); });
        e.OnAdReceivedReward.Subscribe(
            [this, kind](const std::string&, const sdk::AdInfo&) { notes.push_back(kind + " reward"); });
        e.OnAdRevenuePaid.Subscribe([this, kind](const std::string&, const sdk::AdInfo& ad) {
            notes.push_back(kind + " paid " + ad.placement);
        });
    }

    // The service is ready only after some time has run. ASSERT_TRUE leaves just this helper when
    // it fails; the calling test goes on.
    void Initialise() {
        max.SetSdkKey("key");
        max.InitializeSdk();
        Run(0.2);
        ASSERT_TRUE(max.IsInitialized());
    }

    // The services started and the interstitial unit "i" loaded, its events noted as "inter …".
    void LoadInterstitial() {
        // Subscribing comes before the load, so the first note is "inter loaded".
        Listen(max.interstitial, "inter");
        Initialise();
        max.LoadAd(AdKind::Interstitial, "i");
        Run(0.6);
    }
};

TEST_F(MediationTest, LoadAnswersAfterTheLatencyWithFillOrFailure) {
    // With a fill rate of 0 the interstitial's failure is certain and not left to a draw.
    config.fillRate[static_cast<int>(AdKind::Interstitial)] = 0;
    Apply();
    Listen(max.interstitial, "inter");
    Listen(max.rewarded, "video");
    Initialise();
    max.LoadAd(AdKind::Rewarded, "r1");
    max.LoadAd(AdKind::Interstitial, "i1");
    // Nothing has answered at 0.4 s and both loads have by 0.6 s, which is why the other tests run
    // 0.6 s after a load. The answers come in the order of the requests.
    Run(0.4);
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(max.IsAdReady(AdKind::Rewarded, "r1"));
    Run(0.2);
    EXPECT_EQ(notes, (std::vector<std::string>{"video loaded", "inter failed 204"}));
    EXPECT_TRUE(max.IsAdReady(AdKind::Rewarded, "r1"));
    EXPECT_FALSE(max.IsAdReady(AdKind::Interstitial, "i1"));

    notes.clear();
    // The same kind of ad was filled a moment ago, so the failure comes from the network alone,
    // and it too arrives by notification.
    sdk::Network::SetReachable(false);
    max.LoadAd(AdKind::Rewarded, "r2");
    Run(0.6);
    EXPECT_EQ(notes, (std::vector<std::string>{"video failed " + std::to_string(sdk::kErrorNoNetwork)}));
}

TEST_F(MediationTest, RewardedVideoGrantsOnlyAfterItsCountdown) {
    Listen(max.rewarded, "video");
    Initialise();
    max.LoadAd(AdKind::Rewarded, "r");
    Run(0.6);
    notes.clear();

    max.ShowAd(AdKind::Rewarded, "r", "video_reward_revive");
    // The ad is used up and on screen as soon as ShowAd returns; the notices need the Run below.
    EXPECT_FALSE(max.IsAdReady(AdKind::Rewarded, "r"));
    ASSERT_TRUE(max.Showing().has_value());
    EXPECT_TRUE(sdk::overlay::IsFullScreenShown());
    Run(0.1);
    EXPECT_EQ(notes, (std::vector<std::string>{"video displayed", "video paid video_reward_revive"}));
    Run(2);
    // About 2.1 s of the 5 s countdown have passed, so some 2.9 s remain.
    EXPECT_GT(max.CloseCountdown(), 2.5f);
    // Leaving early: hidden, no reward.
    notes.clear();
    // A rewarded video may be left at any moment, unlike an interstitial, whose close is refused
    // during its wait. The price is the reward.
    EXPECT_TRUE(max.CloseShownAd());
    EXPECT_EQ(notes, (std::vector<std::string>{"video hidden"}));
    EXPECT_FALSE(sdk::overlay::IsFullScreenShown());

    max.LoadAd(AdKind::Rewarded, "r");
    Run(0.6);
    max.ShowAd(AdKind::Rewarded, "r", "p");
    // 5.1 s outlasts the 5 s countdown, so this close earns the reward. It is reported before
    // "hidden", so a listener that resumes the game on "hidden" already knows of it.
    Run(5.1);
    EXPECT_FLOAT_EQ(max.CloseCountdown(), 0.0f);
    notes.clear();
    EXPECT_TRUE(max.CloseShownAd());
    EXPECT_EQ(notes, (std::vector<std::string>{"video reward", "video hidden"}));
}

TEST_F(MediationTest, InterstitialClosesOnlyAfterItsWaitAndCountsClicks) {
    LoadInterstitial();
    max.ShowAd(AdKind::Interstitial, "i", "ingame_inter");
    Run(1);
    // A refused close returns false and leaves the ad up, without a "hidden" note. It is refused
    // after 1 s and accepted after 2.1 s; the click in between neither closes the ad nor stops it
    // from closing.
    EXPECT_FALSE(max.CloseShownAd());
    max.ClickShownAd();
    Run(1.1);
    EXPECT_TRUE(max.CloseShownAd());
    EXPECT_EQ(notes, (std::vector<std::string>{"inter loaded", "inter displayed", "inter paid ingame_inter",
                                               "inter clicked", "inter hidden"}));
    // Nothing loaded now: showing fails by notification.
    notes.clear();
    max.ShowAd(AdKind::Interstitial, "i", "x");
    Run(0.1);
    EXPECT_EQ(notes, (std::vector<std::string>{"inter display failed"}));
}

TEST_F(MediationTest, HeadlessRunsFinishAdsByThemselves) {
    config.autoFinish = true;
    // One second is shorter than the video's countdown, and by default the ad is still watched to
    // its end: 5.2 s covers the countdown, so the reward comes before "hidden".
    config.autoFinishSeconds = 1;
    Apply();
    Listen(max.rewarded, "video");
    Initialise();
    max.LoadAd(AdKind::Rewarded, "r");
    Run(0.6);
    max.ShowAd(AdKind::Rewarded, "r", "p");
    Run(5.2);  // the countdown is 5 s
    EXPECT_FALSE(max.Showing().has_value());
    EXPECT_EQ(notes.back(), "video hidden");
    EXPECT_EQ(notes[notes.size() - 2], "video reward");

    // Now the ad is left after its 1 s, long before the countdown ends: it goes away by itself
    // within 1.2 s and gives no reward.
    config.watchToEnd = false;
    Apply();
    notes.clear();
    max.LoadAd(AdKind::Rewarded, "r");
    Run(0.6);
    max.ShowAd(AdKind::Rewarded, "r", "p");
    Run(1.2);
    EXPECT_FALSE(max.Showing().has_value());
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "video reward"), 0);
}

TEST_F(MediationTest, OverlayDrawsAboveTheGameAndTheBannerAlongTheBottom) {
    Initialise();
    max.CreateBanner("b", sdk::BannerPosition::BottomCenter);
    max.ShowBanner("b");
    ASSERT_TRUE(sdk::overlay::IsBannerShown());
    engine::GameObject* overlay = world_->Find("SdkAdOverlay");
    ASSERT_NE(overlay, nullptr);
    auto* canvas = overlay->GetComponent<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    // The overlay has a canvas of its own, and this sorting order is what puts it above the game's
    // canvases.
    EXPECT_EQ(canvas->sortingOrder, sdk::overlay::kOverlaySortingOrder);
    engine::GameObject* banner = world_->Find("Banner");
    ASSERT_NE(banner, nullptr);
    const auto rect = engine::ui::RectTransform::Of(banner)->ScreenRect();
    // Y grows downwards here on a screen of 1080 by 1920, so y + height is the banner's lower
    // edge; a difference of up to 1 is allowed for rounding.
    EXPECT_NEAR(rect.y + rect.height, 1920, 1);  // its bottom edge is the screen's
    EXPECT_NEAR(rect.width, 1080, 1);
    max.HideBanner("b");
    EXPECT_FALSE(sdk::overlay::IsBannerShown());
}

// Interstitials shown one after the other before the next frame: each one's "displayed" and
// "revenue paid" notifications still carry that show's own unit, placement and revenue.
TEST_F(MediationTest, EachShowReportsItsOwnAdInfoAtTheNextFrame) {
    struct Case {
        const char* name;
        bool replaceFromDisplayed;  // else the first ad is left and the second shown at once
        std::vector<std::string> expected;
    };
    // In the first case "hidden" leads because leaving an ad notifies at once, while "displayed"
    // and "paid" wait for the frame. In the second, i1's "displayed" handler replaces the ad, so
    // "hidden" comes from inside it, and i1's "paid" must still follow with i1's data although i2
    // is already showing.
    const std::vector<Case> cases = {
        {"replaced before its notices ran",
         false,
         {"hidden i1 first", "displayed i1 first", "paid i1 first", "displayed i2 second", "paid i2 second"}},
        {"replaced while its notices run",
         true,
         {"displayed i1 first", "hidden i1 first", "paid i1 first", "displayed i2 second", "paid i2 second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The subscribers of the previous case refer to its seen and paid lists, which are gone by
        // now; the reset drops them.
        sdk::ResetServices(config);
        std::vector<std::string> seen;
        std::vector<double> paid;
        const auto note = [&seen](const char* what, const std::string& unit, const sdk::AdInfo& ad) {
            seen.push_back(std::string(what) + " " + unit + " " + ad.placement);
            // The unit is passed both by itself and inside the info; a notice that mixed two shows
            // would differ here.
            EXPECT_EQ(unit, ad.adUnitIdentifier);
        };
        max.interstitial.OnAdHidden.Subscribe(
            [&](const std::string& u, const sdk::AdInfo& ad) { note("hidden", u, ad); });
        max.interstitial.OnAdRevenuePaid.Subscribe([&](const std::string& u, const sdk::AdInfo& ad) {
            note("paid", u, ad);
            paid.push_back(ad.revenue);
        });
        max.interstitial.OnAdDisplayed.Subscribe([&](const std::string& u, const sdk::AdInfo& ad) {
            note("displayed", u, ad);
            // The check for i1 keeps i2's own "displayed" from starting another replacement.
            if (c.replaceFromDisplayed && u == "i1") {
                max.AbandonShownAd();
                max.ShowAd(AdKind::Interstitial, "i2", "second");
            }
        });
        Initialise();
        max.LoadAd(AdKind::Interstitial, "i1");
        max.LoadAd(AdKind::Interstitial, "i2");
        Run(0.6);
        ASSERT_TRUE(max.IsAdReady(AdKind::Interstitial, "i2"));

        std::vector<double> shownRevenue;
        max.ShowAd(AdKind::Interstitial, "i1", "first");
        ASSERT_TRUE(max.Showing().has_value());
        // Read right away, as Showing will describe i2 after the replacement.
        shownRevenue.push_back(max.Showing()->info.revenue);
        if (!c.replaceFromDisplayed) {
            max.AbandonShownAd();
            max.ShowAd(AdKind::Interstitial, "i2", "second");
        } else {
            // Lets i1's notices run, and with them the handler that puts i2 on screen.
            Run(0.05);
        }
        ASSERT_TRUE(max.Showing().has_value());
        EXPECT_EQ(max.Showing()->info.placement, "second");
        shownRevenue.push_back(max.Showing()->info.revenue);
        Run(0.1);
        EXPECT_EQ(seen, c.expected);
        // Revenues are compared exactly and in order: each payment must carry the amount its own
        // show had, not that of the ad now on screen.
        EXPECT_EQ(paid, shownRevenue);
    }
}

// A reset of the services drops the notices still on their way; the next show reports its own.
TEST_F(MediationTest, AResetDropsTheNoticesOfTheAdShownBeforeIt) {
    LoadInterstitial();
    max.ShowAd(AdKind::Interstitial, "i", "before_reset");
    // No Run comes between the show and the reset, so the first show's notices are still waiting
    // when it happens.
    sdk::ResetServices(config);
    notes.clear();
    // The reset dropped the subscribers and the loaded ad, so everything is set up again. Had the
    // old subscribers stayed, each note would appear twice.
    LoadInterstitial();
    max.ShowAd(AdKind::Interstitial, "i", "after_reset");
    Run(0.1);
    EXPECT_EQ(notes, (std::vector<std::string>{"inter loaded", "inter displayed", "inter paid after_reset"}));
}

// A loaded ad's overlay is made ahead of its show, hidden, so that the show creates nothing.
TEST_F(MediationTest, ALoadedAdsOverlayIsReadyAndHiddenBeforeItsShow) {
    Initialise();
    // Starting the services makes no overlay; the load does.
    EXPECT_EQ(world_->Find("SdkAdOverlay"), nullptr);
    max.LoadAd(AdKind::Interstitial, "i");
    Run(0.6);
    ASSERT_TRUE(max.IsAdReady(AdKind::Interstitial, "i"));
    EXPECT_NE(world_->Find("SdkAdOverlay"), nullptr);
    EXPECT_FALSE(sdk::overlay::IsFullScreenShown());
    // Counted after the load and before the show, so an object made by ShowAd would break the
    // equality below.
    const std::size_t objects = world_->ObjectCount();
    max.ShowAd(AdKind::Interstitial, "i", "ingame_inter");
    EXPECT_TRUE(sdk::overlay::IsFullScreenShown());
    EXPECT_EQ(world_->ObjectCount(), objects);
}

TEST_F(MediationTest, TheSameSeedGivesTheSameFillsAndRevenues) {
    // Plays one full run from a fresh reset and returns what was seen. It works on a copy of the
    // config, so the fixture's own stays as it was.
    const auto outcomes = [this] {
        sdk::ServicesConfig c = config;
        // Half the loads fill and revenues vary within a range, so the draws have something to
        // decide; a rate of 0 or 1 would match under any seed.
        c.fillRate.fill(0.5f);
        c.revenueMin = 0.01;
        c.revenueMax = 0.05;
        c.seed = 1234;
        sdk::ResetServices(c);
        std::vector<std::string> seen;
        max.rewarded.OnAdLoaded.Subscribe([&](const std::string&, const sdk::AdInfo&) { seen.push_back("ok"); });
        max.rewarded.OnAdLoadFailed.Subscribe([&](const std::string&, const sdk::ErrorInfo&) { seen.push_back("no"); });
        max.rewarded.OnAdRevenuePaid.Subscribe(
            [&](const std::string&, const sdk::AdInfo& ad) { seen.push_back(std::to_string(ad.revenue)); });
        max.InitializeSdk();
        Run(0.2);
        for (int i = 0; i < 12; ++i) {
            // Each round loads once, and a filled ad is shown and abandoned, so the next load
            // starts with nothing ready. The short Run before leaving lets the "paid" notice
            // arrive.
            max.LoadAd(AdKind::Rewarded, "r");
            Run(0.6);
            if (max.IsAdReady(AdKind::Rewarded, "r")) {
                max.ShowAd(AdKind::Rewarded, "r", "p");
                Run(0.1);
                max.AbandonShownAd();
            }
        }
        return seen;
    };
    const std::vector<std::string> first = outcomes();
    // The second call resets with the same seed and must repeat the whole sequence, fills and
    // revenues alike.
    EXPECT_EQ(first, outcomes());
    // Both outcomes must occur, or two equal lists would prove little. Twelve even draws all come
    // out alike about once in 2048 seeds, and the fixed seed keeps the result from changing
    // between runs.
    EXPECT_NE(std::count(first.begin(), first.end(), "ok"), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), "no"), 0);
}

}  // namespace
