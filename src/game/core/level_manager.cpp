#include "game/core/level_manager.h"

#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/core/gameplay_manager.h"
#include "game/ui/lobby/ui_main_lobby.h"
#include "game/ui/menus/ui_top.h"
#include "game/ui/ui_controller.h"

namespace game {

namespace {

// Shows or hides the top bar with the gold and keys (when the screens have one).
void ShowTopBar(bool shown) {
    GameManager* gm = GameManager::Instance();
    UiController* ui = gm ? gm->UiController() : nullptr;
    if (UiTop* top = ui ? ui->UiTop.Get() : nullptr) top->Show(shown);
}

}  // namespace

void LevelManager::Awake() {
    // A level manager destroyed with its scene counts as not set.
    if (LevelManager* other = sharedInstance_.Get(); other && other != this) {
        engine::Log::Warning("A second LevelManager was created; it destroys itself");
        world().Destroy(gameObject());
        return;
    }
    sharedInstance_ = this;
}

void LevelManager::Start() {
    result_ = LevelResult::NotDecided;
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        engine::Log::Error("The level scene is up but there is no GameManager to report to");
        return;
    }
    gm->OnLevelFinishedLoading(this);
    if (CameraController* camera = gm->MainCamera.Get()) camera->ResetPostion();
    if (UiController* ui = gm->UiController()) {
        if (UiMainLobby* lobby = ui->UiMainLobby.Get())
            if (engine::ui::Button* play = lobby->BtnPlay()) play->gameObject()->SetActive(true);
        ui->ShowCoinFront(true);
    }

    if (!gm->retry) {
        // A level-up waits to be shown: the level-reward track fills from the old level.
        if (engine::Prefs::GetInt("LevelUpEvent", 0) != 0)
            if (UiController* ui = gm->UiController()) ui->OpenUiProgressReward(true);
        return;
    }
    const GameplayMode mode = gm->currentGameMode;
    if (mode != GameplayMode::Time && mode != GameplayMode::Endless) return;
    // A retry of Endless or Time starts the same mode at once, without start boosters.
    if (engine::GameObject* lobby = LobbyManager.Get()) lobby->SetActive(false);
    SetupGameplay(static_cast<int>(mode), false, false);
    if (GameplayManager* gameplay = GetGameplayManager()) gameplay->RetryGameplay();
}

void LevelManager::SetupGameplay(int mode, bool IsInvicible, bool IsLonger) {
    if (mode < 0 || mode >= static_cast<int>(PlayModes.size()) || PlayModes[static_cast<std::size_t>(mode)].empty()) {
        engine::Log::Error("Level has no mode controller template for mode " + std::to_string(mode));
        return;
    }
    if (GameplayManager* previous = GetGameplayManager()) {
        engine::Log::Warning("A mode controller was already set up in this level; it is replaced");
        world().Destroy(previous->gameObject());
    }
    const std::string& path = PlayModes[static_cast<std::size_t>(mode)];
    engine::GameObject* object = world().templates().Instantiate(path, &transform());
    GameplayManager* gameplay = object ? object->GetComponentInChildren<GameplayManager>(true) : nullptr;
    if (!gameplay) {
        if (object) {
            engine::Log::Error("The mode template '" + path + "' has no GameplayManager");
            world().Destroy(object);
        }
        gameplayManager_.Reset();
        return;
    }
    gameplayManager_ = gameplay;
    gameplay->IsInvicible = IsInvicible;
    gameplay->IsLonger = IsLonger;
}

void LevelManager::StartLevel() {
    GameManager* gm = GameManager::Instance();
    if (gm) enableVibration = gm->PlayerDataManager().GetVibrationSetting();
    if (engine::GameObject* lobby = LobbyManager.Get()) lobby->SetActive(false);
    if (GameplayManager* gameplay = GetGameplayManager())
        gameplay->StartGameplay();
    else
        engine::Log::Error("A match was started but no mode was set up");
}

void LevelManager::EndGame(LevelResult levelResult) {
    if (levelResult == LevelResult::NotDecided) {
        engine::Log::Warning("EndGame was called without a result; the match goes on");
        return;
    }
    if (result_ != LevelResult::NotDecided) {
        // One decider was first (a death and the timer in one frame, or the Coop limit seen
        // again); the match is decided once.
        engine::Log::Info("The match is already decided (" + std::string(ToString(result_)) + "); " +
                          std::string(ToString(levelResult)) + " ignored");
        return;
    }
    ShowTopBar(true);
    if (GameplayManager* gameplay = GetGameplayManager()) {
        if (levelResult == LevelResult::Lose || levelResult == LevelResult::Timeout)
            gameplay->Lose();
        else
            gameplay->Win();
    }
    result_ = levelResult;
    if (GameManager* gm = GameManager::Instance())
        gm->DelayedEndgame(levelResult);
    else
        engine::Log::Error("The match ended but there is no GameManager");
}

void LevelManager::Revive() {
    ShowTopBar(false);
    if (GameplayManager* gameplay = GetGameplayManager()) gameplay->Revive();
    result_ = LevelResult::NotDecided;
}

}  // namespace game
