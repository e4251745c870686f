#pragma once
// A headless game: a start scene with the GameManager (and the steering joystick "Movement"),
// three level scenes each with a LevelManager, its lobby decoration and the four mode
// controller templates. The progression puts tutorial level 1 at scene 1 and normal levels from
// scene 2; bonus levels are off.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/core/level_progression.h"
#include "game/match/gameplay_modes.h"
#include "game/match/match_timer.h"
#include "game/worm/worm_manager.h"

namespace flow_test {

inline constexpr double kFrame = 1.0 / 60;
inline constexpr int kTimeLimit = 3;

// Builds one mode controller template: root with the controller, an inactive match interface
// (holding the timer for the timed modes), inactive bots and the obstacles.
template <class Mode>
engine::GameObject* BuildMode(engine::World& w, engine::Transform* parent, const char* name) {
    engine::GameObject* root = w.CreateGameObject(name, parent);
    auto* mode = root->AddComponent<Mode>();
    engine::GameObject* canvas = w.CreateGameObject("LevelCanvas", &root->transform());
    canvas->SetActive(false);
    engine::GameObject* bots = w.CreateGameObject("Bots", &root->transform());
    bots->SetActive(false);
    engine::GameObject* obstacles = w.CreateGameObject("Obstacles", &root->transform());
    mode->levelCanvas = canvas;
    mode->botParent = bots;
    // The flow is played without the player's worm; a test that wants it sets the worm template.
    mode->playerPfb.clear();
    if constexpr (requires { mode->Timer; }) {
        engine::GameObject* timerObject = w.CreateGameObject("Timer", &canvas->transform());
        auto* timer = timerObject->AddComponent<game::Timer>();
        timer->timeLimit = kTimeLimit;
        mode->Timer = timer;
    }
    if constexpr (requires { mode->MapGenerator; }) mode->MapGenerator = obstacles;
    return root;
}

inline void RegisterModes(engine::World& w) {
    w.templates().Register("Modes/Endless", [](engine::World& world, engine::Transform* p) {
        return BuildMode<game::GameplayEndless>(world, p, "Endless");
    });
    w.templates().Register("Modes/Time", [](engine::World& world, engine::Transform* p) {
        return BuildMode<game::GameplayTime>(world, p, "Time");
    });
    w.templates().Register("Modes/Treasure", [](engine::World& world, engine::Transform* p) {
        return BuildMode<game::GameplayTreasure>(world, p, "Treasure");
    });
    w.templates().Register("Modes/Coop", [](engine::World& world, engine::Transform* p) {
        return BuildMode<game::GameplayCoop>(world, p, "Coop");
    });
}

inline void BuildLevel(engine::World& w) {
    engine::GameObject* root = w.CreateGameObject("LevelManager");
    auto* level = root->AddComponent<game::LevelManager>();
    level->PlayModes = {"Modes/Endless", "Modes/Time", "Modes/Treasure", "", "Modes/Coop"};
    level->LobbyManager = w.CreateGameObject("LobbyManager");
}

struct FlowWorld : ::testing::Test {
    FlowWorld() {
        engine::Prefs::SetStore(store.get());
        engine::Random::Seed(7);
        RegisterModes(world);
        world.scenes().SetBuildList({
            {"Start",
             [](engine::World& w) {
                 auto* gm = w.CreateGameObject("GameManager")->AddComponent<game::GameManager>();
                 gm->LevelProgression().bonusStartIndex = 0;
                 gm->LevelProgression().tutorialStartIndex = 1;
                 gm->LevelProgression().levelStartIndex = 2;
                 gm->LevelProgression().loopLevelMin = 1;
                 w.CreateGameObject("Movement");
             }},
            {"Tutorial1", BuildLevel},
            {"Level1", BuildLevel},
            {"Level2", BuildLevel},
        });
    }
    ~FlowWorld() override { engine::Prefs::SetStore(nullptr); }

    // Start scene up, first level loaded and reported: the game is in the lobby.
    void Boot() {
        world.scenes().LoadScene(0);
        gm = game::GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        Run(3);
        ASSERT_NE(game::LevelManager::SharedInstance(), nullptr);
        ASSERT_EQ(State(), game::GameState::LOBBY);
    }
    void Run(int frames, double dt = kFrame) {
        for (int i = 0; i < frames; ++i) world.Frame(dt);
    }
    void RunSeconds(double seconds) { Run(static_cast<int>(seconds / kFrame + 0.5)); }
    game::GameState State() const { return gm->GameStateController().CurrentGameState(); }
    game::LevelManager* Level() const { return game::LevelManager::SharedInstance(); }
    template <class Mode = game::GameplayManager>
    Mode* Gameplay() const {
        return Level() ? dynamic_cast<Mode*>(Level()->GetGameplayManager()) : nullptr;
    }
    // What the mode selection does: choose, set up, start.
    void Play(game::GameplayMode mode, bool invincible = false, bool longer = false) {
        gm->currentGameMode = mode;
        Level()->SetupGameplay(static_cast<int>(mode), invincible, longer);
        gm->StartCurrentLevel();
    }

    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
    engine::LogCapture log;
    engine::World world;
    game::GameManager* gm = nullptr;
};

}  // namespace flow_test
