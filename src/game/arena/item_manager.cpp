/*
 * Hands arena items back to their spawner once the player has left them behind, and animates their
 * scale. The distance check asks the spawner for the head and lets that same spawner remove the
 * item. Growing and wobbling share one handle, effect_, so starting either stops the one before.
 */
#include "game/arena/item_manager.h"

#include <cmath>

#include "engine/world.h"
#include "game/arena/chest_spawner.h"
#include "game/arena/coin_spawner.h"
#include "game/arena/food_spawner.h"
#include "game/arena/util_spawner.h"
#include "game/data/helper.h"

namespace game {

ItemSpawner* ItemManager::itemSpawner() const {
    const std::string& tag = gameObject()->tag;
    if (tag == Helper::TagFood) return FoodSpawner::SharedInstance();
    if (tag == Helper::TagCoin) return CoinSpawner::SharedInstance();
    if (tag == Helper::TagChest) return ChestSpawner::SharedInstance();
    return UtilSpawner::SharedInstance();
}

void ItemManager::Update() {
    // Frames of game time: a paused game moves no item.
    if (engine::Time::DeltaTime() <= 0 || engine::Time::FrameCount() % kFarCheckFrames != 0) return;
    ItemSpawner* spawner = itemSpawner();
    if (!spawner) return;
    engine::Transform* head = spawner->PlayerHead();
    if (!head) return;
    playerTransform = head->gameObject();
    const engine::Vec3 a = head->position();
    const engine::Vec3 b = transform().position();
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    // Squares are compared, so no root is needed, and z plays no part. An offset of 24 by 32 gives
    // 1600, not above 40 squared, and the item stays; 24 by 33 gives 1665 and it goes.
    if (dx * dx + dy * dy > kFarDistance * kFarDistance) spawner->Despawn(gameObject());
}

void ItemManager::OnDisable() {
    // Deactivation has already ended the routines; a reused item starts at its own size.
    effect_ = {};
    transform().SetLocalScale(engine::Vec3::One());
}

void ItemManager::SetEnableBling(bool active) {
    if (engine::SpriteRenderer* b = bling.Get()) b->gameObject()->SetActive(active);
}

void ItemManager::StopEffects() {
    if (effect_) StopCoroutine(effect_);
    effect_ = {};
    transform().SetLocalScale(engine::Vec3::One());
}

void ItemManager::ScaleFromZero(float duration) {
    if (!gameObject()->activeInHierarchy()) return;
    if (effect_) StopCoroutine(effect_);
    effect_ = StartCoroutine(IEScaleFromZero(duration));
}

void ItemManager::StartFloating() {
    if (!gameObject()->activeInHierarchy()) return;
    if (effect_) StopCoroutine(effect_);
    effect_ = StartCoroutine(IEFloating());
}

engine::Routine ItemManager::IEScaleFromZero(float duration) {
    float t = 0;
    transform().SetLocalScale({0, 0, 0});
    if (duration > 0) {
        // Leaving at t >= duration keeps s below 1; the exact full size is set after the loop.
        // With a duration of 0.5, t = 0.2 gives scale 0.4. A duration of zero or less never
        // reaches the division.
        for (;;) {
            co_await engine::NextFrame();
            t += engine::Time::DeltaTime();
            if (t >= duration) break;
            const float s = t / duration;
            transform().SetLocalScale({s, s, s});
        }
    }
    transform().SetLocalScale(engine::Vec3::One());
    // The wobble carries on as this routine's tail, so one handle stops both.
    co_await IEFloating();
}

engine::Routine ItemManager::IEFloating() {
    for (;;) {
        // s swings between 0.95 and 1.05 and y takes 1/s, so the area stays constant: 0.95 wide is
        // about 1.053 high. The phase comes from the shared game clock, so wobbling items move in
        // step.
        const float s = 1.0f - 0.05f * std::sin(15.0f * static_cast<float>(engine::Time::GameTime()));
        transform().SetLocalScale({s, 1.0f / s, 1.0f});
        co_await engine::NextFrame();
    }
}

}  // namespace game
