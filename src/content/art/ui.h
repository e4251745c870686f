#pragma once
// Interface pieces: panels, buttons, round icon buttons, progress bars, icons and the joystick.
//
// Panels and buttons are 9-slice friendly: their corners keep a fixed pixel radius whatever the
// size, and the insets to slice them at are returned by the *Slices functions.

#include <string_view>

#include "content/art/color.h"
#include "engine/image.h"

namespace content::art {

// Insets (pixels from each edge) outside which a picture must not be stretched.
struct NineSlice {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

enum class PanelStyle { Cream, Teal, Dark };
// A rounded panel with a soft drop shadow; `radius` is the corner radius in pixels.
engine::Image Panel(PanelStyle style, int width, int height, int radius = 28);
NineSlice PanelSlices(int radius = 28);

enum class ButtonColor { Green, Orange, Blue, Red, Purple, Yellow, Grey };
inline constexpr int kButtonColorCount = 7;
std::string_view ButtonColorName(ButtonColor color);
Color ButtonFace(ButtonColor color);
// A chunky rounded button with a darker lip under it and a glossy top.
engine::Image Button(ButtonColor color, int width, int height);
NineSlice ButtonSlices(int height);
// A round button (no symbol: place an icon over it, or use IconButton).
engine::Image RoundButton(ButtonColor color, int size);
// Where a round button's face sits, as fractions of its size (y down): what is written on the
// button has to stay inside this disc to read as on it.
struct RoundFace {
    float centreX, centreY, radius;
};
inline constexpr RoundFace kRoundButtonFace{0.5f, 0.46f, 0.36f};

// The empty track of a progress bar, and its fill (stretch the fill horizontally).
engine::Image ProgressFrame(int width, int height);
engine::Image ProgressFill(int width, int height, const Color& color = palette::kButtonGreen);

enum class IconKind {
    Play,
    Pause,
    Home,
    Retry,
    Settings,
    Music,
    Sound,
    Mute,
    Vibration,
    Close,
    Back,
    Video,
    Check,
    Plus,  // white glyphs
    Star,
    Gift,
    Trophy,
    Lock,
    Coin,
    Gem,
    Key,  // coloured objects
};
inline constexpr int kIconCount = 21;
std::string_view IconName(IconKind kind);
// Glyph icons are white with a soft dark shadow (to sit on buttons); object icons keep their colours.
engine::Image Icon(IconKind kind, int size);
// A round button with an icon on it.
engine::Image IconButton(ButtonColor color, IconKind icon, int size);

engine::Image JoystickBase(int size);
engine::Image JoystickHandle(int size);

}  // namespace content::art
