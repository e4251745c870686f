/*
 * Pulls a food piece toward a head once it touches that head's magnetic field. The trigger
 * callbacks only set or clear the target; Update does the moving and shrinking while IsTrigger
 * holds. The head is looked up afresh each frame because it can vanish during the flight.
 */
#include "game/arena/food_move.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"

namespace game {

namespace {
constexpr std::string_view kMagneticField = "MagneticField";
}

void FoodMove::OnEnable() { StopAttraction(); }

void FoodMove::OnDisable() { StopAttraction(); }

void FoodMove::StopAttraction() {
    IsTrigger = false;
    headTransform.Reset();
}

void FoodMove::OnTriggerEnter2D(engine::Collider2D* other) {
    // The first field to catch the piece keeps it; others are ignored until the attraction ends.
    if (IsTrigger || !other || !other->CompareTag(kMagneticField)) return;
    engine::Transform* head = other->transform().parent();
    if (!head) return;
    headTransform = head->gameObject();
    IsTrigger = true;
}

void FoodMove::OnTriggerExit2D(engine::Collider2D* /*other*/) { StopAttraction(); }

void FoodMove::Update() {
    if (!IsTrigger) return;
    engine::GameObject* head = headTransform.Get();
    if (!head || !head->activeInHierarchy()) {
        StopAttraction();
        return;
    }
    const float dt = engine::Time::DeltaTime();
    engine::Transform& t = transform();

    const engine::Vec3 p = t.position();
    const engine::Vec3 target = head->transform().position();
    const float dx = target.x - p.x;
    const float dy = target.y - p.y;
    const float dist = std::sqrt(dx * dx + dy * dy);
    const float step = velocity * dt;
    // Within one step the piece snaps to the head, which prevents overshoot and a division by
    // zero. At 20 units per second and 0.02 s a step is 0.4.
    if (dist <= step || dist <= 0) {
        t.SetPosition({target.x, target.y, p.z});
    } else {
        t.SetPosition({p.x + dx / dist * step, p.y + dy / dist * step, p.z});
    }

    // Shrinks toward its swallowed size as it flies.
    const engine::Vec3 s = t.localScale();
    // The pace follows the current x scale and serves all three axes: at scale 2 and 0.02 s it is
    // 0.4, so 2 becomes 1.6, then 1.28.
    const float maxDelta = 10.0f * s.x * dt;
    auto toward = [maxDelta](float from) {
        const float d = kAttractedScale - from;
        return std::abs(d) <= maxDelta ? kAttractedScale : from + (d > 0 ? maxDelta : -maxDelta);
    };
    t.SetLocalScale({toward(s.x), toward(s.y), toward(s.z)});
}

}  // namespace game
