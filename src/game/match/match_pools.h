#pragma once
// The pools of a match, filled when it starts so that a running match builds nothing until it
// outgrows its budget: the arena's items (game/arena/arena_paths.h) and the worms' body segments
// (game/worm/worm_template.h).
//
//   game::PrewarmArenaPools(world, food->type, botCount, food->foodAmountBound);

#include <chrono>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace game {

// A match's pool budget, from its bot count: the food of the arena plus the corpses a crowd
// leaves (spread over the nine pieces of a set), every worm's body at a typical patrol length,
// coins, power-up items and chests.
struct ArenaPoolBudget {
    static constexpr int kCorpseFoodPerBot = 8;
    static constexpr int kSegmentsPerWorm = 100;
    static constexpr int kCoins = 24;
    static constexpr int kEachPowerUp = 2;
    static constexpr int kChests = 4;

    int foodPerPiece = 0;
    int segments = 0;

    static ArenaPoolBudget For(int botCount, int foodAmountBound);
};

// The match's canonical start, before anything of it is spawned: the pools hand out their ready
// instances in the order they were made, listed for callbacks afresh, whatever earlier matches
// did with them, so that a replay (a new run) plays the match the same way.
void StartPoolsInCanonicalOrder(engine::World& world);

// Fills the pools to the match's budget when it starts, so a running match builds nothing until
// it outgrows the budget.
void PrewarmArenaPools(engine::World& world, int foodSet, int botCount, int foodAmountBound);

// The pools of the busiest match any level holds, for every food set a match may draw, filled a
// few objects at a time while the loading screen shows: the match that starts later takes its
// food, coins, items and body segments from them and builds none of its own.
class ArenaPoolPrewarmer {
public:
    ArenaPoolPrewarmer(int botCount, int foodAmountBound);
    // Makes pooled objects until `budget` is spent (a handful at least); true once every pool is
    // at its budget.
    bool Step(engine::World& world, std::chrono::steady_clock::duration budget);
    bool Done() const { return next_ >= targets_.size(); }
    // Objects the pools are to hold in all.
    int Total() const;

private:
    std::vector<std::pair<std::string, int>> targets_;  // template path, objects the pool holds
    std::size_t next_ = 0;
};

}  // namespace game
