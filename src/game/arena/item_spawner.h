#pragma once
// ItemSpawner: what every arena spawner (food, coins, power-up items, chests) offers, so that an
// item can hand itself back to whoever placed it and a head can eat anything the same way.

#include "engine/game_object.h"
#include "engine/math.h"

namespace game {

class ItemSpawner {
public:
    virtual ~ItemSpawner() = default;

    // Places one item where the spawner's own rule says (ahead of the player).
    virtual void Spawn() = 0;
    // Places one item at `pos` worth `scorePrice`; `sortLayer` is the sorting order some kinds
    // give their picture. Returns the item, or null when its template is missing.
    virtual engine::GameObject* Spawn(engine::Vec3 pos, int scorePrice, int sortLayer) = 0;
    // Removes a live item (back to the pool). Items this spawner does not hold are ignored, so a
    // piece eaten twice in one step is only counted once.
    virtual void Despawn(engine::GameObject* obj) = 0;

    // The player's head the spawner places around; null while there is no player worm.
    virtual engine::Transform* PlayerHead() = 0;
};

}  // namespace game
