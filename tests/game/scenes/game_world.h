#pragma once
// The real game, headless: the trigger physics, the settings store (memory unless a test gives
// its own), a throw-away data folder for the services' files (event log, remote values), SetUpGame
// and a loop that runs frames as the app does (input cleared, the hook,
// the UI's pointer events, the world's frame).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/input/controls.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "game/core/game_fsm.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/scenes/game_setup.h"
#include "physics/scene_physics.h"
#include "platform/files/data_folder.h"
#include "platform/files/test_temp_folder.h"
#include "platform/null/headless_loop.h"

namespace game_test {

inline constexpr double kFrame = 1.0 / 60;

struct GameWorld {
    explicit GameWorld(engine::SettingsStore* store = nullptr) {
        if (!store) {
            own = engine::MakeMemorySettingsStore();
            store = own.get();
        }
        engine::Prefs::SetStore(store);
        engine::Random::Seed(5);
        engine::Input::Reset();
        engine::Controls::Reset();  // the default controls and interface size, whatever ran before
        engine::ui::CanvasScaler::SetScale(1);
        engine::ui::EventSystem::Reset();
        game::SetUpGame(world);
        loop.beforeFrame = [this](std::uint64_t) {
            if (beforeFrame) beforeFrame();
        };
    }
    ~GameWorld() { engine::Prefs::SetStore(nullptr); }

    void Run(int frames) { loop.Run(static_cast<std::uint64_t>(frames)); }
    void RunSeconds(double seconds) { Run(static_cast<int>(seconds / kFrame + 0.5)); }
    // Runs until `done` holds or `seconds` passed; whether it held.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            loop.Step();
        }
        return done();
    }
    game::GameManager* Gm() const { return game::GameManager::Instance(); }
    game::GameState State() const { return Gm()->GameStateController().CurrentGameState(); }
    bool InLobby() const {
        return Gm() && Gm()->GameStateController().HasState() && State() == game::GameState::LOBBY &&
               !Gm()->IsLevelLoading() && game::LevelManager::SharedInstance();
    }

    // Declared first so the folder outlives everything that writes into it.
    platform::testing::TempFolder dataFolder;
    platform::ScopedDataFolder scopedDataFolder{dataFolder.Path()};
    std::unique_ptr<engine::SettingsStore> own;
    engine::LogCapture log;
    engine::World world;
    physics::ScenePhysics physics{world};
    platform::HeadlessLoop loop{world};
    std::function<void()> beforeFrame;
};

}  // namespace game_test
