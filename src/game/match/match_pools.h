#pragma once
// The pools of a match, filled when it starts so that a running match builds nothing until it
// outgrows its budget: the arena's items (game/arena/arena_paths.h) and the worms' body segments
// (game/worm/worm_template.h).
//
//   game::PrewarmArenaPools(world, food->type, botCount, food->foodAmountBound);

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

}  // namespace game
