#pragma once
// The real game headless on a phone whose ads load fast, up to the lobby, with helpers to play a
// match of a mode to its end and to set the player's numbers.

#include <gtest/gtest.h>

#include <functional>

#include <chrono>
#include <memory>
#include <thread>

#include "game/ads/ad_manager.h"
#include "game/ads/app_open_ad_manager.h"
#include "game/ads/max_mediation_controller.h"
#include "game/core/level_manager.h"
#include "game/data/profile.h"
#include "game/match/gameplay_manager.h"
#include "game/scenes/game_world.h"
#include "game/services/torvex_remote_config.h"
#include "game/ui/ui_controller.h"
#include "game/worm/worm_manager.h"
#include "sdk/mediation.h"
#include "sdk/services_config.h"

namespace results_test {

class ResultsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        config.loadLatencyMin = config.loadLatencyMax = 0.2f;
        config.initLatency = 0.1f;
        config.fetchLatency = 0.1f;
        config.rewardedSeconds = 0.2f;
        config.interstitialCloseDelay = 0.2f;
        config.fillRate[static_cast<int>(sdk::AdKind::AppOpen)] = 0;
    }
    void TearDown() override {
        game_.reset();
        sdk::ResetServices();
        game::TorvexRemoteConfig::Reset();
        game::AppOpenAdManager::ResetInstance();
    }

    // A fresh phone with `config` and the game on it, up to the lobby.
    game_test::GameWorld& Start() {
        game_.reset();  // one game at a time: the old one goes before the phone is reset
        sdk::ResetServices(config);
        game::TorvexRemoteConfig::Reset();
        game::AppOpenAdManager::ResetInstance();
        game_ = std::make_unique<game_test::GameWorld>();
        EXPECT_TRUE(game_->RunUntil([&] { return game_->InLobby(); }, 5));
        return *game_;
    }

    // Frames with a moment of real time each (the services answer from their own thread).
    bool RunUntilReal(const std::function<bool()>& done, int frames = 1200) {
        for (int i = 0; i < frames && !done(); ++i) {
            game_->Run(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        return done();
    }

    bool RewardedReady() {
        game::AdManager* ads = game::AdManager::Instance();
        return ads && ads->MaxMediation.Get() && ads->MaxMediation.Get()->IsLoadRewardedAd();
    }
    bool InterstitialReady() {
        game::AdManager* ads = game::AdManager::Instance();
        return ads && ads->MaxMediation.Get() && ads->MaxMediation.Get()->IsLoadInterstitial();
    }

    // Closes the full-screen ad on screen, if any, once its close button works: a shown ad holds
    // the game until then.
    void CloseShownAd() {
        if (!sdk::Mediation::Get().Showing()) return;
        game_->RunSeconds(config.interstitialCloseDelay + 0.05);
        EXPECT_TRUE(sdk::Mediation::Get().CloseShownAd());
    }

    game::GameManager& Gm() { return *game_->Gm(); }
    game::UiController& Ui() { return *Gm().uiController.Get(); }
    game::GameplayManager* Gameplay() {
        game::LevelManager* level = game::LevelManager::SharedInstance();
        return level ? dynamic_cast<game::GameplayManager*>(level->GetGameplayManager()) : nullptr;
    }

    // Plays a match of `mode` for two seconds and ends it with `result` (END_GAME follows).
    // Plays a match of `mode` for two seconds and decides it with `result`; `beforeScreens` runs
    // once the match has stopped (its end time is set) and before the end-game state opens the
    // result screen, so a test can set the numbers that screen shows. Returns at END_GAME, the
    // frame the screen opened.
    game::GameplayManager* PlayToEnd(game::GameplayMode mode, game::LevelResult result = game::LevelResult::Timeout,
                                     const std::function<void(game::GameplayManager*)>& beforeScreens = {}) {
        Gm().currentGameMode = mode;
        game::LevelManager::SharedInstance()->SetupGameplay(static_cast<int>(mode), false, false);
        Gm().StartCurrentLevel();
        game_->RunSeconds(2);
        game::GameplayManager* gameplay = Gameplay();
        EXPECT_NE(gameplay, nullptr);
        EXPECT_NE(gameplay ? gameplay->playerManager.Get() : nullptr, nullptr) << "the player's worm is out";
        game::LevelManager::SharedInstance()->EndGame(result);
        if (beforeScreens && gameplay) beforeScreens(gameplay);
        EXPECT_TRUE(game_->RunUntil([&] { return game_->State() == game::GameState::END_GAME; }, 2));
        return gameplay;
    }

    // The player's numbers for the match just ended.
    void SetMatch(game::GameplayManager* gameplay, int score, int coins, int kills, int seconds) {
        game::WormStatistic& stats = gameplay->playerManager.Get()->WormStatistic;
        stats = game::WormStatistic{};
        stats.AddScore(score);
        stats.AddCoin(coins);
        stats.Kills = kills;
        gameplay->StartTime = gameplay->Endtime - std::chrono::seconds(seconds);
    }

    void SetGold(int gold) { Gm().Profile().AddGold(gold - Gm().Profile().GetGold(), "test"); }

    sdk::ServicesConfig config;
    std::unique_ptr<game_test::GameWorld> game_;
};

}  // namespace results_test
