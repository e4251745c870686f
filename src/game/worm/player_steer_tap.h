#pragma once
// What the player's steering reads each frame, open to a replay: the recorder notes it, and
// playback hands the player's worm the recorded stick and boost instead of the joystick's.
// One tap at a time; none is set in normal play.
//
//   struct Recorder : game::PlayerSteerTap { void OnPlayerSteer(game::PlayerSteer& s) override {...} };
//   game::PlayerSteerTap::Set(&recorder);   // ... Set(nullptr) before it goes

#include "engine/math.h"

namespace game {

struct PlayerSteer {
    engine::Vec2 stick;  // after the dead zone and snapping, y up
    bool boost = false;  // a boost finger, the right button, Space or the pad's A is held
};

class PlayerSteerTap {
public:
    virtual ~PlayerSteerTap() = default;
    // Called by the player's controller once a frame, before it turns and boosts the worm.
    virtual void OnPlayerSteer(PlayerSteer& steer) = 0;

    static PlayerSteerTap* Current() { return current_; }
    static void Set(PlayerSteerTap* tap) { current_ = tap; }

private:
    static inline PlayerSteerTap* current_ = nullptr;
};

}  // namespace game
