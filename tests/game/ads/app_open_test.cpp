#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/ads/ads_fixture.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/loading_start_manager.h"
#include "sdk/app_open.h"
#include "sdk/mediation.h"

namespace {

using Manager = game::AppOpenAdManager;

class AppOpenTest : public ads_test::AdsTest {
protected:
    Manager& appOpen() { return Manager::Instance(); }
    // The close delay has to pass before the ad is closed. A failed ASSERT leaves only this
    // helper, so the calling test still goes on.
    void CloseAppOpenAd() {
        Run(config.appOpenCloseDelay + 0.1);
        ASSERT_TRUE(sdk::AppOpenAds::CloseShownAd());
    }
};

TEST_F(AppOpenTest, TheFirstLoadedAdIsShownAtOnceAndTheNextOnlyOnAReturn) {
    sdk::AppOpenAds::QueueLoadOutcomes({true, true, true});
    engine::LogCapture log;
    appOpen().LoadAd();
    // Covers the 0.5 s load latency with a few 0.05 s frames to spare.
    Run(0.7);
    ASSERT_NE(sdk::AppOpenAds::Showing(), nullptr);
    EXPECT_TRUE(appOpen().isFirtShow);
    EXPECT_TRUE(appOpen().isShowingAd);
    EXPECT_TRUE(log.Contains("Displayed app open ad"));
    EXPECT_TRUE(log.Contains("Recorded ad impression"));
    EXPECT_TRUE(log.Contains("Received paid event. (currency: USD, value: "));

    CloseAppOpenAd();
    EXPECT_TRUE(log.Contains("Closed app open ad"));
    EXPECT_FALSE(appOpen().isShowingAd);
    Run(0.7);  // the next ad loads and waits
    EXPECT_TRUE(appOpen().IsAdAvailable());
    EXPECT_EQ(sdk::AppOpenAds::Showing(), nullptr);
    // The loaded ad was still waiting a line earlier, so it is the resume that shows it.
    appOpen().OnApplicationResumed();
    Run(0.1);
    EXPECT_NE(sdk::AppOpenAds::Showing(), nullptr);
}

TEST_F(AppOpenTest, TwoFailedUnitsThenTheThird) {
    sdk::AppOpenAds::QueueLoadOutcomes({false, false, true});
    engine::LogCapture log;
    appOpen().LoadAd();
    // Three loads of 0.5 s in a row take about 1.5 s.
    Run(2);
    EXPECT_EQ(sdk::AppOpenAds::LoadRequests(),
              (std::vector<std::string>{std::string(Manager::AD_UNIT_ID_1), std::string(Manager::AD_UNIT_ID_2),
                                        std::string(Manager::AD_UNIT_ID_3)}));
    ASSERT_NE(sdk::AppOpenAds::Showing(), nullptr);
    EXPECT_EQ(sdk::AppOpenAds::Showing()->AdUnitId(), Manager::AD_UNIT_ID_3);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Failed to load the ad. (reason: No fill.)"), 2);
}

TEST_F(AppOpenTest, ThreeFailuresStopLoadingUntilTheNextReset) {
    sdk::AppOpenAds::QueueLoadOutcomes({false, false, false});
    appOpen().LoadAd();
    // Twice the time three loads need, so a fourth request would show up in the count.
    Run(3);
    EXPECT_EQ(sdk::AppOpenAds::LoadRequests().size(), 3u);
    EXPECT_EQ(appOpen().numberRequest, 3);
    EXPECT_FALSE(appOpen().IsAdAvailable());
}

TEST_F(AppOpenTest, NoAppOpenAdWhenComingBackFromARewardedVideoOrAnInterstitial) {
    game::AdManager* ads = StartAds();
    WaitForLoads();
    sdk::AppOpenAds::QueueLoadOutcomes({true, true});
    // The first loaded ad shows at once, so it is closed and a second one loaded to wait. Without
    // a waiting ad the null checks below would pass for the wrong reason.
    appOpen().LoadAd();
    Run(0.7);
    CloseAppOpenAd();
    Run(0.7);
    ASSERT_TRUE(appOpen().IsAdAvailable());

    for (int kind : {game::AdManager::kRewardedVideo, game::AdManager::kInterstitial}) {
        WaitForLoads();
        ASSERT_TRUE(ads->ShowInterstitial("ingame_inter", kind)) << kind;
        // The 3 s of the rewarded video also cover the interstitial's 1 s close delay.
        Run(config.rewardedSeconds + 0.1);
        ASSERT_TRUE(sdk::Mediation::Get().CloseShownAd());
        appOpen().OnApplicationResumed();  // back from the ad
        Run(0.1);
        EXPECT_EQ(sdk::AppOpenAds::Showing(), nullptr) << kind;
        EXPECT_TRUE(appOpen().IsShowAds);
    }
    appOpen().OnApplicationResumed();  // a real return from the background
    Run(0.1);
    EXPECT_NE(sdk::AppOpenAds::Showing(), nullptr);
}

TEST_F(AppOpenTest, LoadingScreenFillsFadesAndShowsAnAdOnResume) {
    engine::Prefs::SetInt(game::LoadingStartManager::kLaunchedKey, 1);  // the game was played before
    // The manager on the canvas object, the faded group on the cover below it, as the game has it.
    engine::GameObject* canvas = world_->CreateGameObject("LoadingStartCanvas");
    engine::GameObject* screen = world_->CreateGameObject("LoadingStart", &canvas->transform());
    auto* group = screen->AddComponent<engine::ui::CanvasGroup>();
    engine::GameObject* barObject = world_->CreateGameObject("Bar", &screen->transform());
    auto* bar = barObject->AddComponent<engine::ui::Image>();
    bar->type = engine::ui::ImageType::Filled;
    bar->fillAmount = 0;
    auto* loading = canvas->AddComponent<game::LoadingStartManager>();
    loading->group = group;
    loading->imgLoading = bar;
    sdk::AppOpenAds::QueueLoadOutcomes({false, false, false});
    Run(2.5);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.05f);
    EXPECT_EQ(sdk::AppOpenAds::LoadRequests().size(), 3u);  // asked for an app-open ad at start
    Run(2.55);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_TRUE(screen->activeSelf());
    Run(0.25);
    EXPECT_FALSE(screen->activeSelf());

    // A return from the background, heard by the same manager, shows a loaded app-open ad.
    EXPECT_TRUE(loading->isActiveAndEnabled());
    sdk::AppOpenAds::QueueLoadOutcomes({true});
    appOpen().numberRequest = 0;
    appOpen().isFirtShow = true;  // the start's ad was already due
    appOpen().LoadAd();
    Run(0.7);
    ASSERT_TRUE(appOpen().IsAdAvailable());
    EXPECT_EQ(sdk::AppOpenAds::Showing(), nullptr);
    world_->SetApplicationPaused(true);
    world_->SetApplicationPaused(false);
    Run(0.1);
    EXPECT_NE(sdk::AppOpenAds::Showing(), nullptr);
}

// In a window the loading screen has the screens' waiting art drawn on a worker thread while its
// bar fills and fills the pools meanwhile, and stays, bar full, until both are done; only then
// does the lobby show.
TEST_F(AppOpenTest, AWindowsLoadingScreenStaysUntilTheArtIsDrawnAndThePoolsAreFilled) {
    engine::Prefs::SetInt(game::LoadingStartManager::kLaunchedKey, 1);
    engine::GameObject* canvas = world_->CreateGameObject("LoadingStartCanvas");
    engine::GameObject* screen = world_->CreateGameObject("LoadingStart", &canvas->transform());
    auto* group = screen->AddComponent<engine::ui::CanvasGroup>();
    auto* bar = world_->CreateGameObject("Bar", &screen->transform())->AddComponent<engine::ui::Image>();
    bar->type = engine::ui::ImageType::Filled;
    auto* loading = canvas->AddComponent<game::LoadingStartManager>();
    loading->group = group;
    loading->imgLoading = bar;
    loading->timeLoading = 1;
    int prewarmSteps = 0;
    loading->prewarm = [&prewarmSteps](std::chrono::steady_clock::duration) { return ++prewarmSteps >= 30; };
    sdk::AppOpenAds::QueueLoadOutcomes({false, false, false});
    engine::Textures::SetLoadingWarmBudget(std::chrono::milliseconds(2));
    // Pictures that take until the test lets them finish, noting the thread that drew them.
    std::atomic<bool> release{false};
    std::atomic<int> drawnOnMain{0};
    const std::thread::id main = std::this_thread::get_id();
    std::vector<engine::TextureId> art;
    for (int i = 0; i < 3; ++i)
        art.push_back(engine::Textures::AddDeferred("", 2, 2, [&] {
            while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (std::this_thread::get_id() == main) ++drawnOnMain;
            return engine::Image(2, 2);
        }));

    Run(1.2);  // 24 frames: the bar is full, the pools ready, the art not drawn yet
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
    EXPECT_EQ(prewarmSteps, 24) << "the pools are filled meanwhile, a step a frame";
    EXPECT_TRUE(loading->holdingForPictures());
    EXPECT_TRUE(screen->activeSelf()) << "art still waits: the lobby is not shown yet";
    Run(0.5);
    EXPECT_TRUE(loading->prewarmDone());
    EXPECT_TRUE(screen->activeSelf());
    release = true;
    engine::Textures::FinishWorker();
    EXPECT_EQ(engine::Textures::WaitingCount(), 0u);
    EXPECT_EQ(drawnOnMain, 0) << "every picture was drawn on the worker";
    Run(0.3);
    EXPECT_FALSE(screen->activeSelf()) << "everything done: the screen faded out";
    EXPECT_EQ(prewarmSteps, 30) << "a finished prewarm is not run again";

    engine::Textures::SetLoadingWarmBudget({});
    for (engine::TextureId id : art) engine::Textures::Remove(id);
}

// The ad says "Welcome back": a first launch has nobody to welcome back, so its whole run asks
// for no app-open ad, at start or on a return from the background; the next launch does.
TEST_F(AppOpenTest, AFirstLaunchShowsNoAppOpenAdTheNextLaunchDoes) {
    config.fillRate[static_cast<int>(sdk::AdKind::AppOpen)] = 1;
    Apply();
    const auto launch = [&] {
        game::AppOpenAdManager::ResetInstance();
        engine::GameObject* canvas = world_->CreateGameObject("LoadingStartCanvas");
        auto* loading = canvas->AddComponent<game::LoadingStartManager>();
        Run(1.0);
        return loading;
    };
    game::LoadingStartManager* first = launch();
    EXPECT_TRUE(first->IsFirstLaunch());
    EXPECT_TRUE(sdk::AppOpenAds::LoadRequests().empty()) << "no app-open ad is even asked for";
    world_->SetApplicationPaused(true);
    world_->SetApplicationPaused(false);
    Run(1.0);
    EXPECT_EQ(sdk::AppOpenAds::Showing(), nullptr) << "nor shown on a return from the background";
    world_->Destroy(first->gameObject());
    Run(0.1);

    game::LoadingStartManager* second = launch();
    EXPECT_FALSE(second->IsFirstLaunch());
    EXPECT_EQ(sdk::AppOpenAds::LoadRequests().size(), 1u);
    EXPECT_NE(sdk::AppOpenAds::Showing(), nullptr) << "a returning player is welcomed back";
}

}  // namespace
