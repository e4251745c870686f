/*
 * Turns a bot away from obstacles until its way has stayed clear long enough. Each Update lets
 * AvoidingSteer adjust angularVel, or relaxes it and runs the timer down, then applies it to the
 * head before the chain moves and the body follows. Both paths share yVel, so the turn rate
 * changes smoothly between them.
 */
#include "game/bots/escape_state.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "game/bots/patrol_state.h"
#include "game/worm/follow_batch.h"

namespace game {

// The pool files a returned state by name; left at the default, this one would land in the patrol
// slot.
EscapeState::EscapeState(WormManager* worm) : BotState(worm) { name = kName; }

void EscapeState::Reset(WormManager* worm) {
    BotState::Reset(worm);
    angularVel = 0;
    yVel = 0;
    // Enter does not touch the timer, so a reused state gets its longer first wait only from here.
    waitTimes = kFirstWait;
    headWorm = nullptr;
}

void EscapeState::Enter() {
    BotState::Enter();
    headWorm = Head();
    angularVel = 0;
    engine::Log::Debug("Escape!");
}

void EscapeState::Update() {
    WormManager* worm = wormManager.Get();
    MassManager* chain = Chain();
    if (!worm || !chain || !headWorm) return;
    const float dt = engine::Time::DeltaTime();
    if (AvoidingSteer()) {
        waitTimes = kClearWait;
    } else {
        angularVel = SmoothDampStep(angularVel, 0, yVel, kRelaxSmoothing, dt);
        waitTimes -= dt;
        // This only marks the state as leaving; the head and body still move this frame.
        if (waitTimes <= 0) LeaveFor<PatrolState>(worm);
    }
    headWorm->SetZAngle(headWorm->ZAngle() + angularVel * dt);
    chain->Move();
    FollowBatch::Follow(*chain);
}

bool EscapeState::AvoidingSteer() {
    WormManager* worm = wormManager.Get();
    MassManager* chain = Chain();
    if (!worm || !chain || !headWorm) return false;
    const float turnRate = chain->angularVelocity;
    const float dt = engine::Time::DeltaTime();

    const engine::RaycastHit2D ahead = Feeler::Cast(*worm, Feeler::Side::Ahead);
    if (Feeler::Blocks(*worm, ahead)) {
        // Turn along the surface: the side the normal lies on decides the way round.
        const engine::Vec3 normal{ahead.normal.x, ahead.normal.y, 0};
        // Facing up (0, 1) with normal (0.6, -0.8), c is -0.6, so the head turns clockwise, toward
        // the normal's side. Dead head-on gives 0 and also turns clockwise.
        const float c = engine::Vec3::Cross(headWorm->up(), normal).z;
        angularVel = SmoothDampStep(angularVel, c <= 0 ? -turnRate : turnRate, yVel, kSteerSmoothing, dt);
        return true;
    }
    // A side feeler: turn away from it, or now and then dash past instead.
    for (const auto& [side, away] :
         {std::pair{Feeler::Side::Left, -turnRate}, std::pair{Feeler::Side::Right, turnRate}}) {
        if (!Feeler::Blocks(*worm, Feeler::Cast(*worm, side))) continue;
        // Rolled on each frame a side is blocked. A dash keeps the current turn rate and still
        // counts as danger, so the wait restarts.
        if (!worm->IsMad && engine::Random::Value() < kMadChance) {
            StartMadUp(*worm);
            return true;
        }
        angularVel = SmoothDampStep(angularVel, away, yVel, kSteerSmoothing, dt);
        return true;
    }
    return false;
}

}  // namespace game
