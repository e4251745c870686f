/*
 * Plain value types and helpers whose operators return new values, so calls chain without shared
 * state. Lengths and headings go through Vec2 and Vec3, turns through Quat, which stores
 * half-angle sines and cosines and converts from and to degrees at its edges. Degenerate input
 * mostly gets a fixed answer instead of a division by zero: a tiny vector normalizes to zero and a
 * zero quaternion to the identity. The Lerp of the vector and colour types extrapolates outside
 * [0, 1], while mathf::Lerp clamps.
 */
#pragma once
// Small vector, quaternion and colour types for a 2D game carried in 3D transforms.
// Angles are degrees, counter-clockwise about z; a heading of 0 faces +y.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr float kPi = 3.14159265358979323846f;
// Angles are degrees everywhere in the interface; these factors convert only around the
// trigonometric calls.
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// A point or direction in the arena plane; the default is the origin. Equality is exact per
// component, with no tolerance.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    // Skips the square root, which is enough for comparing lengths against a squared limit.
    float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec2 Normalized() const {
        float m = Magnitude();
        // At 1e-5 or shorter the direction is mostly rounding noise, so the result is zero, not a
        // unit vector; callers that need a direction must check. (3, 4) gives (0.6, 0.8).
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
    // t is not clamped: 0 gives a, 1 gives b, and 2 overshoots b by the whole distance.
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    // Signed angle in degrees from a to b, counter-clockwise positive, in [-180, 180].
    static float SignedAngle(Vec2 a, Vec2 b) {
        // Cross over dot: both carry the product of the two lengths, which cancels, so the inputs
        // need not be normalized. From (1, 0) to (0, 1) this is atan2(1, 0), or +90.
        return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y) * kRad2Deg;
    }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

// The same arithmetic with a z component that defaults to 0, so plane points convert in without a
// cast; xy() drops z on the way back.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: a 2D point is a 3D point on the arena plane
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vec3{x / m, y / m, z / m} : Vec3{};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Right-handed: x cross y gives +z, which is why positive turns about z run counter-clockwise.
    // Swapping the arguments flips the sign.
    static Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// Unit quaternion (x, y, z, w). The game mostly turns about z; the helpers say so in their names.
struct Quat {
    // The defaults are the identity, no rotation at all.
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quat Identity() { return {}; }
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 a = axis.Normalized();
        // Half the angle, because rotating a vector applies the quaternion on both sides. A 90
        // degree turn about z stores sin 45 and cos 45, about 0.707 in both z and w.
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    static Quat FromZAngle(float degrees) {
        float h = degrees * kDeg2Rad * 0.5f;
        return {0, 0, std::sin(h), std::cos(h)};
    }
    // Smallest rotation turning direction `from` onto direction `to`.
    static Quat FromToRotation(Vec3 from, Vec3 to);
    // Heading 0 faces +y, so a heading h points along (-sin h, cos h); negating x inverts that. An
    // up of (1, 0) gives atan2(-1, 0), or -90, a clockwise quarter turn.
    static Quat LookRotation2D(Vec2 up) { return FromZAngle(std::atan2(-up.x, up.y) * kRad2Deg); }
    // Angle about z in [0, 360), the way an editor shows it.
    float ZAngle() const;
    // Order matters: (a * b) applied to a vector turns it by b first, then by a.
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vec3 operator*(Vec3 v) const;
    // The conjugate, which equals the inverse only at unit length; normalize first if products
    // have drifted.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        return m > 0 ? Quat{x / m, y / m, z / m, w / m} : Identity();
    }
    // Compares components, so q and -q differ here although they turn vectors identically.
    bool operator==(const Quat&) const = default;
};

// Float channels with 1 as full intensity; the default is opaque white, which leaves another
// colour unchanged when multiplied.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color FromRGBA8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        // Dividing by 255, not 256, maps the top byte to exactly 1.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA"; returns false and leaves `out` alone when the text is not a colour.
    static bool Parse(const char* text, Color& out);
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static Color Lerp(Color a, Color b, float t) {
        // All four channels blend independently, alpha included, and t is not clamped.
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace mathf {
// Needs lo <= hi; with the bounds crossed the result is hi. A NaN v passes through.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Also works with a above b: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. Equal ends have no span
// to divide by and give 0.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// Wraps an angle difference into (-180, 180].
inline float DeltaAngle(float current, float target) {
    // fmod leaves a value strictly within 360 of zero, so one correction is enough. From 350 to 10
    // the difference is -340, which becomes +20.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    // The -180 case is included so that an exact half turn always comes out as +180.
    if (d <= -180.0f) d += 360.0f;
    return d;
}
// Takes the short way round, but the result is not wrapped: halfway from 350 to 10 is 360, not 0.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target once it is within reach prevents stepping back and forth over
    // it. maxDelta must not be negative, or the value moves away.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, about 0.001 near 1000, and the 1e-6 floor
    // keeps comparisons near zero from demanding an exact match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
}  // namespace mathf

}  // namespace engine
