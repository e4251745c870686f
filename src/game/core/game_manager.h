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
//
// The game manager calls nothing above it: the screens, the sound, the ads, the analytics, the
// arena background and the camera follow the game through the events below, to which they
// subscribe when the start scene is put together (game/scenes/start_scene.cpp). Handlers run in
// subscription order.

#include <memory>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/services.h"
#include "game/data/types.h"

namespace game {

class BackgroundController;
class CameraController;
struct DataLevel;
class GameFSM;
class LevelManager;
class LevelProgression;
class PlayerDataManager;
class Profile;
class UiController;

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

    // The loaded level's level manager; null, with an error line, while none is loaded.
    LevelManager* CurrentLevelManager() const;
    int CurrentLevel() const;
    bool IsLevelLoading() const { return isLevelLoading_; }
    // Shows or hides the steering joystick "Movement" when there is one.
    void SetJoystickActive(bool active);

    ::game::DataLevel& DataLevel() const;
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
    // The screens' controller, the arena background and the game's camera of the start scene
    // (any may be missing in a test scene: whatever follows the game through them then skips
    // it). The game manager only holds them; the screens, the background and the camera use them.
    engine::Handle<::game::UiController> uiController;
    engine::Handle<BackgroundController> bgController;
    engine::Handle<CameraController> MainCamera;

    // Start, before the first level scene is asked for.
    engine::Event<> OnGameStarting;
    // LoadLevel has asked for a level scene.
    engine::Event<> OnLevelLoading;
    // The level scene reported: the game is in LOBBY and no longer loading.
    engine::Event<LevelManager&> OnLevelLoaded;
    // A state of the game machine begins or ends. A state is entered at the point where its own
    // work leaves room: LOBBY, END_GAME and REVIVE at once, IN_GAME once the level's match has
    // started. During both, CurrentGameState still names the state being left.
    engine::Event<GameState> OnStateEntered;
    engine::Event<GameState> OnStateExited;
    // The lobby was entered (not for a retry) with the keys the chests need: the index of the
    // end-of-match reward the chest popup offers as its grand prize. Raised after OnStateEntered.
    engine::Event<int> OnChestKeysReady;
    // StartCurrentLevel accepted the request: IN_GAME is entered right after.
    engine::Event<> OnMatchStarting;
    // Raised by the mode controllers: a retry makes the reloaded level's lobby give way; a mode
    // covers the arena while it sets its match up (true) and uncovers it (false); the match has
    // started (the player's worm is out and the arena fills).
    engine::Event<> OnMatchRetry;
    engine::Event<bool> OnMatchCovered;
    engine::Event<> OnMatchStarted;
    // The level manager decided the match; END_GAME follows 0.5 s of game time later.
    engine::Event<LevelResult> OnMatchDecided;
    // END_GAME was entered with the match's result and the level record's number (the result
    // screens open, the result is logged).
    engine::Event<LevelResult, int> OnMatchEnded;
    // The level manager carries the match on after a revive (before the worm comes back).
    engine::Event<> OnMatchRevived;
    // Raised by the worms, the quests and the power-up bars: something the player should hear.
    engine::Event<PlayerFeedback> OnPlayerFeedback;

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
