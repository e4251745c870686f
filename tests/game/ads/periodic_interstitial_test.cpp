#include <gtest/gtest.h>

#include "game/ads/game_ads.h"
#include "game/core/flow_test_world.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"

namespace {

using game::GameState;
using game::GameplayMode;
using game::LevelResult;

// The flow scenes of the core tests with the ads' clock joined to the game machine before the
// first frame, as the start scene does.
struct PeriodicInterstitialTest : flow_test::FlowWorld {
    void BootWithAds() {
        world.scenes().LoadScene(0);
        gm = game::GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        game::ConnectGameAds(*gm);
        Run(3);
        ASSERT_EQ(State(), GameState::LOBBY);
        for (Common::FSM::FSMAction* action : gm->GameStateController().inGameState->GetActions())
            if (auto* found = dynamic_cast<game::PeriodicInterstitial*>(action)) clock = found;
        ASSERT_NE(clock, nullptr) << "the game's start adds the clock to IN_GAME";
    }
    game::PeriodicInterstitial* clock = nullptr;
};

TEST_F(PeriodicInterstitialTest, IntervalRestartsWhetherOrNotAnAdIsShown) {
    BootWithAds();
    Play(GameplayMode::Endless);
    EXPECT_EQ(clock->timeShowAds, 30.0f);
    EXPECT_EQ(clock->timeCount, 0.0f);
    RunSeconds(2);
    EXPECT_NEAR(clock->timeCount, 2.0f, 0.05f) << "the in-game clock counts game time every frame";

    // A long step past the interval restarts it with the excess; the next attempt is one full
    // interval later.
    clock->timeCount = 0;
    struct Step {
        float delta;
        bool due;
        float left;
    };
    for (Step s :
         {Step{31.0f, true, 1.0f}, Step{28.9f, false, 29.9f}, Step{0.2f, true, 0.1f}, Step{29.0f, false, 29.1f}}) {
        EXPECT_EQ(clock->AdvanceAdTimer(s.delta), s.due) << "after " << s.delta;
        EXPECT_NEAR(clock->timeCount, s.left, 1e-4f);
    }
}

TEST_F(PeriodicInterstitialTest, RunsOnlyInTheMatchNotAfterItNorAfterARevive) {
    BootWithAds();
    Play(GameplayMode::Endless);
    RunSeconds(1.1);
    Level()->EndGame(LevelResult::Lose);
    RunSeconds(0.6);
    ASSERT_EQ(State(), GameState::END_GAME);
    const float atEnd = clock->timeCount;
    RunSeconds(1);
    EXPECT_EQ(clock->timeCount, atEnd) << "the clock stops with the match";

    gm->Revive();
    ASSERT_EQ(State(), GameState::REVIVE);
    RunSeconds(2);
    EXPECT_EQ(clock->timeCount, atEnd) << "no periodic interstitial after a revive";
}

}  // namespace
