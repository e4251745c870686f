// The player's worm as the mode controllers handle it: built and placed at the centre when the
// start cover lifts (with the start boosters), steered from its head, switched off when the match
// is decided, put back a little nearer the centre behind a shield by a revive, and in Coop played
// among its team in the team's colour.
#include <gtest/gtest.h>

#include "flow_test_world.h"
#include "game/worm/player_controller.h"
#include "game/worm/worm_manager.h"
#include "game/worm/worm_template.h"

namespace {

struct PlayerWorm : flow_test::FlowWorld {
    PlayerWorm() { game::RegisterWormTemplates(world); }

    // Sets the mode up with the worm template and runs past the one-second start cover.
    game::WormManager* Start(game::GameplayMode mode, bool invincible = false, bool longer = false) {
        Play(mode, invincible, longer);
        game::GameplayManager* gameplay = Gameplay();
        if (!gameplay) return nullptr;
        gameplay->playerPfb = std::string(game::WormTemplates::kPlayer);
        RunSeconds(1.1);
        return gameplay->playerManager.Get();
    }
};

// What a started match holds for the worm, with or without the start boosters.
void ExpectStarted(const PlayerWorm& t, game::WormManager* worm, bool invincible, int length) {
    ASSERT_NE(worm, nullptr);
    EXPECT_TRUE(worm->gameObject()->activeInHierarchy());
    EXPECT_TRUE(worm->IsPlayer());
    EXPECT_EQ(worm->gameObject()->transform().parent(), &t.Gameplay()->transform());
    EXPECT_NE(worm->Head()->gameObject()->GetComponent<game::PlayerController>(), nullptr) << "the head steers";
    // The head has moved on from the centre only for the few frames since it was placed.
    EXPECT_LT(worm->Head()->position().xy().Magnitude(), 2.0f);
    EXPECT_EQ(worm->IsShield, invincible);
    EXPECT_EQ(worm->massManager->massCount, length);
    EXPECT_EQ(worm->WormStatistic.Score(), 0);
}

TEST_F(PlayerWorm, AMatchStartsWithTheWormAtTheCentre) {
    Boot();
    ExpectStarted(*this, Start(game::GameplayMode::Endless), false, game::WormTemplates::kStartLength);
}

TEST_F(PlayerWorm, TheStartBoostersMakeTheWormInvincibleAndLonger) {
    Boot();
    ExpectStarted(*this, Start(game::GameplayMode::Treasure, true, true), true, game::WormManager::kLongerLength);
}

TEST_F(PlayerWorm, ADecidedMatchSwitchesTheWormOffAndAReviveBringsItBackNearerTheCentre) {
    Boot();
    game::WormManager* worm = Start(game::GameplayMode::Time);
    ASSERT_NE(worm, nullptr);
    worm->SpawnAt({20, -10, 0}, engine::Quat::Identity());
    ASSERT_FALSE(worm->IsShield);

    Level()->EndGame(game::LevelResult::Timeout);
    EXPECT_FALSE(worm->gameObject()->activeSelf()) << "a timeout takes the worm out of the arena";
    RunSeconds(0.6);
    ASSERT_EQ(State(), game::GameState::END_GAME);

    Level()->Revive();
    ASSERT_TRUE(worm->gameObject()->activeSelf());
    EXPECT_NEAR(worm->Head()->position().x, 19.2f, 1e-3f);
    EXPECT_NEAR(worm->Head()->position().y, -9.6f, 1e-3f);
    EXPECT_TRUE(worm->IsShield) << "a revived worm is shielded";
    const engine::Vec3 head = worm->Head()->position();
    for (int k = 1; k < worm->massManager->massCount; ++k)
        EXPECT_EQ(worm->massManager->massPoses[static_cast<std::size_t>(k)], head) << "segment " << k;
    EXPECT_TRUE(Gameplay()->levelCanvas.Get()->activeSelf());

    // The revived match is won: the worm goes off again.
    Level()->EndGame(game::LevelResult::Win);
    EXPECT_FALSE(worm->gameObject()->activeSelf());
}

TEST_F(PlayerWorm, CoopPlaysTheWormAmongItsTeamInTheTeamColour) {
    Boot();
    Play(game::GameplayMode::Coop);
    auto* coop = Gameplay<game::GameplayCoop>();
    ASSERT_NE(coop, nullptr);
    coop->playerTeam = 1;
    coop->coopData.ColorTeamA = engine::Color{0.2f, 0.6f, 1.0f, 1.0f};
    coop->playerPfb = std::string(game::WormTemplates::kPlayer);
    engine::Transform* bots = &coop->botParent.Get()->transform();
    world.CreateGameObject("TeamA", bots);
    engine::GameObject* teamB = world.CreateGameObject("TeamB", bots);
    RunSeconds(1.1);

    game::WormManager* worm = coop->playerManager.Get();
    ASSERT_NE(worm, nullptr);
    EXPECT_EQ(worm->gameObject()->transform().parent(), &teamB->transform());
    EXPECT_TRUE(worm->gameObject()->activeInHierarchy());
    EXPECT_EQ(worm->OutlineColor, coop->coopData.ColorTeamA);
}

}  // namespace
