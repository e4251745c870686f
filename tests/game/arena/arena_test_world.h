#pragma once
// A headless arena for the item tests: a world with the trigger physics, the arena templates,
// a player worm stand-in (a "Player" root whose child 0 is the head, with a food detector at
// child 0 of the head) and the four spawners. The arena side is set through a LevelManager.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/arena/arena_paths.h"
#include "game/arena/arena_templates.h"
#include "game/arena/chest_manager.h"
#include "game/arena/chest_spawner.h"
#include "game/arena/coin_spawner.h"
#include "game/arena/food_move.h"
#include "game/arena/food_spawner.h"
#include "game/arena/item_manager.h"
#include "game/arena/map_generator.h"
#include "game/arena/util_spawner.h"
#include "game/core/level_manager.h"
#include "physics/scene_physics.h"

namespace arena_test {

inline constexpr double kFrame = 1.0 / 60;

inline float DistanceXY(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct ArenaWorld : ::testing::Test {
    ArenaWorld() {
        engine::Random::Seed(7);
        game::RegisterArenaTemplates(world);
        // The level manager only carries the arena's side here (it reports that no game manager
        // is there to hear about the level; the capture keeps that out of the output).
        level = world.CreateGameObject("Level")->AddComponent<game::LevelManager>();
        level->mapSize = 200;

        player = world.CreateGameObject("Player");
        player->tag = "Player";
        head = world.CreateGameObject("Head", &player->transform());
        head->tag = "Head";
        head->layer = engine::Physics2D::NameToLayer("Head");
        detector = world.CreateGameObject("FoodDetector", &head->transform());
        detector->tag = "MagneticField";
        detector->layer = engine::Physics2D::NameToLayer("MagneticField");
        auto* field = detector->AddComponent<engine::CircleCollider2D>();
        field->SetRadius(3);
        field->SetTrigger(true);

        spawners = game::BuildArenaSpawners(world, nullptr);
        food = game::FoodSpawner::SharedInstance();
        coins = game::CoinSpawner::SharedInstance();
        utils = game::UtilSpawner::SharedInstance();
        chests = game::ChestSpawner::SharedInstance();
        world.Frame(kFrame);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }
    // Steps until a frame whose number is a multiple of `n` has run.
    void StepToMultiple(int n) {
        do world.Frame(kFrame);
        while (engine::Time::FrameCount() % static_cast<std::uint64_t>(n) != 0);
    }
    // Steps up to the frame just before the next multiple of `n`.
    void StepToBefore(int n) {
        while ((engine::Time::FrameCount() + 1) % static_cast<std::uint64_t>(n) != 0) world.Frame(kFrame);
    }

    void PlaceHead(engine::Vec3 p, float heading) {
        head->transform().SetPosition(p);
        head->transform().SetZAngle(heading);
    }

    engine::LogCapture log;
    engine::World world;
    physics::ScenePhysics physics{world};
    game::LevelManager* level = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* head = nullptr;
    engine::GameObject* detector = nullptr;
    engine::GameObject* spawners = nullptr;
    game::FoodSpawner* food = nullptr;
    game::CoinSpawner* coins = nullptr;
    game::UtilSpawner* utils = nullptr;
    game::ChestSpawner* chests = nullptr;
};

}  // namespace arena_test
