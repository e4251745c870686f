#pragma once
// A headless arena for the worm tests: a world with the trigger physics, a game manager (for the
// match's mode, the player data and the profile) and the worm templates.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/physics2d.h"
#include "engine/random.h"
#include "engine/settings_store.h"
#include "engine/world.h"
#include "game/arena/food_spawner.h"
#include "game/arena/item_manager.h"
#include "game/core/game_manager.h"
#include "game/worm/head_collider_controller.h"
#include "game/worm/mass_manager.h"
#include "game/worm/worm_manager.h"
#include "game/worm/worm_template.h"
#include "physics/scene_physics.h"

namespace worm_test {

inline constexpr double kFrame = 1.0 / 60;

struct WormWorld : ::testing::Test {
    WormWorld() {
        engine::Prefs::SetStore(store.get());
        engine::Random::Seed(11);
        game::RegisterWormTemplates(world);
        gm = world.CreateGameObject("GameManager")->AddComponent<game::GameManager>();
        world.Frame(kFrame);
    }
    ~WormWorld() override { engine::Prefs::SetStore(nullptr); }

    // A worm from its template, set up for a match and placed with its body laid out straight
    // behind the head at the chain's spacing.
    game::WormManager* MakeWorm(bool player, engine::Vec3 pos = {}, float heading = 0,
                                engine::Transform* parent = nullptr) {
        engine::GameObject* root =
            world.templates().Instantiate(player ? game::WormTemplates::kPlayer : game::WormTemplates::kBot, parent);
        EXPECT_NE(root, nullptr);
        auto* worm = root->GetComponent<game::WormManager>();
        worm->Init();
        worm->SpawnAt(pos, engine::Quat::FromZAngle(heading));
        LayStraight(*worm->massManager);
        return worm;
    }

    // Body segments straight behind the head, `gap` apart (the chain's spacing by default).
    static void LayStraight(game::MassManager& m, float gap = -1) {
        if (gap < 0) gap = m.Spacing();
        const engine::Vec3 head = m.massPoses[0];
        const engine::Vec3 back = -m.head()->up();
        for (int k = 1; k < m.massCount; ++k) {
            m.massPoses[static_cast<std::size_t>(k)] = head + back * (gap * static_cast<float>(k));
            m.massList[static_cast<std::size_t>(k)]->SetPosition(m.massPoses[static_cast<std::size_t>(k)]);
            m.massList[static_cast<std::size_t>(k)]->SetRotation(m.head()->rotation());
        }
        m.RefreshLine();
    }

    // One frame of steering as the player's or a bot's steering does it: turn, move, follow.
    void Steer(game::WormManager& worm, float turnDegreesPerSecond) {
        engine::Transform* head = worm.Head();
        head->SetZAngle(head->ZAngle() + turnDegreesPerSecond * static_cast<float>(kFrame));
        worm.massManager->Move();
        worm.massManager->FollowHead();
        world.Frame(kFrame);
    }

    // An arena item made by hand: a trigger on "Consumable" with the tag and an ItemManager.
    engine::GameObject* MakeItem(const std::string& tag, engine::Vec3 pos, int price = 10) {
        engine::GameObject* o = world.CreateGameObject(tag);
        o->tag = tag;
        o->layer = engine::Physics2D::NameToLayer("Consumable");
        o->transform().SetPosition(pos);
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        o->AddComponent<game::ItemManager>()->scorePrice = price;
        return o;
    }

    // The arena's bound: a long box on "Bound".
    engine::GameObject* MakeBound(engine::Vec3 pos, engine::Vec2 size) {
        engine::GameObject* o = world.CreateGameObject("Bound");
        o->tag = "Bound";
        o->layer = engine::Physics2D::NameToLayer("Bound");
        o->transform().SetPosition(pos);
        auto* box = o->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        box->SetTrigger(false);
        return o;
    }

    // A food spawner whose every piece is the plain pooled item "Test/Food".
    game::FoodSpawner* MakeFoodSpawner() {
        world.templates().Register("Test/Food", [](engine::World& w, engine::Transform* parent) {
            engine::GameObject* o = w.CreateGameObject("Food", parent);
            o->tag = "Food";
            o->layer = engine::Physics2D::NameToLayer("Consumable");
            o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
            o->AddComponent<game::ItemManager>();
            return o;
        });
        auto* spawner = world.CreateGameObject("FoodSpawner")->AddComponent<game::FoodSpawner>();
        spawner->foodPfbs.assign(9, "Test/Food");
        return spawner;
    }

    int LiveFood() { return world.pool().CountLive("Test/Food"); }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.Frame(kFrame);
    }

    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
    engine::LogCapture log;
    engine::World world;
    physics::ScenePhysics physics{world};
    game::GameManager* gm = nullptr;
};

}  // namespace worm_test
