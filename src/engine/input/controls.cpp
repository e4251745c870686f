/*
 * Ties keys and gamepad inputs to the game's actions, reads their state as held, pressed and
 * steering values, and stores the player's choices as text. Static tables translate each key, pad
 * input and action to a stored name and a shown label, and the lookups, bindings and messages draw
 * on them. ControlSettings::Load decodes what the store holds, settles clashes and falls back to
 * defaults, but its result takes effect only once it is passed to Controls::Set. From then on the
 * Controls queries read that one shared copy on each call. Bindings keeps a key or pad input from
 * serving two places, except through SetUnchecked, whose callers must see to that themselves.
 */
#include "engine/input/controls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log.h"
#include "engine/settings_store.h"

namespace engine {
namespace {

// One row per key. Rows must stand in the order of the Key enum, because InfoOf uses the key's
// value as the row index.
struct KeyInfo {
    Key key;
    // Written into stored bindings, so renaming one makes bindings saved under the old name
    // undecodable.
    std::string_view name;   // stored
    std::string_view label;  // shown; empty: the name
};

// clang-format off
constexpr KeyInfo kKeys[] = {
    {Key::Left, "Left", ""}, {Key::Right, "Right", ""}, {Key::Up, "Up", ""}, {Key::Down, "Down", ""},
    {Key::W, "W", ""}, {Key::A, "A", ""}, {Key::S, "S", ""}, {Key::D, "D", ""},
    {Key::Space, "Space", ""}, {Key::Escape, "Escape", "Esc"}, {Key::Enter, "Enter", ""},
    {Key::Backspace, "Backspace", ""}, {Key::Tab, "Tab", ""}, {Key::F11, "F11", ""},
    {Key::B, "B", ""}, {Key::C, "C", ""}, {Key::E, "E", ""}, {Key::F, "F", ""}, {Key::G, "G", ""},
    {Key::H, "H", ""}, {Key::I, "I", ""}, {Key::J, "J", ""}, {Key::K, "K", ""}, {Key::L, "L", ""},
    {Key::M, "M", ""}, {Key::N, "N", ""}, {Key::O, "O", ""}, {Key::P, "P", ""}, {Key::Q, "Q", ""},
    {Key::R, "R", ""}, {Key::T, "T", ""}, {Key::U, "U", ""}, {Key::V, "V", ""}, {Key::X, "X", ""},
    {Key::Y, "Y", ""}, {Key::Z, "Z", ""},
    {Key::Num0, "Num0", "0"}, {Key::Num1, "Num1", "1"}, {Key::Num2, "Num2", "2"}, {Key::Num3, "Num3", "3"},
    {Key::Num4, "Num4", "4"}, {Key::Num5, "Num5", "5"}, {Key::Num6, "Num6", "6"}, {Key::Num7, "Num7", "7"},
    {Key::Num8, "Num8", "8"}, {Key::Num9, "Num9", "9"},
    {Key::LeftShift, "LeftShift", "L Shift"}, {Key::RightShift, "RightShift", "R Shift"},
    {Key::LeftCtrl, "LeftCtrl", "L Ctrl"}, {Key::RightCtrl, "RightCtrl", "R Ctrl"},
    {Key::LeftAlt, "LeftAlt", "L Alt"}, {Key::RightAlt, "RightAlt", "R Alt"},
    {Key::Minus, "Minus", "-"}, {Key::Equals, "Equals", "="}, {Key::LeftBracket, "LeftBracket", "["},
    {Key::RightBracket, "RightBracket", "]"}, {Key::Backslash, "Backslash", "\\"},
    {Key::Semicolon, "Semicolon", ";"}, {Key::Quote, "Quote", "'"}, {Key::Grave, "Grave", "`"},
    {Key::Comma, "Comma", ","}, {Key::Period, "Period", "."}, {Key::Slash, "Slash", "/"},
    {Key::Insert, "Insert", "Ins"}, {Key::Delete, "Delete", "Del"}, {Key::Home, "Home", ""},
    {Key::End, "End", ""}, {Key::PageUp, "PageUp", "PgUp"}, {Key::PageDown, "PageDown", "PgDn"},
    {Key::F1, "F1", ""}, {Key::F2, "F2", ""}, {Key::F3, "F3", ""}, {Key::F4, "F4", ""}, {Key::F5, "F5", ""},
    {Key::F6, "F6", ""}, {Key::F7, "F7", ""}, {Key::F8, "F8", ""}, {Key::F9, "F9", ""}, {Key::F10, "F10", ""},
    {Key::F12, "F12", ""},
    {Key::Keypad0, "Keypad0", "Pad 0"}, {Key::Keypad1, "Keypad1", "Pad 1"}, {Key::Keypad2, "Keypad2", "Pad 2"},
    {Key::Keypad3, "Keypad3", "Pad 3"}, {Key::Keypad4, "Keypad4", "Pad 4"}, {Key::Keypad5, "Keypad5", "Pad 5"},
    {Key::Keypad6, "Keypad6", "Pad 6"}, {Key::Keypad7, "Keypad7", "Pad 7"}, {Key::Keypad8, "Keypad8", "Pad 8"},
    {Key::Keypad9, "Keypad9", "Pad 9"}, {Key::Shift, "Shift", ""},
};
// clang-format on
static_assert(std::size(kKeys) == static_cast<std::size_t>(Key::Count), "every key has a name");

// Direct index instead of a search. The static_assert above proves only the number of rows, so the
// key is compared as well: a row out of enum order yields nullptr rather than another key's name.
// Key::Count, the mark of an empty slot, lies past the end and yields nullptr too.
const KeyInfo* InfoOf(Key key) {
    const auto i = static_cast<std::size_t>(key);
    if (i >= std::size(kKeys)) return nullptr;
    return kKeys[i].key == key ? &kKeys[i] : nullptr;
}

struct PadInfo {
    PadInput input;
    std::string_view name;
    std::string_view label;
};
using A = PadInput::Axis;
// Doubles as the list of bindable inputs: BindPad and Valid refuse an input without a row here,
// and BindablePadInputs offers them in this order. For the sticks the flag picks the positive half
// of the axis, with y positive upwards.
constexpr PadInfo kPad[] = {
    {PadInput::Of(PadButton::A), "A", "A"},
    {PadInput::Of(PadButton::B), "B", "B"},
    {PadInput::Of(PadButton::X), "X", "X"},
    {PadInput::Of(PadButton::Y), "Y", "Y"},
    {PadInput::Of(PadButton::Start), "Start", "Start"},
    {PadInput::Of(PadButton::Back), "Back", "Back"},
    {PadInput::Of(PadButton::DPadUp), "DPadUp", "D-pad up"},
    {PadInput::Of(PadButton::DPadDown), "DPadDown", "D-pad down"},
    {PadInput::Of(PadButton::DPadLeft), "DPadLeft", "D-pad left"},
    {PadInput::Of(PadButton::DPadRight), "DPadRight", "D-pad right"},
    {PadInput::Of(PadButton::LeftShoulder), "LeftShoulder", "LB"},
    {PadInput::Of(PadButton::RightShoulder), "RightShoulder", "RB"},
    {PadInput::Of(A::LeftY, true), "LeftStickUp", "Stick up"},
    {PadInput::Of(A::LeftY, false), "LeftStickDown", "Stick down"},
    {PadInput::Of(A::LeftX, false), "LeftStickLeft", "Stick left"},
    {PadInput::Of(A::LeftX, true), "LeftStickRight", "Stick right"},
    {PadInput::Of(A::RightY, true), "RightStickUp", "R-stick up"},
    {PadInput::Of(A::RightY, false), "RightStickDown", "R-stick down"},
    {PadInput::Of(A::RightX, false), "RightStickLeft", "R-stick left"},
    {PadInput::Of(A::RightX, true), "RightStickRight", "R-stick right"},
    {PadInput::Of(A::TriggerLeft, true), "LeftTrigger", "LT"},
    {PadInput::Of(A::TriggerRight, true), "RightTrigger", "RT"},
};

const PadInfo* InfoOf(PadInput input) {
    for (const PadInfo& p : kPad)
        if (p.input == input) return &p;
    return nullptr;
}

// Indexed by the Action value, so the order must follow the enum. ControlsKey builds the settings
// key from these, such as "ControlsSteerUp"; a renamed entry no longer finds its stored binding.
// The labels below are only for display.
constexpr std::string_view kActionNames[] = {"SteerUp", "SteerDown", "SteerLeft", "SteerRight",
                                             "Boost",   "Pause",     "PowerUp1",  "PowerUp2"};
constexpr std::string_view kActionLabels[] = {"Steer up", "Steer down", "Steer left", "Steer right",
                                              "Boost",    "Pause",      "Power-up 1", "Power-up 2"};
static_assert(std::size(kActionLabels) == kActionCount);
static_assert(std::size(kActionNames) == kActionCount);

// Reads an axis now or, with `before`, as it stood earlier, so that WentDown can compare the two.
// The left stick comes from PadStick, the other axes from GetPadAxis.
float AxisNow(PadInput::Axis axis, bool before) {
    switch (axis) {
        case A::LeftX: return before ? Input::PadStickBefore().x : Input::PadStick().x;
        case A::LeftY: return before ? Input::PadStickBefore().y : Input::PadStick().y;
        case A::RightX: return before ? Input::GetPadAxisBefore(PadAxis::RightX) : Input::GetPadAxis(PadAxis::RightX);
        case A::RightY: return before ? Input::GetPadAxisBefore(PadAxis::RightY) : Input::GetPadAxis(PadAxis::RightY);
        case A::TriggerLeft:
            return before ? Input::GetPadAxisBefore(PadAxis::TriggerLeft) : Input::GetPadAxis(PadAxis::TriggerLeft);
        case A::TriggerRight:
            return before ? Input::GetPadAxisBefore(PadAxis::TriggerRight) : Input::GetPadAxis(PadAxis::TriggerRight);
        case A::Count: break;
    }
    return 0;
}

// Brings each kind of input to one scale from 0 to 1, so that callers can treat a button, a
// trigger and half a stick axis alike. An unset input counts as 0.
float ValueOf(PadInput input, bool before) {
    switch (input.kind) {
        case PadInput::Kind::None: return 0;
        case PadInput::Kind::Button:
            // The index is a plain number, so it is checked before the cast to PadButton.
            if (input.index >= static_cast<std::uint8_t>(PadButton::Count)) return 0;
            // A button's state at the frame's start: held now and not gone down this frame.
            if (before)
                return Input::GetPadButton(static_cast<PadButton>(input.index)) &&
                               !Input::GetPadButtonDown(static_cast<PadButton>(input.index))
                           ? 1.0f
                           : 0.0f;
            return Input::GetPadButton(static_cast<PadButton>(input.index)) ? 1.0f : 0.0f;
        case PadInput::Kind::AxisPlus:
        case PadInput::Kind::AxisMinus: {
            if (input.index >= static_cast<std::uint8_t>(A::Count)) return 0;
            float v = AxisNow(static_cast<A>(input.index), before);
            // Flipping the sign and then cutting off below 0 leaves just the half that is bound.
            // With the axis at -0.6, AxisMinus gives 0.6 and AxisPlus gives 0.
            if (input.kind == PadInput::Kind::AxisMinus) v = -v;
            return std::clamp(v, 0.0f, 1.0f);
        }
    }
    return 0;
}

// The one settings object behind all Controls queries, built on first use. Controls::Set assigns
// into it, so a reference from Controls::Settings shows the new values afterwards.
ControlSettings& Current() {
    static ControlSettings settings;
    return settings;
}

}  // namespace

float PadInput::Value() const { return ValueOf(*this, false); }

// A press is a crossing of the threshold, which lets a trigger or stick act as a button. An axis
// that stays above the threshold reports nothing more until it has dropped below and risen again.
bool PadInput::WentDown() const {
    return ValueOf(*this, false) >= Controls::kPadPressThreshold && ValueOf(*this, true) < Controls::kPadPressThreshold;
}

std::span<const PadInput> BindablePadInputs() {
    // Built once and kept for the program's life, so the returned span stays valid.
    static const std::vector<PadInput> inputs = [] {
        std::vector<PadInput> v;
        for (const PadInfo& p : kPad) v.push_back(p.input);
        return v;
    }();
    return inputs;
}

std::string_view KeyName(Key key) {
    const KeyInfo* info = InfoOf(key);
    return info ? info->name : std::string_view{};
}

// Exact, case-sensitive match on the stored name, not the label. Reserved keys are found as well,
// which is why Decode checks for them separately.
std::optional<Key> KeyFromName(std::string_view name) {
    for (const KeyInfo& k : kKeys)
        if (k.name == name) return k.key;
    return std::nullopt;
}

std::string_view PadInputName(PadInput input) {
    const PadInfo* info = InfoOf(input);
    return info ? info->name : std::string_view{};
}

// Some names, such as "A" and "X", mean both a key and a pad button. Decode tells them apart by
// the side of the bar they stand on.
std::optional<PadInput> PadInputFromName(std::string_view name) {
    for (const PadInfo& p : kPad)
        if (p.name == name) return p.input;
    return std::nullopt;
}

std::string KeyLabel(Key key) {
    const KeyInfo* info = InfoOf(key);
    if (!info) return {};
    // An empty label means the name is fit to show: Escape gives "Esc", Home gives "Home".
    return std::string(info->label.empty() ? info->name : info->label);
}

std::string PadInputLabel(PadInput input) {
    const PadInfo* info = InfoOf(input);
    return info ? std::string(info->label) : std::string{};
}

std::string_view ActionLabel(Action action) {
    const auto i = static_cast<std::size_t>(action);
    return i < std::size(kActionLabels) ? kActionLabels[i] : std::string_view{};
}

std::string_view ActionName(Action action) {
    const auto i = static_cast<std::size_t>(action);
    return i < std::size(kActionNames) ? kActionNames[i] : std::string_view{};
}

// Keys that no action may hold. BindKey refuses them, and Decode and Valid reject stored bindings
// that contain them.
bool IsReservedKey(Key key) {
    // Shift stands for either shift key; a binding names the one it means (LeftShift, RightShift).
    return key == Key::Escape || key == Key::Enter || key == Key::Tab || key == Key::Backspace || key == Key::F11 ||
           key == Key::Shift;
}

// --- Bindings --------------------------------------------------------------------------------

Bindings Bindings::Defaults() {
    // Set without checks, so this list itself must not use a key or pad input twice: Load returns
    // to it when the stored bindings clash. Key::Count leaves a key slot empty.
    Bindings b;
    using P = PadInput;
    b.SetUnchecked(Action::SteerUp, {{Key::Up, Key::W}, P::Of(A::LeftY, true)});
    b.SetUnchecked(Action::SteerDown, {{Key::Down, Key::S}, P::Of(A::LeftY, false)});
    b.SetUnchecked(Action::SteerLeft, {{Key::Left, Key::A}, P::Of(A::LeftX, false)});
    b.SetUnchecked(Action::SteerRight, {{Key::Right, Key::D}, P::Of(A::LeftX, true)});
    b.SetUnchecked(Action::Boost, {{Key::Space, Key::LeftShift}, P::Of(PadButton::A)});
    b.SetUnchecked(Action::Pause, {{Key::P, Key::Count}, P::Of(PadButton::Start)});
    b.SetUnchecked(Action::PowerUp1, {{Key::Num1, Key::Count}, P::Of(PadButton::X)});
    b.SetUnchecked(Action::PowerUp2, {{Key::Num2, Key::Count}, P::Of(PadButton::Y)});
    return b;
}

std::optional<Action> Bindings::ActionOfKey(Key key) const {
    // Empty slots hold Key::Count as well, so without this check the search would report the first
    // action with a free slot as its holder.
    if (key == Key::Count) return std::nullopt;
    for (int a = 0; a < kActionCount; ++a)
        for (Key k : actions_[static_cast<std::size_t>(a)].keys)
            if (k == key) return static_cast<Action>(a);
    return std::nullopt;
}

std::optional<Action> Bindings::ActionOfPad(PadInput input) const {
    if (!input.IsSet()) return std::nullopt;
    for (int a = 0; a < kActionCount; ++a)
        if (actions_[static_cast<std::size_t>(a)].pad == input) return static_cast<Action>(a);
    return std::nullopt;
}

// Puts a key into one slot, or leaves everything unchanged and says why not. A key held elsewhere
// is not taken over; the result names its holder so the caller can tell the player. That includes
// the action's other slot: with Space in Boost's first slot, binding it to the second is refused
// as in use by Boost.
Bindings::Result Bindings::BindKey(Action action, int slot, Key key) {
    if (action >= Action::Count || slot < 0 || slot >= ActionBinding::kKeySlots || key >= Key::Count)
        return {Refusal::Reserved, Action::Count};
    ActionBinding& binding = actions_[static_cast<std::size_t>(action)];
    // Must come before the search for a holder, which would find this very slot and refuse the key
    // as in use.
    if (binding.keys[static_cast<std::size_t>(slot)] == key) return {};
    if (IsReservedKey(key)) return {Refusal::Reserved, Action::Count};
    if (std::optional<Action> holder = ActionOfKey(key)) return {Refusal::InUse, *holder};
    binding.keys[static_cast<std::size_t>(slot)] = key;
    return {};
}

Bindings::Result Bindings::BindPad(Action action, PadInput input) {
    // An input without a row in kPad has no name to store, so it is refused here; ClearPad is the
    // way to empty the binding.
    if (action >= Action::Count || !InfoOf(input)) return {Refusal::Reserved, Action::Count};
    ActionBinding& binding = actions_[static_cast<std::size_t>(action)];
    if (binding.pad == input) return {};
    if (std::optional<Action> holder = ActionOfPad(input)) return {Refusal::InUse, *holder};
    binding.pad = input;
    return {};
}

// Empties the slot in place. The other slot does not move up, so the first can be empty while the
// second is bound.
void Bindings::ClearKey(Action action, int slot) {
    if (action >= Action::Count || slot < 0 || slot >= ActionBinding::kKeySlots) return;
    actions_[static_cast<std::size_t>(action)].keys[static_cast<std::size_t>(slot)] = Key::Count;
}

void Bindings::ClearPad(Action action) {
    if (action < Action::Count) actions_[static_cast<std::size_t>(action)].pad = {};
}

// Writes the key slots separated by a space, then a bar, then the pad input: the defaults give
// "Space LeftShift|A" for Boost and "P -|Start" for Pause. Decode reads exactly this form.
std::string Bindings::Encode(Action action) const {
    const ActionBinding& b = Of(action);
    std::string out;
    for (std::size_t i = 0; i < b.keys.size(); ++i) {
        if (i) out += ' ';
        // The dash keeps an empty slot's position. It cannot be mistaken for the minus key, whose
        // stored name is "Minus".
        out += b.keys[i] == Key::Count ? std::string_view("-") : KeyName(b.keys[i]);
    }
    out += '|';
    out += b.pad.IsSet() ? PadInputName(b.pad) : std::string_view("-");
    return out;
}

// Reads one action's text back, all or nothing: a missing or second bar, an unknown or reserved
// name, or a wrong number of slots gives nullopt. Clashes with other actions are left to Valid.
std::optional<ActionBinding> Bindings::Decode(std::string_view text) {
    const std::size_t bar = text.find('|');
    if (bar == std::string_view::npos || text.find('|', bar + 1) != std::string_view::npos) return std::nullopt;
    ActionBinding b;
    std::string_view keys = text.substr(0, bar);
    std::size_t slot = 0;
    while (!keys.empty()) {
        const std::size_t space = keys.find(' ');
        const std::string_view word = keys.substr(0, space);
        keys = space == std::string_view::npos ? std::string_view{} : keys.substr(space + 1);
        // An empty word comes from a leading or doubled space.
        if (slot >= b.keys.size() || word.empty()) return std::nullopt;
        if (word != "-") {
            std::optional<Key> key = KeyFromName(word);
            if (!key || IsReservedKey(*key)) return std::nullopt;
            // The same key in both slots of one action is refused here, before it could make Valid
            // fail and cost the player every binding.
            if (std::find(b.keys.begin(), b.keys.end(), *key) != b.keys.end()) return std::nullopt;
            b.keys[slot] = *key;
        }
        ++slot;
    }
    // Too few words is an error too: an empty slot has to be written as a dash, so "P|Start" is
    // rejected.
    if (slot != b.keys.size()) return std::nullopt;
    const std::string_view pad = text.substr(bar + 1);
    if (pad != "-") {
        std::optional<PadInput> input = PadInputFromName(pad);
        if (!input) return std::nullopt;
        b.pad = *input;
    }
    return b;
}

// Checks all actions together, gathering the keys and pad inputs seen so far. Empty slots are
// skipped, so several actions may be unbound without counting as duplicates.
bool Bindings::Valid() const {
    std::vector<Key> keys;
    std::vector<PadInput> pads;
    for (const ActionBinding& b : actions_) {
        for (Key k : b.keys) {
            if (k == Key::Count) continue;
            if (k > Key::Count || IsReservedKey(k) || std::find(keys.begin(), keys.end(), k) != keys.end())
                return false;
            keys.push_back(k);
        }
        if (!b.pad.IsSet()) continue;
        if (!InfoOf(b.pad) || std::find(pads.begin(), pads.end(), b.pad) != pads.end()) return false;
        pads.push_back(b.pad);
    }
    return true;
}

// The caller supplies the input's label, as the result carries only the action that holds it:
// "Space is already used by Boost". An accepted binding gives an empty string.
std::string RefusalMessage(const Bindings::Result& result, std::string_view inputLabel) {
    switch (result.refusal) {
        case Bindings::Refusal::None: return {};
        case Bindings::Refusal::Reserved: return std::string(inputLabel) + " is kept for the menus";
        case Bindings::Refusal::InUse:
            return std::string(inputLabel) + " is already used by " + std::string(ActionLabel(result.holder));
    }
    return {};
}

// --- stick -------------------------------------------------------------------------------------

Vec2 StickResponse::Scaled(Vec2 push) const {
    // NaN would slip through the length test below, since comparing it with 1 is false, and reach
    // the steering.
    if (!std::isfinite(push.x) || !std::isfinite(push.y)) return {};
    Vec2 v = push * sensitivity;
    const float m = v.Magnitude();
    // Only the length is limited; the direction stays. At sensitivity 2 a push of (0.6, 0.8)
    // becomes (1.2, 1.6), length 2, and returns to (0.6, 0.8), while (0.3, 0.4) comes out as (0.6,
    // 0.8).
    return m > 1 ? v / m : v;
}

Vec2 StickResponse::Apply(Vec2 push) const {
    const Vec2 v = Scaled(push);
    // The dead zone is measured after sensitivity, so a higher sensitivity needs less push to
    // leave it. Beyond the edge the value is passed on whole, not counted from the edge.
    return v.Magnitude() <= deadZone ? Vec2{} : v;
}

// --- settings ----------------------------------------------------------------------------------

std::string ControlsKey(Action action) { return "Controls" + std::string(ActionName(action)); }

namespace {
// Only logs; putting the default in place is up to the caller.
void Damaged(std::string_view key, std::string_view what) {
    Log::Warning("controls: the stored " + std::string(key) + " (" + std::string(what) +
                 ") is damaged; using the default");
}

// A missing key quietly gives the fallback; a value that is present but unusable is logged first.
float StoredFloat(const SettingsStore& store, const char* key, float fallback, float lo, float hi) {
    if (!store.HasKey(key)) return fallback;
    // NaN as the store's default fails the finite check below, should the store hand it back.
    const float v = store.GetFloat(key, std::nanf(""));
    // The small slack forgives rounding from storage, and the clamp then removes it. With a lower
    // limit of 0, -0.00005 loads as 0, while -0.01 is reported as damaged.
    if (!std::isfinite(v) || v < lo - 1e-4f || v > hi + 1e-4f) {
        Damaged(key, std::isfinite(v) ? std::to_string(v) : "not a number");
        return fallback;
    }
    return std::clamp(v, lo, hi);
}

// Accepts 0 up to but not including `count`. The -1 given to the store lies outside that range, so
// getting it back counts as damage.
int StoredChoice(const SettingsStore& store, const char* key, int fallback, int count) {
    if (!store.HasKey(key)) return fallback;
    const int v = store.GetInt(key, -1);
    if (v < 0 || v >= count) {
        Damaged(key, std::to_string(v));
        return fallback;
    }
    return v;
}
}  // namespace

// Works in three passes over the bindings: decode what is stored, clear defaults that collide with
// it, then check the whole. The order matters, as the second pass must know every stored binding.
// The remaining settings load one by one, each with its own fallback.
ControlSettings ControlSettings::Load(const SettingsStore& store) {
    ControlSettings s;
    const Bindings defaults = Bindings::Defaults();
    // Marks the actions whose text decoded. One with damaged text stays unmarked and so is treated
    // like one that was not stored.
    std::array<bool, kActionCount> stored{};
    for (int a = 0; a < kActionCount; ++a) {
        const auto action = static_cast<Action>(a);
        const std::string key = ControlsKey(action);
        if (!store.HasKey(key)) continue;
        // This default contains no bar, so Decode rejects it and it ends up in the damage report.
        const std::string text = store.GetString(key, "\x01");
        if (std::optional<ActionBinding> b = Bindings::Decode(text)) {
            s.bindings.SetUnchecked(action, *b);
            stored[static_cast<std::size_t>(a)] = true;
        } else {
            // Cut short so that a long damaged value cannot flood the log.
            Damaged(key, "\"" + text.substr(0, 40) + "\"");
        }
    }
    // An action the player never bound (one newer than the stored bindings) gives up a default
    // that a stored binding already uses, so that adding it never resets what the player chose.
    for (int a = 0; a < kActionCount; ++a) {
        if (stored[static_cast<std::size_t>(a)]) continue;
        const auto action = static_cast<Action>(a);
        const ActionBinding own = s.bindings.Of(action);
        bool keyTaken[ActionBinding::kKeySlots] = {};
        bool padTaken = false;
        for (int other = 0; other < kActionCount; ++other) {
            // Only stored bindings can push out a default.
            if (other == a || !stored[static_cast<std::size_t>(other)]) continue;
            const ActionBinding& theirs = s.bindings.Of(static_cast<Action>(other));
            for (int slot = 0; slot < ActionBinding::kKeySlots; ++slot) {
                const Key k = own.keys[static_cast<std::size_t>(slot)];
                // If Pause is stored as "P Num1|Start" and PowerUp1 is not stored, PowerUp1 loses
                // its default Num1 but keeps its pad button X. Both key slots are spelled out
                // here, so a change to kKeySlots must reach this line.
                if (k != Key::Count && (theirs.keys[0] == k || theirs.keys[1] == k)) keyTaken[slot] = true;
            }
            if (own.pad != PadInput{} && theirs.pad == own.pad) padTaken = true;
        }
        for (int slot = 0; slot < ActionBinding::kKeySlots; ++slot)
            if (keyTaken[slot]) s.bindings.ClearKey(action, slot);
        if (padTaken) s.bindings.ClearPad(action);
    }
    // Clashes with defaults are gone by now, so this catches two stored bindings that share an
    // input. Which one the player meant cannot be told, so all bindings reset; the settings below
    // still load.
    if (!s.bindings.Valid()) {
        Log::Warning("controls: the stored bindings use one key or button twice; every binding is back to its default");
        s.bindings = defaults;
    }
    s.boostMode = static_cast<BoostMode>(StoredChoice(store, kBoostModeKey, 0, 2));
    // The value already in the fresh object serves as the fallback, so the default is defined in
    // one place.
    s.stick.deadZone = StoredFloat(store, kStickDeadZoneKey, s.stick.deadZone, StickResponse::kMinDeadZone,
                                   StickResponse::kMaxDeadZone);
    s.stick.sensitivity = StoredFloat(store, kStickSensitivityKey, s.stick.sensitivity, StickResponse::kMinSensitivity,
                                      StickResponse::kMaxSensitivity);
    s.stickMode = static_cast<StickMode>(StoredChoice(store, kStickModeKey, 0, 2));
    s.fixedX = StoredFloat(store, kStickFixedXKey, s.fixedX, 0, 1080);
    return s;
}

// Writes every action, even a wholly unbound one, as "- -|-". The next Load then finds it stored
// and leaves it empty instead of bringing its default back.
void ControlSettings::Save(SettingsStore& store) const {
    for (int a = 0; a < kActionCount; ++a)
        store.SetString(ControlsKey(static_cast<Action>(a)), bindings.Encode(static_cast<Action>(a)));
    store.SetInt(kBoostModeKey, static_cast<int>(boostMode));
    store.SetFloat(kStickDeadZoneKey, stick.deadZone);
    store.SetFloat(kStickSensitivityKey, stick.sensitivity);
    store.SetInt(kStickModeKey, static_cast<int>(stickMode));
    store.SetFloat(kStickFixedXKey, fixedX);
}

// --- Controls ----------------------------------------------------------------------------------

const ControlSettings& Controls::Settings() { return Current(); }
// Takes the settings as given: nothing is checked with Valid or written to the store here.
void Controls::Set(const ControlSettings& settings) { Current() = settings; }

bool Controls::Held(Action action) {
    if (action >= Action::Count) return false;
    const ActionBinding& b = Current().bindings.Of(action);
    for (Key k : b.keys)
        if (k != Key::Count && Input::GetKey(k)) return true;
    return ValueOf(b.pad, false) >= kPadPressThreshold;
}

// Any one of the action's inputs going down counts, even while another is held: tapping LeftShift
// with Space down is a new press of Boost, though Held stays true throughout.
bool Controls::Pressed(Action action) {
    if (action >= Action::Count) return false;
    const ActionBinding& b = Current().bindings.Of(action);
    for (Key k : b.keys)
        if (k != Key::Count && Input::GetKeyDown(k)) return true;
    return b.pad.WentDown();
}

// Each direction counts once, however many of its keys are down, and opposite directions cancel
// out.
Vec2 Controls::KeyboardSteer() {
    const Bindings& bindings = Current().bindings;
    auto held = [&](Action a) {
        for (Key k : bindings.Of(a).keys)
            if (k != Key::Count && Input::GetKey(k)) return true;
        return false;
    };
    Vec2 v;
    if (held(Action::SteerLeft)) v.x -= 1;
    if (held(Action::SteerRight)) v.x += 1;
    if (held(Action::SteerUp)) v.y += 1;
    if (held(Action::SteerDown)) v.y -= 1;
    // Up and right together give (1, 1), which is shortened to about (0.71, 0.71) so that
    // diagonals are no stronger than straight steering.
    return v.SqrMagnitude() > 1 ? v.Normalized() : v;
}

// Uses the analog strength of whatever is bound to the four directions, not the press threshold,
// so a light push steers lightly. Dead zone and sensitivity are not applied here. Buttons give
// full strength, and two at right angles are scaled back to length 1.
Vec2 Controls::PadSteer() {
    const Bindings& bindings = Current().bindings;
    auto value = [&](Action a) { return ValueOf(bindings.Of(a).pad, false); };
    Vec2 v{value(Action::SteerRight) - value(Action::SteerLeft), value(Action::SteerUp) - value(Action::SteerDown)};
    const float m = v.Magnitude();
    return m > 1 ? v / m : v;
}

// --- BoostLatch --------------------------------------------------------------------------------

bool BoostLatch::Update(bool held, BoostMode mode) {
    // After a Clear with the button down, boost stays off until the button has been let go;
    // otherwise Hold mode would switch it straight back on.
    if (waitRelease_) {
        if (held) return on_ = false;
        waitRelease_ = false;
    }
    // A press is judged against the previous call, so the old state must be read before it is
    // overwritten. It is tracked in both modes, so changing the mode with the button down does not
    // count as a press.
    const bool pressed = held && !wasHeld_;
    wasHeld_ = held;
    // Hold copies the button; otherwise each press flips the state. Held values of 0, 1, 1, 0, 1
    // over five calls then give off, on, on, on, off.
    if (mode == BoostMode::Hold)
        on_ = held;
    else if (pressed)
        on_ = !on_;
    return on_;
}

void BoostLatch::Clear() {
    on_ = false;
    // Has to be taken before wasHeld_ is reset on the next line. With that reset, the first press
    // after the release counts as a new one.
    waitRelease_ = wasHeld_;
    wasHeld_ = false;
}

}  // namespace engine
