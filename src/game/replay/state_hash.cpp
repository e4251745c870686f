/*
 * Folds the state of a running match into one 64-bit FNV hash. The generator's state and the clock
 * go in first, then the player's worm, then the worms found under the match's bot object. Values
 * are mixed in a fixed sequence, so reordering the calls changes the result even when the world is
 * the same.
 */
#include "game/replay/state_hash.h"

#include <bit>

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/replay/replay_format.h"
#include "engine/world.h"
#include "game/core/level_manager.h"
#include "game/core/match_controller.h"
#include "game/worm/mass_manager.h"
#include "game/worm/worm_manager.h"

namespace game::replay {

namespace {

void AddWorm(engine::replay::Fnv64& h, const WormManager& worm) {
    const engine::Transform* head = worm.Head();
    if (!head || !worm.gameObject()->activeInHierarchy()) return;
    const engine::Vec3 p = head->position();
    // The raw bits of the floats are hashed, not rounded values, so a drift in the last digit
    // already counts.
    h.AddValue(std::bit_cast<std::uint32_t>(p.x));
    h.AddValue(std::bit_cast<std::uint32_t>(p.y));
    h.AddValue(std::bit_cast<std::uint32_t>(head->ZAngle()));
    // -1 stands for a worm without a mass manager, which keeps it apart from one of length 0.
    h.AddValue(worm.massManager ? worm.massManager->massCount : -1);
    h.AddValue(static_cast<std::uint8_t>(worm.IsMad));
    h.AddValue(worm.WormStatistic.Score());
}

}  // namespace

std::uint64_t WorldStateHash() {
    engine::replay::Fnv64 h;
    h.AddValue(engine::Random::Generator().State());
    h.AddValue(engine::Time::FrameCount());
    h.AddValue(std::bit_cast<std::uint64_t>(engine::Time::GameTime()));
    const LevelManager* level = LevelManager::SharedInstance();
    const MatchController* match = level ? level->GetGameplayManager() : nullptr;
    // With no match running the hash covers just the generator and the clock.
    if (!match) return h.value;
    if (const WormManager* player = match->playerManager.Get()) AddWorm(h, *player);
    // The bots sit right under the bots' object, or (Coop) under a team's object there.
    const engine::GameObject* bots = match->botParent.Get();
    if (!bots || !bots->activeInHierarchy()) return h.value;
    for (const engine::Transform* child : bots->transform().children()) {
        if (const WormManager* worm = child->gameObject()->GetComponent<WormManager>()) {
            AddWorm(h, *worm);
            continue;
        }
        for (const engine::Transform* grandchild : child->children())
            if (const WormManager* worm = grandchild->gameObject()->GetComponent<WormManager>()) AddWorm(h, *worm);
    }
    return h.value;
}

}  // namespace game::replay
