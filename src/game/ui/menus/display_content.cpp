/*
 * Lets the player step through fixed choices for the stick, the screen and the colours, and stores
 * each choice as it is made. A SettingStepper holds an index into its labels; a click goes through
 * Step and Show to onChanged, where DisplayContent turns the index into a value and saves it.
 * Refresh goes the other way, from stored values to the nearest index, and fires no callback. Both
 * directions and the labels rely on the same step tables, so an index means the same in all three.
 * FitToParent separately scales a card down to the room its parent offers.
 */
#include "game/ui/menus/display_content.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/display_settings.h"
#include "engine/input/controls.h"
#include "engine/settings_store.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/world.h"
#include "game/audio_fx/sound_manager.h"
#include "game/hud/ui_art.h"
#include "game/ui/menus/menus_art.h"

namespace game {

namespace {

constexpr engine::Color kInk = engine::Color::FromRGBA8(0x1E, 0x1B, 0x3A);
constexpr engine::Color kRowShade = engine::Color::FromRGBA8(0xF2, 0xE4, 0xCC);
constexpr engine::Color kSection = engine::Color::FromRGBA8(0x2B, 0x8C, 0x8C);

// The position in this array is the frame rate stepper's index: the labels, the callback and the
// lookup in Refresh all use it, so entries can be reordered here alone.
constexpr engine::FrameRateCap kCaps[] = {engine::FrameRateCap::Fps30, engine::FrameRateCap::Fps60,
                                          engine::FrameRateCap::Fps120, engine::FrameRateCap::Vsync};

void ButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySoundButton();
}

// The step nearest `value`.
template <class T>
int Nearest(const std::vector<T>& steps, T value) {
    // Finds a step even for a stored value that is not in the table: a dead zone of 0.27 gives
    // index 4 (0.3). The comparison is strict, so a tie keeps the earlier step: 85 lies 5 from
    // both 80 and 90 and gives 80. An empty table gives 0, which the caller must not use as an
    // index.
    int best = 0;
    for (int i = 1; i < static_cast<int>(steps.size()); ++i)
        if (std::abs(static_cast<float>(steps[static_cast<std::size_t>(i)] - value)) <
            std::abs(static_cast<float>(steps[static_cast<std::size_t>(best)] - value)))
            best = i;
    return best;
}

void StoreControls(const engine::ControlSettings& settings) {
    settings.Save(engine::Prefs::Store());
    engine::Controls::Set(settings);
}

// Besides saving, hands the interface scale to the canvas scaler, so the menus need no reload for
// it.
void StoreDisplay(const engine::DisplaySettings& display) {
    display.Save(engine::Prefs::Store());
    engine::ui::CanvasScaler::SetScale(display.UiScale());
}

}  // namespace

// --- SettingStepper ----------------------------------------------------------------------------

void SettingStepper::Bind() {
    // A second subscription would make one click move two steps.
    if (bound_) return;
    if (auto* b = btnPrev.Get()) b->onClick.Subscribe([this] { Step(-1); }, this);
    if (auto* b = btnNext.Get()) b->onClick.Subscribe([this] { Step(1); }, this);
    bound_ = true;
}

// Displays a choice without calling onChanged, so Refresh can use it without writing settings
// back. The empty check must come first: clamp would otherwise get an upper bound of -1, below its
// lower bound. At either end the button leading further is switched off.
void SettingStepper::Show(int value) {
    if (values.empty()) return;
    index = std::clamp(value, 0, static_cast<int>(values.size()) - 1);
    if (engine::ui::Text* t = valueLabel.Get()) t->text = values[static_cast<std::size_t>(index)];
    if (auto* b = btnPrev.Get()) b->interactable = index > 0;
    if (auto* b = btnNext.Get()) b->interactable = index + 1 < static_cast<int>(values.size());
}

void SettingStepper::Step(int by) {
    const int before = index;
    Show(index + by);
    // Show has clamped the index, so a step past the end changes nothing: with three values and
    // index 2, Step(1) asks for 3 and gets 2 again. No sound is played and nothing is stored.
    if (index == before) return;
    ButtonSound();
    if (onChanged) onChanged(index);
}

// --- DisplayContent ----------------------------------------------------------------------------

std::vector<float> DisplayContent::DeadZoneSteps() { return {0.05f, 0.1f, 0.15f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}; }
// Callbacks index this table with the stepper's position, and the row's labels are built from it
// in the same order.
std::vector<float> DisplayContent::SensitivitySteps() { return {0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f}; }
std::vector<int> DisplayContent::UiScaleSteps() { return {80, 90, 100, 110, 120}; }

// The callbacks are set once, and each reads the current settings when it runs rather than when it
// is bound. It changes its own fields and stores the whole object, so choices made meanwhile in
// other rows or on the controls page survive.
void DisplayContent::Init() {
    if (!bound_) {
        bound_ = true;
        if (SettingStepper* s = stick.Get())
            s->onChanged = [](int i) {
                engine::ControlSettings c = engine::Controls::Settings();
                c.stickMode = i == kFloating ? engine::StickMode::Floating : engine::StickMode::Fixed;
                // Floating leaves fixedX untouched; just the two fixed choices move the stick.
                if (i == kFixedLeft) c.fixedX = kFixedLeftX;
                if (i == kFixedRight) c.fixedX = kFixedRightX;
                StoreControls(c);
            };
        if (SettingStepper* s = deadZone.Get())
            s->onChanged = [](int i) {
                engine::ControlSettings c = engine::Controls::Settings();
                c.stick.deadZone = DeadZoneSteps()[static_cast<std::size_t>(i)];
                StoreControls(c);
            };
        if (SettingStepper* s = sensitivity.Get())
            s->onChanged = [](int i) {
                engine::ControlSettings c = engine::Controls::Settings();
                c.stick.sensitivity = SensitivitySteps()[static_cast<std::size_t>(i)];
                StoreControls(c);
            };
        if (SettingStepper* s = uiScale.Get())
            s->onChanged = [](int i) {
                engine::DisplaySettings d = engine::DisplaySettings::Load(engine::Prefs::Store());
                d.uiScalePercent = UiScaleSteps()[static_cast<std::size_t>(i)];
                StoreDisplay(d);
            };
        if (SettingStepper* s = frameRate.Get())
            s->onChanged = [](int i) {
                engine::DisplaySettings d = engine::DisplaySettings::Load(engine::Prefs::Store());
                // The index is in range because the stepper was given one label per entry of kCaps
                // and Show clamps to the labels.
                d.frameRateCap = kCaps[i];
                StoreDisplay(d);
            };
        // The palette is saved as a bare index, so the order of its labels in BuildDisplayContent
        // is part of the saved data: reordering them would change what a stored number selects.
        if (SettingStepper* s = palette.Get()) s->onChanged = [](int i) { engine::Prefs::SetInt(kColorPaletteKey, i); };
        for (SettingStepper* s :
             {stick.Get(), deadZone.Get(), sensitivity.Get(), uiScale.Get(), frameRate.Get(), palette.Get()})
            if (s) s->Bind();
        if (auto* b = btnOutline.Get()) b->onClick.Subscribe([this] { ToggleOutline(); }, this);
    }
    Refresh();
}

void DisplayContent::Refresh() {
    const engine::ControlSettings& c = engine::Controls::Settings();
    if (SettingStepper* s = stick.Get()) {
        int choice = kFloating;
        // The stored position is a coordinate, not a choice, so the midpoint between the two fixed
        // places decides. Anything left of it shows as "Fixed left"; the midpoint itself counts as
        // right.
        if (c.stickMode == engine::StickMode::Fixed)
            choice = c.fixedX < (kFixedLeftX + kFixedRightX) / 2 ? kFixedLeft : kFixedRight;
        s->Show(choice);
    }
    if (SettingStepper* s = deadZone.Get()) s->Show(Nearest(DeadZoneSteps(), c.stick.deadZone));
    if (SettingStepper* s = sensitivity.Get()) s->Show(Nearest(SensitivitySteps(), c.stick.sensitivity));
    const engine::DisplaySettings d = engine::DisplaySettings::Load(engine::Prefs::Store());
    if (SettingStepper* s = uiScale.Get()) s->Show(Nearest(UiScaleSteps(), d.uiScalePercent));
    // A cap that is not in kCaps makes find return the end, index 4, which Show clamps to 3, the
    // Vsync entry.
    if (SettingStepper* s = frameRate.Get())
        s->Show(static_cast<int>(std::find(std::begin(kCaps), std::end(kCaps), d.frameRateCap) - std::begin(kCaps)));
    if (SettingStepper* s = palette.Get()) {
        const int stored = engine::Prefs::GetInt(kColorPaletteKey, 0);
        // An out-of-range palette falls back to the first entry instead of being clamped by Show:
        // a stored 7 shows "Classic", not the last palette.
        s->Show(stored >= 0 && stored < static_cast<int>(s->values.size()) ? stored : 0);
    }
    // btnOnOff holds the off sprite at 0 and the on sprite at 1. A missing key reads as 0, and any
    // stored value other than 1 counts as off, the same test ToggleOutline makes.
    if (engine::ui::Image* image = imageOutline.Get(); image && btnOnOff.size() >= 2)
        image->sprite = btnOnOff[engine::Prefs::GetInt(kOwnWormOutlineKey, 0) == 1 ? 1 : 0];
}

void DisplayContent::ToggleOutline() {
    const bool on = engine::Prefs::GetInt(kOwnWormOutlineKey, 0) != 1;
    engine::Prefs::SetInt(kOwnWormOutlineKey, on ? 1 : 0);
    ButtonSound();
    Refresh();
}

// --- FitToParent -------------------------------------------------------------------------------

void FitToParent::LateUpdate() {
    auto* rect = engine::ui::RectTransform::Of(gameObject());
    engine::ui::RectTransform* parent = rect ? rect->parentRect() : nullptr;
    if (!parent) return;
    const engine::Vec2 room = parent->rect().size();
    const engine::Vec2 size = rect->rect().size();
    // Without a size on both sides there is nothing to fit yet, and the divisions below need a
    // card with width and height.
    if (size.x <= 0 || size.y <= 0 || room.x <= 0 || room.y <= 0) return;
    // Where the pivot stands in the parent (the card is anchored at one point).
    const float pivotY = rect->anchorMin.y * room.y + rect->anchoredPosition.y;
    // Scaling happens around the pivot, so the parts of the card above and below it are fitted
    // separately, each to the room on its own side.
    const float above = size.y * rect->pivot.y, below = size.y * (1 - rect->pivot.y);
    // The tightest of the three limits wins. A 1000 x 1600 card with its pivot in the middle, in a
    // 900 x 1500 room with pivotY 750 and margins of 20 at the sides and 50 at top and bottom,
    // gives 0.86 for the width and 700 / 800 = 0.875 for each half, so 0.86. The 1.0 stops it from
    // growing, and the 0.1 keeps the scale positive when the margins use up the room.
    const float scale = std::max(0.1f, std::min({1.0f, (room.x - 2 * sides) / size.x, (pivotY - top) / above,
                                                 (room.y - bottom - pivotY) / below}));
    // Runs every frame, so the transform is written just when the scale has really moved.
    if (std::abs(transform().localScale().x - scale) > 1e-4f) transform().SetLocalScale({scale, scale, 1});
}

// --- the page ----------------------------------------------------------------------------------

namespace {

using namespace ui_art;

constexpr float kRowHeight = 104;

// Makes the panel and label shared by all setting rows and returns the row, so the caller can add
// its controls to it.
engine::ui::RectTransform* Row(engine::World& world, engine::Transform* page, const char* name, const char* label,
                               float y) {
    auto* row = Element(world, page, name, {0.5f, 0}, {0, y}, {880, kRowHeight});
    AddImage(row, PanelSprite("cream", 440, 104, 28), kRowShade, true)->raycastTarget = false;
    AddText(Element(world, &row->transform(), "Label", {0, 0.5f}, {28, 0}, {380, 90}), label, 44, kInk, true,
            engine::ui::TextAnchor::MiddleLeft)
        ->bestFit = true;
    return row;
}

SettingStepper* StepperRow(engine::World& world, engine::Transform* page, const char* name, const char* label, float y,
                           std::vector<std::string> values) {
    auto* row = Row(world, page, name, label, y);
    auto* stepper = row->gameObject()->AddComponent<SettingStepper>();
    // Nothing is shown yet: the value label stays blank until Refresh calls Show, and the buttons
    // do nothing until Bind.
    stepper->values = std::move(values);
    auto* prev = Element(world, &row->transform(), "Prev", {1, 0.5f}, {-390, 0}, {84, 84});
    AddImage(prev, ButtonSprite("blue", 84, 84), engine::Color::White(), true);
    AddText(Element(world, &prev->transform(), "Label", {0.5f, 0.5f}, {0, -4}, {70, 70}), "<", 52,
            engine::Color::White());
    stepper->btnPrev = prev->gameObject()->AddComponent<engine::ui::Button>();
    stepper->valueLabel =
        AddText(Element(world, &row->transform(), "Value", {1, 0.5f}, {-124, 0}, {260, 84}), "", 42, kInk, true);
    stepper->valueLabel.Get()->bestFit = true;
    auto* next = Element(world, &row->transform(), "Next", {1, 0.5f}, {-24, 0}, {84, 84});
    AddImage(next, ButtonSprite("blue", 84, 84), engine::Color::White(), true);
    AddText(Element(world, &next->transform(), "Label", {0.5f, 0.5f}, {0, -4}, {70, 70}), ">", 52,
            engine::Color::White());
    stepper->btnNext = next->gameObject()->AddComponent<engine::ui::Button>();
    return stepper;
}

void Section(engine::World& world, engine::Transform* page, const char* name, const char* title, float y) {
    AddText(Element(world, page, name, {0.5f, 0}, {0, y}, {860, 60}), title, 40, kSection, true,
            engine::ui::TextAnchor::MiddleLeft);
}

// Rounds before the cast, because a float product just under a whole number would otherwise lose
// one percent.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + " %"; }

// 0.75 -> "0.75 x", 1.5 -> "1.5 x", 2 -> "2 x".
std::string Times(float v) {
    // Works in whole hundredths to avoid float digits in the text. 1.25 becomes 125 and splits
    // into "1" and "25"; 1.5 leaves 50, shortened to "5"; 1.05 leaves 5, which needs the leading
    // zero to read "05".
    const int hundredths = static_cast<int>(std::lround(v * 100));
    std::string text = std::to_string(hundredths / 100);
    if (const int cents = hundredths % 100; cents != 0)
        text += "." + (cents % 10 == 0 ? std::to_string(cents / 10) : (cents < 10 ? "0" : "") + std::to_string(cents));
    return text + " x";
}

}  // namespace

DisplayContent* BuildDisplayContent(engine::World& world, engine::Transform* parent) {
    auto* page = Fill(world, parent, "Display");
    auto* content = page->gameObject()->AddComponent<DisplayContent>();
    engine::Transform* t = &page->transform();

    Section(world, t, "JoystickTitle", "JOYSTICK", 0);
    // Refresh passes kFloating, kFixedLeft and kFixedRight to Show as indexes, so the labels must
    // stand in the order of those values.
    content->stick = StepperRow(world, t, "Stick", "Stick", 62, {"Floating", "Fixed left", "Fixed right"});
    std::vector<std::string> zones, gains, scales, caps;
    for (float v : DisplayContent::DeadZoneSteps()) zones.push_back(Percent(v));
    for (float v : DisplayContent::SensitivitySteps()) gains.push_back(Times(v));
    for (int v : DisplayContent::UiScaleSteps()) scales.push_back(std::to_string(v) + " %");
    for (engine::FrameRateCap cap : kCaps) caps.emplace_back(engine::FrameRateCapLabel(cap));
    // Rows follow each other every 118 units and are 104 high, leaving 14 between them.
    content->deadZone = StepperRow(world, t, "DeadZone", "Dead zone", 62 + 118, zones);
    content->sensitivity = StepperRow(world, t, "Sensitivity", "Sensitivity", 62 + 236, gains);

    Section(world, t, "ScreenTitle", "SCREEN", 430);
    content->uiScale = StepperRow(world, t, "UiScale", "Interface size", 492, scales);
    content->frameRate = StepperRow(world, t, "FrameRate", "Frame rate", 492 + 118, caps);
    content->palette =
        StepperRow(world, t, "Palette", "Colours", 492 + 236, {"Classic", "Colour-blind safe", "High contrast"});

    auto* outline = Row(world, t, "OwnWormOutline", "Outline my worm", 492 + 354);
    auto* toggle = Element(world, &outline->transform(), "Switch", {1, 0.5f}, {-30, 0}, {180, 90});
    content->imageOutline = AddImage(toggle, menus_art::SwitchSprite(false));
    content->btnOutline = toggle->gameObject()->AddComponent<engine::ui::Button>();
    content->btnOnOff = {menus_art::SwitchSprite(false), menus_art::SwitchSprite(true)};
    // The page starts hidden, and its steppers have no callbacks until Init sets them.
    page->gameObject()->SetActive(false);
    return content;
}

}  // namespace game
