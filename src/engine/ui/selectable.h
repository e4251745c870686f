#pragma once
// Controls that react to pointers: Button and Toggle (and InputField, input_field.h).
//
//   auto* play = go->AddComponent<ui::Button>();     // tints the element's graphic by state
//   play->onClick.Subscribe([this] { OnClickBtnPlay(); }, this);
//
// A click is a press and a release on the same control with no drag taking the pointer over in
// between (a press outside that is released inside is no click). A control that is not
// interactable — its own flag off or a CanvasGroup above it not interactable — takes presses
// (it still covers what lies behind it) but does nothing, and shows its disabled colour.
//
// The keyboard and a controller reach the same controls through ui::FocusNavigator
// (focus_navigator.h): Enter / A on the focused control calls Submit (a Button clicks, a Toggle
// toggles). A control can leave the navigation (`navigable` off: a full-screen backdrop) or name
// its neighbours where the spatial order is wrong (navUp ... navRight).

#include "engine/event.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class NavDirection { Up, Down, Left, Right };

struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor = Color::FromRGBA8(200, 200, 200);
    Color disabledColor = Color::FromRGBA8(200, 200, 200, 128);
    float colorMultiplier = 1;
};

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;  // tinted by state; the element's own graphic when not set
    ColorBlock colors;

    // Own flag and every canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    // --- keyboard and controller navigation ---
    bool navigable = true;
    Handle<Selectable> navUp, navDown, navLeft, navRight;  // empty: the nearest control that way
    // Enter / A on the focused control: what a tap does; nothing when not interactable.
    virtual void Submit() {}
    // An arrow (D-pad, stick) on the focused control: true when the control used it itself (a
    // pager turning a page), false to let the focus move on.
    virtual bool OnNavigate(NavDirection) { return false; }

    void Awake() override;
    void OnDisable() override;
    // Applies the state's tint to the target graphic.
    void LateUpdate() override;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

protected:
    Selectable() = default;
    void ApplyTint();

private:
    bool pressed_ = false;
};

class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& e) override;
    void Submit() override;
};

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Handle<Graphic> graphic;  // the checkmark: shown while on

    bool isOn() const { return isOn_; }
    // Sets the state; raises onValueChanged when it changes and `notify` holds.
    void SetIsOn(bool value, bool notify = true);

    void LateUpdate() override;
    void OnPointerClick(const PointerEventData& e) override;
    void Submit() override;

private:
    bool isOn_ = false;
};

}  // namespace engine::ui
