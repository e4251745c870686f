// The phone services in the real scenes: the start scene's ad objects, services and start-up
// loading screen bring up the banner and the first app-open ad; a match logs the tap on Play and
// offers the periodic interstitial once the remotely configured interval has passed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/ads/app_open_ad_manager.h"
#include "game/ads/max_mediation_controller.h"
#include "game/services/game_service.h"
#include "game/ads/loading_start_manager.h"
#include "game/services/torvex_remote_config.h"
#include "game_world.h"
#include "platform/files/data_folder.h"
#include "platform/files/test_temp_folder.h"
#include "sdk/analytics_sdk.h"
#include "sdk/app_open.h"
#include "sdk/mediation.h"
#include "sdk/services_config.h"

using game::GameState;
using game_test::GameWorld;

namespace {

class ServicesWiring : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(temp_.Path().empty());
        dataFolder_ = std::make_unique<platform::ScopedDataFolder>(temp_.Path());
        config.loadLatencyMin = config.loadLatencyMax = 0.3f;
        config.initLatency = 0.1f;
        config.fetchLatency = 0.1f;
        config.appOpenCloseDelay = 1;
        config.interstitialCloseDelay = 1;
        // The ads here follow each other closely; the frequency cap has tests of its own.
        config.frequencyCapSeconds = 0;
    }
    void TearDown() override {
        game_.reset();
        sdk::ResetServices();
        game::TorvexRemoteConfig::Reset();
        game::AppOpenAdManager::ResetInstance();
        dataFolder_.reset();
    }

    // A fresh phone with `config`, then the game set up on it, up to the lobby. The game was
    // launched before (a first launch shows no app-open ad) unless `firstLaunch`.
    GameWorld& Start(bool firstLaunch = false) {
        sdk::ResetServices(config);
        game::TorvexRemoteConfig::Reset();
        game::AppOpenAdManager::ResetInstance();
        game_.reset();
        store_ = engine::MakeMemorySettingsStore();
        if (!firstLaunch) store_->SetInt(game::LoadingStartManager::kLaunchedKey, 1);
        game_ = std::make_unique<GameWorld>(store_.get());
        EXPECT_TRUE(game_->RunUntil([&] { return game_->InLobby(); }, 3));
        return *game_;
    }

    // Runs frames until `done` holds; the services' dependency check answers from its own thread
    // in real time, so each frame also gives it a moment.
    bool RunUntilReal(const std::function<bool()>& done, int frames = 1200) {
        for (int i = 0; i < frames && !done(); ++i) {
            game_->Run(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    std::string WriteRemoteValues(const std::string& json) {
        const std::filesystem::path file = temp_.Path() / "remote_values.json";
        std::ofstream(file) << json;
        return file.string();
    }

    sdk::ServicesConfig config;
    platform::testing::TempFolder temp_;
    std::unique_ptr<platform::ScopedDataFolder> dataFolder_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<GameWorld> game_;
};

TEST_F(ServicesWiring, AtStartTheBannerComesUpAndALoadedAppOpenAdShowsOverTheLoadingScreen) {
    struct Case {
        float appOpenFill;
        bool shown;
    };
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE("app-open fill " + std::to_string(c.appOpenFill));
        config.fillRate[static_cast<int>(sdk::AdKind::AppOpen)] = c.appOpenFill;
        GameWorld& g = Start();
        ASSERT_NE(g.world.Find("AdManager"), nullptr);
        EXPECT_NE(g.world.Find("LoadingStartCanvas"), nullptr) << "the start-up loading screen is up";

        g.RunSeconds(1.5);
        EXPECT_TRUE(sdk::Mediation::Get().IsBannerShowing()) << "GameManager asked for the banner at start";
        EXPECT_TRUE(sdk::Mediation::Get().IsInitialized());
        EXPECT_EQ(sdk::AppOpenAds::Showing() != nullptr, c.shown);
        // Each app-open unit is tried in turn until one fills.
        EXPECT_EQ(sdk::AppOpenAds::LoadRequests().size(), c.shown ? 1u : 3u);
        // The shown ad holds the game (the loading bar too) until the player closes it.
        if (c.shown) {
            g.RunSeconds(config.appOpenCloseDelay);
            EXPECT_TRUE(sdk::AppOpenAds::CloseShownAd());
        }

        // The loading bar fills over its time, then the screen fades and its cover switches off.
        g.RunSeconds(5);
        EXPECT_EQ(g.world.Find("LoadingStart"), nullptr);
        EXPECT_EQ(g.State(), GameState::LOBBY);
        game_.reset();
    }
}

TEST_F(ServicesWiring, LongAfterTheLoadingScreenHasGoneAReturnFromTheBackgroundShowsAnAppOpenAd) {
    config.autoFinish = true;  // the start's app-open ad closes by itself
    config.autoFinishSeconds = 1;
    GameWorld& g = Start();
    g.RunSeconds(8);
    ASSERT_EQ(g.world.Find("LoadingStart"), nullptr) << "the loading screen has faded and gone";
    ASSERT_EQ(sdk::AppOpenAds::Showing(), nullptr);
    ASSERT_TRUE(game::AppOpenAdManager::Instance().IsAdAvailable()) << "the next app-open ad waits";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("return " + std::to_string(i + 1));
        g.world.SetApplicationPaused(true);
        g.world.SetApplicationPaused(false);
        g.RunSeconds(0.1);
        EXPECT_NE(sdk::AppOpenAds::Showing(), nullptr);
        g.RunSeconds(3);  // it closes and the next one loads
        EXPECT_EQ(sdk::AppOpenAds::Showing(), nullptr);
    }
}

TEST_F(ServicesWiring, AMatchLogsTheTapOnPlayAndOffersTheInterstitialAfterTheRemoteInterval) {
    config.fillRate[static_cast<int>(sdk::AdKind::AppOpen)] = 0;
    config.remoteSource = WriteRemoteValues(R"({"config_time_show_ad_worm": "2"})");
    GameWorld& g = Start();
    auto* service = game::GameService::Instance();
    ASSERT_NE(service, nullptr);
    ASSERT_TRUE(RunUntilReal([&] {
        return service->ServicesInitialized &&
               game::TorvexRemoteConfig::GetFloatConfig("config_time_show_ad_worm", 30) == 2.0f;
    })) << "the services came up and the remote interval arrived";
    ASSERT_TRUE(g.RunUntil(
        [] {
            return sdk::Mediation::Get().IsAdReady(sdk::AdKind::Interstitial,
                                                   std::string(game::MaxMediationController::InterstitialAdUnitId));
        },
        2));

    g.Gm()->currentGameMode = game::GameplayMode::Endless;
    game::LevelManager::SharedInstance()->SetupGameplay(static_cast<int>(game::GameplayMode::Endless), true, false);
    g.Gm()->StartCurrentLevel();
    g.Run(1);
    ASSERT_EQ(g.State(), GameState::IN_GAME);
    const std::vector<std::string> events = sdk::AnalyticsSdk::RecordedEventNames();
    EXPECT_EQ(std::count(events.begin(), events.end(), "tap_to_play"), 1);

    g.RunSeconds(1.5);
    EXPECT_FALSE(sdk::Mediation::Get().Showing().has_value()) << "not before the interval";
    g.RunSeconds(1);
    ASSERT_TRUE(sdk::Mediation::Get().Showing().has_value());
    EXPECT_EQ(sdk::Mediation::Get().Showing()->kind, sdk::AdKind::Interstitial);
    EXPECT_EQ(sdk::Mediation::Get().Showing()->info.placement, "ingame_inter");
    EXPECT_EQ(g.State(), GameState::IN_GAME);
}

}  // namespace
