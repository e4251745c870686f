#pragma once
// Small helpers the screens are built with: the procedural pictures as UI sprites (registered once
// per process and shared through their texture names; drawn the first time they are shown) and
// rectangles placed in reference pixels.

#include <string>
#include <string_view>

#include "content/art/ui.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace game::ui_art {

// The picture of an art key as a sprite (see content/art/art_cache.h for the keys).
engine::Sprite Sprite(std::string_view key, engine::SpriteBorder border = {});
engine::SpriteBorder Border(const content::art::NineSlice& slices);
// A nine-sliced panel or button sprite.
engine::Sprite PanelSprite(std::string_view style, int width, int height);
// A panel with rounder or tighter corners: small pills and badges need a radius of at most a
// third of their height.
engine::Sprite PanelSprite(std::string_view style, int width, int height, int radius);
engine::Sprite ButtonSprite(std::string_view colour, int width, int height);

// An element anchored at `anchor` of its parent (0..1, y down) with its pivot there too, moved
// by `offset` reference pixels and sized `size`.
engine::ui::RectTransform* Element(engine::World& world, engine::Transform* parent, std::string name,
                                   engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size);
// An element filling its parent.
engine::ui::RectTransform* Fill(engine::World& world, engine::Transform* parent, std::string name);
engine::ui::Image* AddImage(engine::ui::RectTransform* rect, const engine::Sprite& sprite,
                            engine::Color color = engine::Color::White(), bool sliced = false);
engine::ui::Text* AddText(engine::ui::RectTransform* rect, std::string text, float fontSize,
                          engine::Color color = engine::Color::White(), bool bold = true,
                          engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);

}  // namespace game::ui_art
