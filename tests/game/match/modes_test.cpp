// The mode controllers end to end (start scene → lobby → a match of each mode → each result its
// deciders give → END_GAME → reload → lobby), retries, day and night, Coop teams and the time
// played across a revive.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "engine/log.h"
#include "game/core/flow_test_world.h"
#include "game/worm/worm_manager.h"

using game::GameplayMode;
using game::GameState;
using game::LevelResult;

namespace {

// One way for a match to end. The result is the one expected at the end and, when byTimer is
// false, also the one passed to EndGame.
struct MatchCase {
    GameplayMode mode;
    LevelResult result;
    bool byTimer;  // the match timer decides; otherwise the decider calls EndGame
};

// Serves as the suffix of the test name, so it must be unique within the suite. The ByTimer ending
// tells a result reached by the clock from one given directly.
std::string Name(const MatchCase& c) {
    return std::string(game::ToString(c.mode)) + std::string(game::ToString(c.result)) + (c.byTimer ? "ByTimer" : "");
}

// GoogleTest finds this overload by argument lookup and prints the case by name instead of as raw
// bytes.
void PrintTo(const MatchCase& c, std::ostream* os) { *os << Name(c); }

// FlowWorld is already a fixture, so only the parameter interface is added to get GetParam.
class MatchTest : public flow_test::FlowWorld, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(MatchTest, PlaysOneMatchFromTheLobbyBackToTheLobby) {
    const MatchCase c = GetParam();
    Boot();
    engine::GameObject* lobby = Level()->LobbyManager.Get();
    ASSERT_TRUE(lobby && lobby->activeSelf());
    // Kept by value, so it still holds the old display level once the match has changed the stored
    // one.
    const game::DataLevel before = gm->DataLevel();

    Play(c.mode, true, true);
    ASSERT_EQ(State(), GameState::IN_GAME);
    game::GameplayManager* gameplay = Gameplay();
    ASSERT_NE(gameplay, nullptr);
    EXPECT_EQ(gameplay->gameObject()->transform().parent(), &Level()->transform());
    EXPECT_TRUE(gameplay->IsInvicible && gameplay->IsLonger) << "start boosters from the mode selection";
    EXPECT_FALSE(lobby->activeSelf());
    engine::GameObject* canvas = gameplay->levelCanvas.Get();
    engine::GameObject* bots = gameplay->botParent.Get();

    // The checks at 0.9 s and 1.1 s stand on either side of the one-second cover.
    RunSeconds(0.9);
    EXPECT_FALSE(canvas->activeSelf()) << "behind the one-second cover";
    EXPECT_FALSE(bots->activeSelf());
    RunSeconds(0.2);
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_TRUE(bots->activeSelf());

    // Only the Time and Treasure controllers supply a timer. For any other mode both lookups give
    // null, and the assertion below requires exactly that.
    game::Timer* timer = nullptr;
    if (auto* time = Gameplay<game::GameplayTime>()) timer = time->Timer.Get();
    if (auto* treasure = Gameplay<game::GameplayTreasure>()) timer = treasure->Timer.Get();
    const bool timed = c.mode == GameplayMode::Time || c.mode == GameplayMode::Treasure;
    ASSERT_EQ(timer != nullptr, timed);
    if (timer) {
        EXPECT_TRUE(timer->gameObject()->activeInHierarchy());
        // The full three seconds are still shown 1.1 s after the start, so the time behind the
        // cover is not taken from the player.
        EXPECT_EQ(timer->timerText, "0m 03s");
    }

    if (c.byTimer) {
        // The cap of 600 frames turns a timer that never fires into a failed check instead of an
        // endless loop.
        int frames = 0;
        while (Level()->Result() == LevelResult::NotDecided && frames < 600) {
            Run(1);
            ++frames;
        }
        // Counting begins about 0.1 s after the cover lifts, so the measured time may fall short
        // of the limit by that much; the tolerance allows for it.
        EXPECT_NEAR(frames * flow_test::kFrame, flow_test::kTimeLimit, 0.1);
    } else {
        RunSeconds(0.5);
        Level()->EndGame(c.result);
    }
    EXPECT_EQ(Level()->CheckGameResult(), c.result);
    EXPECT_FALSE(canvas->activeSelf()) << "the match interface goes when the match ends";
    // The result is decided at once, but the state changes about half a second later: still
    // IN_GAME at 0.45 s, END_GAME by 0.55 s.
    RunSeconds(0.45);
    EXPECT_EQ(State(), GameState::IN_GAME);
    RunSeconds(0.1);
    ASSERT_EQ(State(), GameState::END_GAME);
    // Only a Win moves the display level up by one; Lose and Timeout leave it as it was.
    EXPECT_EQ(gm->DataLevel().displayLevel, before.displayLevel + (c.result == LevelResult::Win ? 1 : 0));

    // The reload replaces the level scene. From here on Level() is asked again each time, and the
    // lobby, canvas and controller pointers taken earlier are no longer used.
    gm->LoadLevel();
    Run(2);
    EXPECT_EQ(State(), GameState::LOBBY);
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Level()->GetGameplayManager(), nullptr) << "a fresh level scene";
    EXPECT_TRUE(Level()->LobbyManager->activeSelf());
    EXPECT_EQ(Level()->Result(), LevelResult::NotDecided);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// Coop has no timer of its own in these tests, so its Timeout is passed to EndGame like the other
// results.
INSTANTIATE_TEST_SUITE_P(Modes, MatchTest,
                         ::testing::Values(MatchCase{GameplayMode::Endless, LevelResult::Lose, false},
                                           MatchCase{GameplayMode::Time, LevelResult::Lose, false},
                                           MatchCase{GameplayMode::Time, LevelResult::Timeout, true},
                                           MatchCase{GameplayMode::Treasure, LevelResult::Lose, false},
                                           MatchCase{GameplayMode::Treasure, LevelResult::Timeout, true},
                                           MatchCase{GameplayMode::Coop, LevelResult::Lose, false},
                                           MatchCase{GameplayMode::Coop, LevelResult::Win, false},
                                           MatchCase{GameplayMode::Coop, LevelResult::Timeout, false}),
                         [](const auto& p) { return Name(p.param); });

// With startsAtOnce the reload leads straight into a new match; without it the player lands in the
// lobby and the retry flag starts nothing.
struct RetryCase {
    GameplayMode mode;
    bool startsAtOnce;
};

void PrintTo(const RetryCase& c, std::ostream* os) { *os << game::ToString(c.mode); }

class RetryTest : public flow_test::FlowWorld, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryTest, ARetryOfEndlessOrTimeStartsTheSameModeRightAfterTheReloadWithoutBoosters) {
    const RetryCase c = GetParam();
    Boot();
    // Both start boosters are requested here so that their absence after the retry means
    // something.
    Play(c.mode, true, true);
    RunSeconds(1.1);
    Level()->EndGame(LevelResult::Lose);
    // Longer than the half-second delay between the result and END_GAME.
    RunSeconds(0.6);
    ASSERT_EQ(State(), GameState::END_GAME);

    gm->retry = true;  // what the lose screen's Retry does before the reload
    gm->LoadLevel();
    Run(2);
    if (!c.startsAtOnce) {
        EXPECT_EQ(State(), GameState::LOBBY);
        EXPECT_EQ(Level()->GetGameplayManager(), nullptr);
        return;
    }
    EXPECT_EQ(State(), GameState::IN_GAME) << "no waiting in the lobby";
    // The flag is used up by the start, so a later reload is not taken for another retry.
    EXPECT_FALSE(gm->retry);
    EXPECT_FALSE(Level()->LobbyManager->activeSelf());
    game::GameplayManager* gameplay = Gameplay();
    ASSERT_NE(gameplay, nullptr);
    // The Time controller must exist exactly when Time was retried, which shows that the mode
    // survived the reload.
    EXPECT_EQ(c.mode == GameplayMode::Time, Gameplay<game::GameplayTime>() != nullptr);
    EXPECT_FALSE(gameplay->IsInvicible || gameplay->IsLonger) << "no start boosters on a retry";
    RunSeconds(1.1);
    EXPECT_TRUE(gameplay->levelCanvas->activeSelf());
    if (auto* time = Gameplay<game::GameplayTime>()) {
        EXPECT_EQ(time->Timer->timerText, "0m 03s");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RetryTest,
                         ::testing::Values(RetryCase{GameplayMode::Endless, true}, RetryCase{GameplayMode::Time, true},
                                           RetryCase{GameplayMode::Treasure, false},
                                           RetryCase{GameplayMode::Coop, false}),
                         [](const auto& p) { return std::string(game::ToString(p.param.mode)); });

using ModeTest = flow_test::FlowWorld;

// Runs frames until `done` holds or `limit` seconds passed; the seconds it took.
template <class Pred>
double RunUntil(flow_test::FlowWorld& w, Pred done, double limit) {
    // The condition is tested before each frame, so one that already holds costs 0 s. When the
    // limit runs out the return value is about the limit, so callers notice a timeout through
    // their own upper bound.
    int frames = 0;
    while (!done() && frames * flow_test::kFrame < limit) {
        w.Run(1);
        ++frames;
    }
    return frames * flow_test::kFrame;
}

TEST_F(ModeTest, DayAndNightAlternateAndObstaclesFollowTheNightAfterADelay) {
    Boot();
    Play(GameplayMode::Endless);
    auto* endless = Gameplay<game::GameplayEndless>();
    engine::GameObject* obstacles = endless->MapGenerator.Get();
    EXPECT_FALSE(obstacles->activeSelf()) << "the first phase is day";
    RunSeconds(1.1);
    Level()->EndGame(LevelResult::Lose);  // the cycle keeps going after the match

    // Adds the 1.1 s already played, so the phase is measured from its beginning. It must last 25
    // to 28 s, with 0.05 s of slack for whole frames.
    double toNight = 1.1 + RunUntil(
                               *this, [&] { return endless->IsNight(); }, 30);
    EXPECT_GE(toNight, 25.0);
    EXPECT_LE(toNight, 28.05);
    EXPECT_EQ(State(), GameState::END_GAME);
    RunSeconds(1.1);
    EXPECT_FALSE(obstacles->activeSelf()) << "obstacles come 1.2 s after the change";
    RunSeconds(0.15);
    EXPECT_TRUE(obstacles->activeSelf());

    // The night began 1.25 s earlier, during the obstacle checks, so that time is added back
    // before comparing with the same 25 to 28 s.
    double toDay = RunUntil(
        *this, [&] { return !endless->IsNight(); }, 30);
    EXPECT_GE(toDay + 1.25, 25.0);
    EXPECT_LE(toDay + 1.25, 28.05);
    // The obstacles leave with the same delay as they came, so 1.25 s after daybreak they must be
    // gone.
    RunSeconds(1.25);
    EXPECT_FALSE(obstacles->activeSelf());
}

TEST_F(ModeTest, TreasureIsPlayedAtNightWithTheObstaclesAlwaysOut) {
    Boot();
    Play(GameplayMode::Treasure);
    engine::GameObject* obstacles = Gameplay<game::GameplayTreasure>()->MapGenerator.Get();
    // Checked before the cover has lifted: the obstacles are out from the start, without the delay
    // that follows a change of phase in Endless.
    EXPECT_TRUE(obstacles->activeSelf());
    RunSeconds(1.1);
    Level()->EndGame(LevelResult::Lose);
    RunSeconds(60);
    EXPECT_TRUE(obstacles->activeSelf()) << "no day in Treasure";
}

TEST_F(ModeTest, CoopBotsAlternateTeamsAndWearTheColourOfTheirSide) {
    Boot();
    Play(GameplayMode::Coop);
    auto* coop = Gameplay<game::GameplayCoop>();
    // Two skins for one team and a single one for the other make a skin taken from the wrong list
    // show up.
    coop->coopData.teamASkins = {10, 11};
    coop->coopData.teamBSkins = {20};
    coop->coopData.ColorTeamA = {1, 0, 0, 1};
    coop->coopData.ColorTeamB = {0, 0, 1, 1};
    // With the player on team 1, ColorTeamA marks the player's side rather than team 0. Bot 1
    // therefore gets ColorTeamA and bot 0 gets ColorTeamB.
    coop->playerTeam = 1;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        game::CoopBotLook look = coop->PlanBotLook(i, 400);
        EXPECT_EQ(look.team, i % 2);
        if (look.team == 0)
            EXPECT_TRUE(look.skin == 10 || look.skin == 11);
        else
            EXPECT_EQ(look.skin, 20);
        EXPECT_GE(look.flag, 0);
        EXPECT_LT(look.flag, 400);
        EXPECT_EQ(look.mask, 0);
        EXPECT_EQ(look.outline, i % 2 == 1 ? coop->coopData.ColorTeamA : coop->coopData.ColorTeamB)
            << "the player's team wears team A's colour";
    }
    // An empty skin list falls back to skin 0 and logs a warning. The count of one also shows that
    // the six calls above logged none.
    coop->coopData.teamBSkins.clear();
    EXPECT_EQ(coop->PlanBotLook(1, 400).skin, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no skins"), 1);
}

TEST_F(ModeTest, AModeWithoutAControllerTemplateSetsNothingUp) {
    Boot();
    for (int mode : {static_cast<int>(GameplayMode::Event), -1, 5}) {
        Level()->SetupGameplay(mode, false, false);
        EXPECT_EQ(Level()->GetGameplayManager(), nullptr) << "mode " << mode;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no mode controller template"), 3);
    // Without a controller the start is refused with an error in the log.
    gm->StartCurrentLevel();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no mode was set up"), 1);

    // Setting up twice in one scene keeps only the newer controller.
    Level()->SetupGameplay(static_cast<int>(GameplayMode::Endless), false, false);
    game::GameplayManager* first = Gameplay();
    Level()->SetupGameplay(static_cast<int>(GameplayMode::Coop), false, false);
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_NE(Gameplay<game::GameplayCoop>(), nullptr);
}

// The dead stretch is taken out of the total. Started 100 s ago and ended 40 s ago makes 60 s
// played; counting straight through to the second end would give 100.
TEST_F(ModeTest, TimePlayedLeavesOutTheTimeSpentDeadBeforeARevive) {
    Boot();
    Play(GameplayMode::Endless);
    RunSeconds(1.1);
    game::GameplayManager* gameplay = Gameplay();
    Level()->EndGame(LevelResult::Lose);
    EXPECT_EQ(gameplay->GetTotalTimePlay(), 0);
    // Played 60 s, then dead for 40 s before the revive.
    const auto now = game::GameplayManager::Clock::now();
    gameplay->StartTime = now - std::chrono::seconds(100);
    gameplay->Endtime = now - std::chrono::seconds(40);
    // Lets the state reach END_GAME before the revive is asked for.
    RunSeconds(0.6);
    gm->Revive();
    Level()->EndGame(LevelResult::Lose);
    EXPECT_EQ(gameplay->GetTotalTimePlay(), 60);
}

}  // namespace
