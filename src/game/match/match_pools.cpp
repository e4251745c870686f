#include "game/match/match_pools.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/arena/arena_paths.h"
#include "game/worm/worm_template.h"

namespace game {

ArenaPoolBudget ArenaPoolBudget::For(int botCount, int foodAmountBound) {
    const int bots = std::max(0, botCount);
    const int food = std::max(0, foodAmountBound) + bots * kCorpseFoodPerBot;
    ArenaPoolBudget budget;
    budget.foodPerPiece = (food + arena_paths::kFoodPerSet - 1) / arena_paths::kFoodPerSet;
    budget.segments = (bots + 1) * kSegmentsPerWorm;  // the player's worm too
    return budget;
}

void StartPoolsInCanonicalOrder(engine::World& world) { world.pool().PutFreeInCreationOrder(); }

void PrewarmArenaPools(engine::World& world, int foodSet, int botCount, int foodAmountBound) {
    if (foodSet < 0 || foodSet >= arena_paths::kFoodSets) {
        engine::Log::Warning("PrewarmArenaPools: food set " + std::to_string(foodSet) + " is not valid; set 0 is used");
        foodSet = 0;
    }
    const ArenaPoolBudget budget = ArenaPoolBudget::For(botCount, foodAmountBound);
    engine::ObjectPool& pool = world.pool();
    for (int piece = 0; piece < arena_paths::kFoodPerSet; ++piece)
        pool.Reserve(arena_paths::Food(foodSet, piece), budget.foodPerPiece);
    pool.Reserve(arena_paths::kCoin, ArenaPoolBudget::kCoins);
    pool.Reserve(arena_paths::kSpeed, ArenaPoolBudget::kEachPowerUp);
    pool.Reserve(arena_paths::kMagnet, ArenaPoolBudget::kEachPowerUp);
    pool.Reserve(arena_paths::kZoom, ArenaPoolBudget::kEachPowerUp);
    pool.Reserve(arena_paths::kX2, ArenaPoolBudget::kEachPowerUp);
    pool.Reserve(arena_paths::kChest, ArenaPoolBudget::kChests);
    pool.Reserve(WormTemplates::kMass, budget.segments);
}

}  // namespace game
