/*
 * Builds sprites from new pictures, deferred pictures or textures already in the store. Each path
 * fills in the size only once it has a usable picture, so a failed call returns a default sprite
 * whose zero size makes valid() false.
 */
#include "engine/render/sprite.h"

#include <string>

#include "engine/log.h"

namespace engine {

Sprite Sprite::FromImage(Image image, std::string name, float pixelsPerUnit, SpriteBorder border) {
    Sprite s;
    if (image.Empty()) {
        Log::Warning("Sprite '" + name + "' made from an empty picture: drawn as a plain rectangle");
        return s;
    }
    // The size must be read before the image is moved into the store below.
    s.size = {static_cast<float>(image.width), static_cast<float>(image.height)};
    // Zero or negative values would break the division that gives the world size, so they become
    // 100.
    s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s.border = border;
    s.texture = Textures::Add(std::move(image), std::move(name));
    return s;
}

Sprite Sprite::Deferred(std::string name, int width, int height, Textures::MakeImage make, float pixelsPerUnit,
                        SpriteBorder border) {
    Sprite s;
    s.texture = Textures::AddDeferred(std::move(name), width, height, std::move(make));
    if (!s.texture) return s;  // logged by the store
    s.size = {static_cast<float>(width), static_cast<float>(height)};
    s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s.border = border;
    return s;
}

Sprite Sprite::FromTexture(TextureId texture, float pixelsPerUnit, SpriteBorder border) {
    Sprite s;
    const std::optional<TextureSize> size = Textures::Size(texture);
    if (!size || size->width <= 0 || size->height <= 0) {
        Log::Warning("Sprite made from texture " + std::to_string(texture.value) + " that holds no picture");
        return s;
    }
    s.texture = texture;
    s.size = {static_cast<float>(size->width), static_cast<float>(size->height)};
    s.pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s.border = border;
    return s;
}

Sprite Sprite::FromTextureRect(TextureId texture, float x, float y, float w, float h, float pixelsPerUnit) {
    Sprite s = FromTexture(texture, pixelsPerUnit);
    // An empty rectangle yields the sprite of the whole texture, not an invalid one.
    if (!s.valid() || w <= 0 || h <= 0) return s;
    // Kept aside because s.size is overwritten below, while the texture coordinates need the whole
    // texture's size. For a 256 x 128 texture, the cell x = 64, y = 32, w = 64, h = 32 gets uvMin
    // (0.25, 0.25) and uvMax (0.5, 0.5).
    Vec2 full = s.size;
    s.uvMin = {x / full.x, y / full.y};
    s.uvMax = {(x + w) / full.x, (y + h) / full.y};
    s.size = {w, h};
    return s;
}

}  // namespace engine
