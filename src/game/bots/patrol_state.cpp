/*
 * Runs a bot that is near the player: each frame it makes sure there is a move command, carries it
 * out, moves the body, and only then probes the way and checks the distance to the player. Enter
 * gives a hidden body a new length before showing it. The head pointers are looked up on
 * construction and again on Reset, and Update does nothing without the bot's own head.
 */
#include "game/bots/patrol_state.h"

#include <algorithm>
#include <limits>

#include "engine/random.h"
#include "engine/world.h"
#include "game/arena/food_spawner.h"
#include "game/bots/escape_state.h"
#include "game/bots/far_state.h"
#include "game/worm/follow_batch.h"

namespace game {

PatrolState::PatrolState(WormManager* worm) : CommandState(worm) {
    name = kName;
    FindHeads();
}

void PatrolState::Reset(WormManager* worm) {
    CommandState::Reset(worm);
    FindHeads();
}

void PatrolState::FindHeads() {
    headWorm = Head();
    playerHeadTransform = {};
    if (WormManager* player = MatchPlayer())
        if (engine::Transform* head = player->Head()) playerHeadTransform = head->gameObject();
}

int PatrolState::NewLength(float r) {
    // The upper bounds are excluded: 55% of draws give 30 to 59, 30% give 80 to 119 and the rest
    // 135 to 149. A draw of 0.7, for example, lands in the middle band.
    if (r < 0.55f) return engine::Random::Range(30, 60);
    if (r < 0.85f) return engine::Random::Range(80, 120);
    return engine::Random::Range(135, 150);
}

float PatrolState::SearchRadius(int playerScore) {
    // Integer division drops the remainder: a score of 5400 gives 5 + 14 = 19. From 18000 on the
    // radius stays at 32.
    return static_cast<float>(std::clamp(playerScore / 1000 + 14, 14, 32));
}

void PatrolState::Enter() {
    WormManager* worm = wormManager.Get();
    MassManager* chain = Chain();
    // Coming into view from far away: a fresh length, unrolled away from the player.
    if (worm && chain && !chain->IsBodyActive) {
        worm->SetSize(NewLength(engine::Random::Value()));
        worm->ActiveBody(true);
    }
    BotState::Enter();
}

void PatrolState::Update() {
    WormManager* worm = wormManager.Get();
    MassManager* chain = Chain();
    if (!worm || !chain || !headWorm) return;

    if (NeedsCommand()) {
        QueueMove(GetNewDestination());
        // Rolled once per new command, not once per frame, so the dash rate depends on how often
        // commands run out.
        if (engine::Random::Value() < kMadChance) StartMadUp(*worm);
    }
    ProcessCommand();
    chain->Move();
    FollowBatch::Follow(*chain);

    Feeler::Side side{};
    engine::RaycastHit2D hit;
    if (Feeler::FirstBlocked(*worm, side, hit)) {
        LeaveFor<EscapeState>(worm);
        // Returning here keeps the far check from asking for a second state change in the same
        // frame.
        return;
    }
    if (engine::Time::FrameCount() % kFarCheckFrames == 1) {
        const engine::Transform* player = PlayerHead();
        // A missing player head counts as far away.
        if (!player || !IsInRange(player->position(), kFarRange)) LeaveFor<FarState>(worm);
    }
}

bool PatrolState::IsInRange(engine::Vec3 target, float range) const {
    const MassManager* chain = Chain();
    if (!chain) return false;
    for (int k = 0; k < chain->massCount; ++k)
        if (engine::Vec3::Distance(target, chain->massPoses[static_cast<std::size_t>(k)]) < range) return true;
    return false;
}

engine::Vec3 PatrolState::GetNewDestination() const {
    const engine::Vec3 head = headWorm ? headWorm->position() : engine::Vec3{};
    // Starting at infinity sends an empty arena into the wander branch below, so the zero vector
    // in food is never returned as a target.
    float nearest = std::numeric_limits<float>::infinity();
    engine::Vec3 food{};
    if (const FoodSpawner* spawner = FoodSpawner::SharedInstance())
        for (const engine::Handle<engine::GameObject>& piece : spawner->foodSpawned) {
            const engine::GameObject* o = piece.Get();
            // The spawner's list can hold pieces that are gone or switched off; neither is a
            // target.
            if (!o || !o->activeInHierarchy()) continue;
            const engine::Vec3 p = o->transform().position();
            const float d = engine::Vec3::Distance(head, p);
            if (d < nearest) {
                nearest = d;
                food = p;
            }
        }
    const WormManager* player = MatchPlayer();
    const float radius = SearchRadius(player ? player->WormStatistic.Score() : 0);
    if (nearest > radius) {
        const float k = static_cast<float>(engine::Random::Range(6, 15));
        const engine::Vec3 dir = engine::Quat::FromZAngle(engine::Random::Range(-180.0f, 180.0f)) * engine::Vec3::Up();
        return head + dir * k;
    }
    return food;
}

engine::Transform* PatrolState::PlayerHead() const {
    // The remembered handle comes first; once its object is gone, the current match player is
    // asked instead.
    if (engine::GameObject* head = playerHeadTransform.Get()) return &head->transform();
    const WormManager* player = MatchPlayer();
    return player ? player->Head() : nullptr;
}

}  // namespace game
