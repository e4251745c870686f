#include "game/core/game_fsm.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"
#include "engine/ui/floating_joystick.h"
#include "game/ads/ad_manager.h"
#include "game/ads/max_mediation_controller.h"
#include "game/audio_fx/sound_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/services/analytics.h"
#include "game/services/torvex_remote_config.h"
#include "game/ui/ui_controller.h"
#include "game/worm/player_controller.h"

namespace game {

namespace {
constexpr int kChestKeysNeeded = 3;

void PlayMusic(GameSound sound) {
    if (SoundManager* s = SoundManager::Instance()) s->PlayFxSound(sound);
}

void StopMusic(GameSound sound) {
    if (SoundManager* s = SoundManager::Instance()) s->StopSound(sound);
}

// Whether the mediation adapter has an interstitial ready (false while there is no ad layer).
bool InterstitialReady() {
    AdManager* ads = AdManager::Instance();
    MaxMediationController* mediation = ads ? ads->MaxMediation.Get() : nullptr;
    return mediation && mediation->IsLoadInterstitial();
}
}  // namespace

// --- LOBBY ----------------------------------------------------------------------------------

void LobbyAction::OnEnter() {
    PlayMusic(GameSound::Lobby);
    // A retry goes straight into the next match: the chests wait for the next lobby.
    if (gameManager->Profile().GetKey() >= kChestKeysNeeded && !gameManager->retry) {
        const int index = ShowChestKey();
        ::game::UiController* ui = gameManager->UiController();
        if (index >= 0 && ui)
            ui->OpenPopupChestKey(gameManager->PlayerDataManager().DataRewardEndGame.Datas[static_cast<std::size_t>(index)]);
    }
}

void LobbyAction::OnExit() { StopMusic(GameSound::Lobby); }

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
    timeShowAds = TorvexRemoteConfig::GetFloatConfig("config_time_show_ad_worm", 30);
    if (!(timeShowAds > 0)) {
        // A zero or negative interval would offer an interstitial every frame.
        engine::Log::Warning("config_time_show_ad_worm is not a positive number of seconds; 30 is used");
        timeShowAds = 30;
    }
    if (LevelManager* level = gameManager->CurrentLevelManager()) level->StartLevel();
    PlayMusic(GameSound::BGM);
    IsLoadedInter = InterstitialReady();
    timeCount = 0;
}

bool InGameAction::AdvanceAdTimer(float delta) {
    timeCount += delta;
    if (timeCount < timeShowAds) return false;
    timeCount -= timeShowAds;
    return true;
}

void InGameAction::OnExit() { StopMusic(GameSound::BGM); }

void InGameAction::OnLateUpdate() {
    // Each due interval offers the periodic interstitial (when one is ready); the interval
    // restarts either way.
    if (!AdvanceAdTimer(engine::Time::DeltaTime())) return;
    if (!IsLoadedInter) IsLoadedInter = InterstitialReady();
    if (!IsLoadedInter) return;
    if (engine::GameObject* stick = gameManager->world().Find("Movement")) {
        // The game's stick also forgets its boost fingers; a plain engine stick only its steering.
        if (auto* boost = stick->GetComponent<BoostJoystick>())
            boost->Reset();
        else if (auto* joystick = stick->GetComponent<engine::ui::FloatingJoystick>())
            joystick->Reset();
    }
    gameManager->ShowInterAds("ingame_inter");
}

// --- END_GAME -------------------------------------------------------------------------------

void EndgameAction::OnEnter() {
    if (SoundManager* sound = SoundManager::Instance()) sound->StopFootStep();
    if (UiController* ui = gameManager->UiController()) ui->ActiveTutHand(false);
    gameManager->PlayerDataManager().ClearListIdSkin();
    ProcessWinLose();
}

void EndgameAction::ProcessWinLose() {
    LevelManager* level = gameManager->CurrentLevelManager();
    if (!level) return;
    const int number = gameManager->DataLevel().level;
    ::game::UiController* ui = gameManager->UiController();
    switch (level->Result()) {
        case LevelResult::Win:
            if (ui) ui->OpenUiWin(0);
            Analytics::LogEndGameWin(number);
            break;
        case LevelResult::Lose:
            // A death first offers the revive; declining it leads to the lose screen.
            if (ui) ui->OpenPopupLastChance();
            Analytics::LogEndGameLose(number);
            break;
        case LevelResult::Timeout:
            if (ui) ui->OpenUiLose();
            Analytics::LogEndGameLose(number);
            break;
        case LevelResult::NotDecided: break;
    }
}

void EndgameAction::OnExit() { StopMusic(GameSound::BGM); }

// --- REVIVE ---------------------------------------------------------------------------------

void ReviveAction::OnEnter() {
    PlayMusic(GameSound::BGM);
    gameManager->SetJoystickActive(true);
}

void ReviveAction::OnExit() { StopMusic(GameSound::BGM); }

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
