/*
 * Static physics calls and collider changes are forwarded to one backend held by plain pointer,
 * which is not owned here and must be cleared or replaced before it dies. Without a backend,
 * queries report nothing and collider updates only change their own fields. Setting a backend does
 * not add colliders enabled earlier, so it belongs before they are enabled.
 */
#include "engine/physics2d.h"

#include <string>

#include "engine/log.h"

namespace engine {
namespace {
PhysicsBackend* g_backend = nullptr;
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask{0};
    for (std::string_view name : names) {
        int index = Physics2D::NameToLayer(name);
        // Without a backend every name comes back as -1, so each is logged and the mask stays
        // empty. The upper bound keeps the shift below within 32 bits.
        if (index < 0 || index >= 32) {
            Log::Warning("Unknown physics layer '" + std::string(name) + "'");
            continue;
        }
        mask.bits |= 1u << index;
    }
    return mask;
}

void Physics2D::SetBackend(PhysicsBackend* backend) { g_backend = backend; }
PhysicsBackend* Physics2D::Backend() { return g_backend; }

int Physics2D::NameToLayer(std::string_view name) { return g_backend ? g_backend->LayerIndex(name) : -1; }

std::string_view Physics2D::LayerToName(int layer) {
    return g_backend ? g_backend->LayerName(layer) : std::string_view{};
}

void Physics2D::SetLayersTouch(std::string_view a, std::string_view b, bool touch) {
    if (!g_backend) return;
    g_backend->SetLayersTouch(g_backend->LayerIndex(a), g_backend->LayerIndex(b), touch);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    return g_backend ? g_backend->Raycast(origin, direction, distance, mask) : RaycastHit2D{};
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, LayerMask mask) {
    return g_backend ? g_backend->OverlapCircle(point, radius, mask) : nullptr;
}

int Physics2D::OverlapCircleAll(Vec2 point, float radius, LayerMask mask, std::vector<Collider2D*>& out) {
    // Cleared before the backend check, so old results never survive a call.
    out.clear();
    return g_backend ? g_backend->OverlapCircleAll(point, radius, mask, out) : 0;
}

void Collider2D::OnEnable() {
    if (g_backend) g_backend->Add(this);
}

void Collider2D::OnDisable() {
    if (g_backend) g_backend->Remove(this);
}

void Collider2D::Changed() {
    // A disabled collider skips the notice; its fields already hold the new values when OnEnable
    // adds it. Setters must therefore store before calling this.
    if (g_backend && isActiveAndEnabled()) g_backend->ShapeChanged(this);
}

void Collider2D::SetTrigger(bool trigger) {
    isTrigger_ = trigger;
    Changed();
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    Changed();
}

void Collider2D::SetLayer(int layer) {
    // A negative value makes the collider follow its object's layer again.
    layer_ = layer;
    Changed();
}

void CircleCollider2D::SetRadius(float r) {
    radius_ = r;
    Changed();
}

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    Changed();
}

}  // namespace engine
