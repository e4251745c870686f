#include "game/core/game_fsm.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"

namespace game {

namespace {
constexpr int kChestKeysNeeded = 3;
}

// --- LOBBY ----------------------------------------------------------------------------------

void LobbyAction::OnEnter() {
    if (gameManager->Profile().GetKey() >= kChestKeysNeeded) ShowChestKey();
}

int LobbyAction::ShowChestKey() {
    PlayerDataManager& data = gameManager->PlayerDataManager();
    const int count = static_cast<int>(data.DataRewardEndGame.Datas.size());
    if (count == 0) {
        engine::Log::Warning("The end-of-match reward list is empty: no chest-key reward to show");
        return -1;
    }
    return std::clamp(data.GetCurrentIndexRewardEndGame(), 0, count - 1);
}

// --- IN_GAME --------------------------------------------------------------------------------

void InGameAction::OnEnter() {
    if (LevelManager* level = gameManager->CurrentLevelManager()) level->StartLevel();
    // No ad layer yet: no interstitial is ever ready.
    IsLoadedInter = false;
    timeCount = 0;
}

bool InGameAction::AdvanceAdTimer(float delta) {
    timeCount += delta;
    if (timeCount < timeShowAds) return false;
    timeCount -= timeShowAds;
    return true;
}

void InGameAction::OnLateUpdate() {
    // Each due interval is where the periodic interstitial is offered (when one is ready); the
    // interval restarts either way.
    AdvanceAdTimer(engine::Time::DeltaTime());
}

// --- END_GAME -------------------------------------------------------------------------------

void EndgameAction::OnEnter() {
    gameManager->PlayerDataManager().ClearListIdSkin();
}

// --- REVIVE ---------------------------------------------------------------------------------

void ReviveAction::OnEnter() { gameManager->SetJoystickActive(true); }

// --- the machine ----------------------------------------------------------------------------

GameFSM::GameFSM(GameManager* gameManager) : FSM("Game FSM") {
    lobbyGameState = AddState(static_cast<int>(GameState::LOBBY));
    inGameState = AddState(static_cast<int>(GameState::IN_GAME));
    endGameState = AddState(static_cast<int>(GameState::END_GAME));
    reviveGameState = AddState(static_cast<int>(GameState::REVIVE));
    lobbyGameAction = std::make_unique<LobbyAction>(gameManager, lobbyGameState);
    inGameAction = std::make_unique<InGameAction>(gameManager, inGameState);
    endGameAction = std::make_unique<EndgameAction>(gameManager, endGameState);
    reviveGameAction = std::make_unique<ReviveAction>(gameManager, reviveGameState);
    lobbyGameState->AddAction(lobbyGameAction.get());
    inGameState->AddAction(inGameAction.get());
    endGameState->AddAction(endGameAction.get());
    reviveGameState->AddAction(reviveGameAction.get());
}

void GameFSM::ChangeState(GameState state) {
    Common::FSM::FSMState* target = nullptr;
    switch (state) {
        case GameState::LOBBY: target = lobbyGameState; break;
        case GameState::REVIVE: target = reviveGameState; break;
        case GameState::IN_GAME: target = inGameState; break;
        case GameState::END_GAME: target = endGameState; break;
    }
    if (!target) {
        engine::Log::Error("The game has no state " + std::to_string(static_cast<int>(state)));
        return;
    }
    ChangeToState(target);
    currentGameState_ = state;
}

}  // namespace game
