/*
 * Supplies the lobby's pictures and its two kinds of button. Most pictures are drawn in code: a
 * public function asks the cache for a name, and the drawing routine behind that name runs only
 * when the picture is first shown. The key and skin icons look in the player data first and fall
 * back to generated art, so they also work without a game manager. The button builders put
 * together an image, its decorations and the Button component, and leave the click handler to the
 * caller.
 */
#include "game/ui/lobby/lobby_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "content/art/art_cache.h"
#include "content/art/canvas.h"
#include "content/art/effects.h"
#include "content/art/items.h"
#include "content/art/skins.h"
#include "engine/render/texture.h"
#include "game/core/game_manager.h"
#include "game/data/player_data_manager.h"
#include "game/hud/ui_art.h"

namespace game::lobby_art {

namespace {

namespace art = content::art;

// The sprite registered under `name`: a `size`-pixel square picture `draw` makes when first shown.
engine::Sprite Cached(const std::string& name, int size, engine::Textures::MakeImage draw) {
    // The name alone decides what is reused, so two different pictures must never share one. The
    // size is promised before anything is drawn, hence the shared constants: each drawing routine
    // must return an image of exactly the size given here.
    if (engine::TextureId known = engine::Textures::Find(name)) return engine::Sprite::FromTexture(known, 100);
    return engine::Sprite::Deferred(name, size, size, std::move(draw), 100);
}

constexpr int kRotationSize = 96;
constexpr int kStopwatchSize = 256;
constexpr int kMissingKeySize = 96;
constexpr int kBoosterIconSize = 128;

engine::Image DrawRotation(bool landscape) {
    constexpr int kSize = kRotationSize;
    engine::Image img(kSize, kSize);
    art::Canvas canvas(img);
    // Drawn on a 128-pixel grid.
    canvas.Scale(kSize / 128.0f);
    const art::Vec2 centre{64, 64};
    // The phone.
    const float halfW = landscape ? 34.0f : 22.0f;
    // The two half extents swap, so the same phone lies down or stands up.
    const float halfH = landscape ? 22.0f : 34.0f;
    const art::Rect body = art::Rect::FromCentre(centre, halfW, halfH);
    canvas.FillRoundedRect(body, 8, art::palette::kWhite);
    canvas.FillRoundedRect(body.Inset(6), 3, art::palette::kSky);
    // The turning arrow round it: an open arc with a head at its end.
    const float radius = 52;
    // The arc runs from 1.15 pi to 2.75 pi, a sweep of 1.6 pi or 288 degrees, which leaves a gap
    // of 72 degrees in front of the arrowhead.
    const float a0 = std::numbers::pi_v<float> * 1.15f;
    const float a1 = std::numbers::pi_v<float> * 2.75f;
    canvas.StrokeArc(centre, radius, a0, a1, 9, art::palette::kWhite);
    const art::Vec2 tip = art::Polar(centre, radius, a1);
    // The tangent of the circle at the arc's end, in the direction of growing angle; the vector
    // below it points outward along the radius. Together they turn the head with the arc, so
    // changing the end angle needs no new head coordinates.
    const art::Vec2 along{-std::sin(a1), std::cos(a1)};
    const art::Vec2 across{std::cos(a1), std::sin(a1)};
    // The point lies 14 ahead of the arc's end and the base 4 behind it, 28 wide, so the base
    // overlaps the 9-wide stroke and no seam shows.
    const std::array<art::Vec2, 3> head{tip + along * 14.0f, tip + across * 14.0f - along * 4.0f,
                                        tip - across * 14.0f - along * 4.0f};
    canvas.FillPolygon(head, art::palette::kWhite);
    art::AddDropShadow(img, 0, 3, 3, art::Rgb(0x000000, 0.45f));
    return img;
}

engine::Image DrawStopwatch() {
    constexpr int kSize = kStopwatchSize;
    engine::Image img(kSize, kSize);
    art::Canvas canvas(img);
    // The centre sits 12 below the middle of the 256-pixel square to leave room for the crown
    // above the case.
    const art::Vec2 centre{128, 140};
    // Crown and side button.
    canvas.FillRoundedRect(art::Rect::FromCentre({128, 30}, 26, 16), 6, art::palette::kGoldDark);
    canvas.FillRoundedRect(art::Rect::FromCentre({128, 46}, 12, 14), 4, art::palette::kGoldDark);
    // The side button is drawn round its own origin, so the 45-degree turn pivots on its centre
    // and its long side points at the watch. Restore must come before the case is drawn, or the
    // case would be moved and turned too.
    canvas.Save();
    canvas.Translate(205, 62);
    canvas.Rotate(std::numbers::pi_v<float> * 0.25f);
    canvas.FillRoundedRect(art::Rect::FromCentre({0, 0}, 14, 20), 5, art::palette::kGoldDark);
    canvas.Restore();
    // Case and face.
    canvas.FillCircle(centre, 100, art::Paint::Linear({0, 40}, {0, 240}, art::palette::kGoldLight, art::palette::kGold));
    // The case, filled after the crown and the button, covers their inner ends; this smaller disc
    // then leaves a gold rim 20 wide.
    canvas.FillCircle(centre, 80, art::palette::kCream);
    for (int i = 0; i < 12; ++i) {
        const float a = std::numbers::pi_v<float> * 2 * static_cast<float>(i) / 12;
        // Twelve marks stand 30 degrees apart; every third one starts further in and is thicker,
        // giving the four quarter marks.
        const float inner = i % 3 == 0 ? 58.0f : 66.0f;
        canvas.Line(art::Polar(centre, inner, a), art::Polar(centre, 72, a), i % 3 == 0 ? 7.0f : 4.0f,
                    art::palette::kNavy);
    }
    // A red slice of time gone, then the hands.
    canvas.SetAlpha(0.85f);
    // One point for the centre and 13 along the rim. The 12 steps between them cover 0.6 pi, so
    // each is 9 degrees and the slice 108, starting straight up.
    std::array<art::Vec2, 14> slice{};
    slice[0] = centre;
    for (int i = 0; i < 13; ++i)
        slice[static_cast<std::size_t>(i) + 1] =
            art::Polar(centre, 52, -std::numbers::pi_v<float> * 0.5f + std::numbers::pi_v<float> * 0.6f * i / 12.0f);
    canvas.FillPolygon(slice, art::palette::kCherry);
    // Back to full opacity, or the hands and the hub would be see-through like the slice.
    canvas.SetAlpha(1);
    // The two hands lie on the slice's edges, at -0.5 pi and 0.1 pi; a change to the slice's
    // angles must be made here as well.
    canvas.Line(centre, art::Polar(centre, 56, -std::numbers::pi_v<float> * 0.5f), 8, art::palette::kNavy);
    canvas.Line(centre, art::Polar(centre, 40, std::numbers::pi_v<float> * 0.1f), 8, art::palette::kNavy);
    canvas.FillCircle(centre, 10, art::palette::kNavy);
    art::AddDropShadow(img, 0, 6, 5, art::palette::kShadow);
    return img;
}

engine::Image DrawMissingKey() {
    // Starts from the same picture that KeyIcon falls back to for a collected key, so both have
    // one outline.
    engine::Image img = art::MakeArt("key:" + std::to_string(kMissingKeySize));
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // The colour is replaced outright while the alpha is only scaled: a solid 255 becomes
            // 114, an empty 0 stays 0, and the soft edge pixels keep their share of the alpha.
            std::uint8_t* p = img.Pixel(x, y);
            p[0] = 0x8A;
            p[1] = 0x86;
            p[2] = 0xB8;
            p[3] = static_cast<std::uint8_t>(p[3] * 0.45f);
        }
    return img;
}

// The pointer leads into the game manager's player data, so callers use it at once and do not keep
// it. It is null when there is no game manager.
const DataTexture* Icons() {
    GameManager* gm = GameManager::Instance();
    return gm ? &gm->PlayerDataManager().DataTexture : nullptr;
}

// The Longer start booster: a worm in a lazy S on a purple disc, its body stretched by a gold
// double arrow. Drawn on a 128-pixel grid.
engine::Image DrawLonger() {
    constexpr int kSize = kBoosterIconSize;
    engine::Image img(kSize, kSize);
    art::Canvas canvas(img);
    // The scale is 1 at the present size; it keeps the grid coordinates valid if kBoosterIconSize
    // changes.
    canvas.Scale(kSize / 128.0f);
    const art::Vec2 centre{64, 64};
    canvas.FillCircle(centre, 60, art::Rgb(0x3A1F78));
    canvas.FillCircle(centre, 56, art::Paint::Linear({0, 8}, {0, 120}, art::Rgb(0xA36BFF), art::Rgb(0x6A3BD6)));
    canvas.FillEllipse({64, 38}, {38, 18}, art::WithAlpha(art::palette::kWhite, 0.18f));

    // The body: an outlined capsule chain along an S, a skin's two colours in bands.
    const art::Skin& skin = art::SkinAt(12);
    // Nine points at t = 0, 1/8 and so on up to 1. x runs from 22 to 106 while y makes one full
    // sine wave round 70: the third point is (43, 82) and the seventh (85, 58).
    std::array<art::Vec2, 9> path{};
    for (std::size_t i = 0; i < path.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(path.size() - 1);
        path[i] = {22 + 84 * t, 70 + 12 * std::sin(t * std::numbers::pi_v<float> * 2.0f)};
    }
    // The same path is stroked twice, 26 wide and then 20, which leaves an outline of 3 on each
    // side.
    canvas.Polyline(path, 26, art::OutlineOf(skin.primary));
    canvas.Polyline(path, 20, skin.primary);
    // Points 1, 3, 5 and 7 get a dot; the bounds keep the tail's end and the point under the head
    // plain.
    for (std::size_t i = 1; i + 1 < path.size(); i += 2) canvas.FillCircle(path[i], 6.5f, skin.secondary);
    // The shine stops one point early, because the head covers the last one.
    canvas.Polyline(std::span(path).subspan(0, 8), 5, art::WithAlpha(art::palette::kWhite, 0.35f));
    // The head at the front with its eyes.
    const art::Vec2 head = path.back() + art::Vec2{2, -2};
    canvas.FillCircle(head, 17, art::OutlineOf(skin.primary));
    canvas.FillCircle(head, 14,
                      art::Paint::Linear(head - art::Vec2{0, 14}, head + art::Vec2{0, 14},
                                         art::Lighten(skin.primary, 0.2f), skin.primary));
    // One eye on each side of the head's axis, with the pupil 1.5 further forward than the white,
    // so the worm looks where it is heading.
    for (float dy : {-6.0f, 6.0f}) {
        canvas.FillCircle(head + art::Vec2{4, dy}, 5.5f, art::palette::kWhite);
        canvas.FillCircle(head + art::Vec2{5.5f, dy}, 3, art::palette::kInk);
    }
    // Stretch marks: a gold double arrow over the worm.
    const art::Color gold = art::Rgb(0xFFC83D);
    const art::Color ink = art::Rgb(0x6B3A00);
    // The ink goes under the gold, 9 wide against 5, for an edge of 2 on both sides.
    canvas.Line({34, 30}, {94, 30}, 9, ink);
    canvas.Line({34, 30}, {94, 30}, 5, gold);
    // The sign mirrors one triangle. For +1, x is 102, the point is at 110 and the base at 96; for
    // -1 they are at 18 and 32.
    for (float dir : {-1.0f, 1.0f}) {
        const float x = 64 + dir * 38;
        const std::array<art::Vec2, 3> tip{art::Vec2{x + dir * 8, 30}, art::Vec2{x - dir * 6, 19},
                                           art::Vec2{x - dir * 6, 41}};
        canvas.StrokePolygon(tip, 3, ink);
        canvas.FillPolygon(tip, gold);
    }
    art::AddDropShadow(img, 0, 3, 3, art::Rgb(0x000000, 0.4f));
    return img;
}

// The Invincibility start booster: a worm's head inside its glowing shield bubble on a blue disc.
engine::Image DrawInvincible() {
    constexpr int kSize = kBoosterIconSize;
    engine::Image img(kSize, kSize);
    art::Canvas canvas(img);
    // This picture is laid out in fractions of its size instead of grid units, so it needs no
    // canvas scale.
    const float s = static_cast<float>(kSize);
    const art::Vec2 centre{s * 0.5f, s * 0.5f};
    canvas.FillCircle(centre, s * 0.47f, art::Rgb(0x123A7A));
    canvas.FillCircle(centre, s * 0.44f,
                      art::Paint::Linear({0, s * 0.06f}, {0, s * 0.94f}, art::Rgb(0x59B8FF), art::Rgb(0x1F6FD6)));
    // The head is made at the full 128 pixels and shrunk into a box about 69 wide. The shield is
    // drawn after it and larger, about 115 wide, so the bubble lies over the head.
    const engine::Image head = art::WormHead(7, kSize);
    const float half = s * 0.27f;
    canvas.DrawImageScaled(head, art::Rect::FromCentre(centre, half, half));
    const engine::Image shield = art::ShieldRing(kSize);
    canvas.DrawImageScaled(shield, art::Rect::FromCentre(centre, s * 0.45f, s * 0.45f));
    art::AddDropShadow(img, 0, 3, 3, art::Rgb(0x000000, 0.4f));
    return img;
}

}  // namespace

engine::Sprite RotationIcon(bool landscape) {
    // Each orientation has its own name, since Cached would otherwise hand out whichever was made
    // first. The flag is captured by value because the drawing runs after this function has
    // returned.
    return Cached(landscape ? "lobby/rotate_landscape" : "lobby/rotate_portrait", kRotationSize,
                  [=] { return DrawRotation(landscape); });
}

engine::Sprite StopwatchIcon() { return Cached("lobby/stopwatch", kStopwatchSize, DrawStopwatch); }

engine::Sprite LongerBoosterIcon() { return Cached("lobby/booster_longer", kBoosterIconSize, DrawLonger); }

engine::Sprite InvincibleBoosterIcon() { return Cached("lobby/booster_invincible", kBoosterIconSize, DrawInvincible); }

engine::Sprite KeyIcon(bool collected) {
    // The player data's icon wins; the generated pictures below are reached when there is no game
    // manager or the list gives no icon.
    if (const DataTexture* icons = Icons())
        if (std::optional<engine::TextureId> id = icons->GetIconKey(collected))
            return engine::Sprite::FromTexture(*id, 100);
    if (collected) return ui_art::Sprite("key:96");
    return Cached("lobby/key_missing", kMissingKeySize, DrawMissingKey);
}

engine::Sprite SkinIcon(int id) {
    if (const DataTexture* icons = Icons())
        if (std::optional<engine::TextureId> icon = icons->GetIconSkin(id))
            return engine::Sprite::FromTexture(*icon, 100);
    // An id outside the generated skins still gets a head: -1 shows skin 0 and one past the end
    // shows the last skin.
    const int skin = std::clamp(id, 0, art::kSkinCount - 1);
    return ui_art::Sprite(art::HeadKey(skin, 128));
}

engine::ui::Button* RoundIconButton(engine::World& world, engine::Transform* parent, std::string name,
                                    engine::Vec2 anchor, engine::Vec2 offset, float size, std::string_view colour,
                                    std::string_view iconKey, std::string_view caption) {
    using namespace ui_art;
    engine::ui::RectTransform* rect = Element(world, parent, std::move(name), anchor, offset, {size, size});
    AddImage(rect, Sprite("roundbutton:" + std::string(colour) + ":128"));
    // BuildUiMainLobby finds this child by the name "Icon", so renaming it here breaks the swap of
    // the rotation picture. It ignores taps, so they land on the round image that carries the
    // button, and sits a little above the middle.
    auto* icon = Element(world, &rect->transform(), "Icon", {0.5f, 0.45f}, {0, 0}, {size * 0.62f, size * 0.62f});
    AddImage(icon, Sprite(iconKey))->raycastTarget = false;
    if (!caption.empty()) {
        // On a dark pill, so it reads over any arena.
        auto* label = Element(world, &rect->transform(), "Caption", {0.5f, 1}, {0, 50}, {size + 60, 52});
        AddImage(label, PanelSprite("dark", static_cast<int>(size) + 60, 52, 16), engine::Color{1, 1, 1, 0.8f}, true)
            ->raycastTarget = false;
        AddText(Fill(world, &label->transform(), "Text"), std::string(caption), 32, kCream);
    }
    return rect->gameObject()->AddComponent<engine::ui::Button>();
}

engine::ui::Button* LabelButton(engine::World& world, engine::Transform* parent, std::string name, engine::Vec2 anchor,
                                engine::Vec2 offset, engine::Vec2 size, std::string_view colour, std::string label,
                                float fontSize) {
    using namespace ui_art;
    engine::ui::RectTransform* rect = Element(world, parent, std::move(name), anchor, offset, size);
    // The picture is requested in whole pixels, so fractions of the size are cut off.
    AddImage(rect, ButtonSprite(colour, static_cast<int>(size.x), static_cast<int>(size.y)), engine::Color::White(),
             true);
    // The label box is 40 narrower and 30 lower than the button, which keeps the text off the
    // border.
    AddText(Element(world, &rect->transform(), "Label", {0.5f, 0.45f}, {0, 0}, {size.x - 40, size.y - 30}),
            std::move(label), fontSize);
    return rect->gameObject()->AddComponent<engine::ui::Button>();
}

}  // namespace game::lobby_art
