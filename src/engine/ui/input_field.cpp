/*
 * Holds the focus of a text box and edits its string at the end, one UTF-8 character at a time.
 * Activating sets the field's own flag and the event system's selection, and losing the selection
 * comes back through OnDeselect to end the edit. While focused, Update turns keys and typed text
 * into changes and events. LateUpdate copies the result to the label and sets the caret and the
 * placeholder.
 */
#include "engine/ui/input_field.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/world.h"

namespace engine::ui {
namespace {
// Seconds a held Backspace waits before repeating, then the gap between repeats. Update deletes at
// most one character per call, so slow frames slow the repeat.
constexpr double kRepeatDelay = 0.45;
constexpr double kRepeatInterval = 0.05;
}  // namespace

// Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte letter such as C3 A9
// counts once.
int Utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

// Goes through Append so the limit and the control character filter apply as they do to typing:
// with a limit of 3, "Anna" becomes "Ann".
void InputField::SetTextWithoutNotify(const std::string& value) {
    text.clear();
    bool saved = focused_;
    focused_ = false;
    Append(value);
    focused_ = saved;
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    if (!focused_) {
        focused_ = true;
        focusTime_ = world().clock().realTime;
    }
    EventSystem::SetSelected(this);
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    if (EventSystem::Selected() == this)
        EventSystem::SetSelected(nullptr);  // comes back through OnDeselect
    else
        EndEdit(false);
}

void InputField::EndEdit(bool submitted) {
    if (!focused_) return;
    // Cleared before the events, so a handler that ends the edit again stops at the guard above
    // and the events are not raised twice.
    focused_ = false;
    std::string value = text;  // a handler may change the field
    if (submitted) onSubmit.Invoke(value);
    onEndEdit.Invoke(value);
}

void InputField::OnDeselect() { EndEdit(false); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    // The flag must still be set here, because EndEdit, reached through OnDeselect, raises
    // onEndEdit only for a focused field.
    if (EventSystem::Selected() == this) EventSystem::SetSelected(nullptr);
    focused_ = false;
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::Append(const std::string& typed) {
    int length = Utf8Length(text);
    std::size_t i = 0;
    while (i < typed.size()) {
        unsigned char lead = static_cast<unsigned char>(typed[i]);
        // The lead byte's high bits give the character's length. A byte that cannot start a
        // character counts as one, so the loop still moves on.
        std::size_t len = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 1;
        if (i + len > typed.size()) break;  // a cut-off character
        bool control = lead < 0x20 || lead == 0x7F;
        if (!control) {
            if (characterLimit > 0 && length >= characterLimit) break;
            text.append(typed, i, len);
            ++length;
        }
        i += len;
    }
}

bool InputField::Backspace() {
    if (text.empty()) return false;
    std::size_t end = text.size();
    // Steps back over continuation bytes to the lead byte. For the bytes 61 C3 A9 it stops at
    // index 1, and the erase leaves only 61.
    do {
        --end;
    } while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    text.erase(end);
    return true;
}

void InputField::Update() {
    if (!focused_) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const double now = world().clock().realTime;
    std::size_t before = text.size();
    bool changed = false;
    if (Input::GetKeyDown(Key::Backspace)) {
        changed = Backspace() || changed;
        backspaceNext_ = now + kRepeatDelay;
    } else if (Input::GetKey(Key::Backspace) && now >= backspaceNext_) {
        changed = Backspace() || changed;
        backspaceNext_ = now + kRepeatInterval;
    }
    const std::string& typed = Input::TextInput();
    if (!typed.empty()) {
        Append(typed);
        // Text refused by the limit or the filter leaves the size alone and raises nothing. The
        // earlier flag is kept because a deletion and an equally long insertion would cancel out
        // in the size.
        changed = changed || text.size() != before;
    }
    if (changed) {
        focusTime_ = now;  // the caret shows while typing
        std::string value = text;
        onValueChanged.Invoke(value);
    }
    if (Input::GetKeyDown(Key::Enter)) {
        if (EventSystem::Selected() == this) {
            focused_ = false;  // end the edit here, with the submit, not through the deselect
            EventSystem::SetSelected(nullptr);
            // EndEdit ignores an unfocused field, so the flag returns just for the call below.
            // While it was off, OnDeselect did nothing, which leaves a single onEndEdit, after
            // onSubmit.
            focused_ = true;
        }
        EndEdit(true);
    }
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    if (Text* label = textComponent.Get()) {
        if (label->text != text) label->text = text;
        label->richText = false;
        // The caret shows in the first half of each second since focusTime_, so resetting that
        // time makes it visible at once. At 2.7 seconds the remainder is 0.7 and it is hidden.
        bool blinkOn = std::fmod(world().clock().realTime - focusTime_, 1.0) < 0.5;
        label->SetCaret(focused_ && blinkOn, caretColor);
    }
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text.empty());
}

}  // namespace engine::ui
