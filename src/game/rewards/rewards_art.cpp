/*
 * Draws the reward screens' pictures with canvas calls and hands them out as sprites. Each picture
 * function passes a name, a size and a drawing function to Cached, which reuses a texture already
 * known by that name or returns a deferred sprite that carries the drawing function. The item and
 * coin icons first ask the data texture in the game manager's player data and fall back to drawn
 * art, so a missing game manager does not stop them.
 */
#include "game/rewards/rewards_art.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "content/art/art_cache.h"
#include "content/art/canvas.h"
#include "content/art/effects.h"
#include "content/art/wardrobe.h"
#include "engine/render/texture.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/ui/lobby/lobby_art.h"
#include "game/hud/ui_art.h"

namespace game::rewards_art {

namespace {

namespace art = content::art;
constexpr float kPi = std::numbers::pi_v<float>;

// The name is the only key, so whatever changes the picture must be part of it, as the egg's
// variant number is. Width and height must match the image that `draw` makes, since a deferred
// sprite states its size before any drawing.
engine::Sprite Cached(const std::string& name, int width, int height, engine::Textures::MakeImage draw) {
    if (engine::TextureId known = engine::Textures::Find(name)) return engine::Sprite::FromTexture(known, 100);
    return engine::Sprite::Deferred(name, width, height, std::move(draw), 100);
}

// A direction `degrees` clockwise from the top of the picture (y down).
art::Vec2 Clockwise(art::Vec2 centre, float radius, float degrees) {
    // 0 degrees gives (0, -radius) from the centre, the top, and 90 gives (radius, 0), the
    // right-hand side; the cosine is subtracted because y grows downwards.
    const float a = degrees * kPi / 180.0f;
    return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

// Painted from back to front: gold disc, wedges, dividers, ring, bulbs. With the size at 840 the
// disc's radius is 420 - 14 = 406 and the wedges' is 358, which leaves a 48-pixel band for the
// bulbs.
engine::Image DrawWheel() {
    constexpr int kSize = kWheelSize;
    engine::Image img(kSize, kSize);
    art::Canvas canvas(img);
    const art::Vec2 c{kSize / 2.0f, kSize / 2.0f};
    const float outer = kSize / 2.0f - 14;
    const float rim = outer - 48;
    // The gold rim.
    canvas.FillCircle(c, outer,
                      art::Paint::Linear({0, 0}, {0, static_cast<float>(kSize)}, art::palette::kGoldLight,
                                         art::palette::kGoldDark));
    canvas.FillCircle(c, rim + 8, art::palette::kGoldDark);
    // Eight wedges in two alternating families of colours, slot 0 at the top.
    const std::array<art::Color, 8> colours{art::palette::kCherry, art::palette::kCream, art::palette::kSky,
                                            art::palette::kCream,  art::palette::kGrape, art::palette::kCream,
                                            art::palette::kMint,   art::palette::kCream};
    // Wedge i spans 22.5 degrees to either side of i x 45, so wedge 1 runs from 22.5 to 67.5. The
    // 17 arc points make 16 short chords that pass for a curve, and the centre as first point
    // makes it a slice.
    for (int i = 0; i < 8; ++i) {
        std::vector<art::Vec2> wedge{c};
        const float mid = static_cast<float>(i) * 45.0f;
        for (int k = 0; k <= 16; ++k) wedge.push_back(Clockwise(c, rim, mid - 22.5f + 45.0f * k / 16.0f));
        const art::Color base = colours[static_cast<std::size_t>(i)];
        canvas.FillPolygon(wedge, art::Paint::Radial(c, rim, art::Lighten(base, 0.25f), base));
    }
    // Dividers between the wedges.
    for (int i = 0; i < 8; ++i)
        canvas.Line(c, Clockwise(c, rim, static_cast<float>(i) * 45.0f + 22.5f), 7, art::palette::kGoldDark);
    canvas.StrokeCircle(c, rim, 10, art::palette::kGoldDark);
    // Bulbs round the rim, alternately lit.
    for (int i = 0; i < 24; ++i) {
        // The middle of the gold band, (406 + 358) / 2 = 382 pixels from the centre, with a bulb
        // every 15 degrees.
        const art::Vec2 p = Clockwise(c, (outer + rim) / 2.0f, static_cast<float>(i) * 15.0f);
        canvas.FillCircle(p, 11, i % 2 ? art::palette::kWhite : art::palette::kLemon);
        canvas.FillCircle(p - art::Vec2{3, 3}, 4, art::Rgb(0xFFFFFF, 0.8f));
    }
    art::AddDropShadow(img, 0, 12, 10, art::palette::kShadow);
    return img;
}

engine::Image DrawPointer() {
    constexpr int kW = 160, kH = 200;
    engine::Image img(kW, kH);
    art::Canvas canvas(img);
    const std::array<art::Vec2, 3> arrow{art::Vec2{24, 40}, art::Vec2{136, 40}, art::Vec2{80, 186}};
    canvas.FillPolygon(arrow, art::Paint::Linear({0, 40}, {0, 186}, art::palette::kCherry,
                                                 art::Darken(art::palette::kCherry, 0.25f)));
    canvas.StrokePolygon(arrow, 8, art::palette::kGoldLight);
    canvas.FillCircle({80, 50}, 40,
                      art::Paint::Linear({0, 10}, {0, 90}, art::palette::kGoldLight, art::palette::kGoldDark));
    canvas.FillCircle({80, 50}, 16, art::palette::kCherry);
    art::AddDropShadow(img, 0, 6, 5, art::palette::kShadow);
    return img;
}

engine::Image DrawHub() {
    constexpr int kSize = 200;
    engine::Image img(kSize, kSize);
    art::Canvas canvas(img);
    const art::Vec2 c{100, 100};
    canvas.FillCircle(c, 86, art::Paint::Linear({0, 14}, {0, 186}, art::palette::kGoldLight, art::palette::kGoldDark));
    canvas.FillCircle(c, 64, art::Paint::Radial(c, 64, art::palette::kCherry, art::Darken(art::palette::kCherry, 0.3f)));
    std::vector<art::Vec2> star;
    // Ten points 36 degrees apart, alternating between radius 46 and 20, make a five-pointed star;
    // the even points are the tips, so the first one points straight up.
    for (int i = 0; i < 10; ++i) star.push_back(Clockwise(c, i % 2 ? 20.0f : 46.0f, static_cast<float>(i) * 36.0f));
    canvas.FillPolygon(star, art::palette::kLemon);
    art::DrawGloss(canvas, c, 80, 0.4f);
    art::AddDropShadow(img, 0, 5, 4, art::palette::kShadow);
    return img;
}

// An egg: a wide bottom and a narrower top.
float EggSdf(art::Vec2 p, art::Vec2 c, float rx, float ry) {
    // `t` runs from 0 at the egg's top to 1 at its bottom and widens the ellipse with it: for rx
    // 170 the half width used is 132.6 at the top, 151.3 in the middle and 170 at the bottom. The
    // clamp keeps points above or below the egg on the end values.
    const float t = std::clamp((p.y - (c.y - ry)) / (2 * ry), 0.0f, 1.0f);
    const float width = rx * (0.78f + 0.22f * t);
    return art::sdf::Ellipse(p, c, {width, ry});
}

// The shell is filled first, the pattern is painted only onto it, and gloss, outline and shadow
// follow. The outline has to come before the shadow, or it would run round the shadow as well.
engine::Image DrawEgg(int variant) {
    constexpr int kW = kEggWidth, kH = kEggHeight;
    engine::Image img(kW, kH);
    art::Canvas canvas(img);
    const art::Vec2 c{kW / 2.0f, kH / 2.0f + 10};
    const float rx = 170, ry = 230;
    const std::array<art::Color, kEggVariants> shells{art::palette::kCream, art::palette::kAqua, art::palette::kPeach,
                                                      art::palette::kGrape, art::palette::kGold};
    const art::Color shell = shells[static_cast<std::size_t>(variant % kEggVariants)];
    const art::Rect box = art::Rect::FromCentre(c, rx + 4, ry + 4);
    canvas.FillSdf(
        box, [&](art::Vec2 p) { return EggSdf(p, c, rx, ry); },
        art::Paint::Radial(c - art::Vec2{60, 90}, 380, art::Lighten(shell, 0.35f), art::Darken(shell, 0.18f)));
    // Atop paints only where the shell already has coverage, so bands that reach past the egg are
    // cut at its edge. The blend must go back to Over once the pattern is done.
    canvas.SetBlend(art::Blend::Atop);
    switch (variant % kEggVariants) {
        case 1:  // spots
            for (auto [x, y, r] : std::array<std::array<float, 3>, 7>{{{140, 180, 30},
                                                                       {270, 150, 22},
                                                                       {220, 290, 36},
                                                                       {120, 360, 24},
                                                                       {310, 330, 28},
                                                                       {200, 430, 26},
                                                                       {330, 450, 18}}})
                canvas.FillCircle({x, y}, r, art::Darken(shell, 0.3f));
            break;
        case 2:  // zigzag bands
            for (float band : {230.0f, 340.0f}) {
                std::vector<art::Vec2> zig;
                for (int k = 0; k <= 10; ++k)
                    zig.push_back({static_cast<float>(k) * 42.0f, band + (k % 2 ? -22.0f : 22.0f)});
                canvas.Polyline(zig, 22, art::palette::kCherry);
            }
            break;
        case 3:  // stars
            for (auto [x, y] :
                 std::array<std::array<float, 2>, 5>{{{150, 200}, {270, 240}, {190, 330}, {300, 390}, {140, 420}}}) {
                std::vector<art::Vec2> star;
                for (int i = 0; i < 10; ++i)
                    star.push_back(Clockwise({x, y}, i % 2 ? 12.0f : 28.0f, static_cast<float>(i) * 36.0f));
                canvas.FillPolygon(star, art::palette::kLemon);
            }
            break;
        case 4:  // golden with a gem band
            canvas.FillRect(art::Rect::FromCentre({c.x, 300}, 220, 26), art::palette::kGoldDark);
            for (int k = 0; k < 5; ++k)
                canvas.FillCircle({80.0f + 65.0f * static_cast<float>(k), 300}, 16, art::palette::kGem);
            break;
        default:  // a plain shell with two soft bands
            canvas.FillRect(art::Rect::FromCentre({c.x, 280}, 220, 14), art::Darken(shell, 0.12f));
            canvas.FillRect(art::Rect::FromCentre({c.x, 330}, 220, 8), art::Darken(shell, 0.12f));
            break;
    }
    canvas.SetBlend(art::Blend::Over);
    art::DrawGloss(canvas, c - art::Vec2{50, 110}, 90, 0.5f);
    art::AddOutline(img, 6, art::palette::kInk);
    art::AddDropShadow(img, 0, 10, 8, art::palette::kShadow);
    return img;
}

// Uses the egg's own picture size, so that the crack falls in the right place when laid over an
// egg shown equally large. Both twigs start at corners of the main crack, (195, 214) and (228,
// 268), and must be moved together with it.
engine::Image DrawCrack() {
    constexpr int kW = kEggWidth, kH = kEggHeight;
    engine::Image img(kW, kH);
    art::Canvas canvas(img);
    const std::array<art::Vec2, 9> crack{art::Vec2{70, 250}, {120, 220}, {150, 262}, {195, 214}, {228, 268},
                                         {265, 222},         {300, 266}, {330, 230}, {352, 250}};
    canvas.Polyline(crack, 12, art::palette::kInk);
    const std::array<art::Vec2, 3> twig{art::Vec2{195, 214}, {200, 180}, {185, 150}};
    canvas.Polyline(twig, 7, art::palette::kInk);
    const std::array<art::Vec2, 3> twig2{art::Vec2{228, 268}, {240, 300}, {232, 330}};
    canvas.Polyline(twig2, 7, art::palette::kInk);
    return img;
}

engine::Image DrawNode(bool passed) {
    constexpr int kSize = 96;
    engine::Image img(kSize, kSize);
    art::Canvas canvas(img);
    const art::Vec2 c{48, 48};
    if (passed) {
        canvas.FillCircle(c, 40, art::Paint::Linear({0, 8}, {0, 88}, art::palette::kGoldLight, art::palette::kGoldDark));
        const std::array<art::Vec2, 3> tick{art::Vec2{30, 50}, {44, 63}, {68, 34}};
        canvas.Polyline(tick, 10, art::palette::kWhite);
    } else {
        canvas.FillCircle(c, 40, art::palette::kTwilight);
        canvas.StrokeCircle(c, 34, 6, art::palette::kButtonGrey);
    }
    art::AddDropShadow(img, 0, 3, 3, art::palette::kShadow);
    return img;
}

engine::Image DrawRays() {
    constexpr int kSize = 512;
    engine::Image img(kSize, kSize);
    art::Canvas canvas(img);
    const art::Vec2 c{256, 256};
    // Twelve rays, each 16 degrees wide with a gap of 14 degrees to the next, fade from 0.85
    // opacity at the centre to nothing at radius 256, so no hard edge shows at the picture's
    // border.
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 30.0f;
        const std::array<art::Vec2, 3> ray{c, Clockwise(c, 256, a - 8), Clockwise(c, 256, a + 8)};
        canvas.FillPolygon(ray, art::Paint::Radial(c, 256, art::Rgb(0xFFF3B0, 0.85f), art::Rgb(0xFFF3B0, 0.0f)));
    }
    return img;
}

// Points into the live player data, so it is fetched anew for each icon rather than kept; null
// means that there is no game manager.
const DataTexture* Icons() {
    GameManager* gm = GameManager::Instance();
    return gm ? &gm->PlayerDataManager().DataTexture : nullptr;
}

// `id` must hold a value: it is dereferenced unchecked, and ItemIcon tests each lookup before it
// calls this.
engine::Sprite FromList(std::optional<engine::TextureId> id) { return engine::Sprite::FromTexture(*id, 100); }

}  // namespace

engine::Sprite Wheel() {
    return Cached("rewards/wheel", kWheelSize, kWheelSize, [] { return DrawWheel(); });
}
engine::Sprite WheelPointer() {
    return Cached("rewards/wheel_pointer", 160, 200, [] { return DrawPointer(); });
}
engine::Sprite WheelHub() {
    return Cached("rewards/wheel_hub", 200, 200, [] { return DrawHub(); });
}

engine::Sprite Egg(int variant) {
    // The second remainder brings negative variants into range: -1 becomes 4, and 7 becomes 2.
    // Doing this before the name is built lets equal pictures share one texture. The lambda copies
    // `v` because it may run after this function has returned.
    const int v = ((variant % kEggVariants) + kEggVariants) % kEggVariants;
    return Cached("rewards/egg" + std::to_string(v), kEggWidth, kEggHeight, [v] { return DrawEgg(v); });
}

engine::Sprite EggCrack() {
    return Cached("rewards/egg_crack", kEggWidth, kEggHeight, [] { return DrawCrack(); });
}

engine::Sprite TrackNode(bool passed) {
    return Cached(passed ? "rewards/node_passed" : "rewards/node", 96, 96, [passed] { return DrawNode(passed); });
}

engine::Sprite Rays() {
    return Cached("rewards/rays", 512, 512, [] { return DrawRays(); });
}

// A registered icon wins, and the art drawn in code stands in when the lookup is empty. A type
// outside the four cases ends at the coin icon.
engine::Sprite ItemIcon(TypeEquipment type, int id) {
    const DataTexture* icons = Icons();
    switch (type) {
        case TypeEquipment::FLAG:
            if (icons && icons->GetIconFace(id)) return FromList(icons->GetIconFace(id));
            // Ids below 1 take face 1.
            return ui_art::Sprite(art::FaceKey(std::max(1, id), 160));
        case TypeEquipment::SKIN:
            if (icons && icons->GetIconSkin(id)) return FromList(icons->GetIconSkin(id));
            return lobby_art::SkinIcon(id);
        case TypeEquipment::CUSTOMIZE: {
            if (icons && icons->GetIconPet(id)) return FromList(icons->GetIconPet(id));
            // Maps the id onto six pets, negative ids included: 7 gives 1 and -1 gives 5.
            const auto kind = static_cast<art::PetKind>(((id % 6) + 6) % 6);
            return ui_art::Sprite("pet:" + std::string(art::PetName(kind)) + ":160");
        }
        case TypeEquipment::MASK: {
            if (icons && icons->GetIconMask(id)) return FromList(icons->GetIconMask(id));
            // The same for eight masks: 9 gives 1 and -1 gives 7.
            const auto kind = static_cast<art::MaskKind>(((id % 8) + 8) % 8);
            return ui_art::Sprite("mask:" + std::string(art::MaskName(kind)) + ":160");
        }
    }
    return CoinIcon();
}

engine::Sprite CoinIcon() {
    if (const DataTexture* icons = Icons(); icons && icons->IconCoin)
        return engine::Sprite::FromTexture(icons->IconCoin, 100);
    return ui_art::Sprite("coin:160");
}

engine::Sprite CoinIconLuckyWheel() {
    if (const DataTexture* icons = Icons(); icons && icons->IconCoinLuckyWheel)
        return engine::Sprite::FromTexture(icons->IconCoinLuckyWheel, 100);
    return ui_art::Sprite("icon:coin:128");
}

}  // namespace game::rewards_art
