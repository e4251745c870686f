/*
 * Runs a chest from contact to coins. Enabling it restores the closed look; Trigger then fixes the
 * landing points in pos and starts Spawn, which moves the coin pictures there over several frames.
 * Real coins appear only after the flight, and handing the chest back is the last step. Trigger
 * and Spawn each ask ReleasedCoins for the count, so coinCount and particle must not change during
 * a flight.
 */
#include "game/arena/chest_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/arena/arena_placement.h"
#include "game/arena/chest_spawner.h"
#include "game/arena/coin_spawner.h"
#include "game/arena/item_manager.h"

namespace game {

void ChestManager::OnEnable() { ResetLook(); }

void ChestManager::ResetLook() {
    opened_ = false;
    if (engine::SpriteRenderer* sr = chestRenderer.Get(); sr && !chest_state.empty()) sr->sprite = chest_state[0];
    // The last flight leaves the pictures moved and turned, so a reused chest has to reset both.
    for (const auto& h : particle) {
        if (engine::GameObject* p = h.Get()) {
            p->SetActive(false);
            p->transform().SetLocalPosition({0, 0, 0});
            p->transform().SetLocalRotation(engine::Quat::Identity());
        }
    }
}

int ChestManager::ReleasedCoins() const {
    // The cap at kMaxCoins keeps indexes inside pos, and the cap at the picture count keeps them
    // inside particle: coinCount 30 with 12 pictures gives 12, and a negative count gives 0.
    return std::clamp(coinCount, 0, std::min(kMaxCoins, static_cast<int>(particle.size())));
}

void ChestManager::Trigger() {
    // One opening per chest: the flight is already under way.
    if (opened_) return;
    opened_ = true;
    if (coinCount > kMaxCoins || coinCount > static_cast<int>(particle.size()))
        engine::Log::Warning("Chest coinCount " + std::to_string(coinCount) + " is more than it can release; " +
                             std::to_string(ReleasedCoins()) + " coins are used");

    if (engine::SpriteRenderer* sr = chestRenderer.Get(); sr && chest_state.size() > 1) sr->sprite = chest_state[1];
    if (engine::ParticleSystem* ps = burst.Get()) ps->Play();

    const engine::Vec3 c = transform().position();
    const int n = ReleasedCoins();
    for (int i = 0; i < n; ++i) {
        engine::Vec3 p = c;
        // A bounded search: after the last try the coin lands where the last draw put it.
        for (int tryIndex = 0; tryIndex < kLandingTries; ++tryIndex) {
            const int angle = engine::Random::Range(-180, 180);
            const int k = engine::Random::Range(kNearest, kFarthest);
            p = c + (engine::Quat::FromZAngle(static_cast<float>(angle)) * engine::Vec3::Up()) * static_cast<float>(k);
            if (!arena::Occupied(p, kLandingClearRadius)) break;
        }
        pos[static_cast<std::size_t>(i)] = p;
        if (engine::GameObject* coin = particle[static_cast<std::size_t>(i)].Get()) coin->SetActive(true);
    }
    StartCoroutine(Spawn(kFlightSeconds));
}

engine::Routine ChestManager::Spawn(float duration) {
    const int n = ReleasedCoins();
    float t = 0;
    for (;;) {
        t += engine::Time::DeltaTime();
        // A duration of zero or less goes straight to f = 1 without dividing. Over 1.5 s, t = 0.6
        // gives f = 0.4.
        const float f = duration > 0 ? std::min(t / duration, 1.0f) : 1.0f;
        const engine::Vec3 c = transform().position();
        for (int i = 0; i < n; ++i) {
            engine::GameObject* coin = particle[static_cast<std::size_t>(i)].Get();
            if (!coin) continue;
            const engine::Vec3 target = pos[static_cast<std::size_t>(i)];
            coin->transform().SetPosition(c + (target - c) * f);
            // Flips about the in-plane axis across its flight.
            const engine::Vec3 axis{target.y - c.y, c.x - target.x, 0};
            // A landing point equal to the centre gives a zero axis, which has no direction to
            // normalise.
            if (axis.x != 0 || axis.y != 0)
                coin->transform().SetRotation(engine::Quat::AngleAxis(360.0f * f, axis.Normalized()));
        }
        // Tested after the move, so the pictures are drawn at f = 1 before the loop ends.
        if (t >= duration) break;
        co_await engine::NextFrame();
    }

    for (int i = 0; i < n; ++i) {
        if (engine::GameObject* coin = particle[static_cast<std::size_t>(i)].Get()) coin->SetActive(false);
        // The real coin lands even when its picture no longer exists.
        const engine::Vec3 landing = pos[static_cast<std::size_t>(i)];
        if (CoinSpawner* coins = CoinSpawner::SharedInstance()) {
            // Going through the spawner counts these coins: ten of them exceed its default bound
            // of 3 and hold back its own trickle until enough are gone.
            coins->Spawn(landing, 0, 0);
        } else if (engine::GameObject* c = world().pool().Spawn(coinPfbs, landing)) {
            if (ItemManager* item = c->GetComponent<ItemManager>()) {
                item->SetEnableBling(false);
                item->StartFloating();
            }
        }
    }
    if (ChestSpawner* chests = ChestSpawner::SharedInstance())
        chests->Despawn(gameObject());
    else
        world().pool().Despawn(gameObject());
}

}  // namespace game
