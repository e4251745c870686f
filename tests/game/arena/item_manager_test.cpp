#include <algorithm>
#include <cmath>
#include <functional>

#include "arena_test_world.h"

namespace arena_test {
namespace {

using engine::Vec3;

// Every kind of item farther than 40 units from the player's head goes back to its own spawner
// at the next 60-frame check; one at exactly 40 stays.
TEST_F(ArenaWorld, FarItemsAreRemovedAtTheSixtyFrameCheck) {
    PlaceHead({3, 4, 0}, 0);
    struct Case {
        const char* kind;
        std::function<engine::GameObject*(Vec3)> spawn;
        std::function<int()> count;
    };
    const Case cases[] = {
        {"food", [&](Vec3 p) { return food->Spawn(p, 10, 0); }, [&] { return food->activeFoodCount; }},
        {"coin", [&](Vec3 p) { return coins->Spawn(p, 0, 0); }, [&] { return coins->utilCount; }},
        {"power-up", [&](Vec3 p) { return utils->Spawn(p, 0, 0); }, [&] { return utils->utilCount; }},
        {"chest", [&](Vec3 p) { return chests->Spawn(p, 0, 0); }, [&] { return chests->ChestCount; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        StepToMultiple(60);
        engine::GameObject* far = c.spawn({3 - 40.5f, 4, 0});   // behind the player
        engine::GameObject* edge = c.spawn({3, 4 + 40.0f, 0});  // exactly 40
        ASSERT_NE(far, nullptr);
        ASSERT_NE(edge, nullptr);
        ASSERT_EQ(c.count(), 2);

        StepToBefore(60);
        EXPECT_TRUE(far->activeSelf()) << "checked before the 60th frame";
        Step();
        EXPECT_FALSE(far->activeSelf());
        EXPECT_TRUE(edge->activeSelf());
        EXPECT_EQ(c.count(), 1);
        edge->GetComponent<game::ItemManager>()->itemSpawner()->Despawn(edge);
        ASSERT_EQ(c.count(), 0);
    }
}

// After a far power-up item is removed the spawner can place a new one ahead of the player.
TEST_F(ArenaWorld, FarPowerUpMakesRoomForANewOneAhead) {
    utils->utilCountBound = 1;
    utils->autoSpawn = true;
    PlaceHead({0, 0, 0}, 0);
    engine::GameObject* behind = utils->Spawn({0, -45, 0}, 0, 0);
    StepToMultiple(60);
    EXPECT_FALSE(behind->activeSelf());
    EXPECT_EQ(utils->utilCount, 0);
    StepToMultiple(300);
    ASSERT_EQ(utils->utilCount, 1);
    bool ahead = false;
    for (const char* tag : {"Speed", "Magnet", "Zoom", "x2"}) {
        std::vector<engine::GameObject*> found;
        world.FindAllWithTag(tag, found);
        for (engine::GameObject* o : found)
            if (o->activeInHierarchy() && o->transform().position().y >= 20 * std::cos(75 * engine::kDeg2Rad) - 1e-3f)
                ahead = true;
    }
    EXPECT_TRUE(ahead);
}

TEST_F(ArenaWorld, ItemsFindTheirSpawnerByTag) {
    const std::pair<engine::GameObject*, game::ItemSpawner*> cases[] = {
        {food->Spawn({1, 1, 0}, 10, 0), food},
        {coins->Spawn({2, 2, 0}, 0, 0), coins},
        {utils->Spawn({3, 3, 0}, 0, 0), utils},
        {chests->Spawn({9, 9, 0}, 0, 0), chests},
    };
    for (const auto& [item, spawner] : cases) {
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetComponent<game::ItemManager>()->itemSpawner(), spawner) << item->tag;
    }
}

// Treasure-corpse coins grow from nothing over 0.3 s, then wobble (squash and stretch keep the
// area), and they show their sparkle.
TEST_F(ArenaWorld, DroppedCoinsGrowFromNothingThenWobble) {
    engine::GameObject* coin = coins->SpawnAndScale({6, 6, 0}, 0, 4);
    auto* item = coin->GetComponent<game::ItemManager>();
    EXPECT_FLOAT_EQ(coin->transform().localScale().x, 0.0f);
    EXPECT_TRUE(item->bling->gameObject()->activeSelf());
    EXPECT_EQ(item->sprite->sortingOrder, 4);

    Step(9);  // 0.15 s
    EXPECT_NEAR(coin->transform().localScale().x, 0.5f, 0.07f);
    EXPECT_FLOAT_EQ(coin->transform().localScale().x, coin->transform().localScale().y);

    Step(20);
    const Vec3 s = coin->transform().localScale();
    EXPECT_NEAR(s.x, 1.0f, 0.051f);
    EXPECT_NEAR(s.x * s.y, 1.0f, 1e-4f);

    // Back in the pool and out again: full size, no sparkle, no leftover growth.
    coins->Despawn(coin);
    Step();
    engine::GameObject* again = coins->Spawn({7, 7, 0}, 0, 0);
    EXPECT_EQ(again, coin);
    EXPECT_FALSE(item->bling->gameObject()->activeSelf());
    EXPECT_NEAR(again->transform().localScale().x, 1.0f, 0.051f);
}

// A coin's picture flips and a power-up's turns with a breathing glow; the item itself, whose
// collider the heads touch, never turns.
TEST_F(ArenaWorld, CoinAndPowerUpPicturesAnimateWhileTheItemStaysPut) {
    engine::GameObject* coin = coins->Spawn({6, 6, 0}, 0, 0);
    engine::GameObject* powerUp = utils->Spawn({-6, 6, 0}, 0, 0);
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(powerUp, nullptr);
    engine::SpriteRenderer* coinPicture = coin->GetComponent<game::ItemManager>()->sprite.Get();
    engine::SpriteRenderer* powerUpPicture = powerUp->GetComponent<game::ItemManager>()->sprite.Get();
    ASSERT_NE(coinPicture, nullptr);
    ASSERT_NE(powerUpPicture, nullptr);

    float lowest = 10, highest = -10;
    for (int i = 0; i < 90; ++i) {
        Step();
        lowest = std::min(lowest, powerUpPicture->emission);
        highest = std::max(highest, powerUpPicture->emission);
    }
    // 1.5 s: 150 degrees of flip for the coin, 180 for the power-up.
    auto widthOnScreen = [](engine::SpriteRenderer* r) { return (r->transform().rotation() * Vec3{1, 0, 0}).x; };
    EXPECT_NEAR(widthOnScreen(coinPicture), std::cos(150 * engine::kDeg2Rad), 0.02f);
    EXPECT_NEAR(widthOnScreen(powerUpPicture), -1.0f, 0.02f);
    EXPECT_NEAR(lowest, 0.15f, 0.011f);
    EXPECT_NEAR(highest, 0.55f, 0.011f);
    for (engine::GameObject* item : {coin, powerUp}) {
        const engine::Quat q = item->transform().rotation();
        EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-6f) << item->name;
    }
}

}  // namespace
}  // namespace arena_test
