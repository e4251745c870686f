#include "game/worm/player_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/input/controls.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "game/worm/follow_batch.h"
#include "game/worm/mass_manager.h"
#include "game/worm/player_steer_tap.h"
#include "game/worm/worm_manager.h"

namespace game {

namespace {
constexpr const char* kJoystickName = "Movement";
// How often a controller without a joystick looks for one (the joystick is switched on only
// when a match starts, and the lookup walks the scene).
constexpr std::uint64_t kJoystickLookupFrames = 30;

float Snap(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }
}  // namespace

// --- BoostJoystick -------------------------------------------------------------------------

engine::Vec2 BoostJoystick::SteerInput() const {
    engine::Vec2 v = Direction();
    if (snapX) v.x = Snap(v.x);
    if (snapY) v.y = Snap(v.y);
    return v;
}

void BoostJoystick::Reset() {
    FloatingJoystick::Reset();
    IsHoldMad_ = false;
    movementID_ = -1;
    holdMadID_ = -1;
    boostPointers_.clear();
    boostLatch_.Clear();
}

void BoostJoystick::OnEnable() {
    FloatingJoystick::OnEnable();
    Reset();
}

void BoostJoystick::OnDisable() {
    FloatingJoystick::OnDisable();
    Reset();
}

void BoostJoystick::ReadPointers() {
    const std::uint64_t process = engine::ui::EventSystem::ProcessCount();
    if (process == seenPointers_) return;
    seenPointers_ = process;
    for (const engine::PointerEvent& e : engine::ui::EventSystem::WorldPointerEvents()) {
        switch (e.phase) {
            case engine::PointerPhase::Down:
                // The right mouse button is the desktop's boost finger: it never steers.
                // The plain stick has already read this frame: the finger it took steers (a fixed
                // stick takes only a finger landing on it; the others boost).
                if (movementID_ < 0 && e.id == movementId() && e.id != engine::kMouseRightPointer) {
                    movementID_ = e.id;
                } else if (e.id != movementID_ &&
                           std::find(boostPointers_.begin(), boostPointers_.end(), e.id) == boostPointers_.end()) {
                    boostPointers_.push_back(e.id);
                }
                break;
            case engine::PointerPhase::Move:
                break;  // only the steering finger drags the stick (the base joystick does it)
            case engine::PointerPhase::Up:
            case engine::PointerPhase::Cancel:
                if (e.id == movementID_) {
                    movementID_ = -1;
                } else {
                    boostPointers_.erase(std::remove(boostPointers_.begin(), boostPointers_.end(), e.id),
                                         boostPointers_.end());
                }
                break;
        }
    }
}

void BoostJoystick::Update() {
    // A fixed stick stands only while the player has a worm to steer (not in the lobby, not dead).
    const PlayerController* player = PlayerController::SharedInstanced();
    fixedShown = player && player->isActiveAndEnabled();
    // After every Update both agree on the steering finger; if the plain stick has lost it since,
    // someone reset it through the plain joystick (before an ad): forget the boost finger too.
    if (movementID_ >= 0 && movementId() < 0) Reset();
    FloatingJoystick::Update();
    ReadPointers();
    if (movementId() == engine::kMouseRightPointer) {
        // The plain stick took the right button for steering: hand the stick back to the keys
        // and the pad. This frame's pointers are already read, so the second pass only runs the
        // keyboard and pad path.
        FloatingJoystick::Reset();
        FloatingJoystick::Update();
    }
    holdMadID_ = boostPointers_.empty() ? -1 : boostPointers_.back();
    const bool held = !boostPointers_.empty() || engine::Controls::Held(engine::Action::Boost);
    IsHoldMad_ = boostLatch_.Update(held, engine::Controls::Settings().boostMode);
}

void BoostJoystick::EndBoost() { boostLatch_.Clear(); }

// --- PlayerController ------------------------------------------------------------------------

float PlayerController::AngleOfStick(engine::Vec2 v) { return -std::atan2(v.x, v.y) * engine::kRad2Deg; }

float PlayerController::TurnToward(float current, float target, float maxDelta) {
    const float d = engine::mathf::DeltaAngle(current, target);
    if (std::fabs(d) <= maxDelta) return current + d;
    return current + (d > 0 ? maxDelta : -maxDelta);
}

void PlayerController::Awake() {
    if (!world().services().Register(this)) {
        engine::Log::Warning("A second PlayerController was created; its object destroys itself");
        world().Destroy(gameObject());
    }
}

void PlayerController::OnDestroy() { world().services().Unregister(this); }

void PlayerController::OnEnable() {
    // A worm (re)entering the arena has not been steered yet.
    steered_ = false;
    boostRefused_ = false;
}

void PlayerController::Start() {
    if (!wormManager) {
        engine::Transform* parent = transform().parent();
        if (WormManager* worm = parent ? parent->gameObject()->GetComponent<WormManager>() : nullptr)
            wormManager = worm;
        else
            engine::Log::Error("PlayerController '" + std::string(name()) + "' is not on a worm's head");
    }
    if (!joystick)
        if (engine::GameObject* js = world().Find(kJoystickName)) joystick = js->GetComponent<BoostJoystick>();
}

void PlayerController::Update() {
    WormManager* worm = wormManager.Get();
    MassManager* mass = worm ? worm->massManager : nullptr;
    if (!mass || !mass->head()) return;
    if (!joystick && engine::Time::FrameCount() % kJoystickLookupFrames == 0)
        if (engine::GameObject* js = world().Find(kJoystickName)) joystick = js->GetComponent<BoostJoystick>();
    BoostJoystick* stick = joystick.Get();

    // Steering: toward the stick at the worm's turn rate, the shorter way round.
    engine::Transform* head = mass->head();
    PlayerSteer steer{stick ? stick->SteerInput() : engine::Vec2{}, stick && stick->IsHoldMad()};
    if (PlayerSteerTap* tap = PlayerSteerTap::Current()) tap->OnPlayerSteer(steer);
    const engine::Vec2 v = steer.stick;
    // The stick's dead zone (a player's setting) is the threshold: any vector it lets through steers.
    if (v.SqrMagnitude() > 0) {
        currentAngle = head->ZAngle();
        destinationAngle = AngleOfStick(v);
        head->SetZAngle(TurnToward(currentAngle, destinationAngle, mass->AngularVelocity() * engine::Time::DeltaTime()));
        steered_ = true;
    } else if (!steered_) {
        // Until the player first steers, the worm curls round where it came in instead of running
        // straight into the nearest wall.
        head->SetZAngle(head->ZAngle() + kUnsteeredTurnDegreesPerSecond * engine::Time::DeltaTime());
    }

    // Boost: only while held and the chain is longer than the minimum; shedding ends it at the
    // minimum even with the finger still down.
    const bool held = steer.boost;
    boostRefused_ = held && mass->massCount <= kBoostMinLength;
    // A toggled boost ends where the worm can boost no more (or could not start); the next press
    // asks again.
    if (stick && held && mass->massCount <= kBoostMinLength &&
        engine::Controls::Settings().boostMode == engine::BoostMode::Toggle)
        stick->EndBoost();
    if (held && mass->massCount > kBoostMinLength) {
        if (!worm->IsMad || !mass->IsMad) {
            worm->IsMad = true;
            mass->IsMad = true;
            worm->EnableMadFX();
        }
    } else if (worm->IsMad || mass->IsMad) {
        worm->IsMad = false;
        mass->IsMad = false;
        worm->DisableMadFX();
    }

    mass->Move();
    FollowBatch::Follow(*mass);
}

}  // namespace game
