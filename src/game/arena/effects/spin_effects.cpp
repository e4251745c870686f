/*
 * Turns objects by keeping their Euler angles and rebuilding the rotation from them each frame.
 * The two conversion functions link those angles to the engine's quaternions, and the components
 * read the rotation only once, at start or on enabling.
 */
#include "game/arena/effects/spin_effects.h"

#include <cmath>

#include "engine/world.h"

namespace game {

engine::Quat QuatFromEuler(engine::Vec3 e) {
    // z first, then x, then y (the usual order for Euler angles in scene tools).
    return (engine::Quat::AngleAxis(e.y, {0, 1, 0}) * engine::Quat::AngleAxis(e.x, {1, 0, 0}) *
            engine::Quat::AngleAxis(e.z, {0, 0, 1}))
        .Normalized();
}

engine::Vec3 EulerFromQuat(engine::Quat q) {
    q = q.Normalized();
    // Rotation matrix entries of R = Ry * Rx * Rz.
    const float m12 = 2 * (q.y * q.z - q.w * q.x);
    // Rounding can push the entry slightly past 1, where asin would give NaN.
    const float sx = std::fmax(-1.0f, std::fmin(1.0f, -m12));
    const float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        const float m02 = 2 * (q.x * q.z + q.w * q.y);
        const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
        const float m10 = 2 * (q.x * q.y + q.w * q.z);
        const float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Gimbal lock: put the whole turn on y.
        const float m01 = 2 * (q.x * q.y - q.w * q.z);
        const float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        y = std::atan2(-m01, m00);
        z = 0;
    }
    // Brings negative angles into the 0 to 360 range: -90 becomes 270.
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return {wrap(x * engine::kRad2Deg), wrap(y * engine::kRad2Deg), wrap(z * engine::kRad2Deg)};
}

void Rotate::Start() { angle = EulerFromQuat(transform().rotation()); }

void Rotate::Update() {
    // Wrapping keeps the angle small, so float precision doesn't fade in a long match: 359 plus a
    // 2 degree step gives 1.
    angle.y = std::fmod(angle.y + engine::Time::DeltaTime() * kDegreesPerSecond, 360.0f);
    transform().SetRotation(QuatFromEuler(angle));
}

// Read again on each enabling, so a turn made while disabled is kept.
void Spinner::OnEnable() { lastEulerAngles = EulerFromQuat(transform().rotation()); }

void Spinner::Update() {
    const float dt = engine::Time::DeltaTime();
    // Carried over from the last frame, not read back from the rotation: EulerFromQuat takes x
    // from asin, so a spin about x could not be followed past 90 degrees.
    lastEulerAngles = {std::fmod(lastEulerAngles.x + rotationSpeed.x * dt, 360.0f),
                       std::fmod(lastEulerAngles.y + rotationSpeed.y * dt, 360.0f),
                       std::fmod(lastEulerAngles.z + rotationSpeed.z * dt, 360.0f)};
    transform().SetRotation(QuatFromEuler(lastEulerAngles));
}

}  // namespace game
