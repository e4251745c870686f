#pragma once
// Exact geometry of one placed shape: overlap tests and ray casts.
//
// Everything here works on a WorldShape, a collider already placed in the world (centre,
// axes, scaled half extents). Touching counts as overlapping: two circles whose centres are
// exactly the sum of their radii apart overlap, and so do boxes that share an edge.

#include "physics/types.h"

namespace physics {

struct WorldShape {
    float cx = 0.0f, cy = 0.0f;  // centre
    float ux = 1.0f, uy = 0.0f;  // the box's local x axis in the world (cos a, sin a)
    float hx = 0.0f, hy = 0.0f;  // box half extents, or hx = radius for a circle
    float bound = 0.0f;          // radius of a circle around the centre holding the whole shape
    ShapeType type = ShapeType::Circle;
};

// cos and sin of an angle in degrees; multiples of 90 give exact 0 and +-1.
void CosSinDegrees(float degrees, float& c, float& s);

// Places a shape given in a local frame: shape offset, then scale, then rotation (as cos and
// sin), then translation.
WorldShape PlaceShape(ShapeType type, float radius, Vec2 halfExtents, Vec2 offset, Vec2 position, float cosA,
                      float sinA, Vec2 scale);

bool CircleOverlapsShape(float px, float py, float r, const WorldShape& s);
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// Ray from `origin` along the unit vector `dir`, at most `maxDistance` long. On a hit writes
// the distance and the outward unit normal of the surface. A ray starting inside (or on) the
// shape hits it at distance 0 with the normal -dir: it points back the way the ray came,
// which is the way out a feeler should suggest.
bool RaycastShape(const WorldShape& s, Vec2 origin, Vec2 dir, float maxDistance, float& distance, Vec2& normal);

// Half extents of the axis-aligned box around the shape.
inline void ShapeAabbHalf(const WorldShape& s, float& ex, float& ey) {
    if (s.type == ShapeType::Circle) {
        ex = ey = s.hx;
        return;
    }
    const float ac = s.ux < 0.0f ? -s.ux : s.ux;
    const float as = s.uy < 0.0f ? -s.uy : s.uy;
    ex = ac * s.hx + as * s.hy;
    ey = as * s.hx + ac * s.hy;
}

}  // namespace physics
