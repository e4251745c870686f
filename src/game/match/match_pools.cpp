/*
 * Works out how many pooled objects a match needs and builds them ahead of play. ArenaPoolBudget
 * turns the bot count and food bound into amounts, which both ways of filling share.
 * PrewarmArenaPools reserves everything in one go for a single known food set, while
 * ArenaPoolPrewarmer lists targets for all sets and works through them in time-limited steps.
 */
#include "game/match/match_pools.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/world.h"
#include "game/arena/arena_paths.h"
#include "game/worm/worm_template.h"

namespace game {

ArenaPoolBudget ArenaPoolBudget::For(int botCount, int foodAmountBound) {
    // Negative counts are taken as 0, so a match without bots still gets the segments of the
    // player's worm.
    const int bots = std::max(0, botCount);
    const int food = std::max(0, foodAmountBound) + bots * kCorpseFoodPerBot;
    ArenaPoolBudget budget;
    // Rounds up so that the pieces together cover the whole amount: 10 items over 4 pieces give
    // (10 + 3) / 4 = 3 each, where plain division would give 2 and fall short.
    budget.foodPerPiece = (food + arena_paths::kFoodPerSet - 1) / arena_paths::kFoodPerSet;
    budget.segments = (bots + 1) * kSegmentsPerWorm;  // the player's worm too
    return budget;
}

// StartGameplay calls this before it spawns anything, so the match's first draws already see the
// reordered pools.
void StartPoolsInCanonicalOrder(engine::World& world) { world.pool().PutFreeInCreationOrder(); }

namespace {
// Objects a prewarm step makes before it looks at the clock again.
constexpr int kObjectsPerCheck = 4;
}  // namespace

void PrewarmArenaPools(engine::World& world, int foodSet, int botCount, int foodAmountBound) {
    // The set picks the template paths below, so an index out of range is replaced before any path
    // is made.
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

ArenaPoolPrewarmer::ArenaPoolPrewarmer(int botCount, int foodAmountBound) {
    const ArenaPoolBudget budget = ArenaPoolBudget::For(botCount, foodAmountBound);
    // The body segments first: every match needs them, whichever food it draws.
    targets_.emplace_back(std::string(WormTemplates::kMass), budget.segments);
    targets_.emplace_back(std::string(arena_paths::kCoin), ArenaPoolBudget::kCoins);
    for (std::string_view item : {arena_paths::kSpeed, arena_paths::kMagnet, arena_paths::kZoom, arena_paths::kX2})
        targets_.emplace_back(std::string(item), ArenaPoolBudget::kEachPowerUp);
    targets_.emplace_back(std::string(arena_paths::kChest), ArenaPoolBudget::kChests);
    // The set is not a parameter here, so every set gets the full amount per piece; this makes the
    // list larger than what PrewarmArenaPools reserves for one set.
    for (int set = 0; set < arena_paths::kFoodSets; ++set)
        for (int piece = 0; piece < arena_paths::kFoodPerSet; ++piece)
            targets_.emplace_back(arena_paths::Food(set, piece), budget.foodPerPiece);
}

// Sums the full targets, whatever the pools hold already, so the figure does not shrink as Step
// advances.
int ArenaPoolPrewarmer::Total() const {
    int total = 0;
    for (const auto& [path, count] : targets_) total += count;
    return total;
}

// Picks up at next_, where the previous call stopped. The time limit is tested only after a batch,
// so even a zero budget builds something while work is left, and a call can overrun by one batch.
bool ArenaPoolPrewarmer::Step(engine::World& world, std::chrono::steady_clock::duration budget) {
    const auto start = std::chrono::steady_clock::now();
    engine::ObjectPool& pool = world.pool();
    while (next_ < targets_.size()) {
        const auto& [path, total] = targets_[next_];
        const int have = pool.CountHeld(path);
        if (have >= total) {
            ++next_;
            continue;
        }
        // Reserve is given the size to reach, not the number to add: towards a target of 10 an
        // empty pool goes to 4, 8, then 10.
        pool.Reserve(path, std::min(total, have + kObjectsPerCheck));
        // A pool that did not grow never will reach its target; without moving on, the loop would
        // retry the same path and the targets after it would get no turn.
        if (pool.CountHeld(path) <= have) {
            engine::Log::Warning("ArenaPoolPrewarmer: the template " + path + " builds nothing; its pool is left out");
            ++next_;
            continue;
        }
        if (std::chrono::steady_clock::now() - start >= budget) break;
    }
    return Done();
}

}  // namespace game
