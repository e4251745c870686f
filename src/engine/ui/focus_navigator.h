#pragma once
// Menus with the keyboard alone or a game controller alone: a focused control, a ring drawn
// around it, and keys that move it, press it and go back.
//
// The focus scope is the screen on top: the FocusScope (a screen's component) holding the
// top-most full-screen backdrop — the popup's dim above the lobby wins — or, when nothing covers
// the whole view, the top-most scope holding a control. The candidates are the controls a pointer
// could press right now: active, navigable and interactable Selectables drawn above that
// backdrop (a control that fills the whole view is a backdrop, never a candidate), on the view or
// inside a scroll view that can bring them into it. Without a scope (a match being played) the
// navigator leaves every key alone: arrows and the stick steer.
//
//   arrows / WASD / D-pad / left stick   move to the nearest control that way, wrapping at the
//                                        edges (held: again after 0.4 s, then every 0.12 s);
//                                        a control may take the move itself (Selectable::OnNavigate)
//   Tab, Shift+Tab / RB, LB              next, previous in reading order (rows top to bottom)
//   Enter / A                            Selectable::Submit on the focused control
//   Escape / B                           FocusScope::OnNavigateBack of the scope
//
// The ring shows after a key or button press and hides when a pointer moves or presses. A newly
// shown scope focuses its DefaultFocus (else its biggest control: the main button); a scope that
// comes back on top (the popup over it closed) gets back the control it had. A scroll view turns
// to the page of the control focused in it. While EventSystem::Selected() is set (a field being
// typed into, a control waiting for a key to bind) the navigator touches no key.
//
// Process runs at the end of EventSystem::Process, before the world's frame, so a Submit's click
// runs where a tap's would. DrawRing is called by RenderUI after every canvas.

#include <functional>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/draw_list.h"
#include "engine/render/geometry.h"
#include "engine/ui/selectable.h"

namespace engine {
class World;
}  // namespace engine

namespace engine::ui {

// What a screen tells the navigator. Implemented by the screen's component (a Component).
class FocusScope {
public:
    virtual ~FocusScope() = default;
    // The control focused when the scope comes up; null: its biggest control.
    virtual Selectable* DefaultFocus() { return nullptr; }
    // Escape / B with this scope on top; true when it did something.
    virtual bool OnNavigateBack() { return false; }
};

// A scope for UI that has no screen class of its own (an overlay, a panel).
class NavigationScope final : public Component, public FocusScope {
public:
    Handle<Selectable> defaultSelectable;
    Handle<Button> backButton;     // Back presses it (when shown and interactable)...
    std::function<void()> onBack;  // ...or, without one, runs this

    Selectable* DefaultFocus() override;
    bool OnNavigateBack() override;
};

class FocusNavigator {
public:
    static constexpr double kRepeatDelay = 0.4;      // real seconds before a held direction repeats
    static constexpr double kRepeatInterval = 0.12;  // then this often
    static constexpr float kStickPress = 0.5f;       // stick tilt that counts as a direction
    static constexpr float kStickRelease = 0.3f;     // ... and that lets it go again

    static void Process(World& world);

    static Selectable* Focused();
    // Focuses a control (shown or not, the ring follows when it shows).
    static void SetFocus(Selectable* selectable);
    static bool RingVisible();
    // Escape / B was used by a screen in this frame's Process (a screen that reads Escape itself,
    // the pause menu, then leaves it).
    static bool BackTakenThisFrame();

    // What the navigator sees now (tests, the ring).
    struct View {
        FocusScope* scope = nullptr;
        Component* scopeComponent = nullptr;
        std::vector<Selectable*> candidates;  // draw order
        std::vector<Rect> rects;              // their reference-canvas rectangles
    };
    static View Look(const World& world);
    // The candidates in reading order (Tab's order).
    static std::vector<Selectable*> ReadingOrder(const View& view);
    // Where a move from `from` lands (wrapping), or null when there is nothing else.
    static Selectable* Neighbour(const View& view, Selectable* from, NavDirection direction);

    // The ring around the focused control, when it shows. `refToWindow` maps reference pixels to
    // window pixels.
    static void DrawRing(const World& world, DrawList& list, const Affine2& refToWindow, const ClipRect& clip);

    // Forgets the focus and the remembered scopes (a new world, a test).
    static void Reset();
};

}  // namespace engine::ui
