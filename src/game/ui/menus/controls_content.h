#pragma once
// The settings panel's CONTROLS page: what steers, boosts and pauses on the keyboard and a game
// controller, the boost's hold or toggle mode, and "Restore defaults".
//
//   ControlsContent   the page: one row per action (engine::Action) with two key slots and a
//                     controller slot, a message line, the boost mode switch and the restore button
//   KeyCapture        a slot: clicked (or confirmed from the keyboard), it waits for the next key
//                     (a key slot) or controller input (the controller slot) and hands it to the page.
//                     While it waits it is EventSystem's Selected component, so that nothing else
//                     takes the keys (the pause overlay's Escape, the menus' keyboard navigation).
//                     Escape cancels; Backspace empties the slot; clicking elsewhere cancels.
//
// A key or input another action holds is refused with a message naming that action ("Space is
// already used by Boost"); a key the menus keep (Enter, Tab, ...) is refused too. Every accepted
// change is stored at once (engine::ControlSettings::Save) and in use from the next frame.

#include <optional>
#include <vector>

#include "engine/input/controls.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/menus/setting_controller.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace game {

class ControlsContent;

class KeyCapture : public engine::ui::Button {
public:
    static constexpr int kPadSlot = engine::ActionBinding::kKeySlots;

    engine::Action action = engine::Action::SteerUp;
    int slot = 0;  // 0, 1: key slots; kPadSlot: the controller's
    engine::Handle<engine::ui::Text> label;
    engine::Handle<engine::ui::Image> face;
    engine::Handle<ControlsContent> page;

    // Waits for a key or controller input from the next frame on.
    void BeginCapture();
    void CancelCapture();
    bool IsCapturing() const { return capturing_; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDeselect() override;

private:
    void Finish();
    bool capturing_ = false;
    bool releaseFocus_ = false;
    std::uint64_t startProcess_ = 0;  // the UI pass that started the capture
};

class ControlsContent : public Content {
public:
    // First call: binds the slots and buttons; every call: shows the bindings in use.
    void Init() override;
    // Shows every slot's binding and the boost mode.
    void Refresh();

    // What a capture brought: a key for a key slot, a controller input for the controller slot,
    // or neither (Backspace: empty the slot). Refused changes leave everything as it was and say why.
    void OnCaptured(KeyCapture& capture, std::optional<engine::Key> key, std::optional<engine::PadInput> pad);
    // The message line asks for the capture's input.
    void Prompt(const KeyCapture& capture);
    void ToggleBoostMode();
    void OnDisable() override;
    void RestoreDefaults();
    // The message line's text ("" when nothing was said yet).
    std::string Message() const;

    std::vector<engine::Handle<KeyCapture>> captures;  // action by action, the three slots each
    engine::Handle<engine::ui::Text> message;
    engine::Handle<engine::ui::Button> btnBoostMode, btnRestore;
    engine::Handle<engine::ui::Text> boostModeLabel;

private:
    void Say(const std::string& text, bool refused);
    void Store(const engine::ControlSettings& settings);
    bool bound_ = false;
};

ControlsContent* BuildControlsContent(engine::World& world, engine::Transform* parent);

}  // namespace game
