/*
 * Turns angles into flat x–z directions and back, and copies vectors with chosen components
 * replaced, keeping no state.
 */
#include "game/worm/vector_ulti.h"

#include <cmath>

namespace game {

engine::Vec3 VectorUlti::GetVectorFromAngle(float angle) {
    const float a = angle * engine::kDeg2Rad;
    return {std::cos(a), 0.0f, std::sin(a)};
}

float VectorUlti::GetAngleFromVector(engine::Vec3 dir) {
    const engine::Vec3 n = dir.Normalized();
    // Also catches a direction straight up or down, which has no angle in the plane.
    if (n.x == 0.0f && n.z == 0.0f) return 0.0f;
    float degrees = std::atan2(n.z, n.x) * engine::kRad2Deg;
    if (degrees < 0.0f) degrees += 360.0f;
    // A tiny negative angle such as -0.000001 rounds to exactly 360 when 360 is added, so it is
    // brought back to 0.
    if (degrees >= 360.0f) degrees -= 360.0f;
    return degrees;
}

engine::Vec3 VectorUlti::Set(engine::Vec3 vector3, std::optional<float> x, std::optional<float> y,
                             std::optional<float> z) {
    if (x) vector3.x = *x;
    if (y) vector3.y = *y;
    if (z) vector3.z = *z;
    return vector3;
}

engine::Vec2 VectorUlti::Set(engine::Vec2 vector2, std::optional<float> x, std::optional<float> y) {
    if (x) vector2.x = *x;
    if (y) vector2.y = *y;
    return vector2;
}

}  // namespace game
