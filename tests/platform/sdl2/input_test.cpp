// SDL events, made by hand, through the translator into engine::Input.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/input/controls.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "platform/sdl2/input.h"

namespace platform::testing {
namespace {

using engine::Input;
using engine::Key;
using engine::PadButton;
using engine::PointerEvent;
using engine::PointerPhase;
using engine::Vec2;

// x and y are fractions of the window from 0 to 1, as SDL reports touches, not points or pixels.
// The default touch id is an ordinary device, distinct from SDL_MOUSE_TOUCHID, which marks touches
// made up from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// x and y are window points. which stays 0 for a real mouse; SDL_TOUCH_MOUSEID marks a copy that
// SDL made from a finger.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// motion.state, SDL's mask of held buttons, stays 0 even in drags, so these tests need the
// translator to remember held buttons from the button events themselves.
SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// The key symbol is left unknown unless a test sets it, so a key that arrives was recognized by
// its position on the keyboard.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE, SDL_Keycode sym = SDLK_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// SDL reports one axis per event, so a stick position takes two of these. Values run from -32768
// to 32767, with positive y pointing down.
SDL_Event Axis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// Positions go through float scaling from window to canvas, so they are compared to within half a
// canvas pixel; id and phase must match exactly.
void ExpectPointer(const PointerEvent& e, int id, PointerPhase phase, Vec2 position) {
    EXPECT_EQ(e.id, id);
    EXPECT_EQ(e.phase, phase);
    EXPECT_NEAR(e.position.x, position.x, 0.5f);
    EXPECT_NEAR(e.position.y, position.y, 0.5f);
}

// A landscape high-DPI window: 500 x 250 points, 1000 x 500 pixels. The portrait canvas
// (1080 x 1920) sits letterboxed in it at scale 500 / 1920, from x = 359.375 to 640.625.
class InputTranslatorTest : public ::testing::Test {
protected:
    // Two places need the sizes: Screen works out where the canvas sits from the pixel size, and
    // the translator needs points and pixels to convert mouse positions, here by a factor of 2.
    void SetUp() override {
        Input::Reset();
        engine::Screen::SetWindowSize({1000, 500});
        translator_.SetWindowMetrics({500, 250}, {1000, 500});
    }
    void TearDown() override {
        Input::Reset();
        engine::Screen::SetWindowSize({540, 960});
    }
    static constexpr float kScale = 500.0f / 1920.0f;
    // Half of what the scaled canvas leaves over: (1000 - 281.25) / 2 = 359.375. The window's
    // middle pixel (500, 250) becomes ((500 - 359.375) / kScale, 250 / kScale) = (540, 960), the
    // middle of the canvas, which many tests expect.
    static constexpr float kViewLeft = (1000 - 1080 * kScale) / 2;
    // Reference-canvas position of a window pixel.
    static Vec2 Ref(float px, float py) { return {(px - kViewLeft) / kScale, py / kScale}; }

    // GoogleTest builds a new fixture for each test, so no finger or held button carries over from
    // one to the next.
    InputTranslator translator_;
};

TEST_F(InputTranslatorTest, FingersBecomeSmallPointerIdsInCanvasPixels) {
    // SDL's finger ids can be any number; the translator hands out the lowest free index instead.
    // 9001 gets 0 and 42 gets 1. The fractions (0.5, 0.5) are pixel (500, 250), the middle of the
    // canvas.
    translator_.Handle(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f));
    translator_.Handle(Finger(SDL_FINGERDOWN, 42, 0.45f, 0.9f));
    translator_.Handle(Finger(SDL_FINGERMOTION, 9001, 0.55f, 0.25f));
    translator_.Handle(Finger(SDL_FINGERUP, 9001, 0.55f, 0.25f));
    translator_.Handle(Finger(SDL_FINGERDOWN, 77, 0.4f, 0.1f));     // takes the freed index 0
    translator_.Handle(Finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f));  // never went down: ignored
    // No BeginFrame comes in between, so the events pile up in order. Six were sent and the motion
    // of the unknown finger is missing, which leaves five.
    const auto& events = Input::PointerEvents();
    ASSERT_EQ(events.size(), 5u);
    ExpectPointer(events[0], 0, PointerPhase::Down, {540, 960});
    ExpectPointer(events[1], 1, PointerPhase::Down, Ref(450, 450));
    ExpectPointer(events[2], 0, PointerPhase::Move, Ref(550, 125));
    ExpectPointer(events[3], 0, PointerPhase::Up, Ref(550, 125));
    ExpectPointer(events[4], 0, PointerPhase::Down, Ref(400, 50));
}

TEST_F(InputTranslatorTest, MouseButtonsArePointersThatMoveOnlyWhileHeld) {
    translator_.Handle(MouseMotion(250, 125));  // hovering: nothing
    translator_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 250, 125));
    translator_.Handle(MouseMotion(260, 100));
    // The right button goes down while the left is still held, and becomes a pointer of its own
    // with its own id.
    translator_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 260, 100));
    translator_.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 260, 100));
    // With the left button up again, this motion moves the right pointer alone.
    translator_.Handle(MouseMotion(270, 90));
    translator_.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 270, 90));
    // The middle button makes no pointer, so the count below stays at six.
    translator_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 270, 90));
    const auto& events = Input::PointerEvents();
    ASSERT_EQ(events.size(), 6u);
    // Mouse points are doubled into pixels on this high-DPI window.
    ExpectPointer(events[0], engine::kMouseLeftPointer, PointerPhase::Down, {540, 960});
    ExpectPointer(events[1], engine::kMouseLeftPointer, PointerPhase::Move, Ref(520, 200));
    ExpectPointer(events[2], engine::kMouseRightPointer, PointerPhase::Down, Ref(520, 200));
    ExpectPointer(events[3], engine::kMouseLeftPointer, PointerPhase::Up, Ref(520, 200));
    ExpectPointer(events[4], engine::kMouseRightPointer, PointerPhase::Move, Ref(540, 180));
    ExpectPointer(events[5], engine::kMouseRightPointer, PointerPhase::Up, Ref(540, 180));
}

TEST_F(InputTranslatorTest, SyntheticCopiesOfTouchAndMouseAreIgnored) {
    // SDL can report a finger a second time as a mouse, and a mouse as a finger. If the copies got
    // through, one tap would press twice under two ids.
    translator_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 250, 125, SDL_TOUCH_MOUSEID));
    translator_.Handle(MouseMotion(260, 125, SDL_TOUCH_MOUSEID));
    translator_.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    EXPECT_TRUE(Input::PointerEvents().empty());
    // The real finger still counts once.
    translator_.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    // Sent after the real finger, as SDL would do, the copy must not add a second pointer: one
    // event with finger index 0 remains.
    translator_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 250, 125, SDL_TOUCH_MOUSEID));
    ASSERT_EQ(Input::PointerEvents().size(), 1u);
    EXPECT_EQ(Input::PointerEvents()[0].id, 0);
}

TEST_F(InputTranslatorTest, KeysByPositionAndWindowShortcuts) {
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    // Both Enter keys map to the same engine key, so neither the main block nor the keypad is
    // special to the game.
    const Case cases[] = {{SDL_SCANCODE_LEFT, Key::Left},
                          {SDL_SCANCODE_RIGHT, Key::Right},
                          {SDL_SCANCODE_UP, Key::Up},
                          {SDL_SCANCODE_DOWN, Key::Down},
                          {SDL_SCANCODE_W, Key::W},
                          {SDL_SCANCODE_A, Key::A},
                          {SDL_SCANCODE_S, Key::S},
                          {SDL_SCANCODE_D, Key::D},
                          {SDL_SCANCODE_SPACE, Key::Space},
                          {SDL_SCANCODE_ESCAPE, Key::Escape},
                          {SDL_SCANCODE_RETURN, Key::Enter},
                          {SDL_SCANCODE_KP_ENTER, Key::Enter},
                          {SDL_SCANCODE_BACKSPACE, Key::Backspace},
                          {SDL_SCANCODE_TAB, Key::Tab}};
    for (const Case& c : cases) {
        // Down and up are sent within one frame. GetKey follows the current state, while
        // GetKeyDown reports the press that began in this frame.
        translator_.Handle(KeyEvent(SDL_KEYDOWN, c.code));
        EXPECT_TRUE(Input::GetKey(c.key)) << SDL_GetScancodeName(c.code);
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetScancodeName(c.code);
        translator_.Handle(KeyEvent(SDL_KEYUP, c.code));
        EXPECT_FALSE(Input::GetKey(c.key)) << SDL_GetScancodeName(c.code);
    }
    // The W position on an AZERTY keyboard types 'z' but still steers up.
    translator_.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W, KMOD_NONE, SDLK_z));
    EXPECT_EQ(Input::KeyboardStick(), (Vec2{0, 1}));
    translator_.Handle(KeyEvent(SDL_KEYUP, SDL_SCANCODE_W));

    // F11 does two things: the returned action tells the app to switch fullscreen, and the key
    // still reaches the game. Alt+Enter below returns the same action but is kept from the game.
    EXPECT_EQ(translator_.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F11)).action, InputAction::ToggleFullscreen);
    EXPECT_TRUE(Input::GetKey(Key::F11));
    // Starts a new frame, so the Enter presses from the table above cannot be mistaken for one
    // made by Alt+Enter.
    Input::BeginFrame();
    EXPECT_EQ(translator_.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT)).action,
              InputAction::ToggleFullscreen);
    EXPECT_FALSE(Input::GetKeyDown(Key::Enter)) << "Alt+Enter belongs to the window";
    EXPECT_EQ(translator_.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A)).action, InputAction::None);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // SDL holds typed text as UTF-8 in a fixed array inside the event. snprintf keeps within its
    // size and ends it with a zero; the ö takes two bytes and has to arrive whole.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "Wörm");
    translator_.Handle(text);
    EXPECT_EQ(Input::TextInput(), "Wörm");
}

TEST_F(InputTranslatorTest, ControllerStickHasARadialDeadZoneAndPointsUp) {
    struct Case {
        Sint16 x, y;
        Vec2 expected;
    };
    // The dead zone is 0.15 of full tilt, measured on the length of the whole vector and not on
    // each axis. Beyond it the length is rescaled so that it starts from 0: 16384 is half tilt,
    // and (0.5 - 0.15) / 0.85 = 0.41. y changes sign, since SDL counts down as positive.
    const Case cases[] = {
        {0, 0, {0, 0}},
        {3000, -3000, {0, 0}},  // |v| = 0.13: inside the dead zone
        {32767, 0, {1, 0}},     // full right
        {0, -32767, {0, 1}},    // pushed away from the player: up
        {0, 32767, {0, -1}},
        {16384, 0, {(0.5f - 0.15f) / 0.85f, 0}},  // rescaled past the dead zone
        {23170, -23170, {0.7071f, 0.7071f}},      // diagonal at full tilt stays length 1
    };
    for (const Case& c : cases) {
        translator_.Handle(Axis(SDL_CONTROLLER_AXIS_LEFTX, c.x));
        translator_.Handle(Axis(SDL_CONTROLLER_AXIS_LEFTY, c.y));
        // Read after both axis events, because between them the stick mixes the new x with the y
        // of the row before.
        Vec2 stick = Input::PadStick();
        EXPECT_NEAR(stick.x, c.expected.x, 0.01f) << c.x << ", " << c.y;
        EXPECT_NEAR(stick.y, c.expected.y, 0.01f) << c.x << ", " << c.y;
    }
    translator_.Handle(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));  // the other stick does not steer
    // The stick still holds the diagonal from the last row, so 0.7071 shows that the right stick
    // left it alone. Full right would have read 1.
    EXPECT_NEAR(Input::PadStick().x, 0.7071f, 0.01f);

    SDL_Event button{};
    button.type = SDL_CONTROLLERBUTTONDOWN;
    button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    translator_.Handle(button);
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::A));
    // The same event is sent again with another button, so A and Start are both held when the
    // controller goes away.
    button.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    translator_.Handle(button);
    EXPECT_TRUE(Input::GetPadButton(PadButton::Start));

    // Unplugging lets go of everything the controller held.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // The button events carried device 0 and the removal names device 3, yet everything is
    // released: letting go does not depend on which controller pressed. The id is passed on so the
    // app knows which one left.
    removed.cdevice.which = 3;
    InputOutcome outcome = translator_.Handle(removed);
    EXPECT_EQ(outcome.action, InputAction::ControllerRemoved);
    EXPECT_EQ(outcome.device, 3);
    EXPECT_FALSE(Input::GetPadButton(PadButton::A));
    EXPECT_EQ(Input::PadStick(), (Vec2{0, 0}));
}

TEST_F(InputTranslatorTest, LosingFocusEndsEverythingHeld) {
    translator_.Handle(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    translator_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 250, 125));
    translator_.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    // Clears the presses from the event list, so what follows holds just the events that the focus
    // loss makes.
    Input::BeginFrame();
    EXPECT_EQ(translator_.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)).action, InputAction::FocusLost);
    const auto& events = Input::PointerEvents();
    // One Cancel for the finger and one for the right button, each at its last known position. The
    // mouse point (250, 125) is pixel (500, 250), so both are at the middle of the canvas.
    ASSERT_EQ(events.size(), 2u);
    ExpectPointer(events[0], 0, PointerPhase::Cancel, {540, 960});
    ExpectPointer(events[1], engine::kMouseRightPointer, PointerPhase::Cancel, {540, 960});
    EXPECT_FALSE(Input::GetKey(Key::Space));
    // The right button's release arrives later: it was already ended.
    Input::BeginFrame();
    // The translator forgot the button when it canceled the pointer, so a late release makes no Up
    // that has no Down before it.
    translator_.Handle(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 250, 125));
    EXPECT_TRUE(Input::PointerEvents().empty());

    EXPECT_EQ(translator_.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)).action, InputAction::FocusGained);
    // These events put nothing into the input state that is checked here; the returned action is
    // how the app learns to resume, to resize or to quit.
    EXPECT_EQ(translator_.Handle(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)).action, InputAction::WindowResized);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(translator_.Handle(quit).action, InputAction::Quit);
}


// Covers keys beyond steering and menus: letters, the digit row, the keypad, modifiers, function
// keys and punctuation. Each must go down and come up under its own engine key, with the key
// symbol left unknown.
TEST_F(InputTranslatorTest, EveryKeyAPlayerMayBindArrivesByItsPosition) {
    struct Case {
        SDL_Scancode code;
        Key key;
    } cases[] = {
        {SDL_SCANCODE_B, Key::B},
        {SDL_SCANCODE_Q, Key::Q},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_1, Key::Num1},
        {SDL_SCANCODE_9, Key::Num9},
        {SDL_SCANCODE_0, Key::Num0},
        {SDL_SCANCODE_KP_1, Key::Keypad1},
        {SDL_SCANCODE_KP_0, Key::Keypad0},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_RCTRL, Key::RightCtrl},
        {SDL_SCANCODE_LALT, Key::LeftAlt},
        {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_F10, Key::F10},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_APOSTROPHE, Key::Quote},
        {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
        {SDL_SCANCODE_SLASH, Key::Slash},
    };
    for (const Case& c : cases) {
        translator_.Handle(KeyEvent(SDL_KEYDOWN, c.code));
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << SDL_GetScancodeName(c.code);
        translator_.Handle(KeyEvent(SDL_KEYUP, c.code));
        EXPECT_FALSE(Input::GetKey(c.key)) << SDL_GetScancodeName(c.code);
    }
    // A steering key bound elsewhere steers from there.
    engine::ControlSettings settings;
    // Asserted, because a refused binding would make the stick check below fail for the wrong
    // reason.
    ASSERT_TRUE(settings.bindings.BindKey(engine::Action::SteerLeft, 1, Key::J).ok());
    // The settings are static and would reach later tests. Nothing between here and the Reset
    // below can end the test early, so the Reset is reached even when the stick check fails.
    engine::Controls::Set(settings);
    translator_.Handle(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_J));
    // J steers fully left through the new binding. It is still held at the end of the test; the
    // fixture's TearDown clears it.
    EXPECT_EQ(Input::KeyboardStick(), (Vec2{-1, 0}));
    engine::Controls::Reset();
}

TEST_F(InputTranslatorTest, TheRightStickAndTheTriggersAreAxesThatLetGoWithTheController) {
    // Pushing a stick away gives a negative SDL value and must read as +1, the same flip as on the
    // left stick.
    translator_.Handle(Axis(SDL_CONTROLLER_AXIS_RIGHTY, -32767));
    translator_.Handle(Axis(SDL_CONTROLLER_AXIS_RIGHTX, 16384));
    translator_.Handle(Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    EXPECT_NEAR(Input::GetPadAxis(engine::PadAxis::RightY), 1, 1e-4f);  // pushed away: up
    // These axes are passed on without the steering stick's dead zone: half tilt reads 0.5 here,
    // where the left stick would give 0.41.
    EXPECT_NEAR(Input::GetPadAxis(engine::PadAxis::RightX), 0.5f, 1e-3f);
    EXPECT_NEAR(Input::GetPadAxis(engine::PadAxis::TriggerRight), 1, 1e-4f);
    EXPECT_EQ(Input::PadStick(), (Vec2{0, 0}));
    // Called directly this time, without a device event, to show that it brings the extra axes
    // back to exactly 0 and not just the buttons and the steering stick.
    translator_.ReleaseAll();
    for (engine::PadAxis axis : {engine::PadAxis::RightX, engine::PadAxis::RightY, engine::PadAxis::TriggerRight})
        EXPECT_EQ(Input::GetPadAxis(axis), 0);
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

// The buttons that move the menus' focus, Shift for Shift+Tab, and the mouse moving without a
// button (which hides the focus ring) reach engine::Input.
TEST_F(InputTranslatorTest, TheDPadShouldersShiftAndAButtonlessMouseReachTheGame) {
    struct Case {
        Uint8 sdl;
        PadButton button;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DPadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DPadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DPadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DPadRight},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    };
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = c.sdl;
        translator_.Handle(e);
        EXPECT_TRUE(Input::GetPadButtonDown(c.button)) << int(c.sdl);
        // The same event is sent back as a release; its button number is still set from above.
        e.type = SDL_CONTROLLERBUTTONUP;
        translator_.Handle(e);
        EXPECT_FALSE(Input::GetPadButton(c.button)) << int(c.sdl);
    }
    // Either Shift key drives the shared Key::Shift. The left one also arrives as Key::LeftShift
    // in the bindings test, so one SDL key can set two engine keys.
    for (SDL_Scancode shift : {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT}) {
        translator_.Handle(KeyEvent(SDL_KEYDOWN, shift));
        EXPECT_TRUE(Input::GetKey(Key::Shift));
        translator_.Handle(KeyEvent(SDL_KEYUP, shift));
        EXPECT_FALSE(Input::GetKey(Key::Shift));
    }

    // Motion without a button makes no pointer event but is still noted for the current frame.
    // BeginFrame clears that note, so each case below starts from nothing.
    Input::BeginFrame();
    translator_.Handle(MouseMotion(400, 100));
    EXPECT_TRUE(Input::MouseMovedThisFrame());
    EXPECT_TRUE(Input::PointerEvents().empty());
    Input::BeginFrame();
    translator_.Handle(MouseMotion(400, 100, SDL_TOUCH_MOUSEID));  // a finger's copy is no mouse
    EXPECT_FALSE(Input::MouseMovedThisFrame());
    translator_.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 100));
    // Drops the press from the list, so the single event counted at the end is the drag's move.
    Input::BeginFrame();
    translator_.Handle(MouseMotion(410, 100));  // a drag is a pointer's move, not a hover
    EXPECT_FALSE(Input::MouseMovedThisFrame());
    EXPECT_EQ(Input::PointerEvents().size(), 1u);
}

// A controller SDL itself reports: a virtual game controller attached through SDL's joystick
// layer, its D-pad, buttons and stick set there, and the events SDL then sends translated.
TEST_F(InputTranslatorTest, AVirtualControllerAttachedThroughSdlReachesTheGame) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Ends the SDL subsystem whichever way the test leaves, because a failed ASSERT returns at
    // once. It is declared after the start succeeded, so each quit is paired with a start.
    struct Quit {
        ~Quit() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
    } quit;
    // Given as many axes and buttons as SDL's controller enums have, the device can be driven with
    // the SDL_CONTROLLER_ constants as its joystick indices.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(index));
    // SDL sends button and axis events for controllers that have been opened, so without this the
    // pump would see no presses.
    SDL_GameController* pad = SDL_GameControllerOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(pad);
    // The virtual setters only store values. The update makes SDL compare them with the last state
    // and queue events, and the loop then passes the queue to the translator, so each change needs
    // a pump before it can be checked.
    auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) translator_.Handle(e);
    };
    pump();  // the device's arrival

    Input::BeginFrame();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
    pump();
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::DPadDown));
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::B));
    // A threshold in place of an exact 1 leaves room for the mapping that SDL applies between
    // joystick and controller.
    EXPECT_GT(Input::PadStick().y, 0.9f);

    // B is left pressed here on purpose, so that the detach at the end has something to let go.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    pump();
    EXPECT_FALSE(Input::GetPadButton(PadButton::DPadDown));
    EXPECT_EQ(Input::PadStick(), (Vec2{0, 0}));

    // The controller is closed before its device is detached, so the handle does not outlive the
    // device; pad and joystick must not be used after this.
    SDL_GameControllerClose(pad);
    SDL_JoystickDetachVirtual(index);
    pump();  // gone: what it held is let go
    EXPECT_FALSE(Input::GetPadButton(PadButton::B));
}

}  // namespace
}  // namespace platform::testing
