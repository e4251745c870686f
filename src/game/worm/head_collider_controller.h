#pragma once
// HeadColliderController: the one place where a worm's head decides what it touched. It sits on
// segment 0 (the head) of every worm and turns trigger contacts into the worm events, in this
// order (the first rule that applies decides):
//   1. a body segment ("Mass") of another worm, not shielded: OnHitEnemy, then OnHitPlayer when
//      that body is the player's. In Coop a teammate's body (same team object) is harmless.
//   2. "Food": despawned; the player's score grows by modeMultiple × price, then
//      OnGetScore(modeMultiple × price); OnHitFood.
//   3. "Speed", "Magnet", "x2", "Zoom": despawned; the player's score grows by price, then
//      OnGetScore(price); OnHitUtil(type).
//   4. "Bound", not shielded: OnHitBound.
//   5. "Chest": opened, whoever touched it.
//   6. "Coin": despawned; for the player 5 coins, OnHitFood and 5 gold; then OnGetCoin(5).
//   7. anything else (another head included): nothing.
// Handlers run in subscription order; an invocation keeps the handler list it started with, so a
// handler that disables the worm (death) does not cut the others short.

#include <functional>
#include <string_view>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "game/data/types.h"

namespace engine {
class Collider2D;
}

namespace game {

class WormManager;

class HeadColliderController : public engine::Component {
public:
    using HitEnemyHandler = std::function<void()>;
    using HitPlayerHandler = std::function<void()>;
    using HitFoodHandler = std::function<void()>;
    using HitUtilHandler = std::function<void(BoosterType bt)>;
    using HitBoundHandler = std::function<void()>;
    using GetScoreHandler = std::function<void(int scoreAmount)>;
    using GetCoinHandler = std::function<void(int coinAmount)>;

    static constexpr int kCoinValue = 5;

    engine::Event<> OnHitEnemy;
    engine::Event<> OnHitPlayer;
    engine::Event<> OnHitFood;
    engine::Event<BoosterType> OnHitUtil;
    engine::Event<> OnHitBound;
    engine::Event<int> OnGetScore;
    engine::Event<int> OnGetCoin;

    // The worm this head belongs to (the component on the head's parent).
    engine::Handle<WormManager> wormManager;
    // Factor on the score of food: 2 in Time mode, else 1.
    int modeMultiple = 1;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

    // Reads the match's mode again (the worm controller calls it at the start of every match,
    // because the mode is chosen after the level scene, and so this head, was made).
    void RefreshMode();
    // Decides one contact with `other` (the body of OnTriggerEnter2D; tests call it directly).
    void HandleContact(engine::GameObject* other);

private:
    bool IsShielded() const;
    bool IsPlayerHead() const;
    // Adds `amount` to the player's score (not a bot's), then raises OnGetScore(amount).
    void GainScore(int amount);
    // The physics step (fixed time) in which this head died; later contacts of the same step
    // were computed where the worm no longer is and are ignored.
    double deathStep_ = -1;
};

// The power-up an item tag stands for; false for any other tag.
bool BoosterOfTag(std::string_view tag, BoosterType& out);

}  // namespace game
