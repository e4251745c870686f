#pragma once
// Plain value types shared by the physics world and its users: vectors, collider handles,
// layer masks, collider descriptions, contact events and ray hits.

#include <cstdint>

namespace physics {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// Handle of one collider. The generation makes a handle kept after Destroy() read as stale
// even when its slot has been given to a newer collider. A default-constructed id is null.
struct ColliderId {
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool IsNull() const { return generation == 0; }
    friend constexpr bool operator==(ColliderId a, ColliderId b) = default;
};

// One bit per layer index (0..31).
struct LayerMask {
    uint32_t bits = 0;

    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask None() { return {0u}; }
    static constexpr LayerMask Of(int layer) {
        return {(layer >= 0 && layer < 32) ? (1u << static_cast<unsigned>(layer)) : 0u};
    }
    constexpr bool Contains(int layer) const { return (bits & Of(layer).bits) != 0; }
    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return {a.bits | b.bits}; }
    friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return {a.bits & b.bits}; }
    friend constexpr bool operator==(LayerMask a, LayerMask b) = default;
};

enum class ShapeType : uint8_t { Circle = 0, Box = 1 };

// Everything a collider is made of. The shape sits at `offset` in the owner's local frame;
// the local frame is placed at `position`, turned by `rotation` (degrees, counter-clockwise,
// so a heading of 0 faces +y: the local +y axis points to (-sin a, cos a)) and scaled by
// `scale`. A circle's radius scales with the larger of |scale.x| and |scale.y|.
struct ColliderDesc {
    ShapeType shape = ShapeType::Circle;
    float radius = 0.5f;           // circles
    Vec2 halfExtents{0.5f, 0.5f};  // boxes
    Vec2 offset{};
    Vec2 position{};
    float rotation = 0.0f;
    Vec2 scale{1.0f, 1.0f};
    int layer = 0;
    bool trigger = false;
    bool enabled = true;
    void* user = nullptr;  // free for the owner (the scene adapter keeps its component here)
    uint64_t userData = 0;

    static ColliderDesc Circle(float r, Vec2 pos = {}, int layerIndex = 0) {
        ColliderDesc d;
        d.shape = ShapeType::Circle;
        d.radius = r;
        d.position = pos;
        d.layer = layerIndex;
        return d;
    }
    static ColliderDesc Box(Vec2 half, Vec2 pos = {}, float degrees = 0.0f, int layerIndex = 0) {
        ColliderDesc d;
        d.shape = ShapeType::Box;
        d.halfExtents = half;
        d.position = pos;
        d.rotation = degrees;
        d.layer = layerIndex;
        return d;
    }
};

enum class ContactType : uint8_t { Enter = 0, Exit = 1 };

// A contact that began or ended. `a` has the lower slot index of the two. The owner
// pointers are copied into the event so an Exit caused by Destroy() still says whose it was,
// although `a` or `b` then reads as stale in the world.
struct ContactEvent {
    ContactType type = ContactType::Enter;
    ColliderId a;
    ColliderId b;
    void* userA = nullptr;
    void* userB = nullptr;
    uint64_t userDataA = 0;
    uint64_t userDataB = 0;
};

struct RayHit {
    Vec2 point;
    Vec2 normal;  // unit, pointing out of the surface that was hit
    float distance = 0.0f;
    ColliderId collider;
};

}  // namespace physics
