#include "game/core/game_manager.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/render/screen.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "game/core/game_fsm.h"
#include "game/core/level_manager.h"
#include "game/core/level_progression.h"
#include "game/core/pause_controller.h"
#include "game/data/data_level.h"
#include "game/data/player_data_manager.h"
#include "game/data/profile.h"

namespace game {

namespace {
constexpr float kEndgameDelaySeconds = 0.5f;
constexpr const char* kJoystickName = "Movement";

// World::Find sees active objects only; a joystick switched off (by a pause or a screen) must
// still be found to be switched on again.
engine::GameObject* FindIncludingInactive(engine::Transform& t, std::string_view name) {
    if (t.gameObject()->name == name) return t.gameObject();
    for (engine::Transform* child : t.children())
        if (engine::GameObject* found = FindIncludingInactive(*child, name)) return found;
    return nullptr;
}
}  // namespace

GameManager::GameManager()
    : playerDataManager_(std::make_unique<::game::PlayerDataManager>()),
      levelProgression_(std::make_unique<::game::LevelProgression>(*playerDataManager_)) {}

GameManager::~GameManager() = default;

::game::DataLevel& GameManager::DataLevel() const { return playerDataManager_->GetDataLevel(); }

int GameManager::CurrentLevel() const { return DataLevel().level; }

void GameManager::Awake() {
    // Filed first: what is built below may reach the game manager through Instance().
    if (!world().services().Register(this)) {
        engine::Log::Warning("A second GameManager was created; it destroys itself");
        world().Destroy(gameObject());
        return;
    }
    // The game is laid out for a phone held upright.
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    gameStateController_ = std::make_unique<GameFSM>(this);
    playerDataManager_->LoadDataAssets();
    profile_ = std::make_unique<::game::Profile>(*playerDataManager_);
    playerDataManager_->GetDataLevel();
}

void GameManager::Start() {
    if (!gameStateController_) return;  // a duplicate on its way out
    OnGameStarting.Invoke();
    LoadLevel();
}

void GameManager::OnDestroy() { world().services().Unregister(this); }

void GameManager::Update() {
    if (currentLevelManager_) gameStateController_->Update();
}

void GameManager::FixedUpdate() {
    if (currentLevelManager_) gameStateController_->FixedUpdate();
}

void GameManager::LateUpdate() {
    if (currentLevelManager_) gameStateController_->LateUpdate();
}

void GameManager::LoadLevel() {
    isLevelLoading_ = true;
    engine::SceneManager& scenes = world().scenes();
    // Position 0 is the start scene; position 1 is the level scene loaded before.
    if (DataLevel().level != 0 && scenes.sceneCount() > 1) scenes.UnloadSceneAsync(scenes.GetSceneAt(1).buildIndex);
    currentLevelManager_.Reset();

    int index = levelProgression_->GetCurrentLevelBuildIndex(DataLevel());
    if (index > 0 && index < scenes.sceneCountInBuildSettings()) {
        scenes.LoadSceneAsync(index, engine::LoadSceneMode::Additive);
        ++playTimes;
        OnLevelLoading.Invoke();
        return;
    }
    engine::Log::Error("No valid scenes found!");
    // Nothing will report back: the game stays on the start scene, not loading.
    isLevelLoading_ = false;
    gameStateController_->ChangeState(GameState::LOBBY);
}

void GameManager::OnLevelFinishedLoading(LevelManager* levelManager) {
    currentLevelManager_ = levelManager;
    gameStateController_->ChangeState(GameState::LOBBY);
    isLevelLoading_ = false;
    if (levelManager) OnLevelLoaded.Invoke(*levelManager);
}

void GameManager::StartCurrentLevel() {
    // A match starts from the lobby only: a second tap on Play must not start the mode twice.
    if (!gameStateController_->HasState() || gameStateController_->CurrentGameState() != GameState::LOBBY) {
        engine::Log::Warning("A match can only start from the lobby; the request is ignored");
        return;
    }
    OnMatchStarting.Invoke();
    gameStateController_->ChangeState(GameState::IN_GAME);
}

void GameManager::DelayedEndgame(LevelResult result) { StartCoroutine(DelayedEndgameRoutine(result)); }

engine::Routine GameManager::DelayedEndgameRoutine(LevelResult result) {
    co_await engine::WaitForSeconds(kEndgameDelaySeconds);
    EndCurrentLevel(result);
}

void GameManager::EndCurrentLevel(LevelResult result) {
    gameStateController_->ChangeState(GameState::END_GAME);
    // The result screens are open by now; only then does the record move on.
    if (result == LevelResult::Win) levelProgression_->IncreaseLevel(DataLevel());
}

void GameManager::Revive() {
    // A revive follows an ended match; a second one (a double tap) would bring the worm back twice.
    if (gameStateController_->CurrentGameState() != GameState::END_GAME) {
        engine::Log::Warning("A revive is only possible once the match has ended; the request is ignored");
        return;
    }
    LevelManager* level = CurrentLevelManager();
    if (!level) return;
    level->Revive();
    gameStateController_->ChangeState(GameState::REVIVE);
}

void GameManager::Pause() {
    // Through the pause authority when there is one, so that closing this menu cannot resume a
    // match that an ad or a lost focus still holds.
    if (PauseController* pause = PauseController::Instance()) {
        pause->Set(PauseReason::Menu, true);
        return;
    }
    engine::Time::SetTimeScale(0);
    SetJoystickActive(false);
}

void GameManager::Resume() {
    if (PauseController* pause = PauseController::Instance()) {
        pause->Set(PauseReason::Menu, false);
        return;
    }
    engine::Time::SetTimeScale(1);
    GameState state = gameStateController_->CurrentGameState();
    if (state == GameState::REVIVE || state == GameState::IN_GAME) SetJoystickActive(true);
}

void GameManager::SetJoystickActive(bool active) {
    engine::GameObject* joystick = joystick_.Get();
    if (!joystick) joystick = world().Find(kJoystickName);
    if (!joystick) {
        std::vector<engine::GameObject*> roots;
        world().Roots(roots);
        for (engine::GameObject* root : roots)
            if ((joystick = FindIncludingInactive(root->transform(), kJoystickName))) break;
    }
    if (!joystick) return;
    joystick_ = joystick;
    joystick->SetActive(active);
}

LevelManager* GameManager::CurrentLevelManager() const {
    LevelManager* level = currentLevelManager_.Get();
    if (!level)
        engine::Log::Error("Level " + std::to_string(DataLevel().level) +
                           " does not have a LevelManager or Level has not been loaded!");
    return level;
}

}  // namespace game
