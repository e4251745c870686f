/*
 * Turns art keys into sprites and builds the rectangles, images and labels that screens are made
 * of. The panel and button helpers encode their look and size in a text key and pass it to Sprite,
 * which shares one texture per key. Element and Fill create the objects, and AddImage and AddText
 * then put a component on the rectangle they are given.
 */
#include "game/hud/ui_art.h"

#include "content/art/art_cache.h"
#include "engine/render/texture.h"

namespace game::ui_art {

// Tries three sources in order: a texture already registered under the key, a deferred picture
// when the size can be told from the key, and otherwise an immediate drawing. The border belongs
// to the sprite returned, so it is passed along on each path.
engine::Sprite Sprite(std::string_view key, engine::SpriteBorder border) {
    if (engine::TextureId known = engine::Textures::Find(key)) return engine::Sprite::FromTexture(known, 100, border);
    // Drawn when the screen showing it is first drawn (or in an idle frame before that).
    if (const std::optional<content::art::ArtSize> size = content::art::ArtPictureSize(key))
        return engine::Sprite::Deferred(
            std::string(key), size->width, size->height,
            [name = std::string(key)] { return content::art::MakeArt(name); }, 100, border);
    // A key that names no picture: MakeArt logs it now and gives its blank stand-in.
    return engine::Sprite::FromImage(content::art::MakeArt(key), std::string(key), 100, border);
}

engine::SpriteBorder Border(const content::art::NineSlice& slices) {
    engine::SpriteBorder b;
    b.left = static_cast<float>(slices.left);
    b.top = static_cast<float>(slices.top);
    b.right = static_cast<float>(slices.right);
    b.bottom = static_cast<float>(slices.bottom);
    return b;
}

// Style "dark" at 200 by 80 becomes the key "panel:dark:200:80", so equal requests share a texture
// and each new size gets its own.
engine::Sprite PanelSprite(std::string_view style, int width, int height) {
    return Sprite("panel:" + std::string(style) + ":" + std::to_string(width) + ":" + std::to_string(height),
                  Border(content::art::PanelSlices()));
}

// The radius goes into both the key and the slices: without it in the key, two radii at one size
// would share a picture, and the corners would not match the border.
engine::Sprite PanelSprite(std::string_view style, int width, int height, int radius) {
    return Sprite("panel:" + std::string(style) + ":" + std::to_string(width) + ":" + std::to_string(height) + ":" +
                      std::to_string(radius),
                  Border(content::art::PanelSlices(radius)));
}

// The slices follow the height alone, so buttons of equal height share a border whatever their
// width or colour.
engine::Sprite ButtonSprite(std::string_view colour, int width, int height) {
    return Sprite("button:" + std::string(colour) + ":" + std::to_string(width) + ":" + std::to_string(height),
                  Border(content::art::ButtonSlices(height)));
}

engine::ui::RectTransform* Element(engine::World& world, engine::Transform* parent, std::string name,
                                   engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size) {
    engine::GameObject* object = world.CreateGameObject(std::move(name), parent);
    auto* rect = engine::ui::RectTransform::Ensure(object);
    // With both anchors on one point the parent's size does not stretch the element, and sizeDelta
    // is its full size. Anchor (1, 0) with offset (-20, 20) puts its top right corner 20 left of
    // and 20 below the parent's.
    rect->SetAnchors(anchor, anchor);
    rect->pivot = anchor;
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
    return rect;
}

engine::ui::RectTransform* Fill(engine::World& world, engine::Transform* parent, std::string name) {
    engine::GameObject* object = world.CreateGameObject(std::move(name), parent);
    auto* rect = engine::ui::RectTransform::Ensure(object);
    rect->Stretch();
    return rect;
}

engine::ui::Image* AddImage(engine::ui::RectTransform* rect, const engine::Sprite& sprite, engine::Color color,
                            bool sliced) {
    auto* image = rect->gameObject()->AddComponent<engine::ui::Image>();
    image->sprite = sprite;
    image->color = color;
    // Without the flag the image keeps its default type, even if the sprite carries a border.
    if (sliced) image->type = engine::ui::ImageType::Sliced;
    return image;
}

engine::ui::Text* AddText(engine::ui::RectTransform* rect, std::string text, float fontSize, engine::Color color,
                          bool bold, engine::ui::TextAnchor alignment) {
    auto* label = rect->gameObject()->AddComponent<engine::ui::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    label->alignment = alignment;
    // Labels take no pointer hits, so a caption does not catch the taps meant for the button under
    // it.
    label->raycastTarget = false;
    return label;
}

}  // namespace game::ui_art
