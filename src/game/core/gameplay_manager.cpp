/*
 * Runs the part of a match that the modes share: showing its interface, letting the arena fill and
 * timing it. StartGameplay sets StartTime and StopMatch sets Endtime; Revive shifts StartTime so
 * that their difference stays the time played. Missing scene objects and spawners are skipped.
 */
#include "game/core/gameplay_manager.h"

#include "engine/log.h"
#include "game/arena/coin_spawner.h"
#include "game/arena/food_spawner.h"
#include "game/arena/util_spawner.h"
#include "game/core/game_manager.h"

namespace game {

namespace {
void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void GameplayManager::StartGameplay() {
    SetShown(levelCanvas, true);
    if (GameManager* gm = GameManager::Instance())
        if (CameraController* camera = gm->MainCamera.Get()) camera->Init();
    // The arena starts filling: coins, food and power-ups ahead of the player.
    if (CoinSpawner* coins = CoinSpawner::SharedInstance()) coins->autoSpawn = true;
    if (FoodSpawner* food = FoodSpawner::SharedInstance()) food->autoSpawn = true;
    if (UtilSpawner* utils = UtilSpawner::SharedInstance()) utils->autoSpawn = true;
    SetShown(botParent, true);
    if (FoodSpawner* food = FoodSpawner::SharedInstance()) food->SpawnAtStart();
    StartTime = Clock::now();
    if (GameManager* gm = GameManager::Instance())
        if (UiController* ui = gm->UiController()) ui->ShowCoinFront(true);
}

void GameplayManager::StopMatch() {
    SetShown(levelCanvas, false);
    Endtime = Clock::now();
}

void GameplayManager::Lose() { StopMatch(); }

void GameplayManager::Win() { StopMatch(); }

// Started at 100 s, stopped at 160 and revived at 175, StartTime becomes 115; a stop at 200 then
// counts 85 s.
void GameplayManager::Revive() {
    // Carry the time played on from where it stopped: the time spent dead is left out.
    StartTime = Clock::now() - (Endtime - StartTime);
    SetShown(levelCanvas, true);
}

void GameplayManager::RetryGameplay() {
    if (GameManager* gm = GameManager::Instance()) {
        if (UiController* ui = gm->UiController()) ui->ShowCoinFront(false);
        gm->StartCurrentLevel();
        // LobbyAction reads the flag on entering the lobby to hold back the chests; clearing it
        // here lets a later lobby offer them.
        gm->retry = false;
    } else {
        engine::Log::Error("A retry was asked for but no GameManager exists");
    }
}

// Meaningful once StopMatch has set Endtime for the current stretch of play.
int GameplayManager::GetTotalTimePlay() const {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(Endtime - StartTime).count());
}

}  // namespace game
