// Where a revived worm comes back: near where it died, and never facing the wall it died at.
#include <gtest/gtest.h>

#include "../scenes/game_world.h"
#include "engine/math.h"
#include "game/core/level_manager.h"
#include "game/match/gameplay_manager.h"
#include "game/worm/worm_manager.h"

namespace {

TEST(Revive, AWormThatDiedAtAWallComesBackFacingIntoTheArena) {
    game_test::GameWorld g;
    ASSERT_TRUE(g.RunUntil([&] { return g.InLobby(); }, 3));
    g.Gm()->currentGameMode = game::GameplayMode::Endless;
    game::LevelManager* level = game::LevelManager::SharedInstance();
    level->SetupGameplay(0, false, false);
    auto* gameplay = dynamic_cast<game::GameplayManager*>(level->GetGameplayManager());
    ASSERT_NE(gameplay, nullptr);
    g.Gm()->StartCurrentLevel();
    // The test places the head by hand, so it waits until the player's worm has one.
    ASSERT_TRUE(g.RunUntil([&] { return gameplay->playerManager && gameplay->playerManager->Head(); }, 3));

    // One unit inside the wall; the arena is centred on the origin, so each wall lies half the map
    // size away.
    const float nearWall = level->MapSize() * 0.5f - 1.0f;
    const engine::Vec3 deaths[] = {{nearWall, 0, 0}, {-nearWall, 0, 0}, {0, nearWall, 0}, {0, -nearWall, 0}};
    // Five deaths at each wall: every revive must head into the arena, whatever the draw.
    for (int round = 0; round < 5; ++round) {
        for (const engine::Vec3& death : deaths) {
            game::WormManager* worm = gameplay->playerManager.Get();
            ASSERT_NE(worm, nullptr);
            // EndGame follows with no frame between, so the worm cannot crawl away from the chosen
            // spot first.
            worm->Head()->SetPosition(death);
            level->EndGame(game::LevelResult::Lose);
            ASSERT_TRUE(g.RunUntil([&] { return g.State() == game::GameState::END_GAME; }, 2));
            g.Gm()->Revive();
            // Read straight after Revive, through the same worm pointer: the revive keeps the worm
            // object and has set its heading by the time it returns.
            const engine::Vec3 heading = worm->Head()->up();
            // The negated position points to the centre, and a positive dot product means a
            // heading less than 90 degrees off it. At (20, 0), heading (-1, 0) gives 20 and
            // passes, while (1, 0) gives -20 and fails.
            const engine::Vec3 inward = worm->Head()->position() * -1.0f;
            EXPECT_GT(heading.x * inward.x + heading.y * inward.y, 0.0f)
                << "died at (" << death.x << ", " << death.y << "), came back heading (" << heading.x << ", "
                << heading.y << ")";
            g.Run(2);
        }
    }
}

}  // namespace
