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
}  // namespace

const std::vector<int>& FloatingJoystick::PointersDown() const { return EventSystem::WorldPointersDown(); }

void FloatingJoystick::Awake() { RectTransform::Ensure(gameObject()); }

void FloatingJoystick::OnEnable() { Reset(); }

void FloatingJoystick::Start() { Reset(); }  // the pictures are assigned after the component is added

void FloatingJoystick::OnDisable() {
    Reset();
    ShowBackground(false);  // a fixed stick stands only while it is enabled
}

void FloatingJoystick::FollowControls() {
    if (!followControls) return;
    const ControlSettings& c = Controls::Settings();
    deadZone = c.stick.deadZone;
    sensitivity = c.stick.sensitivity;
    if (mode != c.stickMode || fixedCentre != c.FixedCentre()) {
        mode = c.stickMode;
        fixedCentre = c.FixedCentre();
        if (movementId_ < 0) Reset();  // the stick moves (or hides) at once; a held finger keeps it
    }
}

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

float FloatingJoystick::ScreenScale() const {
    // The interface scale (and any scale above the stick) draws it larger or smaller than its
    // own pixels: fingers are measured on the screen.
    RectTransform* bg = background.Get();
    if (!bg) return 1;
    const float own = bg->rect().width;
    const float drawn = bg->ScreenRect().width;
    return own > 0 && drawn > 0 ? drawn / own : 1;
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
    if (mode == StickMode::Fixed) centre_ = fixedCentre;
    ShowBackground(mode == StickMode::Fixed && fixedShown && isActiveAndEnabled());
}

void FloatingJoystick::Track(Vec2 position) {
    float r = Radius();
    Vec2 offset = (position - centre_) / ScreenScale();
    Vec2 v{offset.x / r, -offset.y / r};  // the screen's y grows downwards; the stick's grows up
    raw_ = Response().Scaled(v);
    direction_ = Response().Apply(v);
    if (RectTransform* h = handle.Get()) h->anchoredPosition = {raw_.x * r, -raw_.y * r};
}

void FloatingJoystick::Update() {
    FollowControls();
    std::uint64_t process = EventSystem::ProcessCount();
    if (process != seenProcess_) {  // this frame's pointers, read once
        seenProcess_ = process;
        for (const PointerEvent& e : EventSystem::WorldPointerEvents()) {
            switch (e.phase) {
                case PointerPhase::Down:
                    if (movementId_ >= 0) break;
                    if (mode == StickMode::Fixed) {
                        // A fixed stick answers only a finger that lands on or near it.
                        if ((e.position - fixedCentre).Magnitude() >
                            Radius() * ScreenScale() * std::max(1.0f, fixedCatch))
                            break;
                        centre_ = fixedCentre;
                    } else {
                        centre_ = e.position;
                    }
                    movementId_ = e.id;
                    ShowBackground(true);
                    Track(e.position);
                    break;
                case PointerPhase::Move:
                    if (e.id == movementId_) Track(e.position);
                    break;
                case PointerPhase::Up:
                case PointerPhase::Cancel:
                    if (e.id == movementId_) Reset();
                    break;
            }
        }
    }
    if (movementId_ < 0) {
        raw_ = direction_ = {};
        if (keyboardAndPad) {
            Vec2 keys = Controls::KeyboardSteer();
            Vec2 push = keys.SqrMagnitude() > 0 ? keys : Controls::PadSteer();
            raw_ = Response().Scaled(push);
            direction_ = Response().Apply(push);
        }
        if (mode == StickMode::Fixed)
            if (RectTransform* bg = background.Get(); bg && bg->gameObject()->activeSelf() != fixedShown)
                ShowBackground(fixedShown);
        // A fixed stick's knob shows the keys and the pad too.
        if (mode == StickMode::Fixed)
            if (RectTransform* h = handle.Get()) {
                const float r = Radius();
                h->anchoredPosition = {raw_.x * r, -raw_.y * r};
            }
    }
}

}  // namespace engine::ui
