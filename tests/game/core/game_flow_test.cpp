// The game manager and its states: loading a level, the lobby, a match, the delayed end, the
// level record after a win, pause, revive, and the single-instance services.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "flow_test_world.h"
#include "game/core/character_animator_hashed_key.h"
#include "game/core/game_fsm.h"
#include "game/core/singleton.h"
#include "game/data/player_data_manager.h"

using engine::LogLevel;
using game::GameState;
using game::GameplayMode;
using game::LevelResult;

namespace {

using FlowTest = flow_test::FlowWorld;

// Records, on entering and leaving its state, which state the machine reports as current.
class StateProbe : public Common::FSM::FSMAction {
public:
    // The machine and the journal are held by reference, so both must outlive the probe.
    StateProbe(Common::FSM::FSMState* owner, game::GameFSM& fsm, std::vector<std::string>& journal, std::string label)
        : FSMAction(owner), fsm_(fsm), journal_(journal), label_(std::move(label)) {}
    void OnEnter() override { Note("enter"); }
    void OnExit() override { Note("exit"); }
    void OnUpdate() override { ++updates; }
    int updates = 0;

private:
    // Reads the machine's state at the moment of the call, which is what shows whether a handler
    // runs before or after the machine names the new state.
    void Note(const char* what) {
        journal_.push_back(label_ + "." + what + " while " + std::string(game::ToString(fsm_.CurrentGameState())));
    }
    game::GameFSM& fsm_;
    std::vector<std::string>& journal_;
    std::string label_;
};

TEST_F(FlowTest, StateMachineHasTheFourStatesAndReportsTheNewStateOnlyAfterItsHandlers) {
    world.scenes().LoadScene(0);
    gm = game::GameManager::Instance();
    game::GameFSM& fsm = gm->GameStateController();
    EXPECT_EQ(fsm.Name(), "Game FSM");
    EXPECT_FALSE(fsm.HasState()) << "no state until the first change";
    // The ids do not follow the order of play: revive is 1, ahead of in game and end of game.
    EXPECT_EQ(fsm.lobbyGameState->GetId(), 0);
    EXPECT_EQ(fsm.reviveGameState->GetId(), 1);
    EXPECT_EQ(fsm.inGameState->GetId(), 2);
    EXPECT_EQ(fsm.endGameState->GetId(), 3);
    EXPECT_EQ(fsm.lobbyGameState->GetActions(), std::vector<Common::FSM::FSMAction*>{fsm.lobbyGameAction.get()});
    EXPECT_EQ(fsm.inGameAction->GetOwner(), fsm.inGameState);

    std::vector<std::string> journal;
    // Both probes join their states before the first frame, so the very first entry into the lobby
    // is recorded too.
    StateProbe lobby(fsm.lobbyGameState, fsm, journal, "lobby");
    StateProbe inGame(fsm.inGameState, fsm, journal, "inGame");
    fsm.lobbyGameState->AddAction(&lobby);
    fsm.inGameState->AddAction(&inGame);

    Run(1);  // LoadLevel asked for the tutorial scene; it is up at the end of this frame
    EXPECT_TRUE(gm->IsLevelLoading());
    EXPECT_EQ(lobby.updates, 0) << "no ticks while the level loads";
    Run(1);  // the level manager reports before this frame's updates
    EXPECT_FALSE(gm->IsLevelLoading());
    EXPECT_EQ(gm->playTimes, 1);
    ASSERT_EQ(State(), GameState::LOBBY);
    // The level's report enters the lobby early enough in the frame that the lobby is also updated
    // once in that same frame.
    EXPECT_EQ(lobby.updates, 1);

    Play(GameplayMode::Endless);
    EXPECT_EQ(State(), GameState::IN_GAME);
    // The lobby's enter line cannot tell the old state from the new one. The last line can: the
    // in-game handlers run while the machine still says LOBBY.
    EXPECT_EQ(journal, (std::vector<std::string>{"lobby.enter while LOBBY", "lobby.exit while LOBBY",
                                                 "inGame.enter while LOBBY"}));
    // The states keep plain pointers to these locals, so they are removed before the probes are
    // destroyed.
    fsm.lobbyGameState->RemoveAction(&lobby);
    fsm.inGameState->RemoveAction(&inGame);
}

TEST_F(FlowTest, ALevelManagerIsCurrentOnlyWhileItsSceneIsUp) {
    Boot();
    EXPECT_EQ(gm->CurrentLevelManager(), Level());
    EXPECT_EQ(log.Count(LogLevel::Error, "does not have a LevelManager"), 0);

    gm->LoadLevel();
    // The current level is gone as soon as the load is asked for, although no frame has run and
    // the old scene is still to be unloaded. Asking for it in that gap logs the error counted
    // next.
    EXPECT_EQ(gm->CurrentLevelManager(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Level 1 does not have a LevelManager or Level has not been loaded!"), 1);
    Run(1);  // old scene gone, new one built
    // The two scenes are the start scene, which stays, and the one level scene. A count of 3 would
    // mean the old level was left behind.
    EXPECT_EQ(world.scenes().sceneCount(), 2) << "the previous level scene was unloaded";
    Run(1);
    EXPECT_NE(gm->CurrentLevelManager(), nullptr);
    EXPECT_EQ(gm->playTimes, 2);
    EXPECT_EQ(State(), GameState::LOBBY);

    // A level manager destroyed with its scene counts as not set.
    world.scenes().UnloadSceneAsync(1);
    Run(1);
    EXPECT_EQ(game::LevelManager::SharedInstance(), nullptr);
    // The same message was already logged earlier in this test, so the capture is emptied to count
    // only the next one.
    log.Clear();
    EXPECT_EQ(gm->CurrentLevelManager(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Level 1 does not have a LevelManager"), 1);
}

TEST_F(FlowTest, WithoutALevelSceneTheGameStaysOnTheStartSceneInTheLobby) {
    // Replaces the fixture's build list with the start scene alone, so the game manager's search
    // for a level comes up empty.
    world.scenes().SetBuildList(
        {{"Start", [](engine::World& w) { w.CreateGameObject("GameManager")->AddComponent<game::GameManager>(); }}});
    world.scenes().LoadScene(0);
    gm = game::GameManager::Instance();
    Run(2);
    EXPECT_EQ(log.Count(LogLevel::Error, "No valid scenes found!"), 1);
    EXPECT_EQ(State(), GameState::LOBBY);
    EXPECT_FALSE(gm->IsLevelLoading()) << "nothing will report back, so nothing is loading";
    // A play is counted when a level reports itself, and none does here.
    EXPECT_EQ(gm->playTimes, 0);
}

TEST_F(FlowTest, SecondGameManagerAndSecondLevelManagerDestroyThemselves) {
    Boot();
    engine::GameObject* extra = world.CreateGameObject("Extra");
    extra->AddComponent<game::GameManager>();
    engine::GameObject* extraLevel = world.CreateGameObject("ExtraLevel");
    extraLevel->AddComponent<game::LevelManager>();
    // Both are marked destroyed as soon as the component is added, before any frame runs, and it
    // is the whole object that goes, not just the component.
    EXPECT_TRUE(extra->IsDestroyed());
    EXPECT_TRUE(extraLevel->IsDestroyed());
    EXPECT_EQ(game::GameManager::Instance(), gm);
    Run(2);
    EXPECT_EQ(State(), GameState::LOBBY);
}

TEST_F(FlowTest, EndOfMatchComesHalfASecondOfGameTimeLaterAndNeverWhilePaused) {
    Boot();
    Play(GameplayMode::Endless);
    RunSeconds(1.2);
    engine::GameObject* joystick = world.Find("Movement");
    ASSERT_NE(joystick, nullptr);

    Level()->EndGame(LevelResult::Lose);
    // The result is fixed at once; only the change of state waits.
    EXPECT_EQ(Level()->CheckGameResult(), LevelResult::Lose);
    gm->Pause();
    EXPECT_FALSE(joystick->activeSelf());
    // 180 frames pass, six times the delay, but none of them counts towards it because the time
    // scale is 0.
    RunSeconds(3);
    EXPECT_EQ(State(), GameState::IN_GAME) << "game time stands still at time scale 0";
    gm->Resume();
    EXPECT_TRUE(joystick->activeSelf()) << "back during a match";
    // 27 frames make 0.45 s, just short of the half second. The 6 frames that follow bring the
    // total to 0.55 s and past it.
    RunSeconds(0.45);
    EXPECT_EQ(State(), GameState::IN_GAME);
    RunSeconds(0.1);
    EXPECT_EQ(State(), GameState::END_GAME);
}

TEST_F(FlowTest, ResumeBringsTheJoystickBackOnlyDuringAMatch) {
    Boot();
    engine::GameObject* joystick = world.Find("Movement");
    struct Case {
        GameState state;
        bool joystickBack;
    };
    // In the order a match goes through them.
    for (Case c : {Case{GameState::LOBBY, false}, Case{GameState::IN_GAME, true}, Case{GameState::END_GAME, false},
                   Case{GameState::REVIVE, true}}) {
        SCOPED_TRACE(std::string(game::ToString(c.state)));
        // A match is entered through Play so that its mode is set up as in a real game. The end
        // and revive states are forced directly on the machine, which spares the waiting time.
        if (c.state == GameState::IN_GAME)
            Play(GameplayMode::Endless);
        else if (c.state != GameState::LOBBY)
            gm->GameStateController().ChangeState(c.state);
        ASSERT_EQ(State(), c.state);
        gm->Pause();
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
        EXPECT_FALSE(joystick->activeSelf());
        gm->Resume();
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        // Pause hid the joystick in every case, so its state here is the work of Resume alone:
        // back for IN_GAME and REVIVE, where the player steers, and still hidden for the other
        // two.
        EXPECT_EQ(joystick->activeSelf(), c.joystickBack);
    }
}

// Runs a callback when its state is entered.
class EnterHook : public Common::FSM::FSMAction {
public:
    EnterHook(Common::FSM::FSMState* owner, std::function<void()> onEnter)
        : FSMAction(owner), onEnter_(std::move(onEnter)) {}
    // Called without a check, so the hook must be given a real callback; an empty std::function
    // would throw here.
    void OnEnter() override { onEnter_(); }

private:
    std::function<void()> onEnter_;
};

// One outcome of a match and whether it should move the level record on by one.
struct RecordCase {
    LevelResult result;
    bool advances;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of RecordCase.
// Failures then name the result instead of dumping bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << game::ToString(c.result); }

// FlowWorld is already a ::testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LevelRecordTest : public flow_test::FlowWorld, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(LevelRecordTest, OnlyAWinAdvancesTheRecordAndOnlyOnceTheEndOfMatchWasEntered) {
    const RecordCase c = GetParam();
    Boot();
    game::GameFSM& fsm = gm->GameStateController();
    // Stays -1 if the hook never runs, which the comparison with the record then exposes.
    int displayAtEndgame = -1;
    // Reads the record while the end state is being entered. For a win with display level d, the
    // hook must see d, and the check after the frames must see d + 1.
    EnterHook hook(fsm.endGameState, [&] { displayAtEndgame = gm->DataLevel().displayLevel; });
    fsm.endGameState->AddAction(&hook);

    Play(GameplayMode::Coop);
    RunSeconds(1.1);
    // A copy, since the record behind DataLevel() changes after a win.
    const game::DataLevel before = gm->DataLevel();
    Level()->EndGame(c.result);
    Level()->EndGame(LevelResult::Win);  // a second decider comes too late: ignored
    EXPECT_EQ(Level()->Result(), c.result);
    RunSeconds(0.6);
    ASSERT_EQ(State(), GameState::END_GAME);
    EXPECT_EQ(displayAtEndgame, before.displayLevel) << "the result screens open before the record moves";
    EXPECT_EQ(gm->DataLevel().displayLevel, before.displayLevel + (c.advances ? 1 : 0)) << "advanced at most once";
    if (c.advances) {
        // The advance must also have reached the settings store. The only tutorial level is scene
        // 1, so the win leads on to normal level 1, which is the level stored.
        auto stored = game::DataLevel::FromJson(engine::Prefs::GetString("DataLevel"));
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->levelType, game::LevelType::NormalLevel);
        EXPECT_EQ(stored->level, 1);
    }

    gm->LoadLevel();
    // The first frame swaps the scenes and the second lets the new level manager report, which
    // brings the lobby back.
    Run(2);
    EXPECT_EQ(State(), GameState::LOBBY);
    // Scene 1 of the loaded ones is the level. After a win its build index is 2, where normal
    // levels start; after a loss or timeout it is the tutorial at 1 again.
    EXPECT_EQ(world.scenes().GetSceneAt(1).buildIndex, c.advances ? 2 : 1) << "won: next level; else the same again";
    fsm.endGameState->RemoveAction(&hook);
}

// The result's name becomes the test's suffix. GoogleTest needs these to be unique and
// alphanumeric, so a second case with the same result would need a different naming.
INSTANTIATE_TEST_SUITE_P(Results, LevelRecordTest,
                         ::testing::Values(RecordCase{LevelResult::Win, true}, RecordCase{LevelResult::Lose, false},
                                           RecordCase{LevelResult::Timeout, false}),
                         [](const auto& p) { return std::string(game::ToString(p.param.result)); });

TEST_F(FlowTest, AMatchStartsOnlyFromTheLobbyAndAnUndecidedResultDoesNotEndIt) {
    Boot();
    Play(GameplayMode::Endless);
    // The match is already in IN_GAME, so this call only warns and leaves the running match as it
    // is.
    gm->StartCurrentLevel();  // a second tap on Play
    EXPECT_EQ(log.Count(LogLevel::Warning, "only start from the lobby"), 1);
    RunSeconds(30);
    // One day/night cycle: night has come once (two cycles would have switched back to day).
    EXPECT_TRUE(Gameplay<game::GameplayEndless>()->IsNight());
    EXPECT_TRUE(Gameplay<game::GameplayEndless>()->MapGenerator->activeSelf());

    // An undecided result schedules nothing: after a full second, twice the usual delay, the match
    // is still running.
    Level()->EndGame(LevelResult::NotDecided);
    RunSeconds(1);
    EXPECT_EQ(State(), GameState::IN_GAME);
    EXPECT_EQ(log.Count(LogLevel::Warning, "without a result"), 1);
}

TEST_F(FlowTest, ReviveContinuesTheMatchAndADeathThenEndsItAgain) {
    Boot();
    Play(GameplayMode::Endless);
    RunSeconds(1.1);
    engine::GameObject* canvas = Gameplay()->levelCanvas.Get();
    engine::GameObject* joystick = world.Find("Movement");
    ASSERT_TRUE(canvas && joystick);
    Level()->EndGame(LevelResult::Lose);
    // The match interface disappears with the decision itself, not with the later change to
    // END_GAME.
    EXPECT_FALSE(canvas->activeSelf());
    joystick->SetActive(false);  // the revive offer's screen took the steering away
    RunSeconds(0.6);
    ASSERT_EQ(State(), GameState::END_GAME);

    gm->Revive();
    EXPECT_EQ(State(), GameState::REVIVE);
    // Clearing the result is what lets the next EndGame count; with Lose still in place it would
    // be ignored as a second decider.
    EXPECT_EQ(Level()->Result(), LevelResult::NotDecided);
    const auto startTime = Gameplay()->StartTime;
    gm->Revive();  // a second tap on the revive button
    EXPECT_EQ(log.Count(LogLevel::Warning, "revive is only possible"), 1);
    EXPECT_EQ(Gameplay()->StartTime, startTime) << "the match is not revived twice";
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_TRUE(joystick->activeSelf());
    Level()->EndGame(LevelResult::Lose);
    RunSeconds(0.6);
    EXPECT_EQ(State(), GameState::END_GAME) << "another revive can be offered";
}

TEST_F(FlowTest, ChestKeyRewardIsTheStoredIndexHeldToTheLastEntry) {
    Boot();
    game::LobbyAction& lobby = *gm->GameStateController().lobbyGameAction;
    auto& datas = gm->PlayerDataManager().DataRewardEndGame.Datas;
    datas.clear();
    EXPECT_EQ(lobby.ShowChestKey(), -1) << "nothing to show from an empty list";
    datas.assign(3, game::RewardEndGame{});
    // With three entries the last index is 2. Stored 0 and 2 are shown as they are, while 7 lies
    // past the end and is held to 2.
    for (auto [stored, shown] : {std::pair{0, 0}, std::pair{2, 2}, std::pair{7, 2}}) {
        gm->PlayerDataManager().SetCurrentIndexRewardEndGame(stored);
        EXPECT_EQ(lobby.ShowChestKey(), shown) << "stored " << stored;
    }
}

// --- single-instance services and animation keys ------------------------------------------

class DialogService : public game::Singleton<DialogService> {
public:
    // Names the template that Instance() builds from when no live object exists. PlainService
    // declares no such constant, so its Instance() gives null instead.
    static constexpr game::SingletonAttribute singletonAttribute{"Popup/Dialog", true};
    void OnAwake() override { ++awakes; }
    int awakes = 0;
};

class PlainService : public game::Singleton<PlainService> {};

TEST(Singleton, AdoptsTheLiveObjectAndASecondOneDestroysItself) {
    engine::World world;
    auto* first = world.CreateGameObject("A")->AddComponent<DialogService>();
    auto* second = world.CreateGameObject("B")->AddComponent<DialogService>();
    EXPECT_TRUE(second->IsDestroy()) << "a second one destroys itself when it wakes";
    EXPECT_EQ(DialogService::Instance(), first);
    EXPECT_TRUE(DialogService::Instantiated());
    world.Destroy(first->gameObject());
    // Read before any frame has run: the destroyed object stops counting at once.
    EXPECT_FALSE(DialogService::Instantiated()) << "a destroyed instance reads as unset";
    world.Frame(0);
}

TEST(Singleton, BuildsItsTemplateWhenNoneExistsAndKeepsItAcrossScenes) {
    engine::World world;
    engine::LogCapture log;
    // An empty level scene, loaded only so that there is one to unload later.
    world.scenes().SetBuildList({{"Level", [](engine::World&) {}}});
    world.scenes().LoadScene(0);
    world.templates().Register("Popup/Dialog", [](engine::World& w, engine::Transform* parent) {
        engine::GameObject* o = w.CreateGameObject("DialogTemplate", parent);
        o->AddComponent<DialogService>();
        return o;
    });
    DialogService* made = DialogService::Instance();
    ASSERT_NE(made, nullptr);
    // The built object carries the class's name, not the DialogTemplate name given by the builder.
    EXPECT_EQ(made->gameObject()->name, "DialogService");
    EXPECT_EQ(made->awakes, 1);
    EXPECT_EQ(DialogService::Instance(), made) << "later reads return the same instance";
    world.scenes().UnloadSceneAsync(0);
    // The unload takes effect in a frame; one of zero length is enough, as no time has to pass.
    world.Frame(0);
    EXPECT_EQ(DialogService::Instance(), made) << "kept across scene unloads";

    EXPECT_EQ(PlainService::Instance(), nullptr) << "no attribute, no template: none";
    EXPECT_FALSE(PlainService::Instantiated());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(Singleton, EachWorldHasItsOwnAndATemplateBuiltInactiveIsBuiltOnce) {
    engine::World outer;
    auto* outerDialog = outer.CreateGameObject("A")->AddComponent<DialogService>();
    {
        // While this world lives it is the current one, and Instance() answers for it. When the
        // block ends, the outer world is current again with its own dialog, as the last check
        // shows.
        engine::World inner;
        inner.templates().Register("Popup/Dialog", [](engine::World& w, engine::Transform* parent) {
            engine::GameObject* o = w.CreateGameObject("DialogTemplate", parent);
            o->AddComponent<DialogService>();
            // The object is switched off only after the component was added, yet the test expects
            // no wake, so a template's components must not wake while it is still being built.
            o->SetActive(false);
            return o;
        });
        DialogService* made = DialogService::Instance();
        ASSERT_NE(made, nullptr);
        EXPECT_NE(made, outerDialog) << "the current world's own instance, built from its template";
        EXPECT_EQ(made->awakes, 0) << "built inactive: not woken yet";
        // The first read has to remember an instance that never woke. If only waking filled the
        // slot, every read until then would build another object.
        EXPECT_EQ(DialogService::Instance(), made) << "and still the one instance, not a second build";
        // Activation wakes the component for the first time. It must recognise itself as the
        // holder of the slot, or it would destroy itself as a duplicate.
        made->gameObject()->SetActive(true);
        EXPECT_FALSE(made->IsDestroy()) << "waking, it finds the slot its own";
        EXPECT_EQ(DialogService::Instance(), made);
    }
    EXPECT_EQ(DialogService::Instance(), outerDialog);
}

TEST(CharacterAnimatorHashedKey, KeysAreTheNameHashesComputedOnce) {
    using game::CharacterAction;
    using game::CharacterAnimatorHashedKey;
    const int action = CharacterAnimatorHashedKey::ToAnimatorHashedKey(CharacterAction::Action);
    EXPECT_EQ(action, game::AnimatorParameterHash("Action"));
    EXPECT_EQ(CharacterAnimatorHashedKey::ToAnimatorHashedKey(CharacterAction::Action), action);
    EXPECT_NE(CharacterAnimatorHashedKey::ToAnimatorHashedKey(CharacterAction::Run), action);
    // Action was asked for twice and Run once, so two entries show that a repeated request reuses
    // the stored hash.
    EXPECT_EQ(CharacterAnimatorHashedKey::CachedCount(), 2u);
}

}  // namespace
