/*
 * Paints the menus' own pictures in code and hands them out as sprites. Each public function
 * settles on a texture name and passes it, a size and a drawing lambda to Cached, which returns
 * the texture already registered or a deferred sprite. The lambda then runs after the function has
 * returned, so it captures its arguments by value. The name alone tells two pictures apart, so an
 * argument that alters the drawing must be part of it.
 */
#include "game/ui/menus/menus_art.h"

#include <array>
#include <cmath>
#include <string>

#include "content/art/backgrounds.h"
#include "content/art/canvas.h"
#include "content/art/color.h"
#include "content/art/effects.h"
#include "content/art/items.h"
#include "content/art/ui.h"
#include "engine/render/texture.h"

namespace game::menus_art {

namespace {

using content::art::Canvas;
using content::art::Color;
using content::art::Paint;
using content::art::Rect;
using content::art::Rgb;
namespace palette = content::art::palette;

// The sprite registered under `name`: a `width` x `height` picture `draw` makes when first shown.
engine::Sprite Cached(const std::string& name, int width, int height, engine::Textures::MakeImage draw) {
    if (engine::TextureId known = engine::Textures::Find(name)) return engine::Sprite::FromTexture(known, 100);
    return engine::Sprite::Deferred(name, width, height, std::move(draw), 100);
}

constexpr int kSwitchWidth = 200, kSwitchHeight = 100;
constexpr int kMissingKeySize = 96;
constexpr int kStarSize = 180;
constexpr int kThumbSize = 240;
constexpr int kFoodCardWidth = 400, kFoodCardHeight = 300;
constexpr int kFoodPreviewWidth = 330, kFoodPreviewHeight = 130;

// Returns the corners of a five-pointed star, outer and inner radius by turns, 36 degrees apart.
// Starting at -90 degrees points the first tip up, because y grows downwards: i = 1 is a notch at
// -54, i = 2 the next tip at -18.
std::array<content::art::Vec2, 10> StarPoints(content::art::Vec2 c, float outer, float inner) {
    std::array<content::art::Vec2, 10> points{};
    for (int i = 0; i < 10; ++i) {
        const float angle = -content::art::kPi / 2 + static_cast<float>(i) * content::art::kPi / 5;
        points[static_cast<std::size_t>(i)] = content::art::Polar(c, (i % 2 == 0) ? outer : inner, angle);
    }
    return points;
}

// Draws the turning arrows of the changing choice centred on `c`, `size` pixels wide.
void DrawChangingBadge(Canvas& canvas, content::art::Vec2 c, int size) {
    const float r = static_cast<float>(size) * 0.5f;
    canvas.FillCircle(c, r, Paint::Linear({c.x, c.y - r}, {c.x, c.y + r}, Rgb(0x9B5DE5), Rgb(0x6A3BC0)));
    canvas.StrokeCircle(c, r - 2, 4, Color{1, 1, 1, 0.9f});
    engine::Image arrows = content::art::Icon(content::art::IconKind::Retry, size * 3 / 4);
    canvas.DrawImage(arrows, static_cast<int>(c.x) - arrows.width / 2, static_cast<int>(c.y) - arrows.height / 2);
}

// Draws floor tile `style` at `size` pixels scaled into `into`. The arena registers its floor tiles
// under their art keys; when this one is among them its pixels are used (the same picture), so a
// thumbnail costs a scaled copy instead of drawing the whole tile again.
void DrawFloorTile(Canvas& canvas, content::art::BackgroundStyle style, int size, const Rect& into) {
    // The key must be spelled exactly as the arena registers it, for example
    // "background:NAME:256". A mismatch is not an error: the lookup misses and the tile is drawn
    // afresh, which only costs time.
    const std::string key =
        "background:" + std::string(content::art::BackgroundName(style)) + ":" + std::to_string(size);
    if (const engine::TextureId shared = engine::Textures::Find(key))
        if (const engine::Image* tile = engine::Textures::Get(shared);
            tile && tile->width == size && tile->height == size) {
            canvas.DrawImageScaled(*tile, into);
            return;
        }
    canvas.DrawImageScaled(content::art::BackgroundTile(style, size), into);
}

// The white disc, 4 pixels wider, forms a rim round the green one. The mark scales with r: for r =
// 24 it runs from (-10.8, 0.5) to (-2.4, 9.1) to (12, -8.4) about the centre.
void DrawTick(Canvas& canvas, content::art::Vec2 c, float r) {
    canvas.FillCircle(c, r + 4, palette::kWhite);
    canvas.FillCircle(c, r, palette::kButtonGreen);
    const std::array<content::art::Vec2, 3> tick{
        {{c.x - r * 0.45f, c.y + r * 0.02f}, {c.x - r * 0.1f, c.y + r * 0.38f}, {c.x + r * 0.5f, c.y - r * 0.35f}}};
    canvas.Polyline(tick, r * 0.28f, palette::kWhite);
}

}  // namespace

engine::Sprite SwitchSprite(bool isOn) {
    return Cached(isOn ? "menus:switch:on" : "menus:switch:off", kSwitchWidth, kSwitchHeight, [isOn] {
        constexpr int w = kSwitchWidth, h = kSwitchHeight;
        engine::Image image(w, h);
        Canvas canvas(image);
        // The track spans y 10 to 88, which leaves room for the lip: shifted down 6, it ends at 94
        // of 100. Half the height, 39, as corner radius makes the ends fully round.
        const Rect track = Rect::FromSize(6, 10, w - 12, h - 22);
        const Color face = isOn ? palette::kButtonGreen : palette::kButtonGrey;
        // Lip under the track, then the track with a soft top-to-bottom shade.
        canvas.FillRoundedRect(track.Offset(0, 6), track.Height() / 2, content::art::Darken(face, 0.35f));
        canvas.FillRoundedRect(track, track.Height() / 2,
                               Paint::Linear({0, track.y0}, {0, track.y1}, content::art::Lighten(face, 0.12f),
                                             content::art::Darken(face, 0.08f)));
        canvas.StrokeRoundedRect(track.Inset(2), track.Height() / 2 - 2, 3, Color{1, 1, 1, 0.35f});
        // The knob has a radius of 39 - 7 = 32 and keeps 7 pixels to the track's end, so its
        // centre lies at x = 45 when off and x = 155 when on.
        const float knobR = track.Height() / 2 - 7;
        const content::art::Vec2 knob{isOn ? track.x1 - knobR - 7 : track.x0 + knobR + 7, track.Centre().y};
        canvas.FillCircle({knob.x, knob.y + 4}, knobR, palette::kShadow);
        canvas.FillCircle(knob, knobR,
                          Paint::Radial({knob.x - 6, knob.y - 8}, knobR * 1.6f, palette::kWhite, palette::kCreamShade));
        return image;
    });
}

engine::Sprite MissingKeySprite() {
    return Cached("menus:key:missing", kMissingKeySize, kMissingKeySize, [] {
        // The ordinary key picture only supplies the shape: the loop overwrites every pixel's
        // colour with one dark tone and keeps its alpha at 80 percent. Full cover 255 becomes 204,
        // and clear pixels stay at 0.
        engine::Image image = content::art::Key(kMissingKeySize);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                std::uint8_t* p = image.Pixel(x, y);
                p[0] = 0x2A;
                p[1] = 0x2D;
                p[2] = 0x66;
                p[3] = static_cast<std::uint8_t>(p[3] * 0.8f);
            }
        }
        return image;
    });
}

engine::Sprite StarSprite(bool isFull) {
    return Cached(isFull ? "menus:star:full" : "menus:star:empty", kStarSize, kStarSize, [isFull] {
        constexpr int size = kStarSize;
        engine::Image image(size, size);
        Canvas canvas(image);
        // The centre sits 6 pixels below the middle because a star reaches further up than down:
        // the top tip is 84 above it, the lower tips only 84 * cos 36 = 68 below. That gives y 12
        // to 164 in a picture of 180.
        const content::art::Vec2 c{size / 2.0f, size / 2.0f + 6};
        const auto outer = StarPoints(c, 84, 38);
        const auto inner = StarPoints(c, 70, 31);
        if (isFull) {
            canvas.FillPolygon(outer, palette::kGoldDark);
            canvas.FillPolygon(inner, Paint::Linear({0, c.y - 70}, {0, c.y + 60}, palette::kGoldLight, palette::kGold));
            const auto gloss = StarPoints({c.x - 8, c.y - 10}, 34, 15);
            canvas.FillPolygon(gloss, Color{1, 1, 1, 0.35f});
        } else {
            canvas.FillPolygon(outer, Rgb(0xB9A98C));
            canvas.FillPolygon(inner, Rgb(0xE9DCC4));
        }
        return image;
    });
}

engine::Sprite BackgroundThumbSprite(int style, bool isSelected) {
    // Values outside the range share the one "mix" name, so -1 and 99 lead to the same texture.
    // Inside the lambda, style is cast to a BackgroundStyle only when changing is false.
    const bool changing = style < 0 || style >= content::art::kBackgroundCount;
    const std::string name =
        "menus:bgthumb:" + (changing ? std::string("mix") : std::to_string(style)) + (isSelected ? ":on" : ":off");
    return Cached(name, kThumbSize, kThumbSize, [style, changing, isSelected] {
        constexpr int size = kThumbSize;
        engine::Image image(size, size);
        Canvas canvas(image);
        const Rect frame = Rect::FromSize(8, 8, size - 16, size - 16);
        const Rect inside = frame.Inset(isSelected ? 14 : 10);
        // Frame with a shadow under it.
        canvas.FillRoundedRect(frame.Offset(0, 6), 34, palette::kShadow);
        canvas.FillRoundedRect(frame, 34,
                               isSelected
                                   ? Paint::Linear({0, frame.y0}, {0, frame.y1}, palette::kGoldLight, palette::kGoldDark)
                                   : Paint(palette::kCream));
        // The floor clipped to the rounded inside.
        canvas.FillRoundedRect(inside, 24, palette::kWhite);
        // Atop paints only where the canvas already has cover. Save and Restore bracket it, so the
        // outline, badge and tick that follow use the earlier blend again.
        canvas.Save();
        canvas.SetBlend(content::art::Blend::Atop);
        if (!changing) {
            DrawFloorTile(canvas, static_cast<content::art::BackgroundStyle>(style), 256, inside);
        } else {
            const float hw = inside.Width() / 2, hh = inside.Height() / 2;
            // q % 2 picks the column and q / 2 the row, so q = 2 is the lower left quarter. With
            // eight styles the ones taken are 1, 3, 5 and 7; the modulo keeps the index valid if
            // there are fewer.
            for (int q = 0; q < 4; ++q)
                DrawFloorTile(canvas,
                              static_cast<content::art::BackgroundStyle>((q * 2 + 1) % content::art::kBackgroundCount),
                              128,
                              Rect::FromSize(inside.x0 + hw * static_cast<float>(q % 2),
                                             inside.y0 + hh * static_cast<float>(q / 2), hw, hh));
        }
        canvas.Restore();
        canvas.StrokeRoundedRect(inside, 24, 3, Color{0, 0, 0, 0.25f});
        if (changing) DrawChangingBadge(canvas, inside.Centre(), 96);
        if (isSelected) DrawTick(canvas, {frame.x1 - 34, frame.y0 + 34}, 24);
        return image;
    });
}

engine::Sprite FoodCardSprite(bool isSelected) {
    return Cached(isSelected ? "menus:foodcard:on" : "menus:foodcard:off", kFoodCardWidth, kFoodCardHeight, [isSelected] {
        constexpr int w = kFoodCardWidth, h = kFoodCardHeight;
        engine::Image image(w, h);
        Canvas canvas(image);
        // The card ends at y = 286 and its shadow, 8 lower, at 294 of 300. Both states put a dark
        // face inside a lighter rim; being chosen widens the rim from 8 to 12 pixels, turns it
        // gold and adds the tick.
        const Rect card = Rect::FromSize(8, 8, w - 16, h - 22);
        canvas.FillRoundedRect(card.Offset(0, 8), 36, palette::kShadow);
        if (isSelected) {
            canvas.FillRoundedRect(card, 36,
                                   Paint::Linear({0, card.y0}, {0, card.y1}, palette::kGoldLight, palette::kGoldDark));
            canvas.FillRoundedRect(card.Inset(12), 26,
                                   Paint::Linear({0, card.y0}, {0, card.y1}, Rgb(0x3B3F9A), Rgb(0x23266B)));
            DrawTick(canvas, {card.x1 - 40, card.y0 + 40}, 24);
        } else {
            canvas.FillRoundedRect(card, 36, Rgb(0xC9BFAE));
            canvas.FillRoundedRect(card.Inset(8), 30,
                                   Paint::Linear({0, card.y0}, {0, card.y1}, Rgb(0x2E3280), Rgb(0x1E2160)));
        }
        return image;
    });
}

engine::Sprite FoodPreviewSprite(int set) {
    const bool changing = set < 0 || set >= content::art::kFoodSetCount;
    const std::string name = "menus:foodpreview:" + (changing ? std::string("mix") : std::to_string(set));
    return Cached(name, kFoodPreviewWidth, kFoodPreviewHeight, [set, changing] {
        constexpr int w = kFoodPreviewWidth, h = kFoodPreviewHeight, piece = 100;
        engine::Image image(w, h);
        Canvas canvas(image);
        for (int i = 0; i < 3; ++i) {
            // A fixed set shows its pieces 1, 4 and 7; the changing choice shows piece 4 of sets
            // 0, 1 and 2, so there must be at least three sets. The pieces start at x = 8, 115 and
            // 222, and the last ends at 322, which leaves 8 pixels free at both sides.
            const int foodSet = changing ? i : set;
            const int pieceIndex = changing ? 4 : i * 3 + 1;
            engine::Image food = content::art::Food(static_cast<content::art::FoodSet>(foodSet), pieceIndex, piece);
            canvas.DrawImage(food, 8 + i * 107, (h - piece) / 2);
        }
        return image;
    });
}

}  // namespace game::menus_art
