#pragma once
// VectorUlti: small vector helpers for the things that move in the x–z plane of a preview (the
// pet, the shop's preview worm). Angles are in degrees.

#include <optional>

#include "engine/math.h"

namespace game {

class VectorUlti {
public:
    // (cos a, 0, sin a).
    static engine::Vec3 GetVectorFromAngle(float angle);
    // atan2(z, x) of the normalised direction, in [0, 360). A zero vector gives 0.
    static float GetAngleFromVector(engine::Vec3 dir);
    // A copy with each component replaced where a value is given.
    static engine::Vec3 Set(engine::Vec3 vector3, std::optional<float> x = std::nullopt,
                            std::optional<float> y = std::nullopt, std::optional<float> z = std::nullopt);
    static engine::Vec2 Set(engine::Vec2 vector2, std::optional<float> x = std::nullopt,
                            std::optional<float> y = std::nullopt);
    static engine::Vec3 Move(engine::Vec3 vector3, engine::Vec3 direction) { return vector3 + direction; }
    // (x, z).
    static engine::Vec2 ToVectorXZ(engine::Vec3 vector3) { return {vector3.x, vector3.z}; }
};

}  // namespace game
