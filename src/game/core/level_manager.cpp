/*
 * Carries a level scene's match from loading to its result by passing each step on to a mode
 * controller built from a template. Start reports to GameManager first and may go straight into a
 * retried match; otherwise SetupGameplay has to run before StartLevel, which finds its controller
 * through gameplayManager_. The shared result_ acts as a latch: EndGame closes it with the first
 * real result, and Start and Revive open it again.
 */
#include "game/core/level_manager.h"

#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"

namespace game {

void LevelManager::Awake() {
    // A level manager destroyed with its scene counts as not set.
    if (!world().services().Register(this)) {
        engine::Log::Warning("A second LevelManager was created; it destroys itself");
        world().Destroy(gameObject());
    }
}

void LevelManager::OnDestroy() { world().services().Unregister(this); }

void LevelManager::Start() {
    result_ = LevelResult::NotDecided;
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        engine::Log::Error("The level scene is up but there is no GameManager to report to");
        return;
    }
    // The game enters LOBBY; the screens show the lobby and the camera takes its lobby view.
    gm->OnLevelFinishedLoading(this);

    if (!gm->retry) return;
    const GameplayMode mode = gm->currentGameMode;
    if (mode != GameplayMode::Time && mode != GameplayMode::Endless) return;
    // A retry of Endless or Time starts the same mode at once, without start boosters.
    if (engine::GameObject* lobby = LobbyManager.Get()) lobby->SetActive(false);
    SetupGameplay(static_cast<int>(mode), false, false);
    // SetupGameplay returns nothing, so the handle is asked whether a controller was really built.
    if (MatchController* gameplay = GetGameplayManager()) gameplay->RetryGameplay();
}

void LevelManager::SetupGameplay(int mode, bool IsInvicible, bool IsLonger) {
    // PlayModes has five entries, so modes 0 to 4 pass the range check while -1 and 5 stop here;
    // the range is tested first so that the array is never indexed outside it. This return comes
    // before the replacement below, so a bad mode leaves an earlier controller in place.
    if (mode < 0 || mode >= static_cast<int>(PlayModes.size()) || PlayModes[static_cast<std::size_t>(mode)].empty()) {
        engine::Log::Error("Level has no mode controller template for mode " + std::to_string(mode));
        return;
    }
    if (MatchController* previous = GetGameplayManager()) {
        engine::Log::Warning("A mode controller was already set up in this level; it is replaced");
        world().Destroy(previous->gameObject());
    }
    const std::string& path = PlayModes[static_cast<std::size_t>(mode)];
    engine::GameObject* object = world().templates().Instantiate(path, &transform());
    MatchController* gameplay = object ? object->GetComponentInChildren<MatchController>(true) : nullptr;
    if (!gameplay) {
        // A template that was built but holds no controller is destroyed again, so it doesn't stay
        // behind under this object.
        if (object) {
            engine::Log::Error("The mode template '" + path + "' has no GameplayManager");
            world().Destroy(object);
        }
        gameplayManager_.Reset();
        return;
    }
    gameplayManager_ = gameplay;
    // The boosters are set before StartGameplay or RetryGameplay is called from here, so the
    // controller can read them as it starts.
    gameplay->IsInvicible = IsInvicible;
    gameplay->IsLonger = IsLonger;
}

void LevelManager::StartLevel() {
    GameManager* gm = GameManager::Instance();
    // Copied once per start: a setting changed during a match is not picked up here until the next
    // StartLevel.
    if (gm) enableVibration = gm->PlayerDataManager().GetVibrationSetting();
    if (engine::GameObject* lobby = LobbyManager.Get()) lobby->SetActive(false);
    if (MatchController* gameplay = GetGameplayManager())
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
    GameManager* gm = GameManager::Instance();
    // result_ is still NotDecided while these listeners and the controller's Lose or Win run, so
    // they must take the result from the argument, not from Result().
    if (gm) gm->OnMatchDecided.Invoke(levelResult);
    if (MatchController* gameplay = GetGameplayManager()) {
        // Timeout stops the match as a loss, but DelayedEndgame below still receives Timeout
        // itself and can tell the two apart.
        if (levelResult == LevelResult::Lose || levelResult == LevelResult::Timeout)
            gameplay->Lose();
        else
            gameplay->Win();
    }
    result_ = levelResult;
    if (gm)
        gm->DelayedEndgame(levelResult);
    else
        engine::Log::Error("The match ended but there is no GameManager");
}

void LevelManager::Revive() {
    if (GameManager* gm = GameManager::Instance()) gm->OnMatchRevived.Invoke();
    if (MatchController* gameplay = GetGameplayManager()) gameplay->Revive();
    // Without this reset, EndGame would treat the next death as already decided and ignore it.
    result_ = LevelResult::NotDecided;
}

}  // namespace game
