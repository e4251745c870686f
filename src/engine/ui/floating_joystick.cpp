/*
 * Turns the world pointers of one EventSystem pass into a steering vector. Update replays that
 * pass's events: a Down picks the steering pointer and its centre, its Moves go through Track, and
 * its Up or Cancel goes through Reset. A negative movementId_ marks an idle stick, and only then
 * are the keyboard and pad polled. Both paths write the same raw_ and direction_.
 */
#include "engine/ui/floating_joystick.h"

#include <algorithm>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine::ui {
namespace {
// The stick's pictures never catch pointers: a second finger on them is a world pointer too.
void NoRaycast(Transform& t) {
    if (RectTransform* rt = RectTransform::Of(&t))
        if (Graphic* g = rt->graphic()) g->raycastTarget = false;
    for (Transform* c : t.children()) NoRaycast(*c);
}
Vec2 ApplyDeadZone(Vec2 v, float deadZone) {
    float m = v.Magnitude();
    // Above the dead zone the vector is not rescaled, so with 0.3 a length of 0.3 gives zero while
    // 0.31 stays 0.31.
    if (m <= deadZone) return {};
    return m > 1 ? v / m : v;
}
}  // namespace

const std::vector<int>& FloatingJoystick::PointersDown() const { return EventSystem::WorldPointersDown(); }

void FloatingJoystick::Awake() { RectTransform::Ensure(gameObject()); }

void FloatingJoystick::OnEnable() { Reset(); }

void FloatingJoystick::Start() { Reset(); }  // the pictures are assigned after the component is added

void FloatingJoystick::OnDisable() { Reset(); }

float FloatingJoystick::Radius() const {
    float r = radius;
    if (RectTransform* bg = background.Get()) {
        Vec2 s = bg->rect().size();
        if (s.x > 0) r = s.x * 0.5f;
    }
    // The two floors keep the result at 1 or more, because Track divides by it. A background 240
    // wide with handleRange 0.5 gives 60.
    return std::max(1.0f, r * std::max(0.01f, handleRange));
}

void FloatingJoystick::ShowBackground(bool visible) {
    RectTransform* bg = background.Get();
    if (!bg) return;
    if (visible) {
        NoRaycast(bg->transform());
        // Uses centre_, so the caller must set it before showing the background.
        bg->SetScreenPosition(centre_);
    }
    bg->gameObject()->SetActive(visible);
}

void FloatingJoystick::Reset() {
    movementId_ = -1;
    raw_ = direction_ = {};
    if (RectTransform* h = handle.Get()) h->anchoredPosition = {0, 0};
    ShowBackground(false);
}

void FloatingJoystick::Track(Vec2 position) {
    float r = Radius();
    Vec2 offset = position - centre_;
    Vec2 v{offset.x / r, -offset.y / r};  // the screen's y grows downwards; the stick's grows up
    float m = v.Magnitude();
    // With r = 120 an offset of (120, -120) gives (1, 1), which is cut to about (0.71, 0.71).
    raw_ = m > 1 ? v / m : v;
    direction_ = ApplyDeadZone(raw_, deadZone);
    if (RectTransform* h = handle.Get()) h->anchoredPosition = {raw_.x * r, -raw_.y * r};
}

void FloatingJoystick::Update() {
    std::uint64_t process = EventSystem::ProcessCount();
    // Without this check an Update with no new Process before it would replay the old Down and Up
    // events.
    if (process != seenProcess_) {  // this frame's pointers, read once
        seenProcess_ = process;
        for (const PointerEvent& e : EventSystem::WorldPointerEvents()) {
            switch (e.phase) {
                case PointerPhase::Down:
                    if (movementId_ < 0) {
                        movementId_ = e.id;
                        centre_ = e.position;
                        ShowBackground(true);
                        Track(e.position);
                    }
                    break;
                case PointerPhase::Move:
                    if (e.id == movementId_) Track(e.position);
                    break;
                case PointerPhase::Up:
                case PointerPhase::Cancel:
                    // Reset frees the stick at once, so a later Down in the same list can take it
                    // over.
                    if (e.id == movementId_) Reset();
                    break;
            }
        }
    }
    if (movementId_ < 0) {
        raw_ = direction_ = {};
        if (!keyboardAndPad) return;
        Vec2 keys = Input::KeyboardStick();
        if (keys.SqrMagnitude() > 0) {
            // Keys bypass the dead zone and the length limit that the pad goes through below.
            raw_ = direction_ = keys;
        } else {
            Vec2 pad = Input::PadStick();
            float m = pad.Magnitude();
            raw_ = m > 1 ? pad / m : pad;
            direction_ = ApplyDeadZone(raw_, deadZone);
        }
    }
}

}  // namespace engine::ui
