// A whole short life of the player's worm, headless with the trigger physics: it eats food laid
// in its way, boosts (shedding food and length), takes a Speed item and dies on the bound, which
// ends the match as lost.

#include "engine/physics2d.h"
#include "game/arena/food_spawner.h"
#include "game/arena/item_manager.h"
#include "game/core/flow_test_world.h"
#include "game/worm/head_collider_controller.h"
#include "game/worm/worm_manager.h"
#include "game/worm/worm_template.h"
#include "physics/scene_physics.h"

namespace {

struct WormMatch : flow_test::FlowWorld {
    physics::ScenePhysics physics{world};

    engine::GameObject* Item(const std::string& tag, engine::Vec3 pos, int price) {
        engine::GameObject* o = world.CreateGameObject(tag);
        o->tag = tag;
        o->layer = engine::Physics2D::NameToLayer("Consumable");
        o->transform().SetPosition(pos);
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        o->AddComponent<game::ItemManager>()->scorePrice = price;
        return o;
    }

    // One frame of the player's steering straight ahead.
    void Step(game::WormManager& worm) {
        if (worm.gameObject()->activeSelf()) {
            worm.massManager->Move();
            worm.massManager->FollowHead();
        }
        world.Frame(flow_test::kFrame);
    }
};

TEST_F(WormMatch, EatBoostPowerUpAndDieOnTheBound) {
    game::RegisterWormTemplates(world);
    world.templates().Register("Test/Food", [](engine::World& w, engine::Transform* parent) {
        engine::GameObject* o = w.CreateGameObject("Food", parent);
        o->tag = "Food";
        o->layer = engine::Physics2D::NameToLayer("Consumable");
        o->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
        o->AddComponent<game::ItemManager>();
        return o;
    });
    Boot();
    Play(game::GameplayMode::Endless);
    RunSeconds(1.2);
    ASSERT_EQ(State(), game::GameState::IN_GAME);

    auto* spawner = world.CreateGameObject("FoodSpawner")->AddComponent<game::FoodSpawner>();
    spawner->foodPfbs.assign(9, "Test/Food");
    engine::GameObject* root = world.templates().Instantiate(game::WormTemplates::kPlayer);
    ASSERT_NE(root, nullptr);
    game::WormManager& worm = *root->GetComponent<game::WormManager>();
    worm.Init();
    worm.SpawnAt({0, 0, 0}, engine::Quat::Identity());

    // Food straight ahead: twenty pieces one unit apart.
    for (int i = 0; i < 20; ++i) Item("Food", {0, 4.0f + static_cast<float>(i), 0}, 10);
    for (int f = 0; f < 180; ++f) Step(worm);  // 3 s at 10 units per second
    EXPECT_EQ(worm.WormStatistic.Score(), 200);
    const int grown = worm.massManager->massCount;
    EXPECT_GT(grown, 30 + 12);  // 0.984^k: nearly every one of the first twenty meals adds
    EXPECT_GT(worm.massManager->scaleSize, 1.06f);

    // Boost for two seconds: faster, shorter, lower score, food left behind.
    worm.IsMad = true;
    worm.massManager->IsMad = true;
    worm.EnableMadFX();
    const float yBefore = worm.Head()->position().y;
    for (int f = 0; f < 120; ++f) Step(worm);
    EXPECT_NEAR(worm.Head()->position().y - yBefore, 36.0f, 0.5f);
    EXPECT_LT(worm.massManager->massCount, grown);
    // Four pieces were shed, one every 30 frames, each costing 5 score; the arena hands back the
    // ones left far behind, the last one lies just behind the tail.
    EXPECT_EQ(worm.WormStatistic.Score(), 200 - 4 * 5);
    EXPECT_GE(world.pool().CountLive("Test/Food"), 1);
    worm.IsMad = false;
    worm.massManager->IsMad = false;
    worm.DisableMadFX();

    // A Speed item in the way.
    const float y = worm.Head()->position().y;
    Item("Speed", {0, y + 3, 0}, 10);
    for (int f = 0; f < 30; ++f) Step(worm);
    EXPECT_TRUE(worm.IsSpeedUp);
    EXPECT_FLOAT_EQ(worm.massManager->Velocity(), 18.0f);
    EXPECT_EQ(worm.WormStatistic.Score(), 190);

    // The bound across the way.
    engine::GameObject* bound = world.CreateGameObject("Bound");
    bound->tag = "Bound";
    bound->layer = engine::Physics2D::NameToLayer("Bound");
    bound->transform().SetPosition({0, worm.Head()->position().y + 6, 0});
    auto* box = bound->AddComponent<engine::BoxCollider2D>();
    box->SetSize({100, 1});
    box->SetTrigger(false);
    int liveBefore = 0;
    for (int f = 0; f < 60 && root->activeSelf(); ++f) {
        liveBefore = world.pool().CountLive("Test/Food");
        Step(worm);
    }
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(worm.IsSpeedUp);
    const int corpse = (worm.massManager->massCount + 3) / 4;
    EXPECT_EQ(world.pool().CountLive("Test/Food"), liveBefore + corpse);
    RunSeconds(0.6);
    EXPECT_EQ(State(), game::GameState::END_GAME);
    EXPECT_EQ(Level()->Result(), game::LevelResult::Lose);
}

TEST_F(WormMatch, ADeathAfterTheMatchEndedDoesNotEndItAgain) {
    game::RegisterWormTemplates(world);
    Boot();
    Play(game::GameplayMode::Endless);
    RunSeconds(1.2);
    engine::GameObject* root = world.templates().Instantiate(game::WormTemplates::kPlayer);
    game::WormManager& worm = *root->GetComponent<game::WormManager>();
    worm.Init();
    worm.SpawnAt({0, 0, 0}, engine::Quat::Identity());
    Level()->EndGame(game::LevelResult::Timeout);
    RunSeconds(0.6);
    ASSERT_EQ(State(), game::GameState::END_GAME);
    engine::GameObject* bound = world.CreateGameObject("Bound");
    bound->tag = "Bound";
    worm.headColliderController->HandleContact(bound);
    EXPECT_FALSE(root->activeSelf());
    RunSeconds(0.6);
    EXPECT_EQ(Level()->Result(), game::LevelResult::Timeout);
}

}  // namespace
