/*
 * Turns a click on a binding slot into a stored key or controller binding. A KeyCapture takes the
 * UI selection and polls the input in Update; what it finds goes to ControlsContent::OnCaptured,
 * which edits a copy of the live settings and either saves it and makes it live or drops it on a
 * refusal. Refresh then redraws the slots from the live settings. A slot must leave its waiting
 * state before the page is called, because Refresh skips slots that still wait.
 * BuildControlsContent lays the page out, and its two buttons react once Init has run.
 */
#include "game/ui/menus/controls_content.h"

#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"
#include "game/audio_fx/sound_manager.h"
#include "game/hud/ui_art.h"

namespace game {

namespace {

constexpr engine::Color kInk = engine::Color::FromRGBA8(0x1E, 0x1B, 0x3A);
constexpr engine::Color kRowShade = engine::Color::FromRGBA8(0xF2, 0xE4, 0xCC);
constexpr engine::Color kMuted = engine::Color::FromRGBA8(0x8A, 0x80, 0x70);
// Say() picks kRefused for a refusal and kDone for anything else.
constexpr engine::Color kRefused = engine::Color::FromRGBA8(0xC8, 0x32, 0x3C);
constexpr engine::Color kDone = engine::Color::FromRGBA8(0x2A, 0x7E, 0x4F);

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
}

// Key::Count marks an empty key slot, so it is tested before KeyLabel is asked for a name. A slot
// other than kPadSlot indexes binding.keys directly and has to be a valid key slot.
std::string SlotLabel(const engine::ActionBinding& binding, int slot) {
    if (slot == KeyCapture::kPadSlot) return binding.pad.IsSet() ? engine::PadInputLabel(binding.pad) : "-";
    const engine::Key key = binding.keys[static_cast<std::size_t>(slot)];
    return key == engine::Key::Count ? "-" : engine::KeyLabel(key);
}

}  // namespace

// --- KeyCapture ------------------------------------------------------------------------------

void KeyCapture::Awake() {
    Button::Awake();
    // Each slot subscribes itself here, so the page's Init has just its two own buttons to bind.
    onClick.Subscribe([this] { BeginCapture(); }, this);
}

void KeyCapture::BeginCapture() {
    capturing_ = true;
    releaseFocus_ = false;
    // The key or button that started the capture (a confirm from the keyboard or the pad) is
    // not the one being asked for. The menus press a control while the UI takes the frame's
    // input, before the world's frame (and its frame count) begins, so the capture counts from
    // the UI's pass, not from the frame count.
    startProcess_ = engine::ui::EventSystem::ProcessCount();
    engine::ui::EventSystem::SetSelected(this);
    if (engine::ui::Text* t = label.Get()) t->text = "...";
    if (engine::ui::Image* f = face.Get()) f->sprite = ui_art::ButtonSprite("orange", 190, 84);
    if (ControlsContent* p = page.Get()) p->Prompt(*this);
    ButtonSound();
}

// Does nothing unless the slot is waiting, so RestoreDefaults can call it on every slot. Finish
// comes first: Refresh passes over a waiting slot and would leave the "..." and the orange face in
// place.
void KeyCapture::CancelCapture() {
    if (!capturing_) return;
    Finish();
    if (ControlsContent* p = page.Get()) p->Refresh();
}

void KeyCapture::Finish() {
    capturing_ = false;
    // Keeps the keys one more frame: the key that ended the capture (Escape, or the one just
    // bound) must not reach the pause overlay or the menus behind it in this frame.
    releaseFocus_ = true;
}

void KeyCapture::OnDeselect() {
    releaseFocus_ = false;
    CancelCapture();
    // CancelCapture goes through Finish, which asks for a late release of the selection. The
    // selection is already moving on here, so the request is withdrawn; left set, it would cost
    // the next Update its input check.
    releaseFocus_ = false;
}

void KeyCapture::OnDisable() {
    Button::OnDisable();
    // Cleared directly and not through CancelCapture, so no Refresh runs during the disabling, and
    // an OnDeselect that follows from dropping the selection finds nothing to cancel. The slot's
    // label is redrawn by the Refresh in the page's Init.
    if (capturing_) capturing_ = false;
    if (engine::ui::EventSystem::Selected() == this) engine::ui::EventSystem::SetSelected(nullptr);
    releaseFocus_ = false;
}

void KeyCapture::Update() {
    // First update after Finish: the selection is given up now, unless another component has taken
    // it in the meantime. No input is read in this update.
    if (releaseFocus_) {
        releaseFocus_ = false;
        if (engine::ui::EventSystem::Selected() == this) engine::ui::EventSystem::SetSelected(nullptr);
        return;
    }
    // In the UI pass that started the capture, the confirming key may still read as just pressed
    // and would be bound at once. A capture begun in pass 40 reads nothing until ProcessCount()
    // has moved on from 40.
    if (!capturing_ || engine::ui::EventSystem::ProcessCount() == startProcess_) return;
    using engine::Input;
    using engine::Key;
    // Escape, Backspace and Delete are tested before the kind of slot, so they also work on a
    // controller slot and can never be captured as a key binding.
    if (Input::GetKeyDown(Key::Escape)) {
        CancelCapture();
        return;
    }
    ControlsContent* p = page.Get();
    if (Input::GetKeyDown(Key::Backspace) || Input::GetKeyDown(Key::Delete)) {
        Finish();
        if (p) p->OnCaptured(*this, std::nullopt, std::nullopt);
        return;
    }
    if (slot == kPadSlot) {
        // If several inputs go down in one frame, the first in the list wins. Other keyboard keys
        // are ignored while a controller slot waits.
        for (const engine::PadInput& input : engine::BindablePadInputs())
            if (input.WentDown()) {
                Finish();
                if (p) p->OnCaptured(*this, std::nullopt, input);
                return;
            }
        return;
    }
    // Scans in enum order, so of two keys pressed in the same frame the lower value wins. Nothing
    // is filtered here: whether the key may be used is decided by BindKey in OnCaptured.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (Input::GetKeyDown(static_cast<Key>(k))) {
            Finish();
            if (p) p->OnCaptured(*this, static_cast<Key>(k), std::nullopt);
            return;
        }
}

// --- ControlsContent ---------------------------------------------------------------------------

void ControlsContent::Init() {
    // Init may run again on the same page, and a second subscription would undo the switch: one
    // click would call ToggleBoostMode twice, Hold to Toggle and back to Hold.
    if (!bound_) {
        if (auto* b = btnBoostMode.Get()) b->onClick.Subscribe([this] { ToggleBoostMode(); }, this);
        if (auto* b = btnRestore.Get()) b->onClick.Subscribe([this] { RestoreDefaults(); }, this);
        bound_ = true;
    }
    Refresh();
}

void ControlsContent::Refresh() {
    const engine::ControlSettings& settings = engine::Controls::Settings();
    for (const auto& handle : captures) {
        KeyCapture* c = handle.Get();
        // A waiting slot keeps its "..." and orange face while the others are redrawn.
        if (!c || c->IsCapturing()) continue;
        if (engine::ui::Text* t = c->label.Get()) t->text = SlotLabel(settings.bindings.Of(c->action), c->slot);
        if (engine::ui::Image* f = c->face.Get()) f->sprite = ui_art::ButtonSprite("blue", 190, 84);
    }
    if (engine::ui::Text* t = boostModeLabel.Get())
        t->text = settings.boostMode == engine::BoostMode::Hold ? "Hold" : "Toggle";
}

void ControlsContent::Prompt(const KeyCapture& capture) {
    const std::string action(engine::ActionLabel(capture.action));
    Say(capture.slot == KeyCapture::kPadSlot ? "Press a controller button or stick for " + action
                                             : "Press a key for " + action,
        false);
    // Say() has just painted the text in kDone, the colour of a completed change; a prompt goes
    // back to neutral ink.
    if (engine::ui::Text* t = message.Get()) t->color = kInk;
}

void ControlsContent::Say(const std::string& text, bool refused) {
    if (engine::ui::Text* t = message.Get()) {
        t->text = text;
        t->color = refused ? kRefused : kDone;
    }
}

std::string ControlsContent::Message() const {
    const engine::ui::Text* t = message.Get();
    return t ? t->text : std::string{};
}

// Save keeps the change for later runs and Set puts it to use in this one. The whole object is
// replaced, so callers start from a copy of Controls::Settings() to keep the fields they don't
// edit.
void ControlsContent::Store(const engine::ControlSettings& settings) {
    settings.Save(engine::Prefs::Store());
    engine::Controls::Set(settings);
}

void ControlsContent::OnCaptured(KeyCapture& capture, std::optional<engine::Key> key,
                                 std::optional<engine::PadInput> pad) {
    // The edit is made on a copy. When a binding is refused the copy is simply dropped, and
    // neither the live nor the saved settings have changed.
    engine::ControlSettings settings = engine::Controls::Settings();
    engine::Bindings& bindings = settings.bindings;
    const std::string action(engine::ActionLabel(capture.action));
    if (!key && !pad) {
        if (capture.slot == KeyCapture::kPadSlot)
            bindings.ClearPad(capture.action);
        else
            bindings.ClearKey(capture.action, capture.slot);
        Store(settings);
        Say(action + ": slot emptied", false);
        Refresh();
        return;
    }
    engine::Bindings::Result result;
    std::string inputLabel;
    if (capture.slot == KeyCapture::kPadSlot && pad) {
        result = bindings.BindPad(capture.action, *pad);
        inputLabel = engine::PadInputLabel(*pad);
    } else if (capture.slot != KeyCapture::kPadSlot && key) {
        result = bindings.BindKey(capture.action, capture.slot, *key);
        inputLabel = engine::KeyLabel(*key);
    } else {
        // The input doesn't fit the slot, such as a key for the controller slot: nothing is bound
        // and the slots are just redrawn.
        Refresh();
        return;
    }
    if (!result.ok()) {
        Say(engine::RefusalMessage(result, inputLabel), true);
        engine::Log::Info("controls: " + engine::RefusalMessage(result, inputLabel) + "; " + action +
                          " keeps its binding");
        // The slot still shows "..."; redrawing it from the unchanged settings brings its old
        // label back.
        Refresh();
        return;
    }
    Store(settings);
    Say(action + ": " + inputLabel, false);
    ButtonSound();
    Refresh();
}

void ControlsContent::ToggleBoostMode() {
    engine::ControlSettings settings = engine::Controls::Settings();
    settings.boostMode = settings.boostMode == engine::BoostMode::Hold ? engine::BoostMode::Toggle
                                                                       : engine::BoostMode::Hold;
    Store(settings);
    Say(settings.boostMode == engine::BoostMode::Hold ? "Boost while held"
                                                      : "A press starts the boost, the next ends it",
        false);
    ButtonSound();
    Refresh();
}

void ControlsContent::OnDisable() {
    // A page left behind starts afresh: no old message when it comes back.
    if (engine::ui::Text* t = message.Get()) t->text.clear();
}

// Takes just the bindings and the boost mode from a default-constructed object. The other control
// settings, such as the stick's mode, dead zone and sensitivity from the display page, stay as the
// player set them.
void ControlsContent::RestoreDefaults() {
    engine::ControlSettings settings = engine::Controls::Settings();
    const engine::ControlSettings defaults;
    settings.bindings = defaults.bindings;
    settings.boostMode = defaults.boostMode;
    // A slot still waiting would take the next key and overwrite a default that was just restored.
    // Each cancel redraws the old bindings, so the Refresh at the end is needed to show the new
    // ones.
    for (const auto& handle : captures)
        if (KeyCapture* c = handle.Get()) c->CancelCapture();
    Store(settings);
    Say("The default controls are back", false);
    ButtonSound();
    Refresh();
}

// --- the page --------------------------------------------------------------------------------

ControlsContent* BuildControlsContent(engine::World& world, engine::Transform* parent) {
    using namespace ui_art;
    auto* page = Fill(world, parent, "Controls");
    auto* content = page->gameObject()->AddComponent<ControlsContent>();

    constexpr float kLabelWidth = 250;
    // Slots start 205 apart and are 190 wide, which leaves 15 between neighbours. The column
    // titles use the same positions.
    constexpr float kSlotX[] = {270, 475, 680};
    constexpr float kSlotWidth = 190;
    const char* columns[] = {"KEY", "KEY 2", "PAD"};
    for (int i = 0; i < 3; ++i)
        AddText(Element(world, &page->transform(), std::string("Column") + std::to_string(i), {0, 0}, {kSlotX[i], 0},
                        {kSlotWidth, 50}),
                columns[i], 36, kMuted);

    // Rows are 76 high and 82 apart, and the message line below sits at a fixed 712. Eight rows
    // fit: the eighth is at 52 + 7 * 82 = 626, while a ninth, at 708, would run into the message.
    for (int a = 0; a < engine::kActionCount; ++a) {
        const auto action = static_cast<engine::Action>(a);
        auto* row = Element(world, &page->transform(), std::string(engine::ActionName(action)), {0, 0},
                            {0, 52 + 82.0f * static_cast<float>(a)}, {880, 76});
        AddImage(row, PanelSprite("cream", 440, 76, 24), kRowShade, true)->raycastTarget = false;
        engine::ui::Text* name =
            AddText(Element(world, &row->transform(), "Label", {0, 0.5f}, {24, 0}, {kLabelWidth - 24, 70}),
                    std::string(engine::ActionLabel(action)), 36, kInk, true, engine::ui::TextAnchor::MiddleLeft);
        name->wrap = false;
        name->bestFit = true;
        // names and kSlotX hold three entries each, so this loop relies on kPadSlot being 2;
        // another key slot needs an entry in both, and a column title.
        for (int slot = 0; slot <= KeyCapture::kPadSlot; ++slot) {
            const char* names[] = {"Key1", "Key2", "Pad"};
            auto* rect = Element(world, &row->transform(), names[slot], {0, 0.5f}, {kSlotX[slot], 0}, {kSlotWidth, 70});
            engine::ui::Image* face = AddImage(rect, ButtonSprite("blue", 190, 70), engine::Color::White(), true);
            engine::ui::Text* text =
                AddText(Element(world, &rect->transform(), "Label", {0.5f, 0.5f}, {0, -3}, {kSlotWidth - 20, 60}), "-",
                        38, engine::Color::White());
            text->bestFit = true;
            text->wrap = false;
            // The fields are filled after the component exists. KeyCapture::Awake reads none of
            // them; they are needed from the first click on.
            auto* capture = rect->gameObject()->AddComponent<KeyCapture>();
            capture->action = action;
            capture->slot = slot;
            capture->label = text;
            capture->face = face;
            capture->page = content;
            content->captures.push_back(capture);
        }
    }

    content->message =
        AddText(Element(world, &page->transform(), "Message", {0.5f, 0}, {0, 712}, {860, 56}), "", 38, kDone, true);
    content->message.Get()->bestFit = true;

    auto* boostRow = Element(world, &page->transform(), "BoostMode", {0.5f, 0}, {0, 776}, {880, 96});
    AddImage(boostRow, PanelSprite("cream", 440, 96, 28), kRowShade, true)->raycastTarget = false;
    AddText(Element(world, &boostRow->transform(), "Label", {0, 0.5f}, {24, 0}, {420, 90}), "Boost mode", 40, kInk,
            true, engine::ui::TextAnchor::MiddleLeft);
    auto* mode = Element(world, &boostRow->transform(), "Switch", {1, 0.5f}, {-24, 0}, {290, 88});
    AddImage(mode, ButtonSprite("green", 290, 88), engine::Color::White(), true);
    content->boostModeLabel = AddText(Element(world, &mode->transform(), "Label", {0.5f, 0.5f}, {0, -4}, {260, 70}),
                                      "Hold", 44, engine::Color::White());
    content->btnBoostMode = mode->gameObject()->AddComponent<engine::ui::Button>();

    auto* restore = Element(world, &page->transform(), "RestoreDefaults", {0.5f, 0}, {0, 896}, {560, 120});
    AddImage(restore, ButtonSprite("orange", 400, 120), engine::Color::White(), true);
    AddText(Element(world, &restore->transform(), "Label", {0.5f, 0.5f}, {0, -6}, {500, 100}), "RESTORE DEFAULTS", 50,
            engine::Color::White())
        ->bestFit = true;
    content->btnRestore = restore->gameObject()->AddComponent<engine::ui::Button>();

    AddText(Element(world, &page->transform(), "Hint", {0.5f, 0}, {0, 1034}, {860, 60}),
            "Click a slot, then press a key or button. Esc cancels, Backspace empties it.", 32, kMuted, false)
        ->bestFit = true;
    // The "-" and "Hold" texts set above are placeholders until Init calls Refresh.
    page->gameObject()->SetActive(false);
    return content;
}

}  // namespace game
