#pragma once
// A headless world holding only the services a test asks for, instead of the booted game: an
// in-memory settings store and, on request, the real game manager, a bare level manager and the
// screens' controller with the screens a test builds under it. Each one files itself in the
// world's services as it wakes, so the game's Instance() calls find exactly these.
//
// No frame is run unless the test runs one; the game manager then starts as in the game, with no
// level scene to load.

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/ui/ui_controller.h"

namespace game_test {

struct ServiceWorld {
    using ScreenBuilder = void (*)(engine::World&, game::UiController&);

    ServiceWorld() {
        engine::Prefs::SetStore(store.get());
        engine::Random::Seed(5);
    }
    ~ServiceWorld() { engine::Prefs::SetStore(nullptr); }
    ServiceWorld(const ServiceWorld&) = delete;
    ServiceWorld& operator=(const ServiceWorld&) = delete;

    // Any component on an object of its own (a service, or a small fake of one).
    template <class T>
    T& Add(std::string name) {
        return *world.CreateGameObject(std::move(name))->AddComponent<T>();
    }
    // The game manager with its player data, profile and level record (read from the store).
    game::GameManager& AddGameManager() {
        game::GameManager& gm = Add<game::GameManager>("GameManager");
        gm.uiController = controller;
        return gm;
    }
    // A level manager as a level scene holds one: its presence means a level is loaded.
    game::LevelManager& AddLevelManager() { return Add<game::LevelManager>("LevelManager"); }
    // The screens' canvas with the given screens built under it, handed to the game manager.
    game::UiController& AddScreens(std::initializer_list<ScreenBuilder> builders) {
        game::UiController* ui = game::CreateUiController(world);
        for (ScreenBuilder build : builders) build(world, *ui);
        controller = ui;
        if (game::GameManager* gm = world.services().Get<game::GameManager>()) gm->uiController = ui;
        return *ui;
    }

    engine::LogCapture log;
    // Declared before the world, which may still write to it as it goes.
    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
    engine::World world;
    engine::Handle<game::UiController> controller;
};

}  // namespace game_test
