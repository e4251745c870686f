#include "game/worm/head_collider_controller.h"

#include "engine/physics2d.h"
#include "engine/world.h"
#include "game/arena/chest_manager.h"
#include "game/arena/coin_spawner.h"
#include "game/arena/food_spawner.h"
#include "game/arena/item_manager.h"
#include "game/arena/util_spawner.h"
#include "game/core/game_manager.h"
#include "game/data/helper.h"
#include "game/data/profile.h"
#include "game/worm/worm_manager.h"

namespace game {

namespace {

constexpr std::string_view kCoinGoldSource = "coin ingame";

GameplayMode CurrentMode() {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->currentGameMode : GameplayMode::Endless;
}

int PriceOf(const engine::GameObject* item) {
    const ItemManager* im = item->GetComponent<ItemManager>();
    return im ? im->scorePrice : 0;
}

// Hands an eaten item back to its spawner; an item placed without one goes back to the pool.
void RemoveItem(ItemSpawner* spawner, engine::GameObject* item) {
    if (spawner) {
        spawner->Despawn(item);
    } else {
        item->world().pool().Despawn(item);
    }
}

}  // namespace

bool BoosterOfTag(std::string_view tag, BoosterType& out) {
    if (tag == Helper::TagSpeed)
        out = BoosterType::Speed;
    else if (tag == Helper::TagMagnet)
        out = BoosterType::Magnet;
    else if (tag == Helper::TagX2)
        out = BoosterType::Score;
    else if (tag == Helper::TagZoom)
        out = BoosterType::Zoom;
    else
        return false;
    return true;
}

void HeadColliderController::Awake() {
    // Found here rather than in Start: a contact may arrive in the fixed step before Start.
    if (engine::Transform* parent = transform().parent())
        wormManager = parent->gameObject()->GetComponent<WormManager>();
}

void HeadColliderController::Start() {
    if (!wormManager) Awake();
    RefreshMode();
}

void HeadColliderController::RefreshMode() { modeMultiple = CurrentMode() == GameplayMode::Time ? 2 : 1; }

bool HeadColliderController::IsShielded() const {
    const WormManager* worm = wormManager.Get();
    return worm && worm->IsShield;
}

bool HeadColliderController::IsPlayerHead() const {
    const engine::Transform* parent = transform().parent();
    return parent && parent->gameObject()->CompareTag(Helper::TagPlayer);
}

void HeadColliderController::GainScore(int amount) {
    // The player's score is counted before anyone hears of it: a score quest or board reads the
    // total with this meal in it, whatever order the handlers were subscribed in (the worm's own
    // come back after a quest's when it is revived). A bot's meals never raise its score.
    if (IsPlayerHead())
        if (WormManager* worm = wormManager.Get()) worm->AddScore(amount);
    OnGetScore.Invoke(amount);
}

void HeadColliderController::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other) HandleContact(other->gameObject());
}

void HeadColliderController::HandleContact(engine::GameObject* other) {
    if (!other || other->IsDestroyed()) return;
    // Contacts computed in the step this head died in were found where it no longer is.
    const engine::FrameClock& clock = world().clock();
    if (clock.inFixedStep && clock.fixedTime == deathStep_) return;
    engine::Transform* root = transform().parent();
    engine::Transform* otherParent = other->transform().parent();

    // 1. Another worm's body.
    if (other->CompareTag(Helper::TagMass) && otherParent != root && !IsShielded()) {
        if (CurrentMode() == GameplayMode::Coop) {
            // Teammates share a team object; a worm outside any team has no teammates.
            engine::Transform* ourTeam = root ? root->parent() : nullptr;
            engine::Transform* theirTeam = otherParent ? otherParent->parent() : nullptr;
            if (ourTeam && ourTeam == theirTeam) return;
        }
        deathStep_ = clock.inFixedStep ? clock.fixedTime : -1;
        OnHitEnemy.Invoke();
        if (otherParent && otherParent->gameObject()->CompareTag(Helper::TagPlayer)) OnHitPlayer.Invoke();
        return;
    }

    // An item already taken in this step (by another head) is gone.
    const bool live = other->activeInHierarchy();

    // 2. Food.
    if (other->CompareTag(Helper::TagFood)) {
        if (!live) return;
        const int price = PriceOf(other);
        RemoveItem(FoodSpawner::SharedInstance(), other);
        GainScore(modeMultiple * price);
        OnHitFood.Invoke();
        return;
    }

    // 3. Power-up items.
    BoosterType bt{};
    if (BoosterOfTag(other->tag, bt)) {
        if (!live) return;
        const int price = PriceOf(other);
        RemoveItem(UtilSpawner::SharedInstance(), other);
        GainScore(price);
        OnHitUtil.Invoke(bt);
        return;
    }

    // 4. The arena's bound.
    if (other->CompareTag(Helper::TagBound)) {
        if (IsShielded()) return;
        deathStep_ = clock.inFixedStep ? clock.fixedTime : -1;
        OnHitBound.Invoke();
        return;
    }

    // 5. A chest opens for anyone.
    if (other->CompareTag(Helper::TagChest)) {
        if (ChestManager* chest = other->GetComponent<ChestManager>()) chest->Trigger();
        return;
    }

    // 6. Coins.
    if (other->CompareTag(Helper::TagCoin)) {
        if (!live) return;
        RemoveItem(CoinSpawner::SharedInstance(), other);
        if (IsPlayerHead()) {
            if (WormManager* worm = wormManager.Get()) worm->WormStatistic.AddCoin(kCoinValue);
            OnHitFood.Invoke();
            if (GameManager* gm = GameManager::Instance()) gm->Profile().AddGold(kCoinValue, kCoinGoldSource);
        }
        OnGetCoin.Invoke(kCoinValue);
        return;
    }
    // 7. Anything else, another head included: nothing.
}

}  // namespace game
