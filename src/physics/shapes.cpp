/*
 * Turns a collider's settings into a placed shape and answers overlap and ray questions about it.
 * CosSinDegrees supplies the sine and cosine that PlaceShape takes, and the WorldShape it fills is
 * what the tests below read. They treat its axis as a unit vector and its half extents as
 * non-negative, without checking either. Box tests bring the other operand into the box's own
 * frame or project onto its axes, so no corners are computed. Nothing here keeps state between
 * calls.
 */
#include "physics/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace physics {

void CosSinDegrees(float degrees, float& c, float& s) {
    // Reduce to [-45, 45) plus a quarter turn count, so that right angles come out exact and
    // large angles keep their precision.
    double d = std::fmod(static_cast<double>(degrees), 360.0);
    // fmod keeps the sign of its input, so -90 comes out as -90 and becomes 270 here.
    if (d < 0.0) d += 360.0;
    const double quarter = std::floor((d + 45.0) / 90.0);
    const double rest = (d - quarter * 90.0) * (std::numbers::pi / 180.0);
    const float sr = static_cast<float>(std::sin(rest));
    const float cr = static_cast<float>(std::cos(rest));
    // From 315 degrees up the count is 4, which the mask folds back to 0: 350 gives quarter 4 and
    // a rest of -10 degrees, handled by case 0.
    switch (static_cast<int>(quarter) & 3) {
        case 0:
            c = cr;
            s = sr;
            break;
        case 1:
            c = -sr;
            s = cr;
            break;
        case 2:
            c = -cr;
            s = -sr;
            break;
        default:
            c = sr;
            s = -cr;
            break;
    }
}

WorldShape PlaceShape(ShapeType type, float radius, Vec2 halfExtents, Vec2 offset, Vec2 position, float cosA,
                      float sinA, Vec2 scale) {
    WorldShape w;
    w.type = type;
    // The offset keeps the sign of the scale, so a negative scale mirrors it to the other side,
    // while the sizes below use the absolute scale.
    const float ox = offset.x * scale.x;
    const float oy = offset.y * scale.y;
    w.cx = position.x + cosA * ox - sinA * oy;
    w.cy = position.y + sinA * ox + cosA * oy;
    w.ux = cosA;
    w.uy = sinA;
    const float sx = std::fabs(scale.x);
    const float sy = std::fabs(scale.y);
    if (type == ShapeType::Circle) {
        w.hx = w.hy = w.bound = std::fabs(radius) * std::max(sx, sy);
    } else {
        w.hx = std::fabs(halfExtents.x) * sx;
        w.hy = std::fabs(halfExtents.y) * sy;
        // Half the diagonal, which holds the box at every rotation: half extents 3 and 4 give 5.
        w.bound = std::sqrt(w.hx * w.hx + w.hy * w.hy);
    }
    return w;
}

bool CircleOverlapsShape(float px, float py, float r, const WorldShape& s) {
    const float dx = px - s.cx;
    const float dy = py - s.cy;
    if (s.type == ShapeType::Circle) {
        const float rr = r + s.hx;
        return dx * dx + dy * dy <= rr * rr;
    }
    // Into the box's frame, then the distance to the nearest point of the box.
    const float lx = dx * s.ux + dy * s.uy;
    const float ly = -dx * s.uy + dy * s.ux;
    // What clamping cuts off is the distance outside the box on this axis: lx = 3 with hx = 2
    // leaves 1, and a centre inside leaves 0 on both axes, so it overlaps at any radius.
    const float qx = lx - std::clamp(lx, -s.hx, s.hx);
    const float qy = ly - std::clamp(ly, -s.hy, s.hy);
    return qx * qx + qy * qy <= r * r;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (a.type == ShapeType::Circle) return CircleOverlapsShape(a.cx, a.cy, a.hx, b);
    if (b.type == ShapeType::Circle) return CircleOverlapsShape(b.cx, b.cy, b.hx, a);

    // Two oriented boxes: separating axes are the two boxes' own axes.
    const float dx = b.cx - a.cx;
    const float dy = b.cy - a.cy;
    const float avx = -a.uy, avy = a.ux;  // a's local y axis
    const float bvx = -b.uy, bvy = b.ux;
    // Absolute dot products of the axes tell how far one box reaches along the other's axis. With
    // b a square of half extent 1 turned by 45 degrees, uu and uv are about 0.707, so b reaches
    // 1.414 along a's x axis.
    const float uu = std::fabs(a.ux * b.ux + a.uy * b.uy);
    const float uv = std::fabs(a.ux * bvx + a.uy * bvy);
    const float vu = std::fabs(avx * b.ux + avy * b.uy);
    const float vv = std::fabs(avx * bvx + avy * bvy);
    if (std::fabs(dx * a.ux + dy * a.uy) > a.hx + b.hx * uu + b.hy * uv) return false;
    if (std::fabs(dx * avx + dy * avy) > a.hy + b.hx * vu + b.hy * vv) return false;
    if (std::fabs(dx * b.ux + dy * b.uy) > b.hx + a.hx * uu + a.hy * vu) return false;
    if (std::fabs(dx * bvx + dy * bvy) > b.hy + a.hx * uv + a.hy * vv) return false;
    return true;
}

namespace {

// Solves |m + d*t| = r for the smaller t; d must be a unit vector, as the quadratic's leading
// coefficient is taken as 1. From (-5, 0) along (1, 0) at a unit circle on the origin: c = 24, b =
// -5, disc = 1, t = 4.
bool RaycastCircle(float cx, float cy, float r, Vec2 o, Vec2 d, float maxDistance, float& distance, Vec2& normal) {
    const float mx = o.x - cx;
    const float my = o.y - cy;
    const float c = mx * mx + my * my - r * r;
    if (c <= 0.0f) {
        distance = 0.0f;
        normal = {-d.x, -d.y};
        return true;
    }
    const float b = mx * d.x + my * d.y;
    if (b > 0.0f) return false;  // outside and heading away
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0.0f) t = 0.0f;
    if (t > maxDistance) return false;
    const float nx = mx + d.x * t;
    const float ny = my + d.y * t;
    const float len = std::sqrt(nx * nx + ny * ny);
    distance = t;
    // The length is zero when a circle of radius 0 is hit exactly at its centre; the fallback
    // avoids dividing by it.
    normal = len > 0.0f ? Vec2{nx / len, ny / len} : Vec2{-d.x, -d.y};
    return true;
}

}  // namespace

bool RaycastShape(const WorldShape& s, Vec2 origin, Vec2 dir, float maxDistance, float& distance, Vec2& normal) {
    if (s.type == ShapeType::Circle) return RaycastCircle(s.cx, s.cy, s.hx, origin, dir, maxDistance, distance, normal);

    // Slab test in the box's frame.
    const float mx = origin.x - s.cx;
    const float my = origin.y - s.cy;
    // Turning into the box's frame keeps lengths, so t found there is also the distance in the
    // world.
    const float lo[2] = {mx * s.ux + my * s.uy, -mx * s.uy + my * s.ux};
    const float ld[2] = {dir.x * s.ux + dir.y * s.uy, -dir.x * s.uy + dir.y * s.ux};
    const float h[2] = {s.hx, s.hy};
    if (std::fabs(lo[0]) <= h[0] && std::fabs(lo[1]) <= h[1]) {
        distance = 0.0f;
        normal = {-dir.x, -dir.y};
        return true;
    }
    float tEnter = -INFINITY;
    float tExit = INFINITY;
    int axis = -1;
    float side = 0.0f;
    for (int k = 0; k < 2; ++k) {
        // A ray parallel to this pair of faces never crosses them: it misses if it starts outside
        // them, otherwise the other axis decides. This also avoids dividing by zero.
        if (ld[k] == 0.0f) {
            if (std::fabs(lo[k]) > h[k]) return false;
            continue;
        }
        const float inv = 1.0f / ld[k];
        float t1 = (-h[k] - lo[k]) * inv;
        float t2 = (h[k] - lo[k]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        // The last slab entered gives the hit face. On an equal t, as at a corner, the strict test
        // keeps the x axis.
        if (t1 > tEnter) {
            tEnter = t1;
            axis = k;
            side = ld[k] > 0.0f ? -1.0f : 1.0f;  // entering through the face that looks back at the ray
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    if (axis < 0 || tExit < 0.0f || tEnter > maxDistance) return false;
    distance = std::max(tEnter, 0.0f);
    const float lnx = axis == 0 ? side : 0.0f;
    const float lny = axis == 1 ? side : 0.0f;
    normal = {lnx * s.ux - lny * s.uy, lnx * s.uy + lny * s.ux};
    return true;
}

}  // namespace physics
