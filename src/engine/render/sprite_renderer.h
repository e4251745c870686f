#pragma once
// Draws a sprite at its transform (position, z rotation, scale) in the world.
//
//   auto* sr = go->AddComponent<SpriteRenderer>();
//   sr->sprite = foodSprite;
//   sr->SetSortingLayer("Food");
//   sr->emission = 1;   // glowing food: a soft halo and an additive copy, not darkened at night
//
// Draw modes: Simple draws the sprite at its own size (size / pixelsPerUnit); Sliced stretches a
// nine-slice sprite to `size`; Tiled repeats it across `size` (the arena floor), emitting only
// the tiles the camera sees.

#include "engine/render/renderer.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Renderer {
public:
    Sprite sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // Self-lit glow: 0 none; 1 a clear halo and a brighter sprite; larger values glow more. The
    // glow is additive and drawn with the other glows at the end of the sprite's sorting layer.
    float emission = 0;
    Color emissionColor = Color::White();
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vec2 size{1, 1};           // world units, for Sliced and Tiled
    Vec2 textureOffset{0, 0};  // Tiled: shifts the tiles by this fraction of a tile

    // Local rectangle in world units before the transform (x, y is the bottom-left corner).
    Rect LocalRect() const;

    bool GetBounds(Rect& out) const override;
    TextureId BatchTexture() const override { return sprite.texture; }
    void Draw(RenderContext& context) override;

private:
    void DrawSimple(RenderContext& ctx, Vec2 origin, Vec2 ax, Vec2 ay, const Rect& local, std::uint32_t color,
                    BlendMode blend) const;
    void DrawSliced(RenderContext& ctx, Vec2 origin, Vec2 ax, Vec2 ay, const Rect& local, std::uint32_t color) const;
    void DrawTiled(RenderContext& ctx, Vec2 origin, Vec2 ax, Vec2 ay, const Rect& local, std::uint32_t color) const;
};

}  // namespace engine
