#pragma once
// The player's controls: what the actions of a match (steering, boost, pause) are bound to on the
// keyboard and a game controller, whether the boost is held or toggled, and how the stick answers
// (dead zone, sensitivity, floating or fixed). The game reads actions, never raw keys, for these.
//
// Bindings: each action has two key slots and one controller slot (a button, a stick pushed one
// way or a trigger). One key or controller input belongs to at most one action: binding one that
// another action holds is refused (Bindings::BindKey says who holds it), as is a reserved key
// (Escape, Enter, Tab, Backspace, F11: the menus and the window need them). Escape is the menus'
// Back and pauses a match whatever Pause is bound to: the pause overlay reads it beside the action.
//
// Stored in the settings store, one compact string per action ("ControlsBoost" = "Space LeftShift|A":
// the keys, then the controller input; "-" is an empty slot), plus "BoostMode", "StickDeadZone",
// "StickSensitivity", "StickMode" and "StickFixedX". A damaged value is logged and its default used.
//
//   engine::Controls::Load(engine::Prefs::Store());            // at start
//   if (engine::Controls::Pressed(engine::Action::Pause)) ...  // in a component's Update
//   engine::ControlSettings s = engine::Controls::Settings();  // the settings panel edits a copy,
//   s.bindings.BindKey(engine::Action::Boost, 0, engine::Key::F); // then stores it and puts it in use
//   s.Save(engine::Prefs::Store()); engine::Controls::Set(s);

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/input/input.h"
#include "engine/math.h"

namespace engine {

class SettingsStore;

// PowerUp1 and PowerUp2 press a match's two shown power-up buttons, top one first.
enum class Action : std::uint8_t { SteerUp, SteerDown, SteerLeft, SteerRight, Boost, Pause, PowerUp1, PowerUp2, Count };
inline constexpr int kActionCount = static_cast<int>(Action::Count);

// One input of a game controller: a button, or an axis pushed one way.
struct PadInput {
    enum class Kind : std::uint8_t { None, Button, AxisPlus, AxisMinus };
    // The axes a binding may use: the left stick, then the others of PadAxis.
    enum class Axis : std::uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

    Kind kind = Kind::None;
    std::uint8_t index = 0;  // a PadButton or an Axis

    static constexpr PadInput Of(PadButton b) { return {Kind::Button, static_cast<std::uint8_t>(b)}; }
    static constexpr PadInput Of(Axis a, bool positive) {
        return {positive ? Kind::AxisPlus : Kind::AxisMinus, static_cast<std::uint8_t>(a)};
    }
    bool IsSet() const { return kind != Kind::None; }
    bool operator==(const PadInput&) const = default;

    // How far it is pressed now, 0 to 1 (a button is 0 or 1).
    float Value() const;
    // Pressed past Controls::kPadPressThreshold this frame and not when the frame began.
    bool WentDown() const;
};

// Every controller input a binding may use (the buttons, each stick's four ways, the triggers).
std::span<const PadInput> BindablePadInputs();

// Names as stored and as scripts write them ("LeftShift", "Num7", "LeftStickUp", "RightTrigger");
// empty for Key::Count and unset inputs.
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);
std::string_view PadInputName(PadInput input);
std::optional<PadInput> PadInputFromName(std::string_view name);
// What the settings show ("Left", "L Shift", "7", "Stick up", "RT").
std::string KeyLabel(Key key);
std::string PadInputLabel(PadInput input);
std::string_view ActionLabel(Action action);  // "Steer up", "Boost", ...
std::string_view ActionName(Action action);   // "SteerUp", "Boost", ...

// Keys the menus and the window keep for themselves.
bool IsReservedKey(Key key);

struct ActionBinding {
    static constexpr int kKeySlots = 2;
    std::array<Key, kKeySlots> keys{Key::Count, Key::Count};  // Key::Count: an empty slot
    PadInput pad;
    bool operator==(const ActionBinding&) const = default;
};

class Bindings {
public:
    enum class Refusal : std::uint8_t { None, Reserved, InUse };
    struct Result {
        Refusal refusal = Refusal::None;
        Action holder = Action::Count;  // for InUse: the action that has the input
        bool ok() const { return refusal == Refusal::None; }
    };

    // Arrows and WASD steer (and the left stick), Space and Left Shift (pad A) boost, P (pad
    // Start) pauses, 1 and 2 (pad X and Y) press the power-up buttons.
    static Bindings Defaults();

    const ActionBinding& Of(Action action) const { return actions_[static_cast<std::size_t>(action)]; }
    // Puts `key` in the action's slot, unless it is reserved or another slot (of any action,
    // this one's other slot too) has it; then nothing changes. Binding the key the slot already
    // has is fine.
    Result BindKey(Action action, int slot, Key key);
    Result BindPad(Action action, PadInput input);
    void ClearKey(Action action, int slot);
    void ClearPad(Action action);
    std::optional<Action> ActionOfKey(Key key) const;
    std::optional<Action> ActionOfPad(PadInput input) const;

    // "Up W|LeftStickUp": the key slots, then the controller's.
    std::string Encode(Action action) const;
    // An empty optional for anything Encode does not write (unknown names, a reserved key, the
    // same key twice, a wrong number of slots).
    static std::optional<ActionBinding> Decode(std::string_view text);
    // Whether no key or controller input is bound twice and no reserved key is bound.
    bool Valid() const;
    // Sets an action's whole binding without checks (loading; check Valid() afterwards).
    void SetUnchecked(Action action, const ActionBinding& binding) {
        actions_[static_cast<std::size_t>(action)] = binding;
    }

    bool operator==(const Bindings&) const = default;

private:
    std::array<ActionBinding, kActionCount> actions_{};
};

// What to tell the player about a refused binding ("Space is already used by Boost").
std::string RefusalMessage(const Bindings::Result& result, std::string_view inputLabel);

enum class BoostMode : std::uint8_t { Hold, Toggle };
enum class StickMode : std::uint8_t { Floating, Fixed };

// How a stick's push (touch, keys or pad) becomes the steering vector: the push times the
// sensitivity, held to length 1, and nothing while that is at or below the dead zone. The worm
// follows the vector's direction, so the two say how small a push steers; the sensitivity also
// says how far a finger drags before the knob reaches the rim.
struct StickResponse {
    static constexpr float kMinDeadZone = 0.05f, kMaxDeadZone = 0.6f;
    static constexpr float kMinSensitivity = 0.5f, kMaxSensitivity = 2.0f;
    float deadZone = 0.3f;
    float sensitivity = 1;
    // The push after the sensitivity, before the dead zone (what a knob shows), length <= 1.
    Vec2 Scaled(Vec2 push) const;
    Vec2 Apply(Vec2 push) const;
    bool operator==(const StickResponse&) const = default;
};

struct ControlSettings {
    Bindings bindings = Bindings::Defaults();
    BoostMode boostMode = BoostMode::Hold;
    StickResponse stick;
    StickMode stickMode = StickMode::Floating;
    // Where a fixed stick stands, in reference pixels (its height is kFixedStickY).
    static constexpr float kFixedStickY = 1500;
    float fixedX = 300;

    Vec2 FixedCentre() const { return {fixedX, kFixedStickY}; }
    // From the store: missing values are defaults; damaged ones are logged and defaults too
    // (bindings that clash after loading all go back to the defaults together).
    static ControlSettings Load(const SettingsStore& store);
    void Save(SettingsStore& store) const;
    bool operator==(const ControlSettings&) const = default;
};

// The settings keys (also what reports list).
std::string ControlsKey(Action action);  // "ControlsSteerUp", ...
inline constexpr const char* kBoostModeKey = "BoostMode";
inline constexpr const char* kStickDeadZoneKey = "StickDeadZone";
inline constexpr const char* kStickSensitivityKey = "StickSensitivity";
inline constexpr const char* kStickModeKey = "StickMode";
inline constexpr const char* kStickFixedXKey = "StickFixedX";

// The controls in use, read against engine::Input.
class Controls {
public:
    // A controller input counts as pressed past this (a stick or trigger pushed halfway).
    static constexpr float kPadPressThreshold = 0.5f;

    static const ControlSettings& Settings();
    static void Set(const ControlSettings& settings);
    static void Load(const SettingsStore& store) { Set(ControlSettings::Load(store)); }
    static void Reset() { Set(ControlSettings{}); }

    // Any of the action's keys or its controller input is held.
    static bool Held(Action action);
    // Went down this frame (a key or button edge, a stick or trigger crossing the threshold).
    static bool Pressed(Action action);
    // The steering keys as a vector of length at most 1, y up.
    static Vec2 KeyboardSteer();
    // The controller's steering inputs as a vector (the left stick itself with the defaults),
    // length at most 1, y up, before any dead zone.
    static Vec2 PadSteer();
};

// The boost switch of hold or toggle mode: Update takes whether any boost input is held this
// frame and returns whether the boost is on (held: while held; toggle: from one press to the next).
class BoostLatch {
public:
    bool Update(bool held, BoostMode mode);
    // Off, and the input held now must be let go before it counts again.
    void Clear();
    bool on() const { return on_; }

private:
    bool on_ = false;
    bool wasHeld_ = false;
    bool waitRelease_ = false;
};

}  // namespace engine
