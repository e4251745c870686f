// Typing the player's name.

#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "engine/ui/ui_test_util.h"

namespace {

using engine::Input;
using engine::Key;
using ui_test::UiFixture;
namespace ui = engine::ui;

// Drives a text field the way a player would, with taps, typed text and keys, and checks its text,
// focus and events. The constructor wires the field to its label and hint and records what each
// event sends, so a test can compare whole sequences. Input is only queued or set by the helpers
// and takes effect in the Step that follows it.
class InputFieldTest : public UiFixture {
protected:
    InputFieldTest() {
        auto* canvas = MakeCanvas();
        auto* box = Panel(canvas, "name", {100, 100, 600, 100})->gameObject();
        field = box->AddComponent<ui::InputField>();
        label = Box(box, "text", {10, 0, 580, 100})->gameObject()->AddComponent<ui::Text>();
        // Both texts lie over the box where the tests tap, so they are kept out of hit testing and
        // the tap lands on the box.
        label->raycastTarget = false;
        hint = Box(box, "hint", {10, 0, 580, 100})->gameObject()->AddComponent<ui::Text>();
        hint->raycastTarget = false;
        hint->text = "Your name";
        field->textComponent = label;
        field->placeholder = hint;
        field->characterLimit = 8;
        field->onSubmit.Subscribe([this](const std::string& s) { submitted.push_back(s); });
        field->onEndEdit.Subscribe([this](const std::string& s) { ended.push_back(s); });
        field->onValueChanged.Subscribe([this](const std::string& s) { values.push_back(s); });
    }
    void Type(const char* utf8) {
        Input::PushTextInput(utf8);
        Step();
    }
    // The key goes up without a Step of its own, yet two calls in a row must count as two presses;
    // the pair of Backspaces below relies on it.
    void PressKey(Key k) {
        Input::SetKey(k, true);
        Step();
        Input::SetKey(k, false);
    }
    ui::InputField* field;
    ui::Text* label;
    ui::Text* hint;
    std::vector<std::string> submitted, ended, values;
};

TEST_F(InputFieldTest, ClickFocusesTypingRespectsTheLimitAndEnterSubmits) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->text, "");
    Step();
    EXPECT_TRUE(hint->enabled());

    Tap(1, {300, 150});
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(ui::EventSystem::Selected(), field);
    Type("Zoë");
    Type("\x01\n");      // control characters are dropped
    Type("-the-Great");  // cut at 8 characters (not bytes)
    // "Zoë" is 3 characters in 4 bytes, which leaves room for 5 more: "-the-". A limit in bytes
    // would have stopped one character sooner.
    EXPECT_EQ(field->text, "Zoë-the-");
    EXPECT_EQ(label->text, "Zoë-the-");
    EXPECT_FALSE(hint->enabled());
    PressKey(Key::Backspace);
    PressKey(Key::Backspace);
    EXPECT_EQ(field->text, "Zoë-th");
    // One entry per real change: the dropped control characters add none, and the cut text arrives
    // once, already cut.
    EXPECT_EQ(values, (std::vector<std::string>{"Zoë", "Zoë-the-", "Zoë-the", "Zoë-th"}));

    PressKey(Key::Enter);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(submitted, (std::vector<std::string>{"Zoë-th"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"Zoë-th"}));
    Type("x");
    EXPECT_EQ(field->text, "Zoë-th");
}

TEST_F(InputFieldTest, PressElsewhereEndsTheEditWithoutSubmitting) {
    Tap(1, {300, 150});
    Type("Kai");
    Tap(1, {900, 1500});  // on the arena
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(submitted.empty());
    EXPECT_EQ(ended, (std::vector<std::string>{"Kai"}));

    // Backspace held: deletes once, then repeats after a short delay.
    field->SetTextWithoutNotify("abcdefgh");
    Tap(1, {300, 150});
    Input::SetKey(Key::Backspace, true);
    Step();
    EXPECT_EQ(field->text, "abcdefg");
    for (int i = 0; i < 20; ++i) Step();  // a third of a second: still waiting
    EXPECT_EQ(field->text, "abcdefg");
    for (int i = 0; i < 12; ++i) Step();
    // At most 5 of the 8 letters remain: the first delete plus at least two repeats.
    EXPECT_LT(field->text.size(), 6u);
    Input::SetKey(Key::Backspace, false);

    // Not interactable: a click does not focus it.
    Tap(1, {900, 1500});
    field->interactable = false;
    Tap(1, {300, 150});
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, CaretBlinksWhileFocused) {
    render_test::FakeRasterizer font;
    engine::SetTextRasterizer(&font);
    Tap(1, {300, 150});
    int shown = 0, frames = 60;
    for (int i = 0; i < frames; ++i) {
        Step();
        engine::RenderFrame(world, list);
        // The field's background, the placeholder text, and the caret when it shows.
        std::size_t quads = list.indices.size() / 6;
        if (quads == 3) ++shown;
    }
    // Of 60 frames, the caret must show in 21 to 39, so one that is always on or always off fails.
    EXPECT_GT(shown, frames / 3);
    EXPECT_LT(shown, frames * 2 / 3);
}

}  // namespace
