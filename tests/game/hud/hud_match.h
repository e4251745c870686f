#pragma once
// A real match of the headless game for the HUD tests: the phone services reset with short
// rewarded ads and no app-open ad, the lobby reached, a mode set up and started, and the match's
// interface up.

#include <gtest/gtest.h>

#include "game/core/level_manager.h"
#include "game/match/gameplay_manager.h"
#include "game/scenes/game_world.h"
#include "game/worm/worm_manager.h"
#include "sdk/services_config.h"

namespace hud_test {

inline sdk::ServicesConfig ShortAds() {
    sdk::ServicesConfig config;
    config.rewardedSeconds = 1;
    config.loadLatencyMin = config.loadLatencyMax = 0.2f;
    config.fillRate[static_cast<int>(sdk::AdKind::AppOpen)] = 0;
    return config;
}

struct ServicesReset {
    ServicesReset() { sdk::ResetServices(ShortAds()); }
    ~ServicesReset() { sdk::ResetServices(); }
};

struct HudMatch : ServicesReset, game_test::GameWorld {
    // Starts `mode` from the lobby and runs until its interface shows; the match controller.
    game::GameplayManager* Play(game::GameplayMode mode) {
        EXPECT_TRUE(RunUntil([&] { return InLobby(); }, 5));
        Gm()->currentGameMode = mode;
        game::LevelManager::SharedInstance()->SetupGameplay(static_cast<int>(mode), false, false);
        Gm()->StartCurrentLevel();
        auto* match = dynamic_cast<game::GameplayManager*>(game::LevelManager::SharedInstance()->GetGameplayManager());
        EXPECT_NE(match, nullptr);
        EXPECT_TRUE(RunUntil([&] { return match->levelCanvas && match->levelCanvas->activeInHierarchy(); }, 3));
        Run(2);  // the interface's components have had their first frame
        return match;
    }
};

}  // namespace hud_test
