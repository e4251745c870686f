#include "game/bots/bot_placement.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "content/art/wardrobe.h"
#include "engine/random.h"
#include "game/arena/arena_placement.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/data/player_data_manager.h"
#include "game/worm/worm_manager.h"

namespace game {

void BotPlacement::OnEnable() {
    if (placed_) return;
    WormManager* worm = GetComponent<WormManager>();
    if (!worm) return;
    // Set only once a worm is found, so an enable without one can be tried again later.
    placed_ = true;
    worm->Init();
    // Follows Init, whose random look would otherwise replace the team's.
    DressForCoop();
    const LevelManager* level = LevelManager::SharedInstance();
    const float mapSize = level ? level->mapSize : arena::kDefaultMapSize;
    worm->SpawnAt(PickSpawnPoint(mapSize, PlacedHeads()),
                  engine::Quat::FromZAngle(engine::Random::Range(-180.0f, 180.0f)));
}

void BotPlacement::DressForCoop() {
    const MatchController* match = nullptr;
    for (engine::Transform* t = transform().parent(); t && !match; t = t->parent())
        match = t->gameObject()->GetComponent<MatchController>();
    if (!match) return;
    int flags = content::art::kFaceCount;
    if (const GameManager* gm = GameManager::Instance())
        if (const auto& list = gm->PlayerDataManager().skinList.Flags; !list.empty())
            flags = static_cast<int>(list.size());
    const std::optional<CoopBotLook> look = match->TeamBotLook(index, flags);
    if (!look) return;
    if (WormManager* worm = GetComponent<WormManager>())
        worm->EquipWardrobe(look->skin, look->flag, look->mask, look->outline);
}

std::vector<engine::Vec3> BotPlacement::PlacedHeads() const {
    // The bots of this match are the placements under the mode's object (in Coop across both teams).
    engine::Transform* scope = transform().parent();
    while (scope && !scope->gameObject()->GetComponent<MatchController>()) scope = scope->parent();
    if (!scope) scope = transform().parent();
    std::vector<engine::Vec3> heads;
    auto take = [&](const BotPlacement* other) {
        if (other == this || !other->placed_) return;
        if (const WormManager* worm = other->GetComponent<WormManager>())
            if (const engine::Transform* head = worm->Head()) heads.push_back(head->position());
    };
    // A mode keeps its bots' roots right under its bots' object, or under a team's: only those two
    // levels are looked at. Walking every body segment of every bot made a crowded match's start
    // cost the square of its crowd.
    const MatchController* mode = scope ? scope->gameObject()->GetComponent<MatchController>() : nullptr;
    if (engine::GameObject* bots = mode ? mode->botParent.Get() : nullptr) {
        if (!bots->activeInHierarchy()) return heads;
        auto visit = [&](engine::Transform* t) {
            if (!t->gameObject()->activeInHierarchy()) return true;
            const auto* placement = t->gameObject()->GetComponent<BotPlacement>();
            if (placement) take(placement);
            return placement != nullptr;
        };
        for (engine::Transform* child : bots->transform().children())
            if (!visit(child))
                for (engine::Transform* grandchild : child->children()) visit(grandchild);
        return heads;
    }
    if (!scope) scope = transform().parent();
    if (!scope) return heads;
    std::vector<BotPlacement*> placements;
    scope->gameObject()->GetComponentsInChildren<BotPlacement>(placements, false);
    for (const BotPlacement* other : placements) take(other);
    return heads;
}

engine::Vec3 BotPlacement::PickSpawnPoint(float mapSize, const std::vector<engine::Vec3>& taken) {
    const float half = std::max(0.0f, mapSize * 0.5f - kBoundMargin);
    engine::Vec3 best{};
    float bestRoom = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < kTries; ++i) {
        const engine::Vec3 p{engine::Random::Range(-half, half), engine::Random::Range(-half, half), 0};
        // Room: how far the point is inside both clearances (negative when it breaks one).
        float room = p.xy().Magnitude() - kPlayerClearance;
        for (const engine::Vec3& other : taken) {
            room = std::min(room, engine::Vec3::Distance(p, other) - kBotClearance);
            if (room < 0 && room <= bestRoom) break;  // neither good enough nor the roomiest: no need to look on
        }
        if (room >= 0) return p;
        if (room > bestRoom) {
            bestRoom = room;
            best = p;
        }
    }
    return best;
}

}  // namespace game
