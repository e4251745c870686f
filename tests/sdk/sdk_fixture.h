#pragma once
// A headless phone for the service tests: a world whose frames drive the services' delayed
// notifications, a memory settings store, a temp data folder and freshly reset services with
// short, fixed latencies.

#include <gtest/gtest.h>

#include <memory>

#include "engine/settings_store.h"
#include "engine/world.h"
#include "platform/files/data_folder.h"
#include "platform/files/test_temp_folder.h"
#include "sdk/services_config.h"

namespace sdk_test {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = engine::MakeMemorySettingsStore();
        engine::Prefs::SetStore(store_.get());
        ASSERT_FALSE(temp_.Path().empty());
        dataFolder_ = std::make_unique<platform::ScopedDataFolder>(temp_.Path());
        config.loadLatencyMin = config.loadLatencyMax = 0.5f;
        config.initLatency = 0.1f;
        config.fetchLatency = 0.1f;
        config.rewardedSeconds = 5;
        config.interstitialCloseDelay = 2;
        config.appOpenCloseDelay = 1;
        // Ads follow each other closely here; the frequency cap has tests of its own.
        config.frequencyCapSeconds = 0;
        sdk::ResetServices(config);
        world_ = std::make_unique<engine::World>();
    }

    void TearDown() override {
        sdk::ResetServices();
        world_.reset();
        dataFolder_.reset();
        engine::Prefs::SetStore(nullptr);
    }

    // Settings changed by a test after SetUp.
    void Apply() { sdk::Configure(config); }

    // Runs frames of `step` seconds for `seconds`.
    void Run(double seconds, double step = 0.05) {
        for (double t = 0; t < seconds - 1e-9; t += step) world_->Frame(step);
    }

    sdk::ServicesConfig config;
    platform::testing::TempFolder temp_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<platform::ScopedDataFolder> dataFolder_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace sdk_test
