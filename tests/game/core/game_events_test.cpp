/*
 * Plays whole matches through the game manager and compares the reports it raises, in order, with
 * a written journal. The fixture subscribes to the reports once the start scene is up, and each
 * handler adds a line that also names the state current at that moment. The tests then drive
 * frames, end matches and revive or retry, and take the journal after each step, which empties it.
 * Because the state is part of the line, a report raised on the wrong side of a state change fails
 * as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/flow_test_world.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"

namespace {

using game::GameState;
using game::GameplayMode;
using game::LevelResult;

// Every report of the game manager, written down as it comes, with the state the machine names
// while it is raised.
struct GameEventsTest : flow_test::FlowWorld {
    // Like Boot, but subscribes between loading the start scene and the first frame. The starting
    // and loading reports come in those first frames and would be missed by a later subscription.
    void BootListening() {
        world.scenes().LoadScene(0);
        gm = game::GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        Listen(*gm);
        Run(3);
        ASSERT_EQ(State(), GameState::LOBBY);
    }
    void Listen(game::GameManager& g) {
        g.OnGameStarting.Subscribe([this] { Note("starting"); });
        g.OnLevelLoading.Subscribe([this] { Note("loading"); });
        g.OnLevelLoaded.Subscribe([this](game::LevelManager& level) {
            // The question mark makes the comparison fail if the report carries another level
            // manager than the shared one, or comes while the game manager still says it is
            // loading.
            Note(&level == Level() && !gm->IsLevelLoading() ? "loaded" : "loaded?");
        });
        g.OnStateEntered.Subscribe([this](GameState s) { Note("enter " + Name(s)); });
        g.OnStateExited.Subscribe([this](GameState s) { Note("exit " + Name(s)); });
        g.OnMatchStarting.Subscribe([this] { Note("match starting"); });
        g.OnMatchRetry.Subscribe([this] { Note("retry"); });
        g.OnMatchCovered.Subscribe([this](bool covered) { Note(covered ? "covered" : "uncovered"); });
        g.OnMatchStarted.Subscribe([this] { Note("match started"); });
        g.OnMatchDecided.Subscribe([this](LevelResult r) { Note("decided " + std::string(game::ToString(r))); });
        g.OnMatchEnded.Subscribe([this](LevelResult r, int level) {
            Note("ended " + std::string(game::ToString(r)) + " " + std::to_string(level));
        });
        g.OnMatchRevived.Subscribe([this] { Note("revived"); });
    }
    static std::string Name(GameState s) {
        switch (s) {
            case GameState::LOBBY: return "LOBBY";
            case GameState::IN_GAME: return "IN_GAME";
            case GameState::END_GAME: return "END_GAME";
            case GameState::REVIVE: return "REVIVE";
        }
        return "?";
    }
    // The state the machine names while the report is raised, unless it is the one reported.
    void Note(const std::string& what) {
        // Before the first state there is nothing to name, so the earliest lines, starting and
        // loading, stand without a suffix.
        journal.push_back(gm->GameStateController().HasState() ? what + " @" + Name(State()) : what);
    }
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
};

TEST_F(GameEventsTest, AMatchIsReportedFromTheLevelLoadToItsEndRevivalAndSecondEnd) {
    BootListening();
    EXPECT_EQ(Take(), (std::vector<std::string>{"starting", "loading", "enter LOBBY @LOBBY", "loaded @LOBBY"}))
        << "the state is named only after its enter handlers";

    Play(GameplayMode::Endless);
    EXPECT_EQ(Take(), (std::vector<std::string>{"match starting @LOBBY", "exit LOBBY @LOBBY", "covered @LOBBY",
                                                "enter IN_GAME @LOBBY"}))
        << "the mode covers the arena while the match is set up; IN_GAME is reported once it runs";
    // 66 frames at 1/60 s, enough for the match to get from its covered setup to running.
    RunSeconds(1.1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"match started @IN_GAME", "uncovered @IN_GAME"}));

    const int number = gm->DataLevel().level;
    Level()->EndGame(LevelResult::Lose);
    Level()->EndGame(LevelResult::Timeout);  // a second decider in the same frame changes nothing
    EXPECT_EQ(Take(), (std::vector<std::string>{"decided Lose @IN_GAME"}));
    // 36 frames, or 0.6 s, which is past the half second between the decision and the end of the
    // match.
    RunSeconds(0.6);
    EXPECT_EQ(Take(), (std::vector<std::string>{"exit IN_GAME @IN_GAME", "enter END_GAME @IN_GAME",
                                                "ended Lose " + std::to_string(number) + " @IN_GAME"}));

    gm->Revive();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"revived @END_GAME", "exit END_GAME @END_GAME", "enter REVIVE @END_GAME"}));
    // The revival reopened the result, so this decision counts, unlike the Timeout above that
    // followed a Lose. The level number in the final report is still the one read before the first
    // end.
    Level()->EndGame(LevelResult::Timeout);
    RunSeconds(0.6);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"decided Timeout @REVIVE", "exit REVIVE @REVIVE", "enter END_GAME @REVIVE",
                                        "ended Timeout " + std::to_string(number) + " @REVIVE"}));
}

TEST_F(GameEventsTest, ARetryStartsTheMatchFromTheReloadedLevelWithoutTheLobby) {
    BootListening();
    Play(GameplayMode::Endless);
    RunSeconds(1.1);
    Level()->EndGame(LevelResult::Lose);
    RunSeconds(0.6);
    ASSERT_EQ(State(), GameState::END_GAME);
    Take();

    // The flag has to be set before the load, since it is what makes the reloaded level go on into
    // a match. Nobody calls Play here, yet the lobby is entered and left again.
    gm->retry = true;
    gm->LoadLevel();
    // Only 6 frames: long enough to reload the level and enter the match, too short for the match
    // started report to join the list.
    RunSeconds(0.1);
    const std::vector<std::string> seen = Take();
    const std::vector<std::string> expected{"loading @END_GAME",     "exit END_GAME @END_GAME",
                                            "enter LOBBY @END_GAME", "loaded @LOBBY",
                                            "retry @LOBBY",          "match starting @LOBBY",
                                            "exit LOBBY @LOBBY",     "covered @LOBBY",
                                            "enter IN_GAME @LOBBY"};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(gm->retry);
    EXPECT_EQ(State(), GameState::IN_GAME);
}

}  // namespace
