#pragma once
// Pointers to the UI, and the pointers the UI leaves to the world.
//
// Frame order (the app's loop):
//   Input::BeginFrame(); feed the platform's events into Input;
//   ui::EventSystem::Process(world);   // <- here, before the frame
//   world.Frame(dt);                   // handlers have run; the joystick reads WorldPointerEvents()
//   RenderFrame(world, list);
//
// Process takes Input::PointerEvents() in order. A pointer going down is hit-tested against the
// UI (the top-most raycast target: higher canvas sortingOrder first, later siblings before
// earlier ones, children before their parent; inactive objects, groups with blocksRaycasts off
// or alpha 0 and masked-away parts never hit). The hit element's nearest handler up the
// hierarchy gets the press, and the pointer stays captured by it until it goes up: its moves
// become a drag for the nearest drag handler (a scroll view) once they pass dragThreshold, and
// going up over the same handler it was pressed on is a click. A pointer that goes down on no
// UI belongs to the world for its whole life: its events are listed in WorldPointerEvents()
// for this frame. Button clicks therefore run inside Process, before World::Frame. A pointer held
// on UI that handles nothing (a cover) passes to the world once no UI is under it any more (the
// cover went away): a Down at its last position is listed then, and its later events follow.

#include <cstdint>
#include <vector>

#include "engine/input/input.h"
#include "engine/object.h"

namespace engine {
class World;
class Component;
}

namespace engine::ui {

class Graphic;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;  // reference-canvas pixels, y down
    Vec2 pressPosition;
    Vec2 delta;       // since the previous event of this pointer
    double time = 0;  // real seconds (the world's clock)
    bool dragging = false;
};

// What a component implements to receive pointers. The press goes to the nearest component up
// from the hit element whose HandlesPress() is true, the drag to the nearest whose HandlesDrag()
// is true.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPress() const { return false; }
    virtual bool HandlesDrag() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    // Keyboard focus moved elsewhere (see SetSelected).
    virtual void OnDeselect() {}
};

class EventSystem {
public:
    static void Process(World& world);

    // Pointer events of this frame that reached no UI, in order.
    static const std::vector<PointerEvent>& WorldPointerEvents();
    // Ids of the pointers now held down on the world, in the order they landed.
    static const std::vector<int>& WorldPointersDown();
    // True while the pointer is held and captured by the UI.
    static bool IsPointerOverUI(int pointerId);

    // The top-most raycast target at a reference-canvas point, or null.
    static Graphic* Raycast(const World& world, Vec2 screenPoint);

    // Keyboard focus (the input field being typed into); setting it deselects the previous one.
    static Component* Selected();
    static void SetSelected(Component* component);

    // Reference pixels a captured pointer must move before it drags (10 by default).
    static void SetDragThreshold(float pixels);
    static float DragThreshold();

    // Counts Process calls, so a reader can tell fresh world events from last frame's.
    static std::uint64_t ProcessCount();

    // Forgets every pointer and the focus (a new world, a test).
    static void Reset();
};

}  // namespace engine::ui
