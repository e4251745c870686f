#include <algorithm>
#include <set>

#include "arena_test_world.h"
#include "engine/settings_store.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"

namespace arena_test {
namespace {

using engine::Vec3;

// The top-up runs on every 40th frame only, fills exactly the missing pieces, and places them
// 20–40 units away inside the half-disc the head faces.
TEST_F(ArenaWorld, TopUpFillsTheMissingPiecesEveryFortiethFrame) {
    food->foodAmountBound = 25;
    food->autoSpawn = true;
    PlaceHead({5, -3, 0}, 30);  // facing up-left

    StepToBefore(game::FoodSpawner::kTopUpFrames);
    EXPECT_EQ(food->activeFoodCount, 0);
    Step();
    ASSERT_EQ(food->activeFoodCount, 25);
    ASSERT_EQ(food->foodSpawned.size(), 25u);

    const Vec3 facing = engine::Quat::FromZAngle(30) * Vec3::Up();
    for (const auto& h : food->foodSpawned) {
        const Vec3 p = h->transform().position();
        const Vec3 d = p - Vec3{5, -3, 0};
        EXPECT_GE(d.Magnitude(), 20 - 1e-3f);
        EXPECT_LE(d.Magnitude(), 40 + 1e-3f);
        EXPECT_GE(Vec3::Dot(d, facing), -1e-3f) << "behind the head";
    }

    // The bound is reached: later ticks add nothing.
    StepToMultiple(40);
    EXPECT_EQ(food->activeFoodCount, 25);
}

// Corpse and boost food count toward the bound: after a big corpse the top-up waits until the
// count falls below the bound again.
TEST_F(ArenaWorld, CorpseFoodCountsTowardTheBound) {
    food->foodAmountBound = 20;
    food->autoSpawn = true;
    std::vector<engine::GameObject*> corpse;
    for (int i = 0; i < 30; ++i) corpse.push_back(food->SpawnWithBling({2.0f * i, -60, 0}, 25, 1.6f, 7));
    ASSERT_EQ(food->activeFoodCount, 30);

    auto* item = corpse[0]->GetComponent<game::ItemManager>();
    EXPECT_EQ(item->scorePrice, 25);
    EXPECT_EQ(item->sprite->sortingOrder, 7);
    EXPECT_TRUE(item->bling->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(corpse[0]->transform().localScale().x, 1.6f);

    StepToMultiple(40);
    EXPECT_EQ(food->activeFoodCount, 30) << "no top-up above the bound";

    for (int i = 0; i < 15; ++i) food->Despawn(corpse[static_cast<std::size_t>(i)]);
    EXPECT_EQ(food->activeFoodCount, 15);
    StepToMultiple(40);
    EXPECT_EQ(food->activeFoodCount, 20);
}

// Near the edge the candidates beyond the playable square are dropped, not drawn again: a head
// facing the wall gets only a few pieces per tick, one facing the middle gets them all.
TEST_F(ArenaWorld, TopUpDropsCandidatesOutsideTheArena) {
    level->mapSize = 100;  // playable square |x|, |y| <= 49
    food->foodAmountBound = 40;
    food->autoSpawn = true;

    PlaceHead({0, 45, 0}, 0);  // facing the top wall, 4 units away
    StepToMultiple(40);
    const int towardWall = food->activeFoodCount;
    EXPECT_LT(towardWall, 10);
    for (const auto& h : food->foodSpawned) {
        const Vec3 p = h->transform().position();
        EXPECT_LE(std::abs(p.x), 49.0f);
        EXPECT_LE(std::abs(p.y), 49.0f);
    }

    PlaceHead({0, 45, 0}, 180);  // facing the middle: every candidate is inside
    StepToMultiple(40);
    EXPECT_EQ(food->activeFoodCount, 40);
}

// The start fill: the chosen set, a disc 8–30 units around the head, no two pieces on top of
// each other, and nothing beyond the walls of a small arena.
TEST_F(ArenaWorld, StartFillStaysInsideASmallArenaAndApart) {
    level->mapSize = 40;  // the 30-unit disc reaches past the walls
    food->foodAmountBound = 60;
    food->SpawnAtStart();
    EXPECT_EQ(food->type, 0) << "no stored choice: the first level load plays set 0";
    ASSERT_GT(food->activeFoodCount, 50);

    std::vector<Vec3> points;
    for (const auto& h : food->foodSpawned) {
        const Vec3 p = h->transform().position();
        EXPECT_EQ(h->templatePath().rfind("Arena/Food/0/", 0), 0u) << h->templatePath();
        EXPECT_GE(p.Magnitude(), 8 - 1e-3f);
        EXPECT_LE(p.Magnitude(), 30 + 1e-3f);
        EXPECT_LE(std::abs(p.x), 19.0f);
        EXPECT_LE(std::abs(p.y), 19.0f);
        points.push_back(p);
    }
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t j = i + 1; j < points.size(); ++j) EXPECT_GT(DistanceXY(points[i], points[j]), 0.8f);
}

TEST(FoodSetChoice, StoredChoiceOrRotationByLevelLoads) {
    struct Case {
        int stored, playTimes, expected;
    };
    const Case cases[] = {
        {3, 1, 0}, {3, 2, 1}, {3, 3, 2}, {3, 4, 0},  // rotate with each level load
        {0, 5, 0}, {1, 1, 1}, {2, 9, 2},             // a chosen set stays
        {7, 2, 1},                                   // any value above 2 rotates
        {3, 0, 0},                                   // before the first load counts as the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::FoodSpawner::ChooseFoodSet(c.stored, c.playTimes), c.expected)
            << "stored " << c.stored << ", load " << c.playTimes;

    engine::LogCapture log;
    EXPECT_EQ(game::FoodSpawner::ChooseFoodSet(-4, 2), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "food set"), 1);
}

// The match start reads the player's choice and the level loads from the game manager.
TEST_F(ArenaWorld, StartFillRotatesTheSetsAcrossLevelLoads) {
    auto store = engine::MakeMemorySettingsStore();
    engine::Prefs::SetStore(store.get());
    auto* gm = world.CreateGameObject("GameManager")->AddComponent<game::GameManager>();
    Step();
    gm->PlayerDataManager().SetFood(3);
    food->foodAmountBound = 9;
    const int expected[] = {0, 1, 2, 0};
    for (int load = 1; load <= 4; ++load) {
        gm->playTimes = load;
        food->SpawnAtStart();
        EXPECT_EQ(food->type, expected[load - 1]);
        const std::string prefix = "Arena/Food/" + std::to_string(expected[load - 1]) + "/";
        EXPECT_EQ(food->foodSpawned.back()->templatePath().rfind(prefix, 0), 0u);
        while (!food->foodSpawned.empty()) food->Despawn(food->foodSpawned.back().Get());
    }
    world.Destroy(gm->gameObject());
    Step();
    engine::Prefs::SetStore(nullptr);
}

// Pieces go back to the pool and come out again; a piece eaten twice in one step is counted once,
// and a reused piece shows no trace of its last life.
TEST_F(ArenaWorld, DespawnedPiecesAreReusedClean) {
    engine::GameObject* a = food->SpawnWithBling({10, 10, 0}, 40, 2.0f, 3);
    ASSERT_NE(a, nullptr);
    food->Despawn(a);
    food->Despawn(a);
    EXPECT_EQ(food->activeFoodCount, 0);
    EXPECT_TRUE(food->foodSpawned.empty());
    EXPECT_FALSE(a->activeSelf());
    Step();  // returned to the pool at the end of the frame

    const std::string path = a->templatePath();
    // The pool grows in chunks, so it may hold unused pieces of this template already; reusing
    // the returned one must make none.
    const int heldBefore = world.pool().CountLive(path) + world.pool().CountFree(path);
    std::set<engine::GameObject*> seen;
    for (int i = 0; i < 40 && !seen.count(a); ++i) {
        engine::GameObject* b = food->Spawn({-10, 10, 0}, 10, 0);
        seen.insert(b);
    }
    ASSERT_TRUE(seen.count(a)) << "the returned piece was never reused";
    auto* item = a->GetComponent<game::ItemManager>();
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(item->scorePrice, 10);
    EXPECT_FALSE(item->bling->gameObject()->activeSelf());
    EXPECT_EQ(item->sprite->sortingOrder, 0);
    EXPECT_FLOAT_EQ(a->transform().localScale().x, 1.0f);
    EXPECT_FALSE(a->GetComponent<game::FoodMove>()->IsTrigger);
    EXPECT_EQ(std::count_if(seen.begin(), seen.end(), [&](engine::GameObject* o) { return o->templatePath() == path; }), 1)
        << "the first piece of that template was the returned one";
    EXPECT_EQ(world.pool().CountLive(path) + world.pool().CountFree(path), heldBefore);
}

// When the level goes, its food goes back to the pool hidden; the next level's spawner reuses
// those pieces, and they answer to the new spawner, not the gone one.
TEST_F(ArenaWorld, PiecesOutliveTheirLevelInThePool) {
    food->foodAmountBound = 12;
    food->SpawnAtStart();
    std::vector<engine::GameObject*> pieces;
    for (const auto& h : food->foodSpawned) pieces.push_back(h.Get());
    ASSERT_EQ(pieces.size(), 12u);

    world.Destroy(spawners);
    Step();
    EXPECT_EQ(game::FoodSpawner::SharedInstance(), nullptr);
    for (engine::GameObject* p : pieces) EXPECT_FALSE(p->activeSelf());

    game::BuildArenaSpawners(world, nullptr);
    game::FoodSpawner* next = game::FoodSpawner::SharedInstance();
    ASSERT_NE(next, nullptr);
    next->foodAmountBound = 12;
    next->SpawnAtStart();
    int reused = 0;
    for (const auto& h : next->foodSpawned) {
        if (std::find(pieces.begin(), pieces.end(), h.Get()) != pieces.end()) ++reused;
        EXPECT_EQ(h->GetComponent<game::ItemManager>()->itemSpawner(), next);
    }
    EXPECT_GT(reused, 0);
    EXPECT_EQ(next->activeFoodCount, 12);
}

// A second spawner in the same level removes itself and leaves the first one's food alone.
TEST_F(ArenaWorld, ASecondFoodSpawnerRemovesItself) {
    food->Spawn({10, 10, 0}, 10, 0);
    engine::GameObject* extra = world.CreateGameObject("Extra");
    extra->AddComponent<game::FoodSpawner>();
    Step();
    EXPECT_EQ(game::FoodSpawner::SharedInstance(), food);
    EXPECT_EQ(food->activeFoodCount, 1);
    EXPECT_TRUE(food->foodSpawned[0]->activeSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "second FoodSpawner"), 1);
}

}  // namespace
}  // namespace arena_test
