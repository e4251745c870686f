#pragma once
// The player's steering.
//
// BoostJoystick is the floating joystick of the match ("Movement") with the boost added: the
// first finger (or the left mouse button) that lands on the world steers, exactly as the plain
// floating joystick does; any other pointer held at the same time, the right mouse button or the
// Boost action's keys and controller input (Space, Left Shift, pad A unless rebound) hold the
// boost (the mad dash), or switch it on and off in the toggle boost mode (engine::Controls). The
// steering keys and the controller's stick steer through the joystick's own keyboard and pad
// path, also while the right mouse button boosts. The stick follows the player's control
// settings (dead zone, sensitivity, floating or fixed).
//
// PlayerController sits on the player's head. Every frame it turns the head toward the stick at
// the worm's turn rate (a stick inside the dead zone keeps the heading), switches the boost on while it
// is held and the chain is longer than 30 segments (and off once shedding brings it to 30, even
// with the finger still down), then moves the chain. Until the player first steers a worm that
// has (re)entered the arena, it curls round at kUnsteeredTurnDegreesPerSecond: a circle about
// 19 units across at the normal speed, so an unsteered newcomer never meets a wall (the smallest
// arena is 64 units wide and the worm starts in its middle).
//
//   auto* pc = head->AddComponent<game::PlayerController>();
//   pc->joystick = movementObject->GetComponent<game::BoostJoystick>();  // or found by name

#include <vector>

#include "engine/game_object.h"
#include "engine/input/controls.h"
#include "engine/object.h"
#include "engine/services.h"
#include "engine/ui/floating_joystick.h"

namespace game {

class WormManager;

class BoostJoystick : public engine::ui::FloatingJoystick {
public:
    BoostJoystick() { followControls = true; }

    // Snap each axis of the stick to -1, 0 or 1 (a digital feel); off by default.
    bool snapX = false;
    bool snapY = false;

    // The boost is asked for: held (a second pointer, the right mouse button, the Boost action),
    // or switched on in the toggle mode.
    bool IsHoldMad() const { return IsHoldMad_; }
    // Switches a toggled boost off (the worm got too short); inputs held now count again once let go.
    void EndBoost();
    // Pointer id of the steering finger and of the (latest) boost finger; -1 when free.
    int movementID() const { return movementID_; }
    int holdMadID() const { return holdMadID_; }
    // The stick after the dead zone, with the snapped axes applied.
    engine::Vec2 SteerInput() const;

    // Hides the stick and forgets both fingers (also when the joystick is enabled or disabled;
    // the game calls it before an ad covers the match). A finger still held after a reset is
    // ignored until it is lifted.
    void Reset();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ReadPointers();

    bool IsHoldMad_ = false;
    int movementID_ = -1;
    int holdMadID_ = -1;
    std::vector<int> boostPointers_;  // every held non-steering pointer, in the order they landed
    engine::BoostLatch boostLatch_;
    std::uint64_t seenPointers_ = 0;
};

class PlayerController : public engine::Component {
public:
    // The default stick's dead zone: a push no longer than this keeps the heading (the player
    // may set another; see engine::StickResponse).
    static constexpr float kSteerThreshold = 0.3f;
    // The boost needs more segments than this.
    static constexpr int kBoostMinLength = 30;
    // How fast a worm nobody has steered yet turns (counter-clockwise).
    static constexpr float kUnsteeredTurnDegreesPerSecond = 60;

    // The joystick; found by the name "Movement" before the first frame when not configured.
    engine::Handle<BoostJoystick> joystick;
    // The worm on the head's parent, found before the first frame.
    engine::Handle<WormManager> wormManager;
    float currentAngle = 0;
    float destinationAngle = 0;

    // The first player controller created; a later one destroys its own object.
    static PlayerController* SharedInstanced() { return engine::CurrentService<PlayerController>(); }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Whether the player has steered since the worm (re)entered the arena.
    bool HasSteered() const { return steered_; }
    // The boost is held but the worm is too short to boost (the match shows why).
    bool IsBoostRefused() const { return boostRefused_; }

    // The heading a stick direction asks for: 0 up, counter-clockwise positive (right = -90).
    static float AngleOfStick(engine::Vec2 v);
    // `current` turned toward `target` the shorter way by at most `maxDelta` degrees.
    static float TurnToward(float current, float target, float maxDelta);

private:
    bool steered_ = false;
    bool boostRefused_ = false;
};

}  // namespace game
