// The bot brain's frame: move commands, the three-frame change of state, BotAI restarting far
// away, and the dash.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "bot_world.h"
#include "game/bots/bot_ai.h"
#include "game/bots/escape_state.h"
#include "game/bots/far_state.h"
#include "game/bots/patrol_state.h"

namespace {

using bots_test::BotWorld;
using bots_test::kFrame;
using game::EVENT;
using game::STATE;

using BotBrain = BotWorld;

// The finish distance is strict and measured in three dimensions. Execute sets IsFinished in the
// same call, so a new command is unfinished until it has run once, even when its destination is
// the head's own position.
TEST_F(BotBrain, AMoveCommandFinishesBelowOneAndAHalfUnitsInTheFrameItRuns) {
    game::WormManager* bot = MakeWorm(false, {0, 0, 0});
    engine::Transform* head = bot->Head();
    struct Case {
        engine::Vec3 destination;
        bool finished;
    };
    // The pair (1, 1) is about 1.41 away and finishes, although its coordinates add up to 2.
    // Exactly 1.5 does not finish, and 1.6 along z alone does not either, so z counts towards the
    // distance.
    const Case cases[] = {{{0, 1.49f, 0}, true}, {{1, 1, 0}, true},      {{0, 0, 0}, true},
                          {{0, 1.5f, 0}, false}, {{0, -1.6f, 0}, false}, {{0, 0, 1.6f}, false}};
    for (const Case& c : cases) {
        // Execute may turn the head, so each case starts again from the same heading.
        head->SetZAngle(0);
        game::MoveCommand command(c.destination);
        EXPECT_FALSE(command.IsFinished);
        command.Execute(head);
        EXPECT_EQ(command.IsFinished, c.finished) << c.destination.x << "," << c.destination.y << "," << c.destination.z;
        EXPECT_EQ(command.GetDestination(), c.destination);
    }
}

// A target exactly behind is the awkward case, since both ways round are equally long. The test
// accepts either direction by comparing absolute angles, but requires a steady turn that neither
// stalls nor overshoots.
TEST_F(BotBrain, ADestinationStraightBehindTurnsTheHeadAtTheWormsTurnRate) {
    game::WormManager* bot = MakeWorm(false, {0, 0, 0});
    bot->massManager->angularVelocity = 300;  // 5 degrees a frame
    engine::Transform* head = bot->Head();
    game::MoveCommand command({0, -20, 0});
    // At 5 degrees a frame the half turn takes 180 / 5 = 36 frames: frame 1 must show 5 degrees,
    // frame 10 must show 50, and frame 36 the full 180.
    for (int i = 1; i <= 36; ++i) {
        command.Execute(head);
        const float turned = std::fabs(engine::mathf::DeltaAngle(0, head->ZAngle()));
        ASSERT_NEAR(turned, std::min(5.0f * static_cast<float>(i), 180.0f), 0.01f) << "frame " << i;
    }
    EXPECT_NEAR(head->up().y, -1, 1e-4f);
    EXPECT_NEAR(std::fabs(command.angle), 180, 1e-3f);
    command.Execute(head);
    EXPECT_NEAR(head->up().y, -1, 1e-4f) << "facing it, the head stays put";
    EXPECT_FALSE(command.IsFinished);
    EXPECT_EQ(head->position(), engine::Vec3{}) << "a command only turns the head";
}

// Drive runs one stage of the state and may replace the pointer it is given. After each call the
// test therefore reads name and stage again through the same unique_ptr, which by the third call
// owns the next state.
TEST_F(BotBrain, AChangeOfStateTakesThreeFramesAndTheHeadRestsInTheLastTwo) {
    game::WormManager* bot = MakeWorm(false, {0, 0, 0});
    MakeBound({0, 2.5f, 0}, {20, 0.5f});
    engine::Transform* head = bot->Head();
    std::unique_ptr<game::BotState> state = std::make_unique<game::PatrolState>(bot);
    Drive(state);  // Enter
    ASSERT_EQ(state->stage, EVENT::UPDATE);

    Drive(state);  // Update: the feeler meets the bound and the state decides to leave
    EXPECT_EQ(state->name, STATE::PATROL);
    EXPECT_EQ(state->stage, EVENT::EXIT);
    ASSERT_NE(state->nextState, nullptr);
    EXPECT_EQ(state->nextState->name, STATE::ESCAPE);
    // Taken after the deciding Update, which may itself have moved the head, so that the
    // comparisons below cover only the Exit and Enter frames.
    const engine::Vec3 at = head->position();
    const float angle = head->ZAngle();

    Drive(state);  // the old state's Exit
    EXPECT_EQ(state->name, STATE::ESCAPE);
    EXPECT_EQ(state->stage, EVENT::ENTER);
    EXPECT_EQ(head->position(), at);
    Drive(state);  // the new state's Enter
    EXPECT_EQ(state->stage, EVENT::UPDATE);
    EXPECT_EQ(head->position(), at);
    EXPECT_FLOAT_EQ(head->ZAngle(), angle);

    Drive(state);  // the new state runs
    // Shows that the rest ends with the first Update of the new state and that the head was not
    // simply stuck.
    EXPECT_GT(engine::Vec3::Distance(head->position(), at), 0.1f);
}

// Switching the worm off and on must throw away whatever the brain was doing. The bot is first
// brought to patrol with its body shown, because a bot that was still far and hidden would pass
// without any reset.
TEST_F(BotBrain, ReEnablingABotStartsItOverFarAwayWithItsBodyHidden) {
    MakeWorm(true, {6, -12, 0});  // the player, near the bot and clear of its body
    game::WormManager* bot = MakeWorm(false, {0, 0, 0});
    auto* brain = bot->Head()->gameObject()->AddComponent<game::BotAI>();
    EXPECT_EQ(brain->wormManager.Get(), bot);
    EXPECT_EQ(brain->CurrentState(), STATE::FAR);
    Run(8);  // on screen: far → patrol, which shows a fresh body
    ASSERT_EQ(brain->CurrentState(), STATE::PATROL);
    ASSERT_TRUE(bot->massManager->IsBodyActive);

    bot->gameObject()->SetActive(false);
    bot->gameObject()->SetActive(true);
    EXPECT_EQ(brain->CurrentState(), STATE::FAR);
    // Re-enabling only puts the far state in place, at its ENTER stage. The body checks wait for
    // the next frame, when Enter runs and hides it.
    EXPECT_EQ(brain->currentState->stage, EVENT::ENTER);
    Run(1);
    EXPECT_EQ(brain->CurrentState(), STATE::FAR);
    EXPECT_FALSE(bot->massManager->IsBodyActive);
    // The flag alone is not enough: a segment's own object must be switched off too.
    EXPECT_FALSE(bot->massManager->massList[1]->gameObject()->activeSelf());
}

// Reuse is checked by comparing addresses, and freshness by looking at the fields a state could
// carry over from its last use: stage, next state, commands and body visibility.
TEST_F(BotBrain, ABrainReusesItsStatesAndEachComesBackAsNew) {
    MakeWorm(true, {6, -12, 0});  // the player, near the bot and clear of its body
    game::WormManager* bot = MakeWorm(false, {0, 0, 0});
    auto* brain = bot->Head()->gameObject()->AddComponent<game::BotAI>();
    // A plain pointer kept only for comparison. The state stays owned on the brain's side, whether
    // it is running or spare.
    const game::BotState* far = brain->currentState.get();
    Run(8);
    ASSERT_EQ(brain->CurrentState(), STATE::PATROL);
    const game::BotState* patrol = brain->currentState.get();
    Run(30);  // patrolling: it has a command by now

    bot->gameObject()->SetActive(false);
    bot->gameObject()->SetActive(true);
    ASSERT_EQ(brain->currentState.get(), far) << "the far state the brain started with";
    // The static cast relies on the assertion above, which proved that this is the far state the
    // brain began with.
    auto* again = static_cast<game::FarState*>(brain->currentState.get());
    EXPECT_EQ(again->stage, EVENT::ENTER);
    EXPECT_EQ(again->nextState, nullptr);
    EXPECT_EQ(again->wormManager.Get(), bot);
    EXPECT_EQ(again->currentCommand, nullptr);
    EXPECT_TRUE(again->commandQueue.empty());
    Run(8);
    ASSERT_EQ(brain->CurrentState(), STATE::PATROL);
    EXPECT_EQ(brain->currentState.get(), patrol);
    EXPECT_TRUE(bot->massManager->IsBodyActive) << "the reused patrol entered again and showed the body";

    // A used escape resets to what a new one holds.
    game::EscapeState used(bot), fresh(bot);
    used.stage = EVENT::UPDATE;
    used.angularVel = 120;
    used.yVel = 3;
    used.waitTimes = 0.2f;
    used.headWorm = bot->Head();
    used.Reset(bot);
    EXPECT_EQ(used.stage, fresh.stage);
    EXPECT_EQ(used.angularVel, fresh.angularVel);
    EXPECT_EQ(used.yVel, fresh.yVel);
    EXPECT_EQ(used.waitTimes, fresh.waitTimes);
    EXPECT_EQ(used.headWorm, fresh.headWorm);
}

// Take hands over ownership and gives null when the pool has no spare of that name. The running
// state is not a spare, so asking for FAR right after the start yields nothing.
TEST_F(BotBrain, ANewBrainHoldsEveryStateItChangesTo) {
    MakeWorm(true, {6, -12, 0});
    game::WormManager* bot = MakeWorm(false, {0, 0, 0});
    auto* brain = bot->Head()->gameObject()->AddComponent<game::BotAI>();
    game::BotStatePool* pool = brain->currentState->pool;
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Take(STATE::FAR), nullptr) << "the far state is the one running";
    for (STATE name : {STATE::PATROL, STATE::ESCAPE}) {
        std::unique_ptr<game::BotState> spare = pool->Take(name);
        ASSERT_NE(spare, nullptr) << "state " << static_cast<int>(name) << " made when the brain started";
        EXPECT_EQ(spare->name, name);
        // Each spare goes back after inspection; otherwise the pool would lack it when the brain
        // changes state later.
        pool->Give(std::move(spare));
    }
    // The first change of state takes the stocked patrol instead of making one.
    std::unique_ptr<game::BotState> stocked = pool->Take(STATE::PATROL);
    // Remembered before the state is returned, so the patrol that runs later can be recognised by
    // its address.
    const game::BotState* patrol = stocked.get();
    pool->Give(std::move(stocked));
    Run(8);
    ASSERT_EQ(brain->CurrentState(), STATE::PATROL);
    EXPECT_EQ(brain->currentState.get(), patrol);
}

// Command objects are gathered by address and destinations by value over 1200 frames. Many
// destinations but at most two addresses means that the commands are given new targets instead of
// being replaced.
TEST_F(BotBrain, AStateSteersByTheSameTwoMovesForEveryDestination) {
    MakeWorm(true, {0, 0, 0});
    game::WormManager* bot = MakeWorm(false, {120, 120, 0});  // far off screen: it stays far
    auto* brain = bot->Head()->gameObject()->AddComponent<game::BotAI>();
    std::set<const game::Command*> moves;
    std::set<std::pair<float, float>> destinations;
    for (int frame = 0; frame < 1200; ++frame) {
        Run(1);
        ASSERT_EQ(brain->CurrentState(), STATE::FAR);
        auto* far = static_cast<game::FarState*>(brain->currentState.get());
        // The cast gives null when there is no current command or when it is of another kind, and
        // such frames add no destination.
        if (auto* move = dynamic_cast<const game::MoveCommand*>(far->currentCommand.get())) {
            moves.insert(move);
            destinations.insert({move->destination.x, move->destination.y});
        }
        for (const auto& queued : far->commandQueue) moves.insert(queued.get());
    }
    // With only one or two destinations, two move objects would be enough even without reuse, so
    // at least three are required first.
    ASSERT_GE(destinations.size(), 3u) << "the bot picked several destinations";
    EXPECT_LE(moves.size(), 2u);
}

// A dash lasts about 60 frames. The first starts at frame 0 and the second at frame 30, so the
// checks fall at frame 63, after the first has ended, and at frame 96, after the second has ended
// at about 90.
TEST_F(BotBrain, OverlappingDashesEachEndTheirFlagsAndTheEffectsStayBalanced) {
    game::WormManager* bot = MakeWorm(false, {0, 0, 0});
    game::MassManager& chain = *bot->massManager;
    const int calmBreathe = chain.breatheSpeed;

    game::StartMadUp(*bot);
    EXPECT_TRUE(bot->IsMad);
    EXPECT_TRUE(chain.IsMad);
    // The breathing speed doubles once, however many dashes overlap: a calm 4 would become 8 and
    // stay 8, not 16.
    EXPECT_EQ(chain.breatheSpeed, 2 * calmBreathe);
    Run(30);
    game::StartMadUp(*bot);  // a second dash while the first runs
    EXPECT_EQ(chain.breatheSpeed, 2 * calmBreathe) << "the effects are on once";
    Run(33);  // the first dash's second is over: it ends its flags
    // The flags drop here although the second dash still has about 27 frames to run: the first
    // dash to end clears them for both.
    EXPECT_FALSE(bot->IsMad);
    EXPECT_FALSE(chain.IsMad);
    EXPECT_EQ(chain.breatheSpeed, calmBreathe);
    Run(33);  // the second one ends too, without undoing anything twice
    EXPECT_FALSE(bot->IsMad);
    EXPECT_EQ(chain.breatheSpeed, calmBreathe);

    // Death in the middle of overlapping dashes stops them and leaves the breathing calm.
    game::StartMadUp(*bot);
    Run(10);
    game::StartMadUp(*bot);
    bot->DestroySelf();
    // Ninety frames outlast both dashes, so an ending that still ran after the death would have
    // changed the breathing speed by now.
    Run(90);
    EXPECT_FALSE(bot->IsMad);
    EXPECT_EQ(chain.breatheSpeed, calmBreathe);
}

// Patrol can give a bot a new length when it enters with a hidden body. The player's length is
// noted before the pilot starts, so that any such change would show.
TEST_F(BotBrain, ThePilotDrivesThePlayersWormWithItsBodyShown) {
    game::WormManager* player = MakeWorm(true, {0, 0, 0});
    const int length = player->massManager->massCount;
    game::BotAI* brain = game::PilotWithBot(*player);
    ASSERT_NE(brain, nullptr);
    const engine::Vec3 start = player->Head()->position();
    Run(10);
    EXPECT_TRUE(player->massManager->IsBodyActive);
    EXPECT_EQ(brain->CurrentState(), STATE::PATROL);
    EXPECT_EQ(player->massManager->massCount, length) << "the player's worm is never resized";
    EXPECT_GT(engine::Vec3::Distance(player->Head()->position(), start), 0.2f);
    game::StopBotPilot(*player);
    // Stopping the pilot disables the brain but leaves the component in place, so the pointer can
    // still be read here.
    EXPECT_FALSE(brain->enabled());
}

}  // namespace
