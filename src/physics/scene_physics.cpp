/*
 * Keeps a packed list of scene colliders matched to the colliders of a physics world. A second
 * table maps each handle's slot index to a place in that list, so the two must change together on
 * every add and remove. A step first copies changed transforms into the physics world, then runs
 * it, then turns its contact events into component callbacks. Queries run in the physics world,
 * and the handles they return are translated back through the slot table.
 */
#include "physics/scene_physics.h"

#include <cmath>

namespace physics {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Index in the high half, generation in the low half: index 2, generation 5 gives
// 0x0000000200000005. A backendId of 0 means not bound, which a live handle cannot collide with
// because a non-null handle has a nonzero generation.
std::uint64_t Pack(engine::ObjectId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }
engine::ObjectId UnpackObject(std::uint64_t v) {
    return {static_cast<std::uint32_t>(v >> 32), static_cast<std::uint32_t>(v & 0xFFFFFFFFu)};
}
std::uint64_t Pack(ColliderId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }
ColliderId UnpackCollider(std::uint64_t v) {
    return {static_cast<std::uint32_t>(v >> 32), static_cast<std::uint32_t>(v & 0xFFFFFFFFu)};
}
Vec2 ToPhysics(engine::Vec2 v) { return {v.x, v.y}; }
engine::Vec2 ToEngine(Vec2 v) { return {v.x, v.y}; }

// Looks the collider up by id instead of keeping a pointer, so Deliver can test for null. The
// downcast relies on Describe packing only Collider2D ids into userData.
engine::Collider2D* Resolve(std::uint64_t userData) {
    return static_cast<engine::Collider2D*>(engine::Object::Find(UnpackObject(userData)));
}

}  // namespace

ScenePhysics::ScenePhysics(engine::World& world) : world_(world) {
    bound_.reserve(4096);
    world_.SetPhysics(this);
    engine::Physics2D::SetBackend(this);
}

ScenePhysics::~ScenePhysics() {
    world_.SetPhysics(nullptr);
    // The global backend is cleared only if it is still this object, so one installed later stays
    // in place.
    if (engine::Physics2D::Backend() == this) engine::Physics2D::SetBackend(nullptr);
    // A leftover nonzero id would make a later Add return early as if the collider were already
    // bound.
    for (Bound& b : bound_) b.collider->backendId = 0;
}

// Leaves position, rotation and scale at their defaults; Sync supplies them from the transform.
ColliderDesc ScenePhysics::Describe(const engine::Collider2D& c) {
    ColliderDesc d;
    if (c.shape() == engine::Collider2D::Shape::Circle) {
        d.shape = ShapeType::Circle;
        d.radius = static_cast<const engine::CircleCollider2D&>(c).radius();
    } else {
        d.shape = ShapeType::Box;
        engine::Vec2 size = static_cast<const engine::BoxCollider2D&>(c).size();
        d.halfExtents = {size.x * 0.5f, size.y * 0.5f};
    }
    d.offset = ToPhysics(c.offset());
    d.trigger = c.isTrigger();
    d.layer = c.layer();
    d.userData = Pack(c.Id());
    return d;
}

void ScenePhysics::Add(engine::Collider2D* collider) {
    if (collider->backendId != 0) return;
    ColliderDesc d = Describe(*collider);
    ColliderId id = physics_.Create(d);
    collider->backendId = Pack(id);
    // Slots skipped by the growth must read as unbound: growing from 3 entries for index 5 leaves
    // 3 and 4 at kNone.
    if (boundOf_.size() <= id.index) boundOf_.resize(id.index + 1, kNone);
    boundOf_[id.index] = static_cast<std::uint32_t>(bound_.size());
    Bound b;
    b.collider = collider;
    b.id = id;
    b.layer = d.layer;
    // A circle centred on its object looks the same at every angle, so Sync can skip reading its
    // rotation.
    b.needsRotation = d.shape == ShapeType::Box || d.offset.x != 0 || d.offset.y != 0;
    bound_.push_back(b);
    // Forced, because the cached values in a fresh Bound are only defaults and prove nothing about
    // what was sent.
    Sync(bound_.back(), true);
}

void ScenePhysics::Remove(engine::Collider2D* collider) {
    if (collider->backendId == 0) return;
    ColliderId id = UnpackCollider(collider->backendId);
    collider->backendId = 0;
    physics_.Destroy(id);  // its contacts end with exits at the next step
    std::uint32_t at = id.index < boundOf_.size() ? boundOf_[id.index] : kNone;
    if (at == kNone) return;
    boundOf_[id.index] = kNone;
    // Fills the hole with the last entry to keep the list packed, which changes the order. With
    // five entries and at = 1, entry 4 moves to 1 and its slot must be pointed there, or later
    // lookups would use a stale place.
    if (at != bound_.size() - 1) {
        bound_[at] = bound_.back();
        boundOf_[bound_[at].id.index] = at;
    }
    bound_.pop_back();
}

void ScenePhysics::ShapeChanged(engine::Collider2D* collider) {
    if (collider->backendId == 0) return;
    ColliderId id = UnpackCollider(collider->backendId);
    ColliderDesc d = Describe(*collider);
    if (d.shape == ShapeType::Circle)
        physics_.SetCircle(id, d.radius);
    else
        physics_.SetBox(id, d.halfExtents);
    physics_.SetOffset(id, d.offset);
    physics_.SetTrigger(id, d.trigger);
    physics_.SetLayer(id, d.layer);
    if (id.index < boundOf_.size() && boundOf_[id.index] != kNone) {
        Bound& b = bound_[boundOf_[id.index]];
        b.layer = d.layer;
        // A new offset can make rotation matter for a circle whose angle was never sent, so the
        // flag is updated before the forced Sync below.
        b.needsRotation = d.shape == ShapeType::Box || d.offset.x != 0 || d.offset.y != 0;
        Sync(b, true);
    }
}

// Sends only what differs from the values cached in b, unless forced. Each cache field is written
// together with its send, so it always holds what the physics world was last given.
void ScenePhysics::Sync(Bound& b, bool force) {
    const engine::Transform& t = b.collider->transform();
    engine::Vec3 p = t.position();
    Vec2 pos{p.x, p.y};
    if (force || !(pos == b.position)) {
        physics_.SetPosition(b.id, pos);
        b.position = pos;
    }
    engine::Vec3 s = t.lossyScale();
    Vec2 scale{std::fabs(s.x), std::fabs(s.y)};
    if (force || !(scale == b.scale)) {
        physics_.SetScale(b.id, scale);
        b.scale = scale;
    }
    if (b.needsRotation) {
        float angle = t.ZAngle();
        if (force || angle != b.rotation) {
            physics_.SetRotation(b.id, angle);
            b.rotation = angle;
        }
    }
    // The layer is compared here too, so a change that did not come through ShapeChanged is picked
    // up at the next step.
    int layer = b.collider->layer();
    if (layer != b.layer) {
        physics_.SetLayer(b.id, layer);
        b.layer = layer;
    }
}

void ScenePhysics::Step(float /*dt*/) {
    // All transforms go in before the physics step, so contacts are judged on current placements.
    // Time plays no part, since movement comes from the transforms.
    for (Bound& b : bound_) Sync(b, false);
    physics_.Step();
    // Handlers may add, remove or change colliders; only the next Step rewrites the event
    // buffer, so it can be walked as it is.
    for (const ContactEvent& e : physics_.Events()) Deliver(e);
}

void ScenePhysics::Deliver(const ContactEvent& e) {
    engine::Collider2D* a = Resolve(e.userDataA);
    engine::Collider2D* b = Resolve(e.userDataB);
    if (!a || !b) return;
    auto send = [&](engine::Collider2D* to, engine::Collider2D* other) {
        engine::GameObject* go = to->gameObject();
        const auto& components = go->components();
        // Indexing with the size reread on each pass lets a handler add components without
        // invalidating the loop. The enabled check happens at each component's turn, so an earlier
        // handler can silence a later one.
        for (std::size_t i = 0; i < components.size(); ++i) {
            engine::Component* c = components[i].get();
            if (!c->isActiveAndEnabled()) continue;
            if (e.type == ContactType::Enter)
                c->OnTriggerEnter2D(other);
            else
                c->OnTriggerExit2D(other);
            // The handler may have destroyed the other side (a head eating food).
            if (other->IsDestroyed() || to->IsDestroyed()) return;
        }
    };
    send(a, b);
    // The second side is told only if both colliders survived the first side's handlers.
    if (!a->IsDestroyed() && !b->IsDestroyed()) send(b, a);
}

// The full handle is compared, not just the slot: a handle with generation 3 gives null once its
// slot is bound with generation 4.
engine::Collider2D* ScenePhysics::FromSlot(ColliderId id) const {
    if (id.index >= boundOf_.size() || boundOf_[id.index] == kNone) return nullptr;
    const Bound& b = bound_[boundOf_[id.index]];
    return b.id == id ? b.collider : nullptr;
}

// Looking up an unknown name registers it as a new layer; -1 means it could not be added.
int ScenePhysics::LayerIndex(std::string_view name) {
    if (auto found = physics_.Layers().Find(name)) return *found;
    auto added = physics_.Layers().Add(name);
    return added ? *added : -1;
}

std::string_view ScenePhysics::LayerName(int index) const { return physics_.Layers().Name(index); }

void ScenePhysics::SetLayersTouch(int a, int b, bool touch) { physics_.Layers().SetCollision(a, b, touch); }

engine::RaycastHit2D ScenePhysics::Raycast(engine::Vec2 origin, engine::Vec2 direction, float distance,
                                           engine::LayerMask mask) {
    engine::RaycastHit2D out;
    auto hit = physics_.Raycast(ToPhysics(origin), ToPhysics(direction), distance, LayerMask{mask.bits});
    if (!hit) return out;
    out.collider = FromSlot(hit->collider);
    // A hit on a collider with no scene binding, such as one made directly through physicsWorld(),
    // counts as a miss. The ray is not continued to whatever lies behind it.
    if (!out.collider) return out;
    out.point = ToEngine(hit->point);
    out.normal = ToEngine(hit->normal);
    out.distance = hit->distance;
    return out;
}

engine::Collider2D* ScenePhysics::OverlapCircle(engine::Vec2 point, float radius, engine::LayerMask mask) {
    auto found = physics_.OverlapCircle(ToPhysics(point), radius, LayerMask{mask.bits});
    return found ? FromSlot(*found) : nullptr;
}

// Appends to out without clearing it and returns how many were appended, not the size of out.
// Handles without a scene collider are skipped and not counted.
int ScenePhysics::OverlapCircleAll(engine::Vec2 point, float radius, engine::LayerMask mask,
                                   std::vector<engine::Collider2D*>& out) {
    overlapScratch_.clear();
    physics_.OverlapCircleAll(ToPhysics(point), radius, LayerMask{mask.bits}, overlapScratch_);
    int n = 0;
    for (ColliderId id : overlapScratch_)
        if (engine::Collider2D* c = FromSlot(id)) {
            out.push_back(c);
            ++n;
        }
    return n;
}

}  // namespace physics
