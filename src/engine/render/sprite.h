#pragma once
// A sprite: a rectangle of a texture with the facts needed to place it in the world or the UI.
//
//   Sprite s = Sprite::FromImage(std::move(picture), "food/apple", 100);   // registers the texture
//   renderer->sprite = s;
//   Sprite d = Sprite::Deferred("menus:star:full", 180, 180, DrawStar);     // drawn when first shown
//
// Sizes are in the texture's pixels. In the world a sprite measures size / pixelsPerUnit units;
// in the UI one sprite pixel is one reference-canvas pixel.

#include <string>

#include "engine/image.h"
#include "engine/math.h"
#include "engine/render/texture.h"

namespace engine {

// Nine-slice border in sprite pixels: the corners keep their size, the edges stretch one way and
// the centre both ways.
struct SpriteBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool Any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
    bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
    TextureId texture;  // none: drawn as a plain white rectangle
    Vec2 uvMin{0, 0};   // texture coordinates of the top-left corner (v grows downwards)
    Vec2 uvMax{1, 1};   // and of the bottom-right corner
    Vec2 size{0, 0};    // pixels
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};  // fraction of the size from the bottom-left corner (world: y up)
    SpriteBorder border;

    bool valid() const { return size.x > 0 && size.y > 0; }
    // World size in units.
    Vec2 worldSize() const {
        float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
        return {size.x / ppu, size.y / ppu};
    }

    // Registers `image` as a texture and makes a sprite of all of it.
    static Sprite FromImage(Image image, std::string name = {}, float pixelsPerUnit = 100, SpriteBorder border = {});
    // Registers a picture of `width` x `height` pixels that `make` draws the first time its pixels
    // are needed (see Textures::AddDeferred) and makes a sprite of all of it.
    static Sprite Deferred(std::string name, int width, int height, Textures::MakeImage make, float pixelsPerUnit = 100,
                           SpriteBorder border = {});
    // A sprite of a whole registered texture (its size read from the store, without drawing a
    // deferred picture; empty when unknown).
    static Sprite FromTexture(TextureId texture, float pixelsPerUnit = 100, SpriteBorder border = {});
    // A sprite of a pixel rectangle (x, y from the top-left) of a registered texture, e.g. an atlas cell.
    static Sprite FromTextureRect(TextureId texture, float x, float y, float w, float h, float pixelsPerUnit = 100);
    bool operator==(const Sprite&) const = default;
};

}  // namespace engine
