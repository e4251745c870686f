#pragma once
// Colliders on scene objects and the physics queries, as the game sees them. The physics layer
// implements PhysicsBackend (a uniform grid rebuilt every fixed step) and plugs into the world.
//
// A collider follows its object's transform (position, z angle, scale). Contacts are triggers:
// OnTriggerEnter2D / OnTriggerExit2D reach the live components of both objects from the physics
// step. Disabling, deactivating or destroying a collider ends its contacts with exit callbacks
// to the other side at the next step.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"

namespace engine {

// Bit per physics layer, by the layer's index.
struct LayerMask {
    std::uint32_t bits = 0xFFFFFFFFu;
    static LayerMask All() { return {}; }
    static LayerMask None() { return {0}; }
    // A mask of the named layers; unknown names are logged and left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
};

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class PhysicsBackend {
public:
    virtual ~PhysicsBackend() = default;
    virtual void Add(Collider2D* collider) = 0;
    virtual void Remove(Collider2D* collider) = 0;
    virtual void ShapeChanged(Collider2D* collider) = 0;
    virtual int LayerIndex(std::string_view name) = 0;
    virtual std::string_view LayerName(int index) const = 0;
    virtual void SetLayersTouch(int a, int b, bool touch) = 0;
    virtual RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) = 0;
    virtual Collider2D* OverlapCircle(Vec2 point, float radius, LayerMask mask) = 0;
    virtual int OverlapCircleAll(Vec2 point, float radius, LayerMask mask, std::vector<Collider2D*>& out) = 0;
};

// The queries and layer set-up of the backend in use.
class Physics2D {
public:
    static void SetBackend(PhysicsBackend* backend);
    static PhysicsBackend* Backend();
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    static void SetLayersTouch(std::string_view a, std::string_view b, bool touch);
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = LayerMask::All());
    static Collider2D* OverlapCircle(Vec2 point, float radius, LayerMask mask = LayerMask::All());
    static int OverlapCircleAll(Vec2 point, float radius, LayerMask mask, std::vector<Collider2D*>& out);
};

class Collider2D : public Component {
public:
    enum class Shape { Circle, Box };

    Shape shape() const { return shape_; }
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    // The collider's own layer index; -1 follows its object's layer.
    int layer() const { return layer_ >= 0 ? layer_ : gameObject()->layer; }
    void SetLayer(int layer);

    // Handle the backend keeps (opaque to the engine).
    std::uint64_t backendId = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit Collider2D(Shape shape) : shape_(shape) {}
    void Changed();

private:
    Shape shape_;
    bool isTrigger_ = true;
    Vec2 offset_{};
    int layer_ = -1;
};

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() : Collider2D(Shape::Circle) {}
    float radius() const { return radius_; }
    void SetRadius(float r);

private:
    float radius_ = 0.5f;
};

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() : Collider2D(Shape::Box) {}
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

private:
    Vec2 size_{1, 1};
};

}  // namespace engine
