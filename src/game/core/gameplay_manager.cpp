#include "game/core/gameplay_manager.h"

#include "engine/log.h"
#include "game/core/game_manager.h"

namespace game {

namespace {
void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void GameplayManager::StartGameplay() {
    SetShown(levelCanvas, true);
    SetShown(botParent, true);
    StartTime = Clock::now();
}

void GameplayManager::StopMatch() {
    SetShown(levelCanvas, false);
    Endtime = Clock::now();
}

void GameplayManager::Lose() { StopMatch(); }

void GameplayManager::Win() { StopMatch(); }

void GameplayManager::Revive() {
    // Carry the time played on from where it stopped: the time spent dead is left out.
    StartTime = Clock::now() - (Endtime - StartTime);
    SetShown(levelCanvas, true);
}

void GameplayManager::RetryGameplay() {
    if (GameManager* gm = GameManager::Instance()) {
        gm->StartCurrentLevel();
        gm->retry = false;
    } else {
        engine::Log::Error("A retry was asked for but no GameManager exists");
    }
}

int GameplayManager::GetTotalTimePlay() const {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(Endtime - StartTime).count());
}

}  // namespace game
