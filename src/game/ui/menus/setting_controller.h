#pragma once
// The settings panel: a card with tabs over the lobby, opened by the top bar's gear button.
//
//   SettingController   on the panel (inactive until opened); Init() once (the top bar does it)
//     SettingTab        on each tab button: selects contents[typeSetting]
//     Content           the tabs' pages: SettingContent (music, sound, vibration, rate us),
//                       BackgroundContent and FoodContent (background_content.h),
//                       ControlsContent (controls_content.h: key and controller bindings, boost
//                       mode) and DisplayContent (display_content.h: joystick, interface size,
//                       frame rate, colours, own worm outline)
//
// Opening the panel again keeps the tab chosen last: the first tab is chosen only by Init().
// BuildSettingPanel makes the whole panel (all five tabs, in two rows) under `parent`, inactive.

#include <vector>

#include "engine/object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "game/ui/ui_canvas.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace game {

class SettingController;

// A page of the settings panel; Init() runs each time its tab is chosen.
class Content : public UICanvas {
public:
    virtual void Init() {}
};

class SettingTab : public engine::Component {
public:
    // Binds OnClickBtnTab to the tab's button.
    void Init();
    void OnClickBtnTab();

    int typeSetting = 0;
    engine::Handle<engine::ui::Button> btnTab;
    engine::Handle<game::SettingController> SettingController;

private:
    bool bound_ = false;
};

class SettingController : public engine::Component {
public:
    // Binds the back button and the tabs, then chooses the first tab.
    void Init();
    // Shows contents[index] (after its Init) with its tab lit; hides the other pages.
    void ActiveContent(int index);
    // Closes the panel.
    void OnClickBtnBack();

    // The tab chosen last (-1 before Init).
    int ActiveIndex() const { return activeIndex_; }

    std::vector<engine::Handle<SettingTab>> tabs;
    std::vector<engine::Handle<Content>> contents;
    std::vector<engine::Sprite> imgBtn;  // 0: tab not chosen, 1: chosen
    engine::Handle<engine::ui::Button> backBtn;

private:
    int activeIndex_ = -1;
    bool bound_ = false;
};

class SettingContent : public Content {
public:
    // First call: binds the toggles and the rate button; every call: RestoreSettings().
    void Init() override;
    // Each switch shows the stored state.
    void RestoreSettings();
    void ToggleMusic();
    void ToggleSound();
    // Stored; also applied to the loaded level at once, so a match resumed after a revive
    // buzzes (or stays quiet) as the player just chose.
    void ToggleVibration();
    // Opens the game's store page.
    void Rate();
    // For controls that want to open or close this page with the game paused meanwhile.
    void Open();
    void Close();

    engine::Handle<engine::ui::Button> btnMusic, btnSound, btnVibration, btnRateUs;
    engine::Handle<engine::ui::Image> imageMusic, imageSound, imageVibration;
    std::vector<engine::Sprite> btnOnOff;  // 0: off, 1: on

private:
    void ShowState(engine::ui::Image* image, bool isOn) const;
    bool bound_ = false;
};

// The settings panel under `parent` (a full-screen dim with the card in the middle), inactive.
SettingController* BuildSettingPanel(engine::World& world, engine::Transform* parent);

}  // namespace game
