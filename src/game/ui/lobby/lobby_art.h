#pragma once
// Pictures and building blocks shared by the lobby screens: the rotation button's two icons, the
// key slot icons (the player data's key icons when the art code registered them, else drawn
// here), a skin's icon, and the round icon button with a caption the lobby's side rows use.

#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/render/sprite.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"

namespace game::lobby_art {

// A phone upright (portrait) or on its side (landscape) with a turning arrow.
engine::Sprite RotationIcon(bool landscape);
// A stopwatch (the Time mode's picture).
engine::Sprite StopwatchIcon();
// The start boosters' pictures: a worm stretched by a double arrow (Longer) and a head in its
// shield bubble (Invincibility), each on a round badge.
engine::Sprite LongerBoosterIcon();
engine::Sprite InvincibleBoosterIcon();
// A collected key (gold) or a missing one (a dark, see-through silhouette).
engine::Sprite KeyIcon(bool collected);
// The icon of skin `id` (the player data's icon list when it holds it, else the skin's head).
engine::Sprite SkinIcon(int id);

inline constexpr engine::Color kCream = engine::Color::FromRGBA8(0xFF, 0xF6, 0xE5);
inline constexpr engine::Color kGold = engine::Color::FromRGBA8(0xFF, 0xC8, 0x3D);
inline constexpr engine::Color kInk = engine::Color::FromRGBA8(0x1E, 0x1B, 0x3A);
inline constexpr engine::Color kDim = engine::Color{0.03f, 0.03f, 0.1f, 0.72f};

// A round coloured button with `iconKey` on it and `caption` under it (none when empty).
engine::ui::Button* RoundIconButton(engine::World& world, engine::Transform* parent, std::string name,
                                    engine::Vec2 anchor, engine::Vec2 offset, float size, std::string_view colour,
                                    std::string_view iconKey, std::string_view caption);
// A wide button with a label; `fontSize` in reference pixels.
engine::ui::Button* LabelButton(engine::World& world, engine::Transform* parent, std::string name, engine::Vec2 anchor,
                                engine::Vec2 offset, engine::Vec2 size, std::string_view colour, std::string label,
                                float fontSize);

}  // namespace game::lobby_art
