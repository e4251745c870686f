#pragma once
// A headless game for the ads and services tests: a world, a memory settings store, a temp data
// folder, freshly reset phone services with short fixed latencies, and helpers that bring up the
// GameService (analytics on) and the ad objects (AdManager with its mediation adapter).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/ads/ad_manager.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/max_mediation_controller.h"
#include "game/services/game_service.h"
#include "game/services/torvex_remote_config.h"
#include "platform/files/data_folder.h"
#include "platform/files/test_temp_folder.h"
#include "sdk/analytics_sdk.h"
#include "sdk/mediation.h"
#include "sdk/services_config.h"

namespace ads_test {

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = engine::MakeMemorySettingsStore();
        engine::Prefs::SetStore(store_.get());
        ASSERT_FALSE(temp_.Path().empty());
        dataFolder_ = std::make_unique<platform::ScopedDataFolder>(temp_.Path());
        config.loadLatencyMin = config.loadLatencyMax = 0.5f;
        config.initLatency = 0.1f;
        config.fetchLatency = 0.1f;
        config.rewardedSeconds = 3;
        config.interstitialCloseDelay = 1;
        config.appOpenCloseDelay = 1;
        // Ads follow each other closely here; the frequency cap has tests of its own.
        config.frequencyCapSeconds = 0;
        config.fillRate[static_cast<int>(sdk::AdKind::AppOpen)] = 0;
        sdk::ResetServices(config);
        game::TorvexRemoteConfig::Reset();
        game::AppOpenAdManager::ResetInstance();
        world_ = std::make_unique<engine::World>();
    }

    void TearDown() override {
        sdk::ResetServices();
        world_.reset();
        game::TorvexRemoteConfig::Reset();
        game::AppOpenAdManager::ResetInstance();
        dataFolder_.reset();
        engine::Prefs::SetStore(nullptr);
    }

    void Apply() { sdk::Configure(config); }

    void Run(double seconds, double step = 0.05) {
        for (double t = 0; t < seconds - 1e-9; t += step) world_->Frame(step);
    }

    // The GameService with its set-up done (analytics on, remote config set up and fetched).
    game::GameService* StartServices() {
        engine::GameObject* object = world_->CreateGameObject("GameService");
        auto* service = object->AddComponent<game::GameService>();
        // The dependency check answers from its own thread in real time.
        for (int i = 0; i < 2000 && !service->IsLoadRemoteConfigSucces; ++i) {
            Run(0.05);
            if (service->servicesReady() == game::VerifyServices::Verifying)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (service->servicesReady() == game::VerifyServices::Error) break;
        }
        return service;
    }

    // The start scene's ad objects, initialised; waits until the SDK set up its units.
    game::AdManager* StartAds(game::TypeAdsMax kinds = game::TypeAdsMax::Inter | game::TypeAdsMax::Banner |
                                                       game::TypeAdsMax::Reward,
                              bool wait = true) {
        engine::GameObject* object = world_->CreateGameObject("AdManager");
        adapter = object->AddComponent<game::MaxMediationController>();
        adapter->TypeAdsUse = kinds;
        auto* ads = object->AddComponent<game::AdManager>();
        ads->MaxMediation = adapter;
        adapter->adsManager = ads;
        ads->Init();
        if (wait) Run(0.2);
        return ads;
    }

    // Waits for the loads started by the set-up.
    void WaitForLoads() { Run(0.6); }

    // The analytics events the game logged, without the revenue reports of the impressions.
    std::vector<std::string> Events() const {
        std::vector<std::string> names = sdk::AnalyticsSdk::RecordedEventNames();
        std::erase_if(names, [](const std::string& n) { return n.starts_with("ad_impression_"); });
        return names;
    }

    sdk::ServicesConfig config;
    game::MaxMediationController* adapter = nullptr;
    platform::testing::TempFolder temp_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<platform::ScopedDataFolder> dataFolder_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace ads_test
