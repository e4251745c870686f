/*
 * Fills the arena with food and keeps it topped up. SpawnAtStart picks the level's food set and
 * scatters the first pieces around the player's head; Update then replaces what is missing at a
 * fixed frame cadence. Pieces come from the pool through Spawn, and Despawn sends them back.
 * foodSpawned and activeFoodCount describe the same live pieces and must change together.
 */
#include "game/arena/food_spawner.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/arena/arena_paths.h"
#include "game/arena/arena_placement.h"
#include "game/arena/item_manager.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"

namespace game {

// The order matters: the pieces of a set lie side by side, and Spawn finds one at kFoodPerSet *
// set + piece.
FoodSpawner::FoodSpawner() {
    foodPfbs.reserve(arena_paths::kFoodSets * arena_paths::kFoodPerSet);
    for (int set = 0; set < arena_paths::kFoodSets; ++set)
        for (int piece = 0; piece < arena_paths::kFoodPerSet; ++piece)
            foodPfbs.push_back(arena_paths::Food(set, piece));
}

int FoodSpawner::ChooseFoodSet(int storedChoice, int playTimes) {
    if (storedChoice >= 0 && storedChoice < arena_paths::kFoodSets) return storedChoice;
    if (storedChoice < 0)
        engine::Log::Warning("Stored food set " + std::to_string(storedChoice) + " is not valid; the sets rotate");
    // A count of 0 or less is treated as the first load, so playTimes 0 and 1 both give set 0.
    const int loads = std::max(playTimes, 1);
    return (loads - 1) % arena_paths::kFoodSets;
}

void FoodSpawner::Update() {
    // Frames of game time: a paused game tops nothing up.
    if (!autoSpawn || engine::Time::DeltaTime() <= 0 || engine::Time::FrameCount() % kTopUpFrames != 0) return;
    // A piece destroyed outright (not returned through Despawn) no longer counts.
    const auto before = foodSpawned.size();
    foodSpawned.erase(std::remove_if(foodSpawned.begin(), foodSpawned.end(),
                                     [](const engine::Handle<engine::GameObject>& h) { return !h; }),
                      foodSpawned.end());
    // Lowers the count by the handles just dropped: if 2 of 50 pieces are gone, the count falls by
    // 2.
    activeFoodCount = std::max(0, activeFoodCount - static_cast<int>(before - foodSpawned.size()));

    // Fixed before the loop, so a piece that finds no site is left for a later tick instead of
    // being retried here. A count above the bound gives a negative number and the loop doesn't
    // run.
    const int missing = foodAmountBound - activeFoodCount;
    for (int i = 0; i < missing; ++i) Spawn();
}

void FoodSpawner::Spawn() { SpawnAhead(-90, 90, kClearRadius, kTopUpTries, 10); }

engine::GameObject* FoodSpawner::Spawn(engine::Vec3 pos, int scorePrice, int /*sortLayer*/) {
    // Integer division leaves out an incomplete set at the end of the list, so every index
    // computed below stays inside it.
    const int sets = static_cast<int>(foodPfbs.size()) / arena_paths::kFoodPerSet;
    if (sets == 0) {
        engine::Log::Error("FoodSpawner has no complete food set (" + std::to_string(foodPfbs.size()) + " templates)");
        return nullptr;
    }
    int set = type;
    if (set < 0 || set >= sets) {
        engine::Log::Warning("Food set " + std::to_string(type) + " is not configured; set 0 is used");
        // The fallback is written back to type, so the warning isn't repeated for each piece.
        set = type = 0;
    }
    const int v = engine::Random::Range(0, arena_paths::kFoodPerSet);
    const std::string& path = foodPfbs[static_cast<std::size_t>(arena_paths::kFoodPerSet * set + v)];
    engine::GameObject* food = world().pool().Spawn(path, pos, engine::Quat::Identity(), nullptr, true);
    if (!food) return nullptr;
    // A recycled piece may still have the size SpawnWithBling gave it.
    food->transform().SetLocalScale(engine::Vec3::One());
    if (ItemManager* item = food->GetComponent<ItemManager>()) item->scorePrice = scorePrice;
    foodSpawned.push_back(food);
    ++activeFoodCount;
    return food;
}

// Spawn ignores the sort layer and resets the scale to 1, so both are applied here, after it
// returns. Despawn later puts the sorting order back to 0 and turns the sparkle off, so that
// neither shows on the piece's next use.
engine::GameObject* FoodSpawner::SpawnWithBling(engine::Vec3 pos, int scorePrice, float scaleSize, int sortLayer) {
    engine::GameObject* food = Spawn(pos, scorePrice, sortLayer);
    if (!food) return nullptr;
    if (ItemManager* item = food->GetComponent<ItemManager>()) {
        if (engine::SpriteRenderer* sr = item->sprite.Get()) sr->sortingOrder = sortLayer;
        item->SetEnableBling(true);
        item->scorePrice = scorePrice;
    }
    food->transform().SetLocalScale({scaleSize, scaleSize, 1});
    return food;
}

void FoodSpawner::Despawn(engine::GameObject* foodObject) {
    if (!foodObject) return;
    // Compared by id: resolving every handle of a crowded arena's food on each bite was the
    // costliest part of a busy frame.
    const engine::Handle<engine::GameObject> wanted(foodObject);
    auto it = std::find(foodSpawned.begin(), foodSpawned.end(), wanted);
    // Not ours, or already returned (two heads in one step): nothing to count.
    if (it == foodSpawned.end()) return;
    // Removing the handle is what makes a second Despawn of the same piece return early, so the
    // count drops once per piece.
    foodSpawned.erase(it);
    if (ItemManager* item = foodObject->GetComponent<ItemManager>()) {
        item->SetEnableBling(false);
        if (engine::SpriteRenderer* sr = item->sprite.Get()) sr->sortingOrder = 0;
    }
    world().pool().Despawn(foodObject);
    activeFoodCount = std::max(0, activeFoodCount - 1);
}

void FoodSpawner::SpawnAtStart() {
    int stored = 3;
    int playTimes = 1;
    if (GameManager* gm = GameManager::Instance()) {
        stored = gm->PlayerDataManager().GetFood();
        playTimes = gm->playTimes;
    }
    // Chosen before the head is looked for, so that pieces spawned later use the right set even
    // when the first fill is skipped.
    type = ChooseFoodSet(stored, playTimes);

    engine::Transform* head = PlayerHead();
    if (!head) {
        engine::Log::Warning("FoodSpawner.SpawnAtStart: no player head to fill the arena around");
        return;
    }
    const float mapSize = arena::MapSize();
    // Each piece gets up to kStartTries sites and is skipped if none fits, so a crowded or small
    // arena may start with fewer than foodAmountBound pieces. The search can't run on without end.
    for (int n = 0; n < foodAmountBound; ++n) {
        for (int tryIndex = 0; tryIndex < kStartTries; ++tryIndex) {
            const engine::Vec3 p = arena::DrawAround(transform(), *head, -180, 180, 8.0f, 22.0f);
            // A small arena would otherwise get food beyond its walls, out of every worm's reach.
            if (!arena::InsidePlayable(p, mapSize) || arena::Occupied(p, kClearRadius)) continue;
            Spawn(p, 10, 0);
            break;
        }
    }
}

void FoodSpawner::OnDestroy() {
    LeaveServices();
    // Only the shared spawner may clear the pool paths; another instance going away must leave the
    // live food alone.
    if (!IsShared()) return;
    // The level goes: every piece goes back to the pool, hidden, ready for the next level.
    for (const std::string& path : foodPfbs) world().pool().DespawnAll(path);
    foodSpawned.clear();
    activeFoodCount = 0;
}

}  // namespace game
