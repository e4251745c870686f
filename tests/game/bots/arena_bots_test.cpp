// The bots in the real game: hidden until the match starts, then roaming the arena under their
// brains; Coop bots dressed and placed by team.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/bots/bot_ai.h"
#include "game/bots/bot_placement.h"
#include "game/match/gameplay_modes.h"
#include "game/scenes/game_world.h"
#include "game/scenes/level_scene.h"
#include "game/worm/worm_manager.h"

namespace {

using game::GameplayMode;
using game_test::GameWorld;

// Must run in the lobby, before StartCurrentLevel, as both tests do. The cast gives null when the
// level manager's gameplay manager is missing or of another type, so callers assert on the result
// before using it.
game::GameplayManager* SetUpMode(GameWorld& g, GameplayMode mode) {
    g.Gm()->currentGameMode = mode;
    game::LevelManager::SharedInstance()->SetupGameplay(static_cast<int>(mode), false, false);
    return dynamic_cast<game::GameplayManager*>(game::LevelManager::SharedInstance()->GetGameplayManager());
}

// The true argument makes the search include inactive objects. The first test calls this while
// botParent is still switched off and expects the full botCount.
std::vector<game::BotAI*> Brains(game::GameplayManager& mode) {
    std::vector<game::BotAI*> brains;
    mode.botParent.Get()->GetComponentsInChildren<game::BotAI>(brains, true);
    return brains;
}

TEST(ArenaBots, AnEndlessMatchShowsItsBotsAtTheStartAndNoneGetsStuck) {
    GameWorld g;
    ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 2));
    const game::LevelLayout* layout = game::LevelManager::SharedInstance()->GetComponent<game::LevelLayout>();
    ASSERT_NE(layout, nullptr);
    game::GameplayManager* mode = SetUpMode(g, GameplayMode::Endless);
    ASSERT_NE(mode, nullptr);
    const std::vector<game::BotAI*> brains = Brains(*mode);
    ASSERT_GE(layout->config.botCount, 8);
    ASSERT_EQ(static_cast<int>(brains.size()), layout->config.botCount);
    EXPECT_FALSE(mode->botParent.Get()->activeInHierarchy()) << "no bots in the lobby";

    g.Gm()->StartCurrentLevel();
    g.RunSeconds(0.5);
    EXPECT_FALSE(mode->botParent.Get()->activeInHierarchy()) << "no bots under the start cover";
    // The half second above must pass with the bots hidden; they then have one more second to
    // appear. Positions are read only after that.
    ASSERT_TRUE(g.RunUntil([&] { return mode->botParent.Get()->activeInHierarchy(); }, 1));
    std::vector<game::WormManager*> bots;
    for (game::BotAI* brain : brains) {
        game::WormManager* worm = brain->wormManager.Get();
        ASSERT_NE(worm, nullptr);
        bots.push_back(worm);
        // The distance is measured from the world origin, and the small tolerance absorbs float
        // rounding at exactly the clearance.
        EXPECT_GE(engine::Vec3::Distance(worm->Head()->position(), {}), game::BotPlacement::kPlayerClearance - 1e-3f);
    }
    game::WormManager* player = mode->playerManager.Get();
    ASSERT_NE(player, nullptr);
    game::PilotWithBot(*player);  // keeps the player alive and moving like a real one
    g.RunSeconds(1);

    // Over ten seconds every head gets at least 3 units away from where it was.
    std::vector<engine::Vec3> start;
    // Holds each bot's greatest distance from its start, not its last one, so a bot that roams out
    // and circles back still counts as moving.
    std::vector<float> reach(bots.size(), 0);
    for (game::WormManager* bot : bots) start.push_back(bot->Head()->position());
    int patrolFrames = 0, shownWhileFar = 0;
    // Half the map size on either side of the origin, plus one unit of slack: a mapSize of 100
    // would allow heads up to 51 on each axis.
    const float edge = layout->config.mapSize * 0.5f + 1;
    int outside = 0;
    // Sampling before every frame catches a brief trip outside the bound that a check after the
    // run would miss.
    g.beforeFrame = [&] {
        for (std::size_t i = 0; i < bots.size(); ++i) {
            const engine::Vec3 p = bots[i]->Head()->position();
            reach[i] = std::max(reach[i], engine::Vec3::Distance(p, start[i]));
            if (std::fabs(p.x) > edge || std::fabs(p.y) > edge) ++outside;
            if (brains[i]->CurrentState() == game::STATE::PATROL) ++patrolFrames;
            // Only the UPDATE stage counts, because a far state still at ENTER has not yet run the
            // step that hides the body.
            if (brains[i]->CurrentState() == game::STATE::FAR &&
                brains[i]->currentState->stage == game::EVENT::UPDATE && bots[i]->massManager->IsBodyActive)
                ++shownWhileFar;
        }
    };
    g.RunSeconds(10);
    // The callback holds references to locals that are destroyed before g, so it is removed once
    // the sampling is over.
    g.beforeFrame = nullptr;
    const auto stuck = std::count_if(reach.begin(), reach.end(), [](float r) { return r < 3; });
    EXPECT_EQ(stuck, 0);
    EXPECT_EQ(outside, 0) << "heads stay inside the bound";
    EXPECT_GT(patrolFrames, 0) << "bots near the player patrol";
    EXPECT_EQ(shownWhileFar, 0) << "far bots keep their bodies hidden";
}

TEST(ArenaBots, CoopBotsPlayForTheTeamOfTheirPosition) {
    GameWorld g;
    ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 2));
    auto* coop = dynamic_cast<game::GameplayCoop*>(SetUpMode(g, GameplayMode::Coop));
    ASSERT_NE(coop, nullptr);
    // Chosen before the level starts, so that the player is placed under the second team's
    // transform, as the last check expects.
    coop->playerTeam = 1;
    g.Gm()->StartCurrentLevel();
    ASSERT_TRUE(g.RunUntil([&] { return coop->botParent.Get()->activeInHierarchy(); }, 2));
    g.Run(2);
    engine::Transform& teams = coop->botParent.Get()->transform();
    int seen = 0;
    for (game::BotAI* brain : Brains(*coop)) {
        const game::WormManager* worm = brain->wormManager.Get();
        ASSERT_NE(worm, nullptr);
        const int index = worm->GetComponent<game::BotPlacement>()->index;
        // The parity of the placement index decides the team: bot 5 gives 5 % 2 = 1, so it hangs
        // under child 1 and wears one of teamBSkins.
        const int team = index % 2;
        EXPECT_EQ(worm->transform().parent(), teams.GetChild(static_cast<std::size_t>(team))) << "bot " << index;
        const std::vector<int>& skins = team == 0 ? coop->coopData.teamASkins : coop->coopData.teamBSkins;
        EXPECT_NE(std::find(skins.begin(), skins.end(), worm->skin), skins.end()) << "bot " << index;
        EXPECT_EQ(worm->OutlineColor, team == 1 ? coop->coopData.ColorTeamA : coop->coopData.ColorTeamB)
            << "bot " << index;
        ++seen;
    }
    // Without this count the test would also pass when no brains were found and the loop never
    // ran.
    EXPECT_GE(seen, 8);
    ASSERT_NE(coop->playerManager.Get(), nullptr);
    EXPECT_EQ(coop->playerManager.Get()->transform().parent(), teams.GetChild(1)) << "the player plays among team 1";
}

}  // namespace
