#include <cmath>
#include <set>
#include <string>

#include "arena_test_world.h"

namespace arena_test {
namespace {

using engine::Vec3;

// With the bound reached no coin is placed; collecting one lets the next 300-frame tick place
// another, 20–40 units ahead within 75° of the head's facing.
TEST_F(ArenaWorld, CoinsTrickleInUpToTheirBound) {
    coins->autoSpawn = true;
    PlaceHead({0, 0, 0}, -90);  // facing +x
    for (int tick = 1; tick <= 3; ++tick) {
        StepToMultiple(300);
        ASSERT_EQ(coins->utilCount, tick) << "one coin per tick";
    }
    StepToMultiple(300);
    EXPECT_EQ(coins->utilCount, 3) << "bound reached";

    std::vector<engine::GameObject*> live;
    world.FindAllWithTag("Coin", live);
    ASSERT_EQ(live.size(), 3u);
    for (engine::GameObject* c : live) {
        const Vec3 p = c->transform().position();
        const float d = p.Magnitude();
        EXPECT_GE(d, 20 - 1e-3f);
        EXPECT_LE(d, 40 + 1e-3f);
        EXPECT_GE(p.x / d, std::cos(75 * engine::kDeg2Rad) - 1e-3f) << "outside the 75 degree fan";
    }

    coins->Despawn(live[0]);
    EXPECT_EQ(coins->utilCount, 2);
    StepToMultiple(300);
    EXPECT_EQ(coins->utilCount, 3);
}

// A Treasure corpse's coins count toward the bound: with eight dropped coins no coin trickles in
// until they are gone.
TEST_F(ArenaWorld, CorpseCoinsCountTowardTheBound) {
    coins->autoSpawn = true;
    std::vector<engine::GameObject*> dropped;
    for (int i = 0; i < 8; ++i) dropped.push_back(coins->SpawnAndScale({1.5f * i, 5, 0}, 0, 0));
    EXPECT_EQ(coins->utilCount, 8);
    StepToMultiple(300);
    EXPECT_EQ(coins->utilCount, 8);
    for (engine::GameObject* c : dropped) coins->Despawn(c);
    coins->Despawn(dropped[0]);  // twice: counted once
    EXPECT_EQ(coins->utilCount, 0);
}

TEST_F(ArenaWorld, PowerUpItemsAreTheFourKindsUpToTheirBound) {
    utils->autoSpawn = true;
    std::set<std::string> tags;
    for (int i = 0; i < 40; ++i) {
        engine::GameObject* u = utils->Spawn({0.5f * i, -10, 0}, 0, 0);
        tags.insert(u->tag);
        utils->Despawn(u);
    }
    EXPECT_EQ(tags, (std::set<std::string>{"Speed", "Magnet", "Zoom", "x2"}));
    EXPECT_EQ(utils->utilCount, 0);
    for (int tick = 0; tick < 7; ++tick) StepToMultiple(300);
    EXPECT_EQ(utils->utilCount, 5);
}

// Chests: below the bound only, as children of their spawner, and never on a crowded spot.
TEST_F(ArenaWorld, ChestsNeedRoomAndStayUnderTheirBound) {
    chests->autoSpawn = true;
    PlaceHead({0, 0, 0}, 0);
    for (int tick = 0; tick < 6; ++tick) StepToMultiple(300);
    ASSERT_EQ(chests->ChestCount, 4);
    EXPECT_EQ(chests->transform().childCount(), 4u);

    for (engine::Transform* c : chests->transform().children())
        EXPECT_GE(DistanceXY(c->position(), {0, 0, 0}), 20 - 1e-3f);

    // A spot is free for a chest only with nothing within 5 units: a rock field whose rim comes
    // within 5 units of every candidate keeps chests out (food would still fit at its far edge).
    std::vector<engine::GameObject*> placed;
    for (engine::Transform* c : chests->transform().children()) placed.push_back(c->gameObject());
    for (engine::GameObject* c : placed) chests->Despawn(c);
    Step();
    engine::GameObject* ring = world.CreateGameObject("Rocks");
    ring->layer = engine::Physics2D::NameToLayer("Bound");
    ring->AddComponent<engine::CircleCollider2D>()->SetRadius(36);  // candidates lie 20–40 out
    StepToMultiple(300);
    EXPECT_EQ(chests->ChestCount, 0);
    ring->transform().SetPosition({0, -100, 0});
    StepToMultiple(300);
    EXPECT_EQ(chests->ChestCount, 1);
}

// An opened chest lands its coins 16–39 units around it after 1.5 s, then goes back to its
// spawner; the coins count as coins. Touching it again while it opens changes nothing.
TEST_F(ArenaWorld, OpenedChestRingsItselfWithCoins) {
    const Vec3 at{30, -20, 0};
    engine::GameObject* chest = chests->Spawn(at, 0, 0);
    auto* manager = chest->GetComponent<game::ChestManager>();
    manager->coinCount = 10;
    Step();

    manager->Trigger();
    manager->Trigger();
    EXPECT_TRUE(manager->IsOpened());
    EXPECT_EQ(manager->chestRenderer->sprite, manager->chest_state[1]);

    Step(45);  // 0.75 s: halfway
    const float half = DistanceXY(manager->particle[0]->transform().position(), at);
    EXPECT_NEAR(half, DistanceXY(manager->pos[0], at) * 0.5f, 0.6f);
    EXPECT_EQ(coins->utilCount, 0);

    Step(50);
    EXPECT_FALSE(chest->activeSelf());
    EXPECT_EQ(chests->ChestCount, 0);
    EXPECT_EQ(coins->utilCount, 10);
    std::vector<engine::GameObject*> live;
    world.FindAllWithTag("Coin", live);
    ASSERT_EQ(live.size(), 10u);
    for (engine::GameObject* c : live) {
        const float d = DistanceXY(c->transform().position(), at);
        EXPECT_GE(d, 16 - 1e-3f);
        EXPECT_LE(d, 39 + 1e-3f);
        EXPECT_FALSE(c->GetComponent<game::ItemManager>()->bling->gameObject()->activeSelf());
    }

    // Reused from the pool, the chest is closed again with its flying coins put away.
    Step();
    engine::GameObject* again = chests->Spawn({-30, 20, 0}, 0, 0);
    EXPECT_EQ(again, chest);
    EXPECT_FALSE(manager->IsOpened());
    EXPECT_EQ(manager->chestRenderer->sprite, manager->chest_state[0]);
    EXPECT_FALSE(manager->particle[0]->activeSelf());
}

TEST_F(ArenaWorld, ChestReleasesAtMostTwentyCoins) {
    engine::GameObject* chest = chests->Spawn({0, 30, 0}, 0, 0);
    auto* manager = chest->GetComponent<game::ChestManager>();
    manager->coinCount = 25;
    manager->Trigger();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "coinCount"), 1);
    Step(100);
    EXPECT_EQ(coins->utilCount, game::ChestManager::kMaxCoins);
}

}  // namespace
}  // namespace arena_test
