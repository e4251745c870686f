#include "game/bots/far_state.h"

#include "engine/random.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/world.h"
#include "game/bots/patrol_state.h"

namespace game {

FarState::FarState(WormManager* worm) : CommandState(worm) { name = kName; }

void FarState::Reset(WormManager* worm) {
    CommandState::Reset(worm);
    headWorm = nullptr;
    playerHeadTransform = {};
}

void FarState::Enter() {
    headWorm = Head();
    if (WormManager* player = MatchPlayer())
        if (engine::Transform* head = player->Head()) playerHeadTransform = head->gameObject();
    // The body goes out of the arena (parked away from the player) while nobody can see it; a
    // worm piloted for the player is always in view and keeps it.
    if (WormManager* worm = wormManager.Get(); worm && !worm->IsPlayer()) worm->ActiveBody(false);
    BotState::Enter();
}

void FarState::Update() {
    if (engine::Time::FrameCount() % 2 != 0) return;
    MassManager* chain = Chain();
    if (!chain || !headWorm) return;
    if (NearScreen(headWorm->position())) {
        LeaveFor<PatrolState>(wormManager.Get());
        return;
    }
    if (NeedsCommand()) QueueMove(GetNewDestination());
    ProcessCommand();
    // Only the head travels: the hidden body is not pulled along.
    chain->Move();
}

void FarState::Exit() { BotState::Exit(); }

engine::Vec3 FarState::GetNewDestination() const {
    const engine::Vec3 head = headWorm ? headWorm->position() : engine::Vec3{};
    const engine::Vec3 dir = engine::Quat::FromZAngle(engine::Random::Range(-180.0f, 180.0f)) * engine::Vec3::Up();
    return head + dir * kWanderDistance;
}

bool FarState::NearScreen(engine::Vec3 world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vec2 p = camera->WorldToScreenPoint(world);
    const engine::Vec2 size = engine::Screen::ReferenceSize();
    return p.x >= -kScreenMargin && p.y >= -kScreenMargin && p.x <= size.x + kScreenMargin &&
           p.y <= size.y + kScreenMargin;
}

}  // namespace game
