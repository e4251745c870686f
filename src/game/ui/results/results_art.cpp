/*
 * Builds the pictures and small widgets of the result screens: icons, booster badges, buttons, a
 * level bar, statistic rows and a worm portrait. The two icons are drawn in code and shared by
 * texture name, while the other pictures are requested by a sprite key that often carries size or
 * colour. Widgets are assembled from child elements, and the order of creation matters twice:
 * later siblings draw over earlier ones, and ButtonText looks only at a button's first child.
 * Builders return the part the caller updates later, such as the fill image, the value text or the
 * worm picture, which stays blank until Show gives it sprites.
 */
#include "game/ui/results/results_art.h"

#include <array>
#include <cmath>

#include "content/art/art_cache.h"
#include "content/art/canvas.h"
#include "content/art/color.h"
#include "content/art/skins.h"
#include "engine/render/texture.h"
#include "game/hud/ui_art.h"
#include "game/worm/skin_character_controller.h"

namespace game::results_art {

using namespace ui_art;

namespace {

// For pictures that only decorate: they take no raycasts, so a press on an icon reaches the button
// under it, and they keep their proportions inside the given box.
engine::ui::Image* Decor(engine::ui::RectTransform* rect, const engine::Sprite& sprite,
                         engine::Color color = engine::Color::White()) {
    engine::ui::Image* image = AddImage(rect, sprite, color);
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

// A picture drawn here once, when first shown, and shared through its texture name.
template <class Draw>
engine::Sprite Drawn(std::string_view name, int size, Draw draw) {
    // The name is the only key, so two different drawings or sizes need different names; otherwise
    // the second caller gets the first one's picture.
    if (engine::TextureId known = engine::Textures::Find(name)) return engine::Sprite::FromTexture(known);
    // The drawing runs later than this call, which is why size and draw are captured by value and
    // not by reference.
    return engine::Sprite::Deferred(std::string(name), size, size, [size, draw] {
        engine::Image image(size, size);
        content::art::Canvas canvas(image);
        canvas.Clear();
        draw(canvas, static_cast<float>(size));
        return image;
    });
}

}  // namespace

engine::Sprite ClockIcon() {
    namespace art = content::art;
    return Drawn("results:clock:128", 128, [](art::Canvas& c, float s) {
        // A little below the middle, which leaves room at the top for the knob drawn last. All
        // measures are fractions of the side s, so the icon keeps its look at another size.
        const art::Vec2 centre{s * 0.5f, s * 0.53f};
        // The dark translucent disc goes down first, shifted by 3% of the side, so that only its
        // lower rim shows as a shadow.
        c.FillCircle({centre.x, centre.y + s * 0.03f}, s * 0.42f, art::Rgb(0x000000, 0.25f));
        c.FillCircle(centre, s * 0.42f, art::palette::kSky);
        c.FillCircle(centre, s * 0.33f, art::palette::kCream);
        for (int i = 0; i < 12; ++i) {
            // The angle runs clockwise from the top, with y growing downwards: i = 0 gives (0,
            // -1), straight up, and i = 3 gives (1, 0), to the right.
            const float a = static_cast<float>(i) * 3.14159265f / 6.0f;
            const art::Vec2 dir{std::sin(a), -std::cos(a)};
            c.Line(centre + dir * (s * 0.27f), centre + dir * (s * 0.31f), s * 0.025f, art::palette::kNavy);
        }
        c.Line(centre, centre + art::Vec2{0, -s * 0.22f}, s * 0.06f, art::palette::kNavy);
        c.Line(centre, centre + art::Vec2{s * 0.16f, s * 0.06f}, s * 0.05f, art::palette::kCherry);
        // Drawn after both hands so that it covers the point where they meet.
        c.FillCircle(centre, s * 0.05f, art::palette::kNavy);
        c.FillRoundedRect(art::Rect::FromCentre({centre.x, s * 0.07f}, s * 0.1f, s * 0.05f), s * 0.03f,
                          art::palette::kSky);
    });
}

// A crosshair on a red disc, drawn from back to front: shadow, disc, ring, centre dot, then four
// arms.
engine::Sprite KillsIcon() {
    namespace art = content::art;
    return Drawn("results:kills:128", 128, [](art::Canvas& c, float s) {
        const art::Vec2 centre{s * 0.5f, s * 0.5f};
        c.FillCircle({centre.x, centre.y + s * 0.03f}, s * 0.42f, art::Rgb(0x000000, 0.25f));
        c.FillCircle(centre, s * 0.42f, art::palette::kCherry);
        c.StrokeCircle(centre, s * 0.28f, s * 0.07f, art::palette::kCream);
        c.FillCircle(centre, s * 0.08f, art::palette::kCream);
        for (int i = 0; i < 4; ++i) {
            const float a = static_cast<float>(i) * 3.14159265f / 2.0f;
            const art::Vec2 dir{std::sin(a), -std::cos(a)};
            // Each arm starts at 0.14 of the side, clear of the 0.08 dot, crosses the ring at 0.28
            // and ends at 0.44, slightly past the disc's edge at 0.42.
            c.Line(centre + dir * (s * 0.14f), centre + dir * (s * 0.44f), s * 0.07f, art::palette::kCream);
        }
    });
}

// The index is checked before the lookup, so an unknown type gets the general word instead of
// reading outside the table.
std::string_view BoosterName(int type) {
    static constexpr std::array<std::string_view, 6> kNames = {"Speed",    "Magnet", "Zoom",
                                                               "Score x2", "Shield", "Longer"};
    return (type >= 0 && type < 6) ? kNames[static_cast<std::size_t>(type)] : std::string_view("Booster");
}

// All inner parts are scaled from `size`, so one layout serves both large badges and the small
// ones on buttons. A type outside 0 to 4 falls into the default branch and gets the worm badge,
// the same as type 5.
engine::ui::RectTransform* BoosterBadge(engine::World& world, engine::Transform* parent, int type, engine::Vec2 anchor,
                                        engine::Vec2 offset, float size) {
    auto* badge = Element(world, parent, "Badge", anchor, offset, {size, size});
    switch (type) {
        case 0: Decor(badge, Sprite("powerup:speed:128")); break;
        case 1: Decor(badge, Sprite("powerup:magnet:128")); break;
        case 2: Decor(badge, Sprite("powerup:zoom:128")); break;
        case 3: Decor(badge, Sprite("powerup:x2:128")); break;
        case 4: {
            // Invincibility: a head inside its glowing shield bubble.
            Decor(badge, Sprite("roundbutton:blue:128"));
            // The head is made before the shield, so the larger bubble is drawn over it.
            Decor(Element(world, &badge->transform(), "Head", {0.5f, 0.5f}, {0, 0}, {size * 0.5f, size * 0.5f}),
                  Sprite(content::art::HeadKey(7, 128)));
            Decor(Element(world, &badge->transform(), "Shield", {0.5f, 0.5f}, {0, 0}, {size * 0.86f, size * 0.86f}),
                  Sprite("shield:192"));
            break;
        }
        default: {
            // Longer: a short wavy worm on a purple badge.
            Decor(badge, Sprite("roundbutton:purple:128"));
            const float seg = size * 0.24f;
            for (int i = 0; i < 4; ++i) {
                // The step of 0.62 of a segment is shorter than the segment, so neighbours overlap
                // into one body. For size 100 the segments are 24 wide and their centres run from
                // x = -27 to about 17.6, just short of the head at 20.
                const float x = -size * 0.27f + static_cast<float>(i) * seg * 0.62f;
                const float y = std::sin(static_cast<float>(i) * 1.4f) * size * 0.07f;
                Decor(Element(world, &badge->transform(), "Seg" + std::to_string(i), {0.5f, 0.5f}, {x, y}, {seg, seg}),
                      Sprite(content::art::SegmentKey(12, 96)));
            }
            auto* head = Element(world, &badge->transform(), "Head", {0.5f, 0.5f}, {size * 0.2f, -size * 0.02f},
                                 {seg * 1.35f, seg * 1.35f});
            Decor(head, Sprite(content::art::HeadKey(12, 128)));
            break;
        }
    }
    return badge;
}

// `order` fixes the order of the child elements as well as which marks exist. Put Mark::Text first
// if ButtonText is to find the label. `type` matters only when Mark::Badge is in the list.
engine::ui::Button* UpgradeButton(engine::World& world, engine::Transform* parent, std::string name, engine::Vec2 anchor,
                                  engine::Vec2 offset, engine::Vec2 size, std::initializer_list<Mark> order, int type) {
    auto* rect = Element(world, parent, std::move(name), anchor, offset, size);
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    AddImage(rect, ButtonSprite("green", w, h), engine::Color::White(), true);
    auto* button = rect->gameObject()->AddComponent<engine::ui::Button>();
    const float mark = size.y * 0.62f;
    for (Mark m : order) {
        switch (m) {
            case Mark::Text: {
                // The text sits right of the mark on the left.
                auto* label = Element(world, &rect->transform(), "Text", {0.5f, 0.5f}, {mark * 0.45f, -size.y * 0.05f},
                                      {size.x - mark - 60, size.y * 0.8f});
                engine::ui::Text* text = AddText(label, "", size.y * 0.38f, engine::Color::White());
                text->bestFit = true;
                text->wrap = false;
                text->minFontSize = 16;
                break;
            }
            case Mark::Price:
                // The coin and the video icon share the same position and size, so a button
                // holding both needs one of them hidden or they overlap.
                Decor(Element(world, &rect->transform(), "Price", {0, 0.5f}, {14, -size.y * 0.05f}, {mark, mark}),
                      Sprite("coin:96"));
                break;
            case Mark::Ad:
                Decor(Element(world, &rect->transform(), "Ad", {0, 0.5f}, {14, -size.y * 0.05f}, {mark, mark}),
                      Sprite("icon:video:96"));
                break;
            case Mark::Badge: {
                // The negative offset pushes the badge out over the button's left edge, away from
                // the coin or video icon inside it.
                auto* holder = Element(world, &rect->transform(), "Icon", {0, 0.5f}, {-mark * 0.75f, 0}, {mark, mark});
                BoosterBadge(world, &holder->transform(), type, {0.5f, 0.5f}, {0, 0}, mark);
                break;
            }
        }
    }
    return button;
}

// Looks at the first child only and gives null when that child carries no text. ActionButton
// creates its icon first, so its label cannot be fetched this way.
engine::ui::Text* ButtonText(engine::ui::Button* button) {
    if (!button) return nullptr;
    engine::Transform* child = button->transform().GetChild(0);
    return child ? child->gameObject()->GetComponent<engine::ui::Text>() : nullptr;
}

// Returns the fill, not the frame: the caller shows progress by setting fillAmount between 0 and
// 1. The bar starts empty.
engine::ui::Image* LevelBar(engine::World& world, engine::Transform* parent, engine::Vec2 anchor, engine::Vec2 offset,
                            engine::Vec2 size) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    auto* frame = Element(world, parent, "Bar", anchor, offset, size);
    // The size is part of the sprite key, cut to whole pixels: a 400 x 40 bar asks for
    // "progress_frame:400:40".
    AddImage(frame, Sprite("progress_frame:" + std::to_string(w) + ":" + std::to_string(h)))->raycastTarget = false;
    engine::ui::Image* fill =
        AddImage(Fill(world, &frame->transform(), "Fill"),
                 Sprite("progress_fill:" + std::to_string(w) + ":" + std::to_string(h) + ":yellow"));
    fill->raycastTarget = false;
    fill->type = engine::ui::ImageType::Filled;
    fill->fillMethod = engine::ui::FillMethod::Horizontal;
    fill->fillAmount = 0;
    return fill;
}

engine::ui::Button* ActionButton(engine::World& world, engine::Transform* parent, std::string name,
                                 std::string_view colour, std::string_view icon, std::string caption,
                                 engine::Vec2 anchor, engine::Vec2 offset, engine::Vec2 size) {
    auto* rect = Element(world, parent, std::move(name), anchor, offset, size);
    // Drawn whole: the picture is made at the button's own size, and nine slices of it would only
    // risk a hairline seam where the slices meet.
    AddImage(rect, ButtonSprite(colour, static_cast<int>(size.x), static_cast<int>(size.y)), engine::Color::White(),
             false);
    auto* button = rect->gameObject()->AddComponent<engine::ui::Button>();
    const float iconSize = size.y * 0.62f;
    // The icon has the same vertical shift as the label below, which keeps the two in line on the
    // button's face.
    Decor(Element(world, &rect->transform(), "Icon", {0, 0.5f}, {34, -size.y * 0.05f}, {iconSize, iconSize}),
          Sprite("icon:" + std::string(icon) + ":96"));
    AddText(Element(world, &rect->transform(), "Label", {0.5f, 0.5f}, {iconSize * 0.4f, -size.y * 0.05f},
                    {size.x - iconSize - 60, size.y * 0.8f}),
            std::move(caption), size.y * 0.42f, engine::Color::White());
    return button;
}

// A row has a fixed height of 112; `y` places it against the parent's edge, so the caller does the
// stacking. Caption and value are aligned to opposite ends and grow towards the middle.
StatRow MakeStatRow(engine::World& world, engine::Transform* parent, std::string name, const engine::Sprite& icon,
                    std::string caption, float y, float width) {
    auto* row = Element(world, parent, std::move(name), {0.5f, 0}, {0, y}, {width, 112});
    AddImage(row, PanelSprite("cream", static_cast<int>(width), 112), engine::Color::FromRGBA8(0xF2, 0xDD, 0xBB), true)
        ->raycastTarget = false;
    Decor(Element(world, &row->transform(), "Icon", {0, 0.5f}, {26, 0}, {86, 86}), icon);
    AddText(Element(world, &row->transform(), "Caption", {0, 0.5f}, {136, 0}, {width * 0.45f, 90}), std::move(caption),
            50, kInkSoft, true, engine::ui::TextAnchor::MiddleLeft);
    engine::ui::Text* value =
        AddText(Element(world, &row->transform(), "Value", {1, 0.5f}, {-34, 0}, {width * 0.45f, 96}), "0", 62, kInk,
                true, engine::ui::TextAnchor::MiddleRight);
    // Lets a long number shrink from 62 down to 24 to fit its box.
    value->bestFit = true;
    value->minFontSize = 24;
    // The row object lets the caller show or hide the whole line, and the text is where the
    // match's number replaces the "0".
    return {row->gameObject(), value};
}

// Can be called again to change the look, since it only swaps sprites on the existing images. A
// part whose handle no longer resolves is skipped.
void UiWormPicture::Show(int skin, int mask) {
    // Adding the count before the second remainder wraps negative skins too: -1 becomes the last
    // skin, and a skin equal to the count becomes 0.
    const int look = ((skin % content::art::kSkinCount) + content::art::kSkinCount) % content::art::kSkinCount;
    // A mask of zero or less means the bare head.
    if (engine::ui::Image* h = head.Get())
        h->sprite = mask > 0 ? SkinCharacterController::MaskedHead(skin, mask) : SkinCharacterController::SkinHead(skin);
    const engine::Sprite body = Sprite(content::art::SegmentKey(look, 128));
    for (auto& segment : segments)
        if (engine::ui::Image* s = segment.Get()) s->sprite = body;
}

// Lays the worm out from left to right, tail to head, with images that have no sprite yet; call
// Show on the result to make it visible. Segments overlap because they are 0.55 of a segment
// apart. With size 100 and 5 segments the length is 275 + 140 = 415, the tail is centred at
// -157.5, the segment behind the head at 62.5 and the head at 132.5.
UiWormPicture* BuildWormPicture(engine::World& world, engine::Transform* parent, engine::Vec2 anchor,
                                engine::Vec2 offset, float segmentSize, int segmentCount) {
    const float length = segmentSize * 0.55f * static_cast<float>(segmentCount) + segmentSize * 1.4f;
    auto* root = Element(world, parent, "Worm", anchor, offset, {length, segmentSize * 2});
    auto* picture = root->gameObject()->AddComponent<UiWormPicture>();
    // Tail first so the segments nearer the head draw over the ones behind.
    for (int i = segmentCount - 1; i >= 0; --i) {
        const float x =
            -length * 0.5f + segmentSize * 0.5f + static_cast<float>(segmentCount - 1 - i) * segmentSize * 0.55f;
        // Segment 0 has sin(0) = 0, so the body meets the head at its own height and the wave
        // appears only further back.
        const float y = std::sin(static_cast<float>(i) * 0.7f) * segmentSize * 0.35f;
        // Thickness tapers towards the tail: with 5 segments of size 100, segment 0 is 100 wide
        // and segment 4 is 80.
        const float s =
            segmentSize * (0.75f + 0.25f * static_cast<float>(segmentCount - i) / static_cast<float>(segmentCount));
        auto* seg = Element(world, &root->transform(), "Segment" + std::to_string(i), {0.5f, 0.5f}, {x, y}, {s, s});
        // Inserting at the front undoes the tail-first loop, so segments[0] is the one next to the
        // head, matching the number in the element's name.
        picture->segments.emplace(picture->segments.begin(), Decor(seg, {}));
    }
    // Created after the segments so that it draws over the one it overlaps.
    auto* head = Element(world, &root->transform(), "Head", {0.5f, 0.5f}, {length * 0.5f - segmentSize * 0.75f, 0},
                         {segmentSize * 1.5f, segmentSize * 1.5f});
    picture->head = Decor(head, {});
    return picture;
}

}  // namespace game::results_art
