/*
 * Turns the frame's pointer events into handler calls for the UI and lists the rest for the world.
 * Process first hands over pointers held where no UI is left, then takes the events in order: a
 * Down claims a Tracked slot and picks its owner through Raycast and FindHandlers, a Move drags or
 * passes through, and an Up or Cancel goes to Release, which frees the slot. All of it works on
 * one shared State. Handlers may destroy or disable components along the way, so captured ones are
 * looked up again through Live.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <array>

#include "engine/log.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_walk.h"
#include "engine/world.h"

namespace engine::ui {
namespace {

// One held pointer. Each raw handler pointer is the PointerHandler side of the component in the
// handle beside it and may dangle once that is gone, so it is used only through Live.
struct Tracked {
    bool active = false;
    int id = 0;
    bool toWorld = false;
    Handle<Component> press;
    PointerHandler* pressHandler = nullptr;
    Handle<Component> drag;
    PointerHandler* dragHandler = nullptr;
    Vec2 pressPosition;
    Vec2 lastPosition;
    bool dragging = false;
    bool eligibleForClick = false;
};

struct State {
    // Fixed storage, so a Tracked pointer held across a handler call stays valid. With all 16
    // slots taken a further Down is dropped, and its later events find no slot.
    std::array<Tracked, 16> pointers{};
    std::vector<PointerEvent> worldEvents;
    std::vector<int> worldDown;
    Handle<Component> selected;
    PointerHandler* selectedHandler = nullptr;
    float dragThreshold = 10;
    const World* world = nullptr;
    std::uint64_t processCount = 0;
    bool warnedFull = false;
    State() {
        worldEvents.reserve(64);
        worldDown.reserve(16);
    }
};

State& S() {
    static State s;
    return s;
}

// The handler behind a captured component, or null once it is gone or switched off.
PointerHandler* Live(const Handle<Component>& h, PointerHandler* handler) {
    Component* c = h.Get();
    return c && c->isActiveAndEnabled() ? handler : nullptr;
}

struct Handlers {
    Component* press = nullptr;
    PointerHandler* pressHandler = nullptr;
    Component* drag = nullptr;
    PointerHandler* dragHandler = nullptr;
};

// The nearest press and drag handlers from the hit element up.
Handlers FindHandlers(GameObject* from) {
    Handlers h;
    for (Transform* t = &from->transform(); t; t = t->parent()) {
        // On one object the first suitable component wins. The two searches are independent: a
        // button inside a scroll view can give the press to the button and the drag to the view.
        for (const auto& owned : t->gameObject()->components()) {
            Component* c = owned.get();
            if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
            auto* handler = dynamic_cast<PointerHandler*>(c);
            if (!handler) continue;
            if (!h.pressHandler && handler->HandlesPress()) {
                h.press = c;
                h.pressHandler = handler;
            }
            if (!h.dragHandler && handler->HandlesDrag()) {
                h.drag = c;
                h.dragHandler = handler;
            }
        }
        if (h.pressHandler && h.dragHandler) break;
    }
    return h;
}

Tracked* Find(int id) {
    for (Tracked& t : S().pointers)
        if (t.active && t.id == id) return &t;
    return nullptr;
}

Tracked* Allocate(int id) {
    for (Tracked& t : S().pointers)
        if (!t.active) {
            t = Tracked{};
            t.active = true;
            t.id = id;
            return &t;
        }
    if (!S().warnedFull) {
        S().warnedFull = true;
        Log::Warning("More pointers held at once than the UI tracks: the extra ones are ignored");
    }
    return nullptr;
}

void RemoveWorldDown(int id) {
    auto& v = S().worldDown;
    v.erase(std::remove(v.begin(), v.end(), id), v.end());
}

PointerEventData DataOf(const Tracked& t, const PointerEvent& e, Vec2 delta, double now) {
    PointerEventData d;
    d.pointerId = e.id;
    d.position = e.position;
    d.pressPosition = t.pressPosition;
    d.delta = delta;
    d.time = now;
    d.dragging = t.dragging;
    return d;
}

// Ends a pointer. A cancelled one still gets its OnPointerUp and OnEndDrag, so handlers can undo
// their pressed state, but no click.
void Release(World& world, Tracked& t, const PointerEvent& e, double now, bool cancelled) {
    State& s = S();
    if (t.toWorld) {
        PointerEvent up = e;
        // For a lost up, e is the new Down, so the phase must be rewritten or the world would see
        // two Downs in a row.
        if (cancelled) up.phase = PointerPhase::Cancel;
        s.worldEvents.push_back(up);
        RemoveWorldDown(t.id);
        t.active = false;
        return;
    }
    PointerEventData data = DataOf(t, e, e.position - t.lastPosition, now);
    if (PointerHandler* p = Live(t.press, t.pressHandler)) {
        // This call may remove the component, hence the second Live before the click. The hit test
        // also runs after it and sees the UI as the handler left it.
        p->OnPointerUp(data);
        // A click: up over the very handler the press went to, and no drag took it over.
        if (!cancelled && t.eligibleForClick && Live(t.press, t.pressHandler)) {
            if (Graphic* hit = EventSystem::Raycast(world, e.position)) {
                Handlers under = FindHandlers(hit->gameObject());
                if (under.press == t.press.Get()) p->OnPointerClick(data);
            }
        }
    }
    if (t.dragging)
        if (PointerHandler* d = Live(t.drag, t.dragHandler)) d->OnEndDrag(data);
    t.active = false;
}

}  // namespace

void EventSystem::Process(World& world) {
    State& s = S();
    if (s.world != &world) {
        // Reset puts the threshold back to 10, so the configured one is carried over to the new
        // world.
        float threshold = s.dragThreshold;
        Reset();
        s.dragThreshold = threshold;
        s.world = &world;
    }
    ++s.processCount;
    // Only the event list is per frame; worldDown lasts until each pointer goes up.
    s.worldEvents.clear();
    const double now = world.clock().realTime;
    // A pointer held on UI that nothing handles (a cover, a backdrop) and that now rests on no
    // UI at all (the cover lifted) passes to the world, as if it had just gone down there: a
    // finger put down during the start cover steers as soon as the cover goes.
    for (Tracked& t : s.pointers) {
        if (!t.active || t.toWorld || Live(t.press, t.pressHandler) || Live(t.drag, t.dragHandler)) continue;
        if (Raycast(world, t.lastPosition)) continue;
        t.toWorld = true;
        t.eligibleForClick = false;
        // Listed before this frame's events are read, so the world gets the Down ahead of any Move
        // or Up of the same pointer.
        s.worldEvents.push_back(PointerEvent{t.id, PointerPhase::Down, t.lastPosition});
        s.worldDown.push_back(t.id);
    }
    const std::vector<PointerEvent>& events = Input::PointerEvents();
    for (std::size_t i = 0; i < events.size(); ++i) {  // by index: a handler may feed more input
        // A copy, since input fed by a handler may grow the vector and leave a reference dangling.
        const PointerEvent e = events[i];
        switch (e.phase) {
            case PointerPhase::Down: {
                if (Tracked* old = Find(e.id)) Release(world, *old, e, now, true);  // a lost up
                Tracked* t = Allocate(e.id);
                if (!t) break;
                t->pressPosition = t->lastPosition = e.position;
                t->eligibleForClick = true;
                Graphic* hit = Raycast(world, e.position);
                if (!hit) {
                    t->toWorld = true;
                    s.worldEvents.push_back(e);
                    s.worldDown.push_back(e.id);
                    SetSelected(nullptr);  // touching the arena ends typing
                    break;
                }
                Handlers h = FindHandlers(hit->gameObject());
                t->press = h.press;
                t->pressHandler = h.pressHandler;
                t->drag = h.drag;
                t->dragHandler = h.dragHandler;
                // Done before OnPointerDown, so a control that selects itself there keeps the
                // focus. Pressing the control already selected leaves it alone.
                if (s.selected.Get() && s.selected.Get() != h.press) SetSelected(nullptr);
                if (PointerHandler* p = Live(t->press, t->pressHandler)) p->OnPointerDown(DataOf(*t, e, {0, 0}, now));
                break;
            }
            case PointerPhase::Move: {
                Tracked* t = Find(e.id);
                if (!t) break;  // a mouse moving with no button held
                if (t->toWorld) {
                    s.worldEvents.push_back(e);
                    t->lastPosition = e.position;
                    break;
                }
                Vec2 delta = e.position - t->lastPosition;
                t->lastPosition = e.position;
                PointerHandler* d = Live(t->drag, t->dragHandler);
                // Measured from the press point, not per event. At a threshold of 10, two moves of
                // 6 the same way start the drag on the second (12), which gets OnBeginDrag and
                // then OnDrag, both with a delta of 6.
                if (!t->dragging && d && Vec2::Distance(e.position, t->pressPosition) >= s.dragThreshold) {
                    t->dragging = true;
                    // The drag takes the pointer over: the pressed control lets go and will not click.
                    if (t->press.Get() != t->drag.Get()) {
                        if (PointerHandler* p = Live(t->press, t->pressHandler))
                            p->OnPointerUp(DataOf(*t, e, delta, now));
                        // Forgetting the press keeps Release from sending a second up. A component
                        // that is both press and drag handler skips this block, keeps its press
                        // and can still be clicked after a drag.
                        t->press.Reset();
                        t->pressHandler = nullptr;
                        t->eligibleForClick = false;
                    }
                    d = Live(t->drag, t->dragHandler);
                    if (d) d->OnBeginDrag(DataOf(*t, e, delta, now));
                }
                if (t->dragging)
                    if (PointerHandler* dd = Live(t->drag, t->dragHandler)) dd->OnDrag(DataOf(*t, e, delta, now));
                break;
            }
            case PointerPhase::Up:
            case PointerPhase::Cancel: {
                Tracked* t = Find(e.id);
                if (!t) break;
                Release(world, *t, e, now, e.phase == PointerPhase::Cancel);
                break;
            }
        }
    }
}

const std::vector<PointerEvent>& EventSystem::WorldPointerEvents() { return S().worldEvents; }
const std::vector<int>& EventSystem::WorldPointersDown() { return S().worldDown; }

bool EventSystem::IsPointerOverUI(int pointerId) {
    // Also true over UI that has no handler, until Process passes the pointer to the world.
    Tracked* t = Find(pointerId);
    return t && !t->toWorld;
}

Graphic* EventSystem::Raycast(const World& world, Vec2 point) {
    Graphic* best = nullptr;
    // The walk goes in drawing order and each hit replaces the last, so the one left at the end is
    // on top. Returning false skips everything under the element.
    auto visit = [&](RectTransform* rt, const detail::WalkState& s) {
        if (!s.clip.Contains(point)) return false;  // nothing below can be hit here
        Graphic* g = rt->graphic();
        if (g && g->isActiveAndEnabled() && g->raycastTarget && s.blocksRaycasts && s.alpha > 0) {
            Affine2 inv;
            // The point is taken back into the element's own space for the test; an element whose
            // transform has no inverse cannot be hit.
            if (s.toScreen.Inverse(inv) && g->HitTest(inv.Apply(point), s.local)) best = g;  // later = on top
        }
        return true;
    };
    for (Canvas* canvas : detail::SortedRootCanvases(world)) detail::WalkCanvas(canvas, visit);
    return best;
}

Component* EventSystem::Selected() { return S().selected.Get(); }

void EventSystem::SetSelected(Component* component) {
    State& s = S();
    Component* current = s.selected.Get();
    if (current == component) return;
    PointerHandler* old = s.selectedHandler;
    // Stored before OnDeselect runs, so the old control already sees the new focus in Selected().
    s.selected = component;
    s.selectedHandler = component ? dynamic_cast<PointerHandler*>(component) : nullptr;
    if (current && old) old->OnDeselect();
}

// Negative values become 0, at which the first Move starts a drag.
void EventSystem::SetDragThreshold(float pixels) { S().dragThreshold = std::max(0.0f, pixels); }
float EventSystem::DragThreshold() { return S().dragThreshold; }
std::uint64_t EventSystem::ProcessCount() { return S().processCount; }

// Sends no OnPointerUp, OnEndDrag or OnDeselect. processCount is left running, so a reader
// comparing it with the last count it saw does not take a new frame for an old one.
void EventSystem::Reset() {
    State& s = S();
    for (Tracked& t : s.pointers) t = Tracked{};
    s.worldEvents.clear();
    s.worldDown.clear();
    s.selected.Reset();
    s.selectedHandler = nullptr;
    s.dragThreshold = 10;
    s.world = nullptr;
    s.warnedFull = false;
}

}  // namespace engine::ui
