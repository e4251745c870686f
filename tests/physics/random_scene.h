#pragma once
// A seeded jumble of circles, rotated boxes, walls and big circles for checking the grid
// against a brute-force answer: whatever the grid skips or finds twice shows up as a
// difference.

#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "physics/physics_world.h"
#include "physics/shapes.h"

namespace physics::testing {

inline WorldShape ShapeOf(const ColliderDesc& d) {
    float c, s;
    CosSinDegrees(d.rotation, c, s);
    return PlaceShape(d.shape, d.radius, d.halfExtents, d.offset, d.position, c, s, d.scale);
}

class RandomScene {
public:
    explicit RandomScene(uint32_t seed) : rng_(seed) {}

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    bool Chance(float p) { return Uniform(0.0f, 1.0f) < p; }

    ColliderDesc RandomDesc() {
        ColliderDesc d;
        const float kind = Uniform(0.0f, 1.0f);
        if (kind < 0.55f) {
            d = ColliderDesc::Circle(Uniform(0.1f, 1.0f));
        } else if (kind < 0.85f) {
            d = ColliderDesc::Box({Uniform(0.1f, 1.2f), Uniform(0.1f, 1.2f)});
            d.rotation = Uniform(-180.0f, 180.0f);
        } else if (kind < 0.93f) {
            d = ColliderDesc::Circle(Uniform(2.0f, 5.0f));  // a food detector or bigger
        } else {
            d = ColliderDesc::Box({Uniform(8.0f, 25.0f), 0.5f});  // a wall
            d.rotation = Chance(0.5f) ? 0.0f : 90.0f;
        }
        if (Chance(0.2f)) d.offset = {Uniform(-0.5f, 0.5f), Uniform(-0.5f, 0.5f)};
        if (Chance(0.2f)) d.scale = {Uniform(0.5f, 2.0f), Uniform(0.5f, 2.0f)};
        d.position = {Uniform(-half_, half_), Uniform(-half_, half_)};
        d.layer = static_cast<int>(Uniform(0.0f, 4.0f));
        d.trigger = Chance(0.7f);
        return d;
    }

    // Moves, turns, toggles, destroys and creates, as a busy arena frame would.
    void Churn(PhysicsWorld& world, std::vector<ColliderId>& ids) {
        for (ColliderId& id : ids) {
            if (!world.IsValid(id)) continue;
            const ColliderDesc d = *world.Describe(id);
            world.SetPosition(id, d.position.x + Uniform(-0.6f, 0.6f), d.position.y + Uniform(-0.6f, 0.6f));
            if (Chance(0.3f)) world.SetRotation(id, d.rotation + Uniform(-20.0f, 20.0f));
            if (Chance(0.04f)) world.SetEnabled(id, !d.enabled);
            if (Chance(0.02f)) {
                world.Destroy(id);
                id = world.Create(RandomDesc());
            }
        }
    }

    // Every pair that should be in contact now, by testing all pairs.
    static std::set<std::pair<uint32_t, uint32_t>> BruteForcePairs(const PhysicsWorld& world,
                                                                   const std::vector<ColliderId>& ids) {
        std::set<std::pair<uint32_t, uint32_t>> pairs;
        for (size_t i = 0; i < ids.size(); ++i) {
            if (!world.IsValid(ids[i])) continue;
            const ColliderDesc a = *world.Describe(ids[i]);
            if (!a.enabled) continue;
            for (size_t j = i + 1; j < ids.size(); ++j) {
                if (!world.IsValid(ids[j])) continue;
                const ColliderDesc b = *world.Describe(ids[j]);
                if (!b.enabled || !(a.trigger || b.trigger) || !world.Layers().Collides(a.layer, b.layer)) continue;
                if (ShapesOverlap(ShapeOf(a), ShapeOf(b))) pairs.insert(std::minmax(ids[i].index, ids[j].index));
            }
        }
        return pairs;
    }

    float half_ = 25.0f;

private:
    std::mt19937 rng_;
};

}  // namespace physics::testing
