#pragma once
// GameManager: the root of the game. It lives in the start scene for the whole run, owns the game
// state machine, the player data store, the profile and the level record, loads the current
// level scene on top of the start scene and switches the game between its four states:
//
//   LOBBY     a level scene is up and the lobby is shown (entered when the level reports)
//   IN_GAME   a match is played (StartCurrentLevel, after a mode was chosen)
//   END_GAME  the match has ended (0.5 s of game time after the level manager's EndGame)
//   REVIVE    the match goes on after a revive
//
// Leaving END_GAME for the lobby always reloads the level scene (LoadLevel). The state machine
// gets its ticks (Update, FixedUpdate, LateUpdate) only while a level manager is present.

#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/services.h"
#include "game/core/data_level.h"
#include "game/core/game_fsm.h"
#include "game/core/level_progression.h"
#include "game/core/types.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"
#include "game/audio_fx/background_controller.h"
#include "game/ui/ui_controller.h"
#include "game/worm/camera_controller.h"

namespace game {

class LevelManager;

class GameManager : public engine::Component {
public:
    // The game manager of the current world (filed in its services while it lives).
    static GameManager* Instance() { return engine::CurrentService<GameManager>(); }

    GameManager();
    ~GameManager() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Loads the level scene of the current level record on top of the start scene (unloading
    // the previous one); the level's LevelManager reports back through OnLevelFinishedLoading.
    void LoadLevel();
    void OnLevelFinishedLoading(LevelManager* levelManager);
    // The mode is chosen and its controller set up: the match begins (IN_GAME). Only from LOBBY.
    void StartCurrentLevel();
    // END_GAME with `result`, 0.5 s of game time from now.
    void DelayedEndgame(LevelResult result);
    // Enters END_GAME; a win then advances the level record.
    void EndCurrentLevel(LevelResult result);
    // The player paid or watched for a revive: the match goes on in REVIVE. Only from END_GAME.
    void Revive();
    // Time stands still and the steering joystick "Movement" is switched off: the Menu reason of
    // the PauseController (pause_controller.h) when there is one, which resumes only once no
    // other reason (an ad, a lost focus, the pause overlay) holds the game.
    void Pause();
    // Time runs again; the joystick comes back. Without a PauseController it comes back only
    // during a match (IN_GAME or REVIVE).
    void Resume();

    // An interstitial at `placement` when the remote switch "config_show_inter_ads" allows it.
    void ShowInterAds(const std::string& placement);
    // The banner (when the ad manager is up).
    void LoadBannerAds();

    // The loaded level's level manager; null, with an error line, while none is loaded.
    LevelManager* CurrentLevelManager() const;
    int CurrentLevel() const { return DataLevel().level; }
    bool IsLevelLoading() const { return isLevelLoading_; }
    // Shows or hides the steering joystick "Movement" when there is one.
    void SetJoystickActive(bool active);

    ::game::DataLevel& DataLevel() const { return playerDataManager_->GetDataLevel(); }
    ::game::PlayerDataManager& PlayerDataManager() const { return *playerDataManager_; }
    ::game::Profile& Profile() const { return *profile_; }
    GameFSM& GameStateController() const { return *gameStateController_; }
    // Level progression settings (from the start scene) and the level advance rules.
    ::game::LevelProgression& LevelProgression() const { return *levelProgression_; }

    // Mode of the match being set up or played; written by the mode selection.
    GameplayMode currentGameMode = GameplayMode::Endless;
    // The next level load starts the same mode again at once (Endless and Time).
    bool retry = false;
    // Level scene loads started since the program started.
    int playTimes = 0;
    // The screens' controller and the arena background of the start scene (any may be
    // missing in a test scene: the calls into them are then skipped).
    engine::Handle<::game::UiController> uiController;
    engine::Handle<BackgroundController> bgController;
    // The game's camera.
    engine::Handle<CameraController> MainCamera;
    ::game::UiController* UiController() const { return uiController.Get(); }

private:
    engine::Routine DelayedEndgameRoutine(LevelResult result);

    std::unique_ptr<::game::PlayerDataManager> playerDataManager_;
    std::unique_ptr<::game::Profile> profile_;
    std::unique_ptr<GameFSM> gameStateController_;
    std::unique_ptr<::game::LevelProgression> levelProgression_;
    engine::Handle<LevelManager> currentLevelManager_;
    engine::Handle<engine::GameObject> joystick_;
    bool isLevelLoading_ = false;
};

}  // namespace game
