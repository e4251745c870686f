#pragma once
// A one-line text box: the player's name.
//
//   auto* field = go->AddComponent<ui::InputField>();
//   field->textComponent = label;          // a ui::Text child that shows the text
//   field->placeholder = hint;             // shown while the text is empty
//   field->characterLimit = 16;
//   field->onSubmit.Subscribe([](const std::string& name) { ... });
//
// A click focuses it (EventSystem::Selected); typing arrives through Input::TextInput each frame
// (the platform should start the system's text input while a field is focused), Backspace
// deletes the last character (repeating while held), Enter submits: onSubmit then onEndEdit,
// and the focus ends. Losing the focus otherwise (a press elsewhere) raises onEndEdit only.
// The limit counts characters, not bytes; control characters are dropped. The caret blinks at
// the end of the text, twice a second in real time.

#include <string>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine::ui {

class InputField : public Selectable {
public:
    std::string text;
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;       // 0: no limit
    Color caretColor = Color::White();

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onSubmit;
    Event<const std::string&> onEndEdit;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Replaces the text (cut to the limit) without raising events.
    void SetTextWithoutNotify(const std::string& value);

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDeselect() override;

private:
    void Append(const std::string& typed);
    bool Backspace();
    void EndEdit(bool submitted);

    bool focused_ = false;
    double focusTime_ = 0;
    double backspaceNext_ = 0;
};

// Number of UTF-8 characters in a string.
int Utf8Length(const std::string& s);

}  // namespace engine::ui
