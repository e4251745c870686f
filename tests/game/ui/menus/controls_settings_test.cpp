// The settings panel's CONTROLS and DISPLAY pages on the real game: capturing keys and buttons,
// refusing ones in use, Escape, restoring the defaults, and the display rows reaching the store.

#include <gtest/gtest.h>

#include <string>

#include "engine/display_settings.h"
#include "engine/input/controls.h"
#include "engine/settings_store.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "game/scenes/game_world.h"
#include "game/ui/menus/controls_content.h"
#include "game/ui/menus/display_content.h"
#include "game/ui/menus/setting_controller.h"
#include "game/ui/menus/ui_top.h"
#include "game/ui/ui_controller.h"

namespace {

using engine::Action;
using engine::Key;
using game_test::GameWorld;

// Plays the panel as a user would: the fixture boots the game to the lobby and opens the settings,
// then the tests invoke click handlers, feed keys and pad buttons, and run frames. Results are
// compared in up to three places: the live engine settings, the stored preferences and the text on
// the page. Steps within a test build on each other, so a binding or choice made early is still in
// force further down.
constexpr int kControlsTab = 3;
constexpr int kDisplayTab = 4;

// Controls and CanvasScaler are reached through static calls, not through the game member, so a
// test's changes there have to be undone by the fixture itself.
class ControlsSettings : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Controls::Reset();
        // A fatal failure in SetUp skips the test body, while TearDown still runs.
        ASSERT_TRUE(game.RunUntil([this] { return game.InLobby(); }, 15));
        game::UiTop& top = *game.Gm()->uiController.Get()->UiTop.Get();
        top.btnSetting.Get()->onClick.Invoke();
        settings = top.UISettings.Get();
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        engine::Controls::Reset();
        // The display test steps the scale to 1.1, which would otherwise carry over into whatever
        // runs next in the process.
        engine::ui::CanvasScaler::SetScale(1);
    }
    // Clicks the tab and lets one frame pass before handing out its content. T must be the type
    // that sits at contents[tab], because the cast result is dereferenced directly.
    template <class T>
    T& Page(int tab) {
        settings->tabs[static_cast<std::size_t>(tab)].Get()->btnTab.Get()->onClick.Invoke();
        game.Run(1);
        return *dynamic_cast<T*>(settings->contents[static_cast<std::size_t>(tab)].Get());
    }
    // The captures lie in one flat list, three per action in the order of the enum. For an action
    // with value 2, the second key slot is at 2 * 3 + 1 = 7.
    static game::KeyCapture& Slot(game::ControlsContent& page, Action action, int slot) {
        return *page.captures[static_cast<std::size_t>(action) * 3 + static_cast<std::size_t>(slot)].Get();
    }
    // A key pressed for one frame (and let go the next), as the player does.
    void Tap(Key key) {
        int frame = 0;
        // The counter is 0 on the first frame, so the key goes down there, and it is past 0 on the
        // second, so the key goes up.
        game.beforeFrame = [&frame, key] { engine::Input::SetKey(key, frame++ == 0); };
        game.Run(2);
        // The hook refers to the local counter, so it must be cleared before this method returns.
        game.beforeFrame = {};
    }
    // Same two-frame press and release as Tap, for a controller button.
    void TapPad(engine::PadButton button) {
        int frame = 0;
        game.beforeFrame = [&frame, button] { engine::Input::SetPadButton(button, frame++ == 0); };
        game.Run(2);
        game.beforeFrame = {};
    }
    // The stored form is two keys separated by a space, then a bar and the pad button, with "-"
    // for an empty slot: "F -|A" is F, no second key, button A.
    std::string Stored(Action action) { return engine::Prefs::GetString(engine::ControlsKey(action)); }

    GameWorld game;
    game::SettingController* settings = nullptr;
};

TEST_F(ControlsSettings, ASlotTakesTheNextKeyAndRefusesOneAnotherActionHolds) {
    auto& page = Page<game::ControlsContent>(kControlsTab);
    game::KeyCapture& boost = Slot(page, Action::Boost, 0);
    EXPECT_EQ(boost.label.Get()->text, "Space");

    // While it waits, it has the keys: nothing else is Selected.
    boost.onClick.Invoke();
    // No frame has run since the click, so the capture must start inside the click handler.
    EXPECT_TRUE(boost.IsCapturing());
    EXPECT_EQ(engine::ui::EventSystem::Selected(), &boost);
    game.Run(1);
    Tap(Key::P);  // Pause's
    EXPECT_FALSE(boost.IsCapturing());
    EXPECT_EQ(page.Message(), "P is already used by Pause");
    EXPECT_EQ(engine::Controls::Settings().bindings.Of(Action::Boost).keys[0], Key::Space);
    // Boost holds Space here although nothing is stored for it, which shows that the defaults
    // apply without being written.
    EXPECT_FALSE(engine::Prefs::HasKey(engine::ControlsKey(Action::Boost))) << "a refusal stores nothing";
    EXPECT_EQ(boost.label.Get()->text, "Space");
    EXPECT_EQ(engine::ui::EventSystem::Selected(), nullptr) << "the keys are given back";

    boost.onClick.Invoke();
    game.Run(1);
    Tap(Key::F);
    EXPECT_EQ(engine::Controls::Settings().bindings.Of(Action::Boost).keys[0], Key::F);
    // An action is stored as a whole: changing the first key writes the untouched LeftShift and A
    // along with it.
    EXPECT_EQ(Stored(Action::Boost), "F LeftShift|A");
    EXPECT_EQ(boost.label.Get()->text, "F");
    EXPECT_EQ(page.Message(), "Boost: F");

    // Escape cancels and keeps the binding; the panel stays open.
    boost.onClick.Invoke();
    game.Run(1);
    Tap(Key::Escape);
    EXPECT_FALSE(boost.IsCapturing());
    EXPECT_EQ(Stored(Action::Boost), "F LeftShift|A");
    EXPECT_EQ(boost.label.Get()->text, "F");
    // The Escape that ends the capture must not also act as the panel's close key.
    EXPECT_TRUE(settings->gameObject()->activeSelf());

    // Backspace empties the slot; Enter is kept for the menus.
    game::KeyCapture& second = Slot(page, Action::Boost, 1);
    second.onClick.Invoke();
    game.Run(1);
    Tap(Key::Backspace);
    EXPECT_EQ(Stored(Action::Boost), "F -|A");
    second.onClick.Invoke();
    game.Run(1);
    Tap(Key::Enter);
    EXPECT_EQ(page.Message(), "Enter is kept for the menus");
    // The refused Enter leaves the slot empty, as Backspace left it.
    EXPECT_EQ(Stored(Action::Boost), "F -|A");

    // The controller slot takes a button, and refuses one in use.
    game::KeyCapture& pausePad = Slot(page, Action::Pause, game::KeyCapture::kPadSlot);
    pausePad.onClick.Invoke();
    game.Run(1);
    TapPad(engine::PadButton::A);
    EXPECT_EQ(page.Message(), "A is already used by Boost");
    pausePad.onClick.Invoke();
    game.Run(1);
    TapPad(engine::PadButton::Back);
    // Pause has no second key by default, hence the "-". Only its button changed, from Start to
    // Back.
    EXPECT_EQ(Stored(Action::Pause), "P -|Back");
    EXPECT_EQ(pausePad.label.Get()->text, "Back");

    // A click elsewhere ends a capture without binding anything.
    boost.onClick.Invoke();
    // Moving the selection away is enough to end the capture at once; no frame runs before the
    // check.
    engine::ui::EventSystem::SetSelected(nullptr);
    EXPECT_FALSE(boost.IsCapturing());
    EXPECT_EQ(boost.label.Get()->text, "F");

    // Hold or toggle, then everything back.
    page.btnBoostMode.Get()->onClick.Invoke();
    EXPECT_EQ(engine::Controls::Settings().boostMode, engine::BoostMode::Toggle);
    EXPECT_EQ(engine::Prefs::GetInt(engine::kBoostModeKey), 1);
    EXPECT_EQ(page.boostModeLabel.Get()->text, "Toggle");
    page.btnRestore.Get()->onClick.Invoke();
    EXPECT_EQ(engine::Controls::Settings().bindings, engine::Bindings::Defaults());
    EXPECT_EQ(engine::Controls::Settings().boostMode, engine::BoostMode::Hold);
    // Restoring writes the defaults out in full instead of removing the entries, and the open
    // page's labels follow without a reopen.
    EXPECT_EQ(Stored(Action::Boost), "Space LeftShift|A");
    EXPECT_EQ(Stored(Action::Pause), "P -|Start");
    EXPECT_EQ(boost.label.Get()->text, "Space");
}

TEST_F(ControlsSettings, TheDisplayRowsStoreTheirChoicesAndApplyThem) {
    auto& page = Page<game::DisplayContent>(kDisplayTab);
    auto next = [](const engine::Handle<game::SettingStepper>& s) { s.Get()->btnNext.Get()->onClick.Invoke(); };
    auto prev = [](const engine::Handle<game::SettingStepper>& s) { s.Get()->btnPrev.Get()->onClick.Invoke(); };

    EXPECT_EQ(page.stick.Get()->valueLabel.Get()->text, "Floating");
    next(page.stick);
    // The row's two fixed choices share one mode and differ in fixedX, so the next step changes
    // the position alone.
    EXPECT_EQ(engine::Controls::Settings().stickMode, engine::StickMode::Fixed);
    EXPECT_EQ(engine::Controls::Settings().fixedX, game::DisplayContent::kFixedLeftX);
    next(page.stick);
    EXPECT_EQ(engine::Controls::Settings().fixedX, game::DisplayContent::kFixedRightX);
    next(page.stick);  // held at the last choice
    EXPECT_EQ(page.stick.Get()->valueLabel.Get()->text, "Fixed right");
    // Fixed left and fixed right are both stored as mode 1; this key does not tell the sides
    // apart.
    EXPECT_EQ(engine::Prefs::GetInt(engine::kStickModeKey), 1);

    prev(page.deadZone);
    EXPECT_FLOAT_EQ(engine::Controls::Settings().stick.deadZone, 0.2f);
    next(page.sensitivity);
    EXPECT_FLOAT_EQ(engine::Controls::Settings().stick.sensitivity, 1.25f);
    EXPECT_EQ(page.sensitivity.Get()->valueLabel.Get()->text, "1.25 x");

    next(page.uiScale);
    EXPECT_FLOAT_EQ(engine::ui::CanvasScaler::Scale(), 1.1f);
    // The scale is stored as a whole percentage: 1.1 becomes 110.
    EXPECT_EQ(engine::Prefs::GetInt(engine::kUiScaleKey), 110);
    next(page.frameRate);
    EXPECT_EQ(engine::Prefs::GetInt(engine::kFrameRateCapKey), 120);
    next(page.frameRate);
    // A stored cap of 0 is the choice labelled "Vsync".
    EXPECT_EQ(engine::Prefs::GetInt(engine::kFrameRateCapKey), 0);
    EXPECT_EQ(page.frameRate.Get()->valueLabel.Get()->text, "Vsync");

    // The fallback of -1 tells a missing entry from a stored 0, which would be a real choice.
    EXPECT_EQ(engine::Prefs::GetInt(game::kColorPaletteKey, -1), -1) << "nothing stored before a choice";
    next(page.palette);
    next(page.palette);
    // Two steps store 2, so the row started at choice 0.
    EXPECT_EQ(engine::Prefs::GetInt(game::kColorPaletteKey), 2);
    EXPECT_EQ(page.palette.Get()->valueLabel.Get()->text, "High contrast");
    page.btnOutline.Get()->onClick.Invoke();
    EXPECT_EQ(engine::Prefs::GetInt(game::kOwnWormOutlineKey), 1);
    page.btnOutline.Get()->onClick.Invoke();
    EXPECT_EQ(engine::Prefs::GetInt(game::kOwnWormOutlineKey), 0);

    // Opened again, the page shows what is stored.
    engine::Prefs::SetInt(game::kColorPaletteKey, 1);
    engine::Prefs::SetInt(engine::kUiScaleKey, 80);
    // The two values above went straight to the store, so the page can show them only by reading
    // it again in Init.
    page.Init();
    EXPECT_EQ(page.palette.Get()->valueLabel.Get()->text, "Colour-blind safe");
    EXPECT_EQ(page.uiScale.Get()->valueLabel.Get()->text, "80 %");
    EXPECT_EQ(page.stick.Get()->valueLabel.Get()->text, "Fixed right");
}

}  // namespace
