#pragma once
// Spinning decorations. Rotation is kept as Euler angles in degrees (x, y, z), applied z, then
// x, then y; a turn about y shows on the flat arena as a coin-like flip.
//
// Rotate: turns about y at 100° a second from the rotation it starts with.
// Spinner: turns at rotationSpeed (degrees per second per axis) from its rotation when enabled.

#include "engine/math.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace game {

// Euler angles (degrees) <-> rotation.
engine::Quat QuatFromEuler(engine::Vec3 euler);
engine::Vec3 EulerFromQuat(engine::Quat q);

class Rotate : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 100;
    engine::Vec3 angle{};

    void Start() override;
    void Update() override;
};

class Spinner : public engine::Component {
public:
    engine::Vec3 rotationSpeed{0, 120, 0};
    engine::Vec3 lastEulerAngles{};

    void OnEnable() override;
    void Update() override;
};

}  // namespace game
