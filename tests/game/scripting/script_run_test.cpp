// Whole scripted runs against the real game, headless: start -> LOBBY -> a mode -> IN_GAME ->
// the match is decided -> END_GAME half a second later -> home -> LOBBY, and the run's report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/pad_sink.h"
#include "engine/ui/floating_joystick.h"
#include "engine/world.h"
#include "game/arena/chest_manager.h"
#include "game/arena/chest_spawner.h"
#include "game/data/data_level.h"
#include "game/scenes/game_world.h"
#include "game/scripting/run_report.h"
#include "game/scripting/script_runner.h"
#include "game/ui/ui_controller.h"
#include "sdk/services_config.h"

using game::GameState;
using game::GameplayMode;
using game::LevelResult;

namespace {

// One run of ScriptedMatch: the mode to play and the result that the script forces on it with
// `endgame`. Both become script words through game::ToString, so a case needs names the script
// parser accepts; NotDecided, for one, is refused as a result.
struct ModeCase {
    GameplayMode mode;
    LevelResult result;
};

class ScriptedMatch : public ::testing::TestWithParam<ModeCase> {};

// The script drives the flow and a frame hook samples the game beside it. The report is built only
// after the reload back to the lobby, which is why it shows LOBBY and NotDecided while the mode is
// still that of the match.
TEST_P(ScriptedMatch, PlaysAMatchThroughTheFlowAndReportsIt) {
    const ModeCase c = GetParam();
    const std::string mode(game::ToString(c.mode));
    const std::string result(game::ToString(c.result));
    game_test::GameWorld g;
    // Written before the first frame, these two must come back unchanged both under `stored` and
    // under `statistics`, whatever the result of the match.
    engine::Prefs::SetInt("GOLD", 250);
    engine::Prefs::SetString("_PlayerName", "Wiggles");
    // Nine steps, the number that `stepsRun` is checked against below, so adding or removing a
    // line changes that too. The wait of 1.5 seconds outlasts the one-second cover, so the match
    // is decided in open play.
    game::scripting::ScriptRunner runner(g.world, game::scripting::ParseScript("waitstate LOBBY 5\n"
                                                                               "mode " +
                                                                               mode +
                                                                               "\n"
                                                                               "waitstate IN_GAME 1\n"
                                                                               "wait 1.5\n"
                                                                               "endgame " +
                                                                               result +
                                                                               "\n"
                                                                               "waitstate END_GAME 2\n"
                                                                               "loadlevel\n"
                                                                               "waitstate LOBBY 5\n"
                                                                               "wait 0.1\n"));
    // When the match was decided and when END_GAME came, in real seconds.
    double decidedAt = -1, endedAt = -1;
    bool sawCover = false;
    // The runner goes first, so the samples below it already see what its steps did in this frame.
    // Both times start at -1 and are set once: the first frame that meets the condition counts,
    // and the reload later on cannot overwrite it.
    g.beforeFrame = [&] {
        runner.BeforeFrame();
        game::LevelManager* level = game::LevelManager::SharedInstance();
        const double now = g.world.clock().realTime;
        if (decidedAt < 0 && level && level->Result() != LevelResult::NotDecided) decidedAt = now;
        if (endedAt < 0 && g.Gm()->GameStateController().HasState() && g.State() == GameState::END_GAME) endedAt = now;
        // The hook runs from the very first frame on, so HasState is asked before State is read.
        // The flag stays set once the cover has been seen active during IN_GAME.
        if (g.Gm()->GameStateController().HasState() && g.State() == GameState::IN_GAME &&
            g.Gm()->uiController.Get()->Loading.Get()->activeSelf())
            sawCover = true;
    };
    // The limit is larger than the script's own waits together (5 + 1 + 1.5 + 2 + 5 + 0.1 = 14.6
    // seconds), so a state that never comes shows up as a timed-out wait rather than as an
    // unfinished run.
    ASSERT_TRUE(g.RunUntil([&] { return runner.Done(); }, 30));
    EXPECT_EQ(runner.TimedOutWaits(), 0);
    EXPECT_EQ(runner.FailedSteps(), 0);
    EXPECT_TRUE(sawCover) << "the match starts behind the one-second cover";
    // A time still at -1 means the moment was never seen, and the difference below would say
    // nothing.
    ASSERT_GE(decidedAt, 0);
    ASSERT_GE(endedAt, 0);
    // Both moments are sampled once a frame, hence the tolerance of 2.5 sixtieths of a second:
    // about 0.458 to 0.542 seconds passes.
    EXPECT_NEAR(endedAt - decidedAt, 0.5, 2.5 / 60) << "END_GAME half a second after the decision";

    nlohmann::json report = game::scripting::BuildRunReport(g.world, &runner, g.loop.framesRun());
    EXPECT_EQ(report["gameState"], "LOBBY");
    EXPECT_EQ(report["levelResult"], "NotDecided") << "a fresh level manager after the reload";
    EXPECT_EQ(report["currentGameMode"], mode);
    EXPECT_EQ(report["playTimes"], 2);
    EXPECT_EQ(report["scenes"].size(), 2u);
    EXPECT_NE(std::find(report["shownScreens"].begin(), report["shownScreens"].end(), "CoinFront"),
              report["shownScreens"].end());
    EXPECT_EQ(report["script"]["stepsRun"], 9);
    EXPECT_EQ(report["script"]["timedOutWaits"], 0);
    // Every stored key, with the value as it was written.
    EXPECT_EQ(report["stored"].size(), engine::Prefs::Store().Keys().size());
    EXPECT_EQ(report["stored"]["GOLD"], 250);
    EXPECT_EQ(report["stored"]["_PlayerName"], "Wiggles");
    EXPECT_EQ(report["statistics"]["playerName"], "Wiggles");
    EXPECT_EQ(report["statistics"]["gold"], 250);
    if (c.result == LevelResult::Win) {
        // The record is stored as JSON text, so the two strings have to match exactly.
        EXPECT_EQ(report["stored"]["DataLevel"], g.Gm()->DataLevel().ToJson());
    }
    EXPECT_EQ(report["level"], g.Gm()->DataLevel().level);
    // Only a win moves the record on from the tutorial.
    EXPECT_EQ(g.Gm()->DataLevel().levelType == game::LevelType::NormalLevel, c.result == LevelResult::Win);
    // The second scene is the one loaded after the match and so already follows the updated
    // record: the Coop win leads to Level1, the other three cases lead back to Tutorial.
    EXPECT_EQ(report["scenes"][1], c.result == LevelResult::Win ? "Level1" : "Tutorial");
}

// Coop is the one case that ends in a win, so the win-only checks above run for it alone; changing
// its result would leave them untested.
INSTANTIATE_TEST_SUITE_P(EveryMode, ScriptedMatch,
                         ::testing::Values(ModeCase{GameplayMode::Endless, LevelResult::Lose},
                                           ModeCase{GameplayMode::Time, LevelResult::Timeout},
                                           ModeCase{GameplayMode::Treasure, LevelResult::Lose},
                                           ModeCase{GameplayMode::Coop, LevelResult::Win}),
                         [](const ::testing::TestParamInfo<ModeCase>& p) {
                             // The mode alone names the test. GoogleTest needs unique names made
                             // of letters, digits and underscores, so a second case with the same
                             // mode would need its result in the name as well.
                             return std::string(game::ToString(p.param.mode));
                         });

// Steps that cannot succeed are put between two that can: the final IN_GAME is reached only if the
// runner moves on after each of them.
TEST(ScriptedRun, AWaitThatTimesOutIsCountedAndTheScriptGoesOn) {
    game_test::GameWorld g;
    game::scripting::ScriptRunner runner(g.world, game::scripting::ParseScript("waitstate LOBBY 5\n"
                                                                               "waitstate REVIVE 0.5\n"
                                                                               "waitshown Canvas/Nothing 0.25\n"
                                                                               "click Canvas/Nothing\n"
                                                                               "revive\n"
                                                                               "mode Endless\n"
                                                                               "waitstate IN_GAME 1\n"));
    g.beforeFrame = [&] { runner.BeforeFrame(); };
    ASSERT_TRUE(g.RunUntil([&] { return runner.Done(); }, 10));
    // The waits for REVIVE and for Canvas/Nothing. A timed-out wait has a counter of its own and
    // does not add to FailedSteps.
    EXPECT_EQ(runner.TimedOutWaits(), 2);
    // The refused `revive` is not counted here, so a script that depends on it has to check the
    // state afterwards.
    EXPECT_EQ(runner.FailedSteps(), 1) << "the click on a missing object";
    EXPECT_TRUE(g.log.Contains("gave up after"));
    EXPECT_EQ(g.State(), GameState::IN_GAME) << "the revive outside END_GAME was refused; the mode still started";
}

// `openchest` is given twice, first in the lobby and then during the match. One failed step and
// one open chest together show that only the second had an effect.
TEST(ScriptedRun, OpenChestOpensAChestAheadOfThePlayerOnlyInTreasure) {
    game_test::GameWorld g;
    game::scripting::ScriptRunner runner(g.world, game::scripting::ParseScript("waitstate LOBBY 5\n"
                                                                               "openchest\n"
                                                                               "mode Treasure\n"
                                                                               "waitstate IN_GAME 2\n"
                                                                               "wait 1.5\n"
                                                                               "openchest\n"));
    g.beforeFrame = [&] { runner.BeforeFrame(); };
    ASSERT_TRUE(g.RunUntil([&] { return runner.Done(); }, 10));
    EXPECT_EQ(runner.FailedSteps(), 1) << "the lobby has no Treasure match";

    game::ChestSpawner* spawner = game::ChestSpawner::SharedInstance();
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(spawner->PlayerHead(), nullptr);
    // No wait follows the last `openchest`, so the head is read close to the moment the chest
    // opened; a wait added there could let the distance grow past the limit.
    const engine::Vec3 head = spawner->PlayerHead()->position();
    int opened = 0;
    for (engine::Transform* child : spawner->transform().children()) {
        auto* chest = child->gameObject()->GetComponent<game::ChestManager>();
        // Children without a ChestManager and chests still closed are passed over; only opened
        // ones are measured and counted.
        if (!chest || !chest->IsOpened()) continue;
        ++opened;
        EXPECT_LT((child->position() - head).Magnitude(), 8.0f) << "on screen, just ahead of the head";
    }
    EXPECT_EQ(opened, 1);
}

TEST(ScriptedRun, PointersAndKeysReachTheJoystick) {
    // No app-open ad over the lobby; the start-up loading screen takes the pointers while it shows.
    sdk::ServicesConfig config;
    config.fillRate[static_cast<int>(sdk::AdKind::AppOpen)] = 0;
    // The services are reset before the world is built, so the start-up already runs with the
    // app-open fill rate of 0.
    sdk::ResetServices(config);
    // Puts the default services back even when an ASSERT leaves the test early. It is declared
    // before the world, so it is destroyed after it and the world never outlives its services.
    struct Restore {
        ~Restore() { sdk::ResetServices(); }
    } restore;
    game_test::GameWorld g;
    // The pointer goes down and moves 200 to the right at the same height, with no `up`: the stick
    // must still be held when it is read below.
    game::scripting::ScriptRunner runner(g.world,
                                         game::scripting::ParseScript("waitstate LOBBY 5\n"
                                                                      "waithidden LoadingStartCanvas/LoadingStart 8\n"
                                                                      "down 540 1200\n"
                                                                      "wait 0.1\n"
                                                                      "move 740 1200\n"
                                                                      "wait 0.1\n"));
    g.beforeFrame = [&] { runner.BeforeFrame(); };
    ASSERT_TRUE(g.RunUntil([&] { return runner.Done(); }, 10));
    g.Run(1);
    auto* stick = g.world.Find("Movement")->GetComponent<engine::ui::FloatingJoystick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_TRUE(stick->IsPressed());
    EXPECT_GT(stick->Direction().x, 0.5f) << "dragged right";
}

// With a pad sink (a window's virtual controller) the pad and stick steps go there instead of into
// the game's input, one change a frame: the device is read once a frame and would fold two.
TEST(ScriptedRun, PadStepsGoToAPadSinkOneChangeAFrame) {
    // Notes each call with the number of the frame it came in. The loop below advances `frame`
    // after BeforeFrame, so calls made in the same frame would carry the same number.
    struct Sink : engine::PadSink {
        int frame = 0;
        std::vector<std::string> calls;
        void SetPadButton(engine::PadButton b, bool down) override {
            calls.push_back(std::to_string(frame) + ": button " + std::to_string(static_cast<int>(b)) +
                            (down ? " down" : " up"));
        }
        void SetPadStick(engine::Vec2 s) override {
            calls.push_back(std::to_string(frame) + ": stick " + std::to_string(s.x) + " " + std::to_string(s.y));
        }
    } sink;
    // Input is shared by the whole process; clearing it first means that any pad state found at
    // the end came from this runner.
    engine::Input::Reset();
    engine::World world;
    game::scripting::ScriptRunner runner(world, game::scripting::ParseScript("pad A\npaddown Down\npadup Down\n"
                                                                             "stick 0.5 -1\nwait 0\npaddown B\n"));
    // Set before the first BeforeFrame, since the steps choose their target as they run.
    runner.padSink = &sink;
    // No game loop is needed, only the runner's hook; the bound of 10 frames ends the test even if
    // the script never finishes.
    for (; sink.frame < 10 && !runner.Done(); ++sink.frame) runner.BeforeFrame();
    // `pad A` is a press and a release, so it takes frames 0 and 1, and the steps after it take
    // one frame each. `wait 0` adds none: the stick moves in frame 4 and B goes down in frame 5.
    const std::vector<std::string> expected{
        "0: button 0 down", "1: button 0 up", "2: button 7 down", "3: button 7 up", "4: stick 0.500000 -1.000000",
        "5: button 1 down"};
    EXPECT_EQ(sink.calls, expected);
    EXPECT_TRUE(runner.Done());
    EXPECT_EQ(runner.FailedSteps(), 0);
    // The game's own input has to stay untouched, or a press would count twice: once directly and
    // once through the device.
    for (int b = 0; b < static_cast<int>(engine::PadButton::Count); ++b)
        EXPECT_FALSE(engine::Input::GetPadButton(static_cast<engine::PadButton>(b))) << b;
    EXPECT_EQ(engine::Input::PadStick(), (engine::Vec2{0, 0}));
}

}  // namespace
