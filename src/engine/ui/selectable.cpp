/*
 * Pointer and submit events change a control's state here, and the tint on its graphic follows
 * from that state. The methods that change pressed_ call ApplyTint at once, and LateUpdate repeats
 * it so that edits to `interactable`, the colours or a group above also show. Submit goes through
 * OnPointerClick, so keys and pointers share one interactable check.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    return GroupStateOf(RectTransform::Of(gameObject())).interactable;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();  // added after the control
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // Disabled is tested before pressed, so a control switched off in mid-press shows its disabled
    // colour.
    Color c = !IsInteractable() ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
    float k = colors.colorMultiplier;
    g->SetTint({c.r * k, c.g * k, c.b * k, c.a});
}

void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

// No interactable check here: a control switched off while held must still drop pressed_.
void Selectable::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::Submit() { OnPointerClick({}); }

void Toggle::SetIsOn(bool value, bool notify) {
    if (isOn_ == value) return;
    // Stored before the event is raised, so a listener that reads isOn() sees the new value.
    isOn_ = value;
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace engine::ui

namespace engine::ui {
void Toggle::Submit() { OnPointerClick({}); }
}  // namespace engine::ui
