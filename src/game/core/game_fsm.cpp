/*
 * Turns each change of game state into events the rest of the game can follow, and does the work
 * that belongs to entering a state. ChangeState looks up the target, lets the base machine run the
 * exit and enter handlers, and records the new state last. The handlers reach the level, profile
 * and player data through the shared GameManager pointer, which has to stay valid as long as they
 * can run. The constructor pairs states with actions; AdoptAction lets further ones join.
 */
#include "game/core/game_fsm.h"

#include <algorithm>

#include "engine/log.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/data/data_level.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"

namespace game {

namespace {
constexpr int kChestKeysNeeded = 3;
}  // namespace

// --- LOBBY ----------------------------------------------------------------------------------

void LobbyAction::OnEnter() {
    gameManager->OnStateEntered.Invoke(GameState::LOBBY);
    // A retry goes straight into the next match: the chests wait for the next lobby.
    if (gameManager->Profile().GetKey() >= kChestKeysNeeded && !gameManager->retry) {
        // ShowChestKey gives -1 for an empty reward list; no event is raised then, so listeners
        // get only a usable index.
        if (const int index = ShowChestKey(); index >= 0) gameManager->OnChestKeysReady.Invoke(index);
    }
}

void LobbyAction::OnExit() { gameManager->OnStateExited.Invoke(GameState::LOBBY); }

int LobbyAction::ShowChestKey() {
    PlayerDataManager& data = gameManager->PlayerDataManager();
    const int count = static_cast<int>(data.DataRewardEndGame.Datas.size());
    // std::clamp needs a lower bound no greater than the upper one; an empty list would ask for 0
    // to -1.
    if (count == 0) {
        engine::Log::Warning("The end-of-match reward list is empty: no chest-key reward to show");
        return -1;
    }
    // With 5 entries, a stored index of 7 gives 4 and a negative one gives 0.
    return std::clamp(data.GetCurrentIndexRewardEndGame(), 0, count - 1);
}

// --- IN_GAME --------------------------------------------------------------------------------

void InGameAction::OnEnter() {
    // Without a level manager nothing is started, but the IN_GAME event below is still raised.
    if (LevelManager* level = gameManager->CurrentLevelManager()) level->StartLevel();
    gameManager->OnStateEntered.Invoke(GameState::IN_GAME);
}

void InGameAction::OnExit() { gameManager->OnStateExited.Invoke(GameState::IN_GAME); }

// --- END_GAME -------------------------------------------------------------------------------

void EndgameAction::OnEnter() {
    gameManager->OnStateEntered.Invoke(GameState::END_GAME);
    gameManager->PlayerDataManager().ClearListIdSkin();
    ProcessWinLose();
}

void EndgameAction::ProcessWinLose() {
    LevelManager* level = gameManager->CurrentLevelManager();
    // An undecided match still enters END_GAME, but OnMatchEnded is not raised for it.
    if (!level || level->Result() == LevelResult::NotDecided) return;
    // EndCurrentLevel advances the record only after ChangeState returns, so a win on level 4 is
    // reported with number 4.
    gameManager->OnMatchEnded.Invoke(level->Result(), gameManager->DataLevel().level);
}

void EndgameAction::OnExit() { gameManager->OnStateExited.Invoke(GameState::END_GAME); }

// --- REVIVE ---------------------------------------------------------------------------------

void ReviveAction::OnEnter() {
    gameManager->OnStateEntered.Invoke(GameState::REVIVE);
    gameManager->SetJoystickActive(true);
}

void ReviveAction::OnExit() { gameManager->OnStateExited.Invoke(GameState::REVIVE); }

// --- the machine ----------------------------------------------------------------------------

GameFSM::GameFSM(GameManager* gameManager) : FSM("Game FSM") {
    lobbyGameState = AddState(static_cast<int>(GameState::LOBBY));
    inGameState = AddState(static_cast<int>(GameState::IN_GAME));
    endGameState = AddState(static_cast<int>(GameState::END_GAME));
    reviveGameState = AddState(static_cast<int>(GameState::REVIVE));
    // Each action takes its state as owner, so the states must exist first. The unique_ptr members
    // keep ownership; the states get raw pointers.
    lobbyGameAction = std::make_unique<LobbyAction>(gameManager, lobbyGameState);
    inGameAction = std::make_unique<InGameAction>(gameManager, inGameState);
    endGameAction = std::make_unique<EndgameAction>(gameManager, endGameState);
    reviveGameAction = std::make_unique<ReviveAction>(gameManager, reviveGameState);
    lobbyGameState->AddAction(lobbyGameAction.get());
    inGameState->AddAction(inGameAction.get());
    endGameState->AddAction(endGameAction.get());
    reviveGameState->AddAction(reviveGameAction.get());
}

Common::FSM::FSMState* GameFSM::StateOf(GameState state) const {
    switch (state) {
        case GameState::LOBBY: return lobbyGameState;
        case GameState::REVIVE: return reviveGameState;
        case GameState::IN_GAME: return inGameState;
        case GameState::END_GAME: return endGameState;
    }
    return nullptr;
}

void GameFSM::AdoptAction(std::unique_ptr<Common::FSM::FSMAction> action) {
    if (!action || !action->GetOwner()) {
        engine::Log::Error("An action without a state cannot join the game machine");
        return;
    }
    // Register before the move, which leaves `action` null. The object itself stays at the same
    // address, so the pointer given to the state remains valid.
    action->GetOwner()->AddAction(action.get());
    adoptedActions_.push_back(std::move(action));
}

void GameFSM::ChangeState(GameState state) {
    Common::FSM::FSMState* target = StateOf(state);
    if (!target) {
        engine::Log::Error("The game has no state " + std::to_string(static_cast<int>(state)));
        return;
    }
    ChangeToState(target);
    // Written after the handlers have run: if one of them called ChangeState itself, this outer
    // call would overwrite the value it recorded.
    currentGameState_ = state;
}

}  // namespace game
