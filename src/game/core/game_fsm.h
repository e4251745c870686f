#pragma once
// The game's state machine: four states (LOBBY, REVIVE, IN_GAME, END_GAME), one action each.
// It only ever changes state directly through ChangeState; it has no event transitions.
//
// GameManager owns it and forwards its Update, FixedUpdate and LateUpdate to it while a level
// scene is up.

#include <memory>
#include <string>
#include <vector>

#include "game/core/fsm.h"
#include "game/data/types.h"

namespace game {

class GameManager;

class LobbyAction : public Common::FSM::FSMAction {
public:
    LobbyAction(GameManager* gameManager, Common::FSM::FSMState* owner) : FSMAction(owner), gameManager(gameManager) {}
    void OnEnter() override;
    void OnExit() override;
    // The end-of-match reward entry the chest-key popup shows: the stored index, held to the last
    // entry of the reward list (-1 when the list is empty).
    int ShowChestKey();
    std::string ToString() const override { return "LobbyAction"; }

    GameManager* gameManager;
};

class InGameAction : public Common::FSM::FSMAction {
public:
    InGameAction(GameManager* gameManager, Common::FSM::FSMState* owner) : FSMAction(owner), gameManager(gameManager) {}
    // Starts the level's match, then tells the game IN_GAME has begun.
    void OnEnter() override;
    void OnExit() override;
    std::string ToString() const override { return "InGameAction"; }

    GameManager* gameManager;
};

class EndgameAction : public Common::FSM::FSMAction {
public:
    EndgameAction(GameManager* gameManager, Common::FSM::FSMState* owner)
        : FSMAction(owner), gameManager(gameManager) {}
    void OnEnter() override;
    void OnExit() override;
    // Reports the decided match's result and the level number (OnMatchEnded).
    void ProcessWinLose();
    std::string ToString() const override { return "EndgameAction"; }

    GameManager* gameManager;
};

class ReviveAction : public Common::FSM::FSMAction {
public:
    ReviveAction(GameManager* gameManager, Common::FSM::FSMState* owner) : FSMAction(owner), gameManager(gameManager) {}
    void OnEnter() override;
    void OnExit() override;
    std::string ToString() const override { return "ReviveAction"; }

    GameManager* gameManager;
};

class GameFSM : public Common::FSM::FSM {
public:
    explicit GameFSM(GameManager* gameManager);

    // Exit handlers of the old state, enter handlers of the new one, and only then the new
    // CurrentGameState: during those handlers CurrentGameState still names the previous state.
    void ChangeState(GameState state);
    GameState CurrentGameState() const { return currentGameState_; }
    // False until the first ChangeState.
    bool HasState() const { return CurrentState() != nullptr; }
    // The machine's state for `state`.
    Common::FSM::FSMState* StateOf(GameState state) const;
    // Adds another subsystem's action to the state it was made for (after the state's own
    // actions); the machine keeps it. The ads' periodic interstitial clock is one.
    void AdoptAction(std::unique_ptr<Common::FSM::FSMAction> action);

    Common::FSM::FSMState* lobbyGameState;
    Common::FSM::FSMState* inGameState;
    Common::FSM::FSMState* endGameState;
    Common::FSM::FSMState* reviveGameState;
    std::unique_ptr<LobbyAction> lobbyGameAction;
    std::unique_ptr<InGameAction> inGameAction;
    std::unique_ptr<EndgameAction> endGameAction;
    std::unique_ptr<ReviveAction> reviveGameAction;

private:
    GameState currentGameState_ = GameState::LOBBY;
    std::vector<std::unique_ptr<Common::FSM::FSMAction>> adoptedActions_;
};

}  // namespace game
