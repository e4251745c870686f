#pragma once
// Binds the trigger physics to the scene: every enabled Collider2D becomes a collider of one
// PhysicsWorld, follows its object's transform each fixed step, and gets its contacts delivered
// as OnTriggerEnter2D / OnTriggerExit2D to the live components of both objects.
//
// Exit callbacks for a contact whose other side was destroyed are not delivered (there is no
// collider left to name); a collider that is only disabled or deactivated still produces them.

#include <cstdint>
#include <vector>

#include "engine/physics2d.h"
#include "engine/world.h"
#include "physics/physics_world.h"

namespace physics {

class ScenePhysics final : public engine::PhysicsStep, public engine::PhysicsBackend {
public:
    // Plugs itself into the world's fixed step and into engine::Physics2D.
    explicit ScenePhysics(engine::World& world);
    ~ScenePhysics() override;
    ScenePhysics(const ScenePhysics&) = delete;
    ScenePhysics& operator=(const ScenePhysics&) = delete;

    PhysicsWorld& physicsWorld() { return physics_; }

    // engine::PhysicsStep
    void Step(float dt) override;

    // engine::PhysicsBackend
    void Add(engine::Collider2D* collider) override;
    void Remove(engine::Collider2D* collider) override;
    void ShapeChanged(engine::Collider2D* collider) override;
    int LayerIndex(std::string_view name) override;
    std::string_view LayerName(int index) const override;
    void SetLayersTouch(int a, int b, bool touch) override;
    engine::RaycastHit2D Raycast(engine::Vec2 origin, engine::Vec2 direction, float distance,
                                 engine::LayerMask mask) override;
    engine::Collider2D* OverlapCircle(engine::Vec2 point, float radius, engine::LayerMask mask) override;
    int OverlapCircleAll(engine::Vec2 point, float radius, engine::LayerMask mask,
                         std::vector<engine::Collider2D*>& out) override;

private:
    struct Bound {
        engine::Collider2D* collider = nullptr;
        ColliderId id;
        Vec2 position;
        Vec2 scale{1, 1};
        float rotation = 0;
        int layer = 0;
        bool needsRotation = false;  // boxes and offset shapes turn with their object
    };

    void Sync(Bound& b, bool force);
    static ColliderDesc Describe(const engine::Collider2D& c);
    engine::Collider2D* FromSlot(ColliderId id) const;
    void Deliver(const ContactEvent& e);

    engine::World& world_;
    PhysicsWorld physics_;
    std::vector<Bound> bound_;            // enabled colliders
    std::vector<std::uint32_t> boundOf_;  // collider slot -> index in bound_ (UINT32_MAX: none)
    std::vector<ColliderId> overlapScratch_;
};

}  // namespace physics
