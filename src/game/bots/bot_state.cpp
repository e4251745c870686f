/*
 * Steers a bot's head and passes control from one behaviour to the next. Process runs one stage
 * per call, and a state that leaves holds its successor in nextState. BotStatePool and the spare
 * moves recycle objects by passing unique_ptr ownership along, so each state or move sits in one
 * place at a time. Destinations travel from QueueMove through the queue to ProcessCommand, which
 * turns the head. The feelers, the spring step and the dash keep nothing of their own: their
 * memory lives in the caller's variables or on the worm.
 */
#include "game/bots/bot_state.h"

#include <cmath>

#include "engine/log.h"
#include "engine/world.h"
#include "game/core/level_manager.h"
#include "game/bots/escape_state.h"
#include "game/bots/far_state.h"
#include "game/bots/patrol_state.h"
#include "game/data/helper.h"

namespace game {

// --- commands ----------------------------------------------------------------------------

void MoveCommand::Execute(engine::Transform* obj) {
    if (!obj) return;
    const engine::Vec3 head = obj->position();
    // Heading 0 is up and positive is counter-clockwise, hence x before y and the minus sign: a
    // target 5 units straight right gives atan2(5, 0) = 90, so -90 degrees.
    angle = -std::atan2(destination.x - head.x, destination.y - head.y) * engine::kRad2Deg;
    // Stays 0 without a parent or chain: the head then keeps its heading, but the arrival test
    // still runs.
    float turnRate = 0;
    if (engine::Transform* root = obj->parent())
        if (const MassManager* chain = root->gameObject()->GetComponent<MassManager>())
            turnRate = chain->angularVelocity;
    const float current = obj->ZAngle();
    const float maxStep = turnRate * engine::Time::DeltaTime();
    const float delta = engine::mathf::DeltaAngle(current, angle);
    // At 180 degrees per second and a 0.02 s frame the cap is 3.6 degrees: a gap of 10 turns by
    // 3.6, a gap of 2 closes exactly instead of swinging past.
    const float step = std::fabs(delta) <= maxStep ? delta : (delta > 0 ? maxStep : -maxStep);
    obj->SetZAngle(current + step);
    if (engine::Vec3::Distance(head, destination) < kArriveDistance) IsFinished = true;
}

// --- state base ------------------------------------------------------------------------------

BotState* BotState::Process() {
    switch (stage) {
        case EVENT::ENTER: Enter(); return this;
        case EVENT::UPDATE: Update(); return this;
        // The pointer returned is still owned by nextState, so the caller has to move that out
        // before this state is reset or destroyed.
        case EVENT::EXIT: Exit(); return nextState.get();
    }
    return this;
}

engine::Transform* BotState::Head() const {
    const WormManager* worm = wormManager.Get();
    return worm ? worm->Head() : nullptr;
}

MassManager* BotState::Chain() const {
    const WormManager* worm = wormManager.Get();
    return worm ? worm->massManager : nullptr;
}

void BotState::Reset(WormManager* worm) {
    stage = EVENT::ENTER;
    wormManager = worm;
    nextState.reset();
}

// Moving out leaves the slot null, so the same state cannot be handed out twice. The enum value is
// the index and must stay below the array's five slots.
std::unique_ptr<BotState> BotStatePool::Take(STATE name) { return std::move(spare_[static_cast<std::size_t>(name)]); }

void BotStatePool::Give(std::unique_ptr<BotState> state) {
    if (!state) return;
    std::unique_ptr<BotState>& slot = spare_[static_cast<std::size_t>(state->name)];
    // If the slot is taken, the newcomer is destroyed with the parameter on return.
    if (!slot) slot = std::move(state);
}

CommandState::CommandState(WormManager* worm) : BotState(worm) {
    commandQueue.reserve(kSpareMoves);
    spareMoves_.reserve(kSpareMoves);
    for (std::size_t i = 0; i < kSpareMoves; ++i) spareMoves_.push_back(std::make_unique<MoveCommand>(engine::Vec3{}));
}

void CommandState::KeepMove(std::unique_ptr<Command> command) {
    // The type check is what allows QueueMove to downcast a spare without testing it. A command
    // refused here is destroyed on return.
    if (command && spareMoves_.size() < kSpareMoves && dynamic_cast<MoveCommand*>(command.get()))
        spareMoves_.push_back(std::move(command));
}

void BotStatePool::Stock(WormManager* worm) {
    auto stock = [&]<class State>() {
        std::unique_ptr<BotState>& slot = spare_[static_cast<std::size_t>(State::kName)];
        if (!slot) slot = std::make_unique<State>(worm);
    };
    stock.operator()<FarState>();
    stock.operator()<PatrolState>();
    stock.operator()<EscapeState>();
}

void CommandState::Reset(WormManager* worm) {
    BotState::Reset(worm);
    // The moves being run or queued become spares for the next QueueMove.
    KeepMove(std::move(currentCommand));
    // Each KeepMove takes its command over, leaving nulls in the queue; clear drops them but keeps
    // the reserved room.
    for (std::unique_ptr<Command>& queued : commandQueue) KeepMove(std::move(queued));
    commandQueue.clear();
}

bool CommandState::NeedsCommand() const {
    // A queued command not yet started counts as a destination, while a finished current one asks
    // for another whatever is queued.
    if (!currentCommand) return commandQueue.empty();
    return currentCommand->IsFinished;
}

void CommandState::ProcessCommand() {
    if (!currentCommand || currentCommand->IsFinished) {
        // The finished command stays current, so NeedsCommand keeps answering true until something
        // is queued.
        if (commandQueue.empty()) return;
        KeepMove(std::move(currentCommand));
        currentCommand = std::move(commandQueue.front());
        commandQueue.erase(commandQueue.begin());
    }
    currentCommand->Execute(Head());
}

void CommandState::QueueMove(engine::Vec3 destination) {
    // Assigning a whole new MoveCommand also clears IsFinished; a spare with the flag still set
    // would be replaced after a single step.
    if (!spareMoves_.empty()) {
        std::unique_ptr<Command> spare = std::move(spareMoves_.back());
        spareMoves_.pop_back();
        *static_cast<MoveCommand*>(spare.get()) = MoveCommand(destination);  // KeepMove keeps moves only
        commandQueue.push_back(std::move(spare));
        return;
    }
    commandQueue.push_back(std::make_unique<MoveCommand>(destination));
}

// --- feelers ---------------------------------------------------------------------------------

engine::LayerMask Feeler::Mask() {
    // Heads live on their own layer; the feelers must see them too, or a bot would swim head
    // first into another worm's head.
    return engine::LayerMask::GetMask({Helper::LayerMass, Helper::LayerBound, "Head"});
}

engine::RaycastHit2D Feeler::Cast(const WormManager& worm, Side side) {
    engine::Transform* head = worm.Head();
    if (!head) return {};
    // Positive angles turn counter-clockwise, so Left is +70: with the head facing up, that ray
    // points to about (-0.94, 0.34).
    const float turn = side == Side::Left ? kSideAngle : side == Side::Right ? -kSideAngle : 0.0f;
    const engine::Vec3 dir3 = engine::Quat::FromZAngle(turn) * head->up();
    const engine::Vec2 dir = engine::Vec2{dir3.x, dir3.y}.Normalized();
    // The ray starts on the rim of the bot's own head (a ray that starts inside a shape hits it
    // first) and still reaches kLength from the head's centre.
    float rim = 0;
    if (const auto* circle = head->gameObject()->GetComponent<engine::CircleCollider2D>())
        rim = circle->radius() * std::fabs(head->lossyScale().x) + 0.02f;
    // Keeps the remaining length from going negative on a very large head. With a rim of 0.52 the
    // ray is 1.98 long.
    rim = std::min(rim, kLength);
    return Raycast(*head, dir * rim, dir, kLength - rim, Mask());
}

engine::RaycastHit2D Feeler::Raycast(const engine::Transform& head, engine::Vec2 offset, engine::Vec2 rayDirection,
                                     float length, engine::LayerMask mask) {
    const engine::Vec3 p = head.position();
    return engine::Physics2D::Raycast(engine::Vec2{p.x, p.y} + offset, rayDirection, length, mask);
}

bool Feeler::Blocks(const WormManager& worm, const engine::RaycastHit2D& hit) {
    if (!hit.collider) return false;
    engine::GameObject* other = hit.collider->gameObject();
    if (other->CompareTag(Helper::TagBound)) return true;
    if (!other->CompareTag(Helper::TagMass) && !other->CompareTag(Helper::TagHead)) return false;
    const engine::Transform* parent = other->transform().parent();
    // Segments and heads are told apart by their direct parent, so the bot's own parts must hang
    // right under its worm object to be ignored.
    return parent != &worm.transform();
}

// Casting stops at the first blocker. On false, side and hit keep the values the caller gave them.
bool Feeler::FirstBlocked(const WormManager& worm, Side& side, engine::RaycastHit2D& hit) {
    for (Side s : {Side::Ahead, Side::Left, Side::Right}) {
        engine::RaycastHit2D h = Cast(worm, s);
        if (Blocks(worm, h)) {
            side = s;
            hit = h;
            return true;
        }
    }
    return false;
}

// --- smoothing ---------------------------------------------------------------------------------

float SmoothDampStep(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    if (deltaTime <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it. From 0 toward 180 at rest, with smoothTime 0.05 and
    // a 0.02 s step, x is 0.8, decay about 0.449 and the output about 34.6.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // A step may not carry the value past its target.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

// --- the dash --------------------------------------------------------------------------------

engine::Routine MadUp(engine::Handle<WormManager> worm) {
    if (WormManager* w = worm.Get()) {
        // Read before the flag is set, so an overlapping dash does not switch the effects on
        // again.
        const bool already = w->IsMad;
        w->IsMad = true;
        if (w->massManager) w->massManager->IsMad = true;
        if (!already) w->EnableMadFX();
    }
    co_await engine::WaitForSeconds(1.0f);
    // Looked up again because the worm may have gone during the wait. With dashes started at 0 and
    // 0.5 s, the first clears the flags and effects at 1.0; the second finds IsMad false at 1.5
    // and leaves the effects alone.
    if (WormManager* w = worm.Get()) {
        const bool was = w->IsMad;
        w->IsMad = false;
        if (w->massManager) w->massManager->IsMad = false;
        if (was) w->DisableMadFX();
    }
}

void StartMadUp(WormManager& worm) {
    if (!worm.gameObject()->activeInHierarchy()) return;
    worm.StartCoroutine(MadUp(engine::Handle<WormManager>(&worm)));
}

WormManager* MatchPlayer() {
    // A missing level, match controller or player worm each falls through to PlayerWorm.
    if (const LevelManager* level = LevelManager::SharedInstance())
        if (const MatchController* gameplay = level->GetGameplayManager())
            if (WormManager* player = gameplay->playerManager.Get()) return player;
    return WormManager::PlayerWorm();
}

}  // namespace game
