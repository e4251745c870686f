#pragma once
// The real game headless up to the lobby, on a phone whose rewarded videos load at once and close
// with their reward, the calendar standing at a fixed local time that a test moves by hand.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "engine/calendar.h"
#include "engine/settings_store.h"
#include "game/ads/ad_manager.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/max_mediation_controller.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"
#include "game/services/torvex_remote_config.h"
#include "game/ui/ui_controller.h"
#include "sdk/mediation.h"
#include "sdk/services_config.h"
#include "../scenes/game_world.h"

namespace rewards_test {

inline engine::LocalSeconds At(const char* text) { return *engine::Calendar::Parse(text); }

class RewardsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        sdk::ServicesConfig c;
        c.loadLatencyMin = c.loadLatencyMax = 0.05f;
        c.initLatency = 0.05f;
        c.fetchLatency = 0.05f;
        c.rewardedSeconds = 0;
        c.overlays = false;
        c.autoFinish = true;
        c.fillRate[static_cast<int>(sdk::AdKind::AppOpen)] = 0;
        if (!remoteJson.empty()) {
            const std::filesystem::path file = temp_.Path() / "remote_values.json";
            std::ofstream(file) << remoteJson;
            c.remoteSource = file.string();
        }
        sdk::ResetServices(c);
        game::TorvexRemoteConfig::Reset();
        game::AppOpenAdManager::ResetInstance();
        engine::Calendar::Set(At("2027-01-03 09:00:00"));
        game_ = std::make_unique<game_test::GameWorld>();
        ASSERT_TRUE(game_->RunUntil([&] { return game_->InLobby(); }, 8));
        if (!remoteJson.empty()) {
            ASSERT_TRUE(RunUntilReal([] { return game::TorvexRemoteConfig::InitSuccess; }));
        }
    }
    void TearDown() override {
        game_.reset();
        engine::Calendar::UseSystem();
        sdk::ResetServices();
        game::TorvexRemoteConfig::Reset();
        game::AppOpenAdManager::ResetInstance();
    }

    game_test::GameWorld& G() { return *game_; }
    game::GameManager& Gm() { return *game_->Gm(); }
    game::UiController& Ui() { return *Gm().uiController.Get(); }
    game::PlayerDataManager& Data() { return Gm().PlayerDataManager(); }
    int Gold() { return Gm().Profile().GetGold(); }
    void Seconds(double s) { game_->RunSeconds(s); }

    // Frames with a moment of real time each, until a rewarded video is loaded.
    bool RewardedReady() {
        for (int i = 0; i < 1500; ++i) {
            game::AdManager* ads = game::AdManager::Instance();
            if (ads && ads->MaxMediation.Get() && ads->MaxMediation.Get()->IsLoadRewardedAd()) return true;
            game_->Run(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return false;
    }
    // Frames with real time passing until `done` (the services answer from their own thread).
    bool RunUntilReal(const std::function<bool()>& done, int frames = 1500) {
        for (int i = 0; i < frames && !done(); ++i) {
            game_->Run(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }

    // Remote values the phone's service holds (a JSON object), set before SetUp.
    std::string remoteJson;
    platform::testing::TempFolder temp_;
    std::unique_ptr<game_test::GameWorld> game_;
};

}  // namespace rewards_test
