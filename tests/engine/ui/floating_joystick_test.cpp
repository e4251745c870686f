// The floating joystick that steers the worm.

#include <gtest/gtest.h>

#include "engine/ui/floating_joystick.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_test_util.h"

namespace {

using engine::Input;
using engine::Key;
using engine::Vec2;
using ui_test::UiFixture;
namespace ui = engine::ui;

class JoystickTest : public UiFixture {
protected:
    JoystickTest() {
        auto* canvas = MakeCanvas();
        auto* area = Box(canvas, "joystick", {0, 0, 0, 0});
        area->Stretch();
        base = Panel(area->gameObject(), "base", {0, 0, 240, 240});  // radius 120
        base->rectTransform()->pivot = {0.5f, 0.5f};
        knob = Panel(base->gameObject(), "knob", {0, 0, 80, 80});
        knob->rectTransform()->anchorMin = knob->rectTransform()->anchorMax =
            knob->rectTransform()->pivot = {0.5f, 0.5f};
        stick = area->gameObject()->AddComponent<ui::FloatingJoystick>();
        stick->background = base->rectTransform();
        stick->handle = knob->rectTransform();
        button = Panel(canvas, "boost button", {900, 1700, 150, 150})->gameObject()->AddComponent<ui::Button>();
        Step();
    }
    Vec2 KnobCentre() const { return knob->rectTransform()->ScreenRect().center(); }

    ui::Image* base;
    ui::Image* knob;
    ui::FloatingJoystick* stick;
    ui::Button* button;
    const Vec2 landing{300, 1200};
};

TEST_F(JoystickTest, AppearsWhereTheFingerLandsAndFollowsItWithinItsRange) {
    EXPECT_FALSE(base->gameObject()->activeSelf());
    EXPECT_FALSE(stick->IsPressed());
    Press(1, landing);
    Step();
    ASSERT_TRUE(stick->IsPressed());
    EXPECT_TRUE(base->gameObject()->activeSelf());
    EXPECT_NEAR(base->rectTransform()->ScreenRect().center().x, landing.x, 1e-3f);
    EXPECT_NEAR(base->rectTransform()->ScreenRect().center().y, landing.y, 1e-3f);
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));

    struct Case {
        Vec2 offset;  // screen pixels from where the finger landed (y down)
        Vec2 direction;
        Vec2 knob;  // where the handle is drawn, from the landing point
    } cases[] = {
        {{30, 0}, {0, 0}, {30, 0}},           // 0.25: inside the dead zone
        {{0, -36}, {0, 0}, {0, -36}},         // exactly 0.3: still nothing
        {{0, -40}, {0, 1.0f / 3}, {0, -40}},  // just past it, pushing up
        {{60, 0}, {0.5f, 0}, {60, 0}},
        {{-72, 96}, {-0.6f, -0.8f}, {-72, 96}},  // length 1, down-left
        {{0, -480}, {0, 1}, {0, -120}},          // far past the rim: clamped, the handle stays on it
        {{300, 400}, {0.6f, -0.8f}, {72, 96}},
    };
    for (const Case& c : cases) {
        Move(1, landing + c.offset);
        Step();
        Vec2 d = stick->Direction();
        EXPECT_NEAR(d.x, c.direction.x, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(d.y, c.direction.y, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_LE(d.Magnitude(), 1 + 1e-5f);
        EXPECT_NEAR(KnobCentre().x, landing.x + c.knob.x, 1e-3f);
        EXPECT_NEAR(KnobCentre().y, landing.y + c.knob.y, 1e-3f);
    }
    // The pictures never catch a finger themselves.
    EXPECT_FALSE(base->raycastTarget);
    EXPECT_FALSE(knob->raycastTarget);

    Release(1, landing + Vec2{300, 400});
    Step();
    EXPECT_FALSE(stick->IsPressed());
    EXPECT_FALSE(base->gameObject()->activeSelf());
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
}

TEST_F(JoystickTest, OnlyTheFirstWorldFingerSteersAndTheOthersAreListed) {
    Press(1, landing);
    Press(2, {800, 400});  // a second finger: the game's boost
    Step();
    Move(2, {900, 400});
    Step();
    EXPECT_EQ(stick->movementId(), 1);
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    EXPECT_EQ(stick->PointersDown(), (std::vector<int>{1, 2}));

    // A finger on a button is the UI's, not the stick's.
    Press(3, {950, 1750});
    Step();
    EXPECT_EQ(stick->PointersDown(), (std::vector<int>{1, 2}));

    Release(1, landing);
    Step();
    EXPECT_FALSE(stick->IsPressed());
    EXPECT_EQ(stick->PointersDown(), (std::vector<int>{2}));
    // The next finger down takes over the steering, from where it lands.
    Press(4, {500, 900});
    Move(4, {500, 840});
    Step();
    EXPECT_EQ(stick->movementId(), 4);
    EXPECT_NEAR(stick->Direction().y, 0.5f, 1e-4f);
    EXPECT_NEAR(stick->BasePosition().x, 500, 1e-4f);

    stick->Reset();  // before an interstitial
    EXPECT_FALSE(stick->IsPressed());
    EXPECT_FALSE(base->gameObject()->activeSelf());
}

TEST_F(JoystickTest, KeyboardAndPadSteerWhenNoFingerDoes) {
    Input::SetKey(Key::Right, true);
    Step();
    EXPECT_EQ(stick->Direction(), (Vec2{1, 0}));
    Input::SetKey(Key::W, true);
    Step();
    EXPECT_NEAR(stick->Direction().x, 0.70710678f, 1e-5f);
    EXPECT_NEAR(stick->Direction().y, 0.70710678f, 1e-5f);

    // A finger wins over the keys while it is down.
    Press(1, landing);
    Move(1, landing + Vec2{-120, 0});
    Step();
    EXPECT_EQ(stick->Direction(), (Vec2{-1, 0}));
    Release(1, landing);
    Step();
    EXPECT_NEAR(stick->Direction().x, 0.70710678f, 1e-5f);
    Input::SetKey(Key::Right, false);
    Input::SetKey(Key::W, false);

    Input::SetPadStick({0, 0.2f});  // within the dead zone
    Step();
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    Input::SetPadStick({0.9f, 0.9f});
    Step();
    EXPECT_NEAR(stick->Direction().Magnitude(), 1, 1e-5f);
    stick->keyboardAndPad = false;
    Step();
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
}

}  // namespace

namespace {

TEST_F(JoystickTest, AFixedStickStandsAtItsPlaceAndAnswersOnlyAFingerLandingOnIt) {
    stick->mode = engine::StickMode::Fixed;
    stick->fixedCentre = {270, 1560};
    stick->Reset();
    Step();
    // Shown before any finger, at its place.
    ASSERT_TRUE(base->gameObject()->activeSelf());
    EXPECT_NEAR(base->rectTransform()->ScreenRect().center().x, 270, 1e-3f);
    EXPECT_NEAR(base->rectTransform()->ScreenRect().center().y, 1560, 1e-3f);

    // A finger far from it does not steer (the game takes it for the boost).
    Press(1, {800, 600});
    Move(1, {900, 600});
    Step();
    EXPECT_FALSE(stick->IsPressed());
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    Release(1, {900, 600});
    Step();

    // One landing on the rim steers from the fixed centre, not from where it landed.
    Press(2, {270 + 100, 1560});
    Step();
    ASSERT_TRUE(stick->IsPressed());
    EXPECT_NEAR(stick->Direction().x, 100.0f / 120, 1e-4f);
    EXPECT_EQ(stick->BasePosition(), (Vec2{270, 1560}));
    Move(2, {270, 1560 - 60});
    Step();
    EXPECT_NEAR(stick->Direction().y, 0.5f, 1e-4f);
    // Let go: it stays where it stands, the knob back in the middle.
    Release(2, {270, 1500});
    Step();
    EXPECT_TRUE(base->gameObject()->activeSelf());
    EXPECT_NEAR(KnobCentre().x, 270, 1e-3f);
    EXPECT_NEAR(KnobCentre().y, 1560, 1e-3f);
    // The game hides it while there is nothing to steer (the lobby), and shows it again.
    stick->fixedShown = false;
    Step();
    EXPECT_FALSE(base->gameObject()->activeSelf());
    stick->fixedShown = true;
    Step();
    EXPECT_TRUE(base->gameObject()->activeSelf());

    // Switched off, it goes; the floating stick is hidden until a finger lands.
    stick->SetEnabled(false);
    EXPECT_FALSE(base->gameObject()->activeSelf());
    stick->SetEnabled(true);
    stick->mode = engine::StickMode::Floating;
    stick->Reset();
    EXPECT_FALSE(base->gameObject()->activeSelf());
}

TEST_F(JoystickTest, DeadZoneAndSensitivityApplyToFingersKeysAndThePad) {
    stick->deadZone = 0.1f;
    stick->sensitivity = 2;
    Press(1, landing);
    Move(1, landing + Vec2{30, 0});  // 0.25 of the radius, doubled
    Step();
    EXPECT_NEAR(stick->Direction().x, 0.5f, 1e-4f);
    EXPECT_NEAR(KnobCentre().x, landing.x + 60, 1e-3f);  // the knob shows the doubled push
    Move(1, landing + Vec2{6, 0});                       // 0.1 after doubling: inside the dead zone
    Step();
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    Release(1, landing);
    Step();

    Input::SetPadStick({0, 0.2f});
    Step();
    EXPECT_NEAR(stick->Direction().y, 0.4f, 1e-5f);
    stick->sensitivity = 0.5f;
    Step();
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    Input::SetPadStick({});
    Input::SetKey(Key::Left, true);
    Step();
    EXPECT_NEAR(stick->Direction().x, -0.5f, 1e-5f);
    Input::SetKey(Key::Left, false);

    // Following the player's settings: taken every frame from the controls in use.
    engine::ControlSettings settings;
    settings.stick = {0.4f, 1};
    settings.stickMode = engine::StickMode::Fixed;
    settings.fixedX = 810;
    engine::Controls::Set(settings);
    stick->followControls = true;
    Step();
    EXPECT_EQ(stick->deadZone, 0.4f);
    EXPECT_EQ(stick->sensitivity, 1);
    EXPECT_EQ(stick->mode, engine::StickMode::Fixed);
    EXPECT_TRUE(base->gameObject()->activeSelf());
    EXPECT_NEAR(base->rectTransform()->ScreenRect().center().x, 810, 1e-3f);
    engine::Controls::Reset();
    Step();
    EXPECT_FALSE(base->gameObject()->activeSelf());
}

}  // namespace
