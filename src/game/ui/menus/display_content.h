#pragma once
// The settings panel's DISPLAY page: the joystick (floating or fixed on the left or the right,
// dead zone, sensitivity) and the screen (interface scale, frame-rate cap, colours, an outline
// round the player's own worm). Each row is a stepper ("<" value ">") or a switch; a change is
// stored at once and in use at once (the stick next frame, the scale at once, the window's cap
// from the next frame: the app reads "FrameRateCap").
//
//   "ColorPalette"    int: 0 Classic, 1 Colour-blind safe, 2 High contrast (the arena's colours
//                     read it)
//   "OwnWormOutline"  int 0 / 1, off by default (the player's worm drawing reads it)
//
// FitToParent keeps a fixed-size card (the settings panel's) inside its parent at any interface
// scale: it shrinks the card about its pivot, never grows it.

#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "game/ui/menus/setting_controller.h"

namespace engine {
class World;
class Transform;
}  // namespace engine

namespace game {

inline constexpr const char* kColorPaletteKey = "ColorPalette";
inline constexpr const char* kOwnWormOutlineKey = "OwnWormOutline";

// "<" value ">": steps through `values`, held at both ends.
class SettingStepper : public engine::Component {
public:
    std::vector<std::string> values;
    int index = 0;
    std::function<void(int)> onChanged;  // the new index, after a step
    engine::Handle<engine::ui::Button> btnPrev, btnNext;
    engine::Handle<engine::ui::Text> valueLabel;

    void Bind();
    void Step(int by);
    // Shows `value` without calling onChanged.
    void Show(int value);

private:
    bool bound_ = false;
};

class DisplayContent : public Content {
public:
    // Stick modes as the page offers them.
    enum StickChoice { kFloating, kFixedLeft, kFixedRight };
    static constexpr float kFixedLeftX = 300, kFixedRightX = 760;
    // The dead zone and sensitivity steps.
    static std::vector<float> DeadZoneSteps();
    static std::vector<float> SensitivitySteps();
    static std::vector<int> UiScaleSteps();

    // First call: binds the rows; every call: shows the stored settings.
    void Init() override;
    void Refresh();

    engine::Handle<SettingStepper> stick, deadZone, sensitivity, uiScale, frameRate, palette;
    engine::Handle<engine::ui::Button> btnOutline;
    engine::Handle<engine::ui::Image> imageOutline;
    std::vector<engine::Sprite> btnOnOff;  // 0: off, 1: on

private:
    void ToggleOutline();
    bool bound_ = false;
};

class FitToParent : public engine::Component {
public:
    // Pixels of the parent kept free beside, above and below the element (the top bar's room).
    float sides = 24, top = 24, bottom = 24;
    void LateUpdate() override;
};

DisplayContent* BuildDisplayContent(engine::World& world, engine::Transform* parent);

}  // namespace game
