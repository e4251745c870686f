// The player's controls: bindings, what is stored of them, the boost's modes and the stick's answer.

#include "engine/input/controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/log.h"
#include "engine/settings_store.h"

namespace {

using engine::Action;
using engine::Bindings;
using engine::BoostLatch;
using engine::BoostMode;
using engine::ControlSettings;
using engine::Controls;
using engine::Input;
using engine::Key;
using engine::PadButton;
using engine::PadInput;
using engine::Vec2;

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        Controls::Reset();
    }
    void TearDown() override {
        Input::Reset();
        Controls::Reset();
    }
    std::unique_ptr<engine::SettingsStore> store = engine::MakeMemorySettingsStore();
};

TEST_F(ControlsTest, EveryKeyAndControllerInputHasAStoredNameThatReadsBack) {
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const auto key = static_cast<Key>(k);
        ASSERT_FALSE(engine::KeyName(key).empty()) << k;
        EXPECT_EQ(engine::KeyFromName(engine::KeyName(key)), key) << engine::KeyName(key);
        EXPECT_FALSE(engine::KeyLabel(key).empty());
    }
    for (PadInput input : engine::BindablePadInputs())
        EXPECT_EQ(engine::PadInputFromName(engine::PadInputName(input)), input) << engine::PadInputName(input);
    EXPECT_FALSE(engine::KeyFromName("NoSuchKey"));
    EXPECT_FALSE(engine::KeyFromName(""));
}

TEST_F(ControlsTest, BindingsRoundTripThroughTheirStoredStrings) {
    Bindings b = Bindings::Defaults();
    ASSERT_TRUE(b.Valid());
    EXPECT_EQ(b.Encode(Action::Boost), "Space LeftShift|A");
    EXPECT_EQ(b.Encode(Action::Pause), "P -|Start");
    EXPECT_EQ(b.Encode(Action::SteerUp), "Up W|LeftStickUp");
    ASSERT_TRUE(b.BindKey(Action::Boost, 1, Key::RightCtrl).ok());
    ASSERT_TRUE(b.BindPad(Action::Boost, PadInput::Of(PadInput::Axis::TriggerRight, true)).ok());
    b.ClearKey(Action::Pause, 0);
    b.ClearPad(Action::SteerLeft);
    for (int a = 0; a < engine::kActionCount; ++a) {
        const auto action = static_cast<Action>(a);
        std::optional<engine::ActionBinding> back = Bindings::Decode(b.Encode(action));
        ASSERT_TRUE(back) << b.Encode(action);
        EXPECT_EQ(*back, b.Of(action)) << b.Encode(action);
    }
    EXPECT_EQ(b.Encode(Action::Pause), "- -|Start");
    EXPECT_EQ(b.Encode(Action::Boost), "Space RightCtrl|RightTrigger");

    // The whole settings, through a store.
    ControlSettings s;
    s.bindings = b;
    s.boostMode = BoostMode::Toggle;
    s.stick = {0.15f, 1.5f};
    s.stickMode = engine::StickMode::Fixed;
    s.fixedX = 810;
    s.Save(*store);
    EXPECT_EQ(ControlSettings::Load(*store), s);
    EXPECT_EQ(store->GetString("ControlsBoost"), "Space RightCtrl|RightTrigger");
}

TEST_F(ControlsTest, AKeyOrButtonAnotherActionHoldsIsRefusedAndNothingChanges) {
    Bindings b = Bindings::Defaults();
    const Bindings before = b;
    struct Case {
        Action action;
        int slot;
        Key key;
        Bindings::Refusal refusal;
        Action holder;
        const char* message;
    } cases[] = {
        {Action::Boost, 0, Key::W, Bindings::Refusal::InUse, Action::SteerUp, "W is already used by Steer up"},
        {Action::Pause, 1, Key::Space, Bindings::Refusal::InUse, Action::Boost, "Space is already used by Boost"},
        // The action's own other slot holds it too.
        {Action::Boost, 1, Key::Space, Bindings::Refusal::InUse, Action::Boost, "Space is already used by Boost"},
        {Action::SteerUp, 0, Key::Enter, Bindings::Refusal::Reserved, Action::Count, "Enter is kept for the menus"},
        {Action::Pause, 0, Key::Escape, Bindings::Refusal::Reserved, Action::Count, "Esc is kept for the menus"},
        {Action::Boost, 0, Key::Tab, Bindings::Refusal::Reserved, Action::Count, "Tab is kept for the menus"},
    };
    for (const Case& c : cases) {
        const Bindings::Result r = b.BindKey(c.action, c.slot, c.key);
        EXPECT_EQ(r.refusal, c.refusal) << engine::KeyName(c.key);
        EXPECT_EQ(r.holder, c.holder) << engine::KeyName(c.key);
        EXPECT_EQ(engine::RefusalMessage(r, engine::KeyLabel(c.key)), c.message);
        EXPECT_EQ(b, before) << engine::KeyName(c.key);
    }
    const Bindings::Result pad = b.BindPad(Action::Pause, PadInput::Of(PadButton::A));
    EXPECT_EQ(pad.refusal, Bindings::Refusal::InUse);
    EXPECT_EQ(pad.holder, Action::Boost);
    EXPECT_EQ(b, before);

    // A slot may take back what it has, and a free key; the key it had is then free.
    EXPECT_TRUE(b.BindKey(Action::Boost, 0, Key::Space).ok());
    EXPECT_TRUE(b.BindKey(Action::Boost, 0, Key::F).ok());
    EXPECT_EQ(b.ActionOfKey(Key::F), Action::Boost);
    EXPECT_FALSE(b.ActionOfKey(Key::Space));
    EXPECT_TRUE(b.BindKey(Action::Pause, 1, Key::Space).ok());
    EXPECT_TRUE(b.Valid());
}

TEST_F(ControlsTest, DamagedStoredBindingsAreLoggedAndTheDefaultsUsed) {
    const char* damaged[] = {
        "",              // nothing at all
        "Up",            // no controller part
        "Up W X|-",      // three key slots
        "Up|-",          // one
        "Up Up|-",       // the same key twice
        "Enter -|-",     // a reserved key
        "Bogus -|-",     // no such key
        "Up W|Nothing",  // no such controller input
        "Up W|A|B",      // two controller parts
        "Up  W|-",       // an empty word
        "\xff\xfe|-",    // not even text
    };
    for (const char* text : damaged) {
        EXPECT_FALSE(Bindings::Decode(text)) << text;
        store->DeleteAll();
        store->SetString("ControlsSteerDown", "Num2 -|LeftStickDown");  // a good one beside it stays
        store->SetString("ControlsSteerUp", text);
        engine::LogCapture log;
        const ControlSettings s = ControlSettings::Load(*store);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ControlsSteerUp"), 1) << text;
        EXPECT_EQ(s.bindings.Of(Action::SteerUp), Bindings::Defaults().Of(Action::SteerUp)) << text;
        EXPECT_EQ(s.bindings.Encode(Action::SteerDown), "Num2 -|LeftStickDown") << text;
    }
    // A value stored as another type is damaged too.
    store->DeleteAll();
    store->SetInt("ControlsBoost", 3);
    {
        engine::LogCapture log;
        EXPECT_EQ(ControlSettings::Load(*store).bindings, Bindings::Defaults());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "ControlsBoost"), 1);
    }
    // Each string fine, together a clash: every binding goes back to the defaults, once logged.
    store->DeleteAll();
    store->SetString("ControlsBoost", "F -|A");
    store->SetString("ControlsPause", "F -|Start");
    {
        engine::LogCapture log;
        EXPECT_EQ(ControlSettings::Load(*store).bindings, Bindings::Defaults());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "twice"), 1);
    }
    // The other settings: out of range or of no known choice.
    store->DeleteAll();
    store->SetInt(engine::kBoostModeKey, 7);
    store->SetFloat(engine::kStickDeadZoneKey, std::nanf(""));
    store->SetFloat(engine::kStickSensitivityKey, 40);
    store->SetInt(engine::kStickModeKey, -1);
    {
        engine::LogCapture log;
        EXPECT_EQ(ControlSettings::Load(*store), ControlSettings{});
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "damaged"), 4);
    }
}

// Bindings stored before the power-up actions existed: the player's keys and buttons stay theirs,
// and a new action takes only the defaults nobody holds.
TEST_F(ControlsTest, ANewActionGivesUpTheDefaultsAStoredBindingHolds) {
    store->SetString("ControlsBoost", "Num1 Space|X");
    store->SetString("ControlsPause", "P Num2|Start");
    engine::LogCapture log;
    const ControlSettings s = ControlSettings::Load(*store);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "twice"), 0);
    EXPECT_TRUE(s.bindings.Valid());
    EXPECT_EQ(s.bindings.Encode(Action::Boost), "Num1 Space|X");
    EXPECT_EQ(s.bindings.Encode(Action::Pause), "P Num2|Start");
    EXPECT_EQ(s.bindings.Encode(Action::PowerUp1), "- -|-");
    EXPECT_EQ(s.bindings.Encode(Action::PowerUp2), "- -|Y");
    EXPECT_EQ(s.bindings.Of(Action::SteerUp), Bindings::Defaults().Of(Action::SteerUp));
}

TEST_F(ControlsTest, ActionsFollowTheirBindingsOnKeysAndTheController) {
    Input::SetKey(Key::Up, true);
    Input::SetKey(Key::D, true);
    EXPECT_NEAR(Input::KeyboardStick().x, 0.70710678f, 1e-5f);
    EXPECT_NEAR(Input::KeyboardStick().y, 0.70710678f, 1e-5f);

    ControlSettings s;
    ASSERT_TRUE(s.bindings.BindKey(Action::SteerUp, 0, Key::I).ok());
    ASSERT_TRUE(s.bindings.BindKey(Action::SteerRight, 1, Key::L).ok());
    ASSERT_TRUE(s.bindings.BindPad(Action::Boost, PadInput::Of(PadInput::Axis::TriggerRight, true)).ok());
    ASSERT_TRUE(s.bindings.BindPad(Action::Pause, PadInput::Of(PadButton::Back)).ok());
    Controls::Set(s);
    // Up and D no longer steer; I and L do.
    EXPECT_EQ(Input::KeyboardStick(), (Vec2{0, 0}));
    Input::SetKey(Key::I, true);
    Input::SetKey(Key::L, true);
    EXPECT_NEAR(Input::KeyboardStick().x, 0.70710678f, 1e-5f);

    // A trigger counts from halfway, and "pressed" only on the frame it gets there.
    Input::BeginFrame();
    Input::SetPadAxis(engine::PadAxis::TriggerRight, 0.4f);
    EXPECT_FALSE(Controls::Held(Action::Boost));
    Input::BeginFrame();
    Input::SetPadAxis(engine::PadAxis::TriggerRight, 0.8f);
    EXPECT_TRUE(Controls::Held(Action::Boost));
    EXPECT_TRUE(Controls::Pressed(Action::Boost));
    Input::BeginFrame();
    EXPECT_TRUE(Controls::Held(Action::Boost));
    EXPECT_FALSE(Controls::Pressed(Action::Boost));
    // Pad A is free now and boosts nothing.
    Input::SetPadButton(PadButton::A, true);
    EXPECT_FALSE(Controls::Pressed(Action::Pause));

    // Pause: its binding only (Escape is the menus' Back; the pause overlay reads it itself).
    Input::SetPadButton(PadButton::Start, true);
    EXPECT_FALSE(Controls::Pressed(Action::Pause));
    Input::SetPadButton(PadButton::Back, true);
    EXPECT_TRUE(Controls::Pressed(Action::Pause));
    Input::BeginFrame();
    EXPECT_FALSE(Controls::Pressed(Action::Pause));
    Input::SetKey(Key::Escape, true);
    EXPECT_FALSE(Controls::Pressed(Action::Pause));

    // The controller's steering is the bound inputs' difference: the left stick itself by default.
    Controls::Reset();
    Input::SetPadStick({0.3f, -0.4f});
    EXPECT_NEAR(Controls::PadSteer().x, 0.3f, 1e-6f);
    EXPECT_NEAR(Controls::PadSteer().y, -0.4f, 1e-6f);
    ControlSettings right;
    right.bindings.ClearPad(Action::SteerUp);
    right.bindings.ClearPad(Action::SteerDown);
    right.bindings.ClearPad(Action::SteerLeft);
    right.bindings.ClearPad(Action::SteerRight);
    ASSERT_TRUE(right.bindings.BindPad(Action::SteerUp, PadInput::Of(PadInput::Axis::RightY, true)).ok());
    ASSERT_TRUE(right.bindings.BindPad(Action::SteerLeft, PadInput::Of(PadInput::Axis::RightX, false)).ok());
    Controls::Set(right);
    Input::SetPadAxis(engine::PadAxis::RightX, -0.6f);
    Input::SetPadAxis(engine::PadAxis::RightY, -0.5f);  // down: nothing is bound to it
    EXPECT_NEAR(Controls::PadSteer().x, -0.6f, 1e-6f);
    EXPECT_EQ(Controls::PadSteer().y, 0);
}

TEST(BoostLatchTest, HoldFollowsTheInputAndToggleFlipsOnEachPress) {
    struct Case {
        BoostMode mode;
        const char* held;  // frame by frame: 1 held, 0 not
        const char* on;
    } cases[] = {
        {BoostMode::Hold, "0110110", "0110110"},
        {BoostMode::Toggle, "0110110", "0111000"},
        {BoostMode::Toggle, "1010101", "1100110"},
    };
    for (const Case& c : cases) {
        BoostLatch latch;
        std::string got;
        for (const char* h = c.held; *h; ++h) got += latch.Update(*h == '1', c.mode) ? '1' : '0';
        EXPECT_EQ(got, c.on) << c.held;
    }
    // Cleared while held (the worm got too short): off until the input is let go and pressed again.
    for (BoostMode mode : {BoostMode::Hold, BoostMode::Toggle}) {
        BoostLatch latch;
        latch.Update(true, mode);
        latch.Clear();
        EXPECT_FALSE(latch.Update(true, mode));
        EXPECT_FALSE(latch.Update(true, mode));
        EXPECT_FALSE(latch.Update(false, mode));
        EXPECT_TRUE(latch.Update(true, mode));
    }
}

TEST(StickResponseTest, TheDeadZoneCutsThePushAfterTheSensitivity) {
    struct Case {
        float deadZone, sensitivity;
        Vec2 push, out;
    } cases[] = {
        {0.3f, 1, {0, 0.3f}, {0, 0}},           // at the dead zone: nothing
        {0.3f, 1, {0, 0.31f}, {0, 0.31f}},      // past it: the push itself
        {0.1f, 1, {0.15f, 0}, {0.15f, 0}},      // a smaller dead zone lets a small push through
        {0.3f, 2, {0.2f, 0}, {0.4f, 0}},        // a higher sensitivity too
        {0.3f, 0.5f, {0.5f, 0}, {0, 0}},        // a lower one holds it back
        {0.3f, 2, {0.6f, 0.8f}, {0.6f, 0.8f}},  // never longer than 1
        {0.3f, 1, {3, 4}, {0.6f, 0.8f}},       {0.3f, 1, {NAN, 0.5f}, {0, 0}},  // nonsense in, nothing out
    };
    for (const Case& c : cases) {
        const engine::StickResponse r{c.deadZone, c.sensitivity};
        const Vec2 out = r.Apply(c.push);
        EXPECT_NEAR(out.x, c.out.x, 1e-5f) << c.push.x << "," << c.push.y << " s" << c.sensitivity;
        EXPECT_NEAR(out.y, c.out.y, 1e-5f) << c.push.x << "," << c.push.y << " s" << c.sensitivity;
    }
}

}  // namespace
