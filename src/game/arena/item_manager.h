#pragma once
// ItemManager: the component on every arena item (food, coin, power-up item, chest).
//
// It knows its spawner by its tag ("Food" → FoodSpawner, "Coin" → CoinSpawner, "Chest" →
// ChestSpawner, anything else → UtilSpawner), asked afresh each time so an item reused from the
// pool in a later level never talks to a spawner of the level before. Every 60th frame an item
// more than 40 units from the player's head is handed back to its spawner. It also carries the
// small looks the spawners ask for: the sparkle child, growing from nothing, and the
// squash-and-stretch wobble of coins.

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/routine.h"

namespace game {

class ItemSpawner;

class ItemManager : public engine::Component {
public:
    static constexpr int kFarCheckFrames = 60;
    static constexpr float kFarDistance = 40.0f;

    // The player's head, fetched from the spawner at each distance check.
    engine::Handle<engine::GameObject> playerTransform;
    // The item's picture; the spawners set its sorting order for corpse food and coins.
    engine::Handle<engine::SpriteRenderer> sprite;
    // The sparkle child, shown only on corpse food and dropped coins.
    engine::Handle<engine::SpriteRenderer> bling;
    // Score given when eaten; set by the spawner or left at the template's value.
    int scorePrice = 10;

    // The spawner that owns this item, by tag (null when that spawner does not exist).
    ItemSpawner* itemSpawner() const;

    void Update() override;
    void OnDisable() override;

    void SetEnableBling(bool active);
    // Grows the item from nothing to full size over `duration` seconds, then wobbles.
    void ScaleFromZero(float duration);
    // The endless squash-and-stretch wobble (restarted, never doubled).
    void StartFloating();
    // Stops growing and wobbling and puts the scale back to 1.
    void StopEffects();

private:
    engine::Routine IEScaleFromZero(float duration);
    engine::Routine IEFloating();
    engine::RoutineHandle effect_;
};

}  // namespace game
