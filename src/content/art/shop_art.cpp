/*
 * Paints the wardrobe shop's pictures in memory. Each public function raises its sizes to a floor,
 * creates a new image, draws on it through a Canvas and returns it, and no state is shared between
 * calls. SkinIcon and MaskIcon compose pictures made by WormSegment, WormHead and Mask, while the
 * others build theirs from plain shapes and gradients. Measurements are mostly fractions of the
 * image size, so a picture keeps its proportions when scaled. Drawing runs back to front, so the
 * order of calls decides what covers what, and a drop shadow, where there is one, goes on last.
 */
#include "content/art/shop_art.h"

#include <algorithm>
#include <cmath>

#include "content/art/canvas.h"
#include "content/art/color.h"
#include "content/art/effects.h"
#include "content/art/skins.h"
#include "content/art/wardrobe.h"

namespace content::art {

namespace {

// Unlike CheckSize, this raises a small value without logging and sets no upper limit. It also
// keeps integer divisions such as size / 40 from giving zero on small pictures.
int AtLeast(int v, int lo) { return std::max(v, lo); }

}  // namespace

engine::Image SkinIcon(int skinId, int size) {
    size = AtLeast(size, 16);
    engine::Image out(size, size);
    Canvas c(out);
    const float s = static_cast<float>(size);
    const Vec2 centre{s * 0.5f, s * 0.54f};
    const float radius = s * 0.27f;
    // The floor of 8 matches WormSegment's own minimum, so a tiny icon doesn't trigger its size
    // warning: at size 16 the product is 4 and 8 is used.
    const int segSize = AtLeast(static_cast<int>(s * 0.3f), 8);
    const engine::Image seg = WormSegment(skinId, segSize);
    // The body runs from the tail (lower right) round the left to the neck (upper right); drawn
    // tail first so every segment overlaps the one behind it.
    constexpr int kSegments = 11;
    // One segment picture serves the whole body. Neighbours are 0.145π apart on the ring, about
    // 0.12 of the icon size, while even the tail segment is about 0.22 wide, so the body has no
    // gaps. Fewer segments or a larger radius would open them.
    for (int i = 0; i < kSegments; ++i) {
        const float t = static_cast<float>(i) / (kSegments - 1);
        const float angle = kPi * (0.3f + 1.45f * (1 - t));  // from 0.3π+1.45π round to 0.3π
        const float shrink = 0.72f + 0.28f * t;              // the tail tapers
        // The angle is negated because y grows downwards. At i = 0 it is 1.75π, which lands at the
        // lower right, and at i = 10 it is 0.3π, the upper right.
        const Vec2 p = Polar(centre, radius, -angle);
        const float half = static_cast<float>(segSize) * 0.5f * shrink;
        c.DrawImageScaled(seg, Rect::FromCentre(p, half, half));
    }
    const int headSize = AtLeast(static_cast<int>(s * 0.46f), 12);
    engine::Image head = WormHead(skinId, headSize);
    // This is the same point as the last segment's centre (t = 1), so the 0.3π here and in the
    // loop must change together or the head comes off the body.
    const Vec2 neck = Polar(centre, radius, -kPi * 0.3f);
    const float hh = static_cast<float>(headSize) * 0.5f;
    c.DrawImageScaled(head, Rect::FromCentre({neck.x + s * 0.02f, neck.y - s * 0.08f}, hh, hh));
    AddDropShadow(out, 0, s * 0.025f, AtLeast(size / 40, 1));
    return out;
}

engine::Image MaskIcon(int maskId, int size) {
    size = AtLeast(size, 16);
    const int headSize = size * 9 / 10;
    // The plain head is always skin 1, whichever mask is shown.
    engine::Image head = WormHead(1, headSize);
    // Mask ids start at 1 but MaskKind starts at 0, hence the subtraction. Zero and ids out of
    // range leave the head bare, without a warning.
    if (maskId >= 1 && maskId <= kMaskCount) {
        // The mask is made at the head's exact size and laid on at 0, 0, so the two pictures line
        // up. This happens before the turn below, while both still face +x.
        const engine::Image mask = Mask(static_cast<MaskKind>(maskId - 1), headSize);
        Canvas hc(head);
        hc.DrawImage(mask, 0, 0);
    }
    // Heads face +x; the icon shows the face looking up at the player.
    head = RotateQuarterTurns(head, 3);
    engine::Image out(size, size);
    Canvas c(out);
    const int o = (size - headSize) / 2;
    c.DrawImage(head, o, o);
    AddDropShadow(out, 0, static_cast<float>(size) * 0.025f, AtLeast(size / 40, 1));
    return out;
}

engine::Image ItemTile(ItemTileState state, int size) {
    size = AtLeast(size, 24);
    engine::Image out(size, size);
    Canvas c(out);
    const float s = static_cast<float>(size);
    const float pad = s * 0.06f;
    // The bottom margin is larger than the others to leave room for the lip and the shadow. At
    // size 100 the tile spans 6 to 92.2 vertically and the lip reaches 95.2.
    const Rect tile{pad, pad, s - pad, s - pad * 1.3f};
    const float r = s * 0.16f;
    Color top, bottom, rim;
    switch (state) {
        case ItemTileState::Normal:
            top = Rgb(0xEDE9FF);
            bottom = Rgb(0xC9C1F2);
            rim = Rgb(0x8E84D6);
            break;
        case ItemTileState::Selected:
            top = Rgb(0xFFF3B0);
            bottom = palette::kGold;
            rim = palette::kGoldDark;
            break;
        case ItemTileState::Owned:
            top = Rgb(0xD9FBEA);
            bottom = Rgb(0x8FE3BC);
            rim = Rgb(0x2FA776);
            break;
    }
    // A darker lip under the tile, then the face with a top-lit gradient and a rim.
    c.FillRoundedRect(tile.Offset(0, s * 0.03f), r, Darken(rim, 0.25f));
    c.FillRoundedRect(tile, r, Paint::Linear({0, tile.y0}, {0, tile.y1}, top, bottom));
    c.StrokeRoundedRect(tile.Inset(s * 0.012f), r, s * (state == ItemTileState::Selected ? 0.045f : 0.025f), rim);
    // A soft spotlight behind where the icon sits.
    c.FillCircle(tile.Centre(), s * 0.3f,
                 Paint::Radial(tile.Centre(), s * 0.3f, Color{1, 1, 1, 0.55f}, Color{1, 1, 1, 0}));
    // Gloss along the top edge.
    c.FillRoundedRect(Rect{tile.x0 + s * 0.06f, tile.y0 + s * 0.04f, tile.x1 - s * 0.06f, tile.y0 + s * 0.16f},
                      s * 0.06f, Color{1, 1, 1, 0.35f});
    // Drawn after the gloss, because the badge overlaps the right end of that strip and would
    // otherwise be veiled by it.
    if (state == ItemTileState::Owned) {
        // A check badge in the top-right corner.
        const Vec2 b{tile.x1 - s * 0.12f, tile.y0 + s * 0.12f};
        c.FillCircle(b, s * 0.095f, Rgb(0x23A36B));
        c.StrokeCircle(b, s * 0.095f, s * 0.018f, palette::kWhite);
        // The tick's short stroke goes down to the right and its long one up. At size 100 its
        // farthest point is about 6 px from the centre, inside the badge's radius of 9.5.
        const Vec2 pts[] = {{b.x - s * 0.045f, b.y + s * 0.0f},
                            {b.x - s * 0.012f, b.y + s * 0.035f},
                            {b.x + s * 0.05f, b.y - s * 0.035f}};
        c.Polyline(pts, s * 0.024f, palette::kWhite);
    }
    if (state == ItemTileState::Selected) AddGlow(out, AtLeast(size / 16, 2), palette::kGoldLight, 0.9f);
    AddDropShadow(out, 0, s * 0.02f, AtLeast(size / 48, 1));
    return out;
}

engine::Image PageDot(bool current, int width, int height) {
    width = AtLeast(width, 8);
    height = AtLeast(height, 8);
    engine::Image out(width, height);
    Canvas c(out);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (current) {
        const Rect pill{1, 1, w - 1, h - 1};
        c.FillRoundedRect(pill, h * 0.5f, Paint::Linear({0, 0}, {0, h}, palette::kGoldLight, palette::kGold));
        c.StrokeRoundedRect(pill.Inset(0.5f), h * 0.5f, std::max(1.0f, h * 0.1f), palette::kGoldDark);
    } else {
        // The dim dot is sized by height alone, so a wider image only adds empty space at its
        // sides and both states can share one image size.
        const float r = h * 0.36f;
        c.FillCircle({w * 0.5f, h * 0.5f}, r, Color{1, 1, 1, 0.35f});
        c.StrokeCircle({w * 0.5f, h * 0.5f}, r, std::max(1.0f, h * 0.08f), Color{1, 1, 1, 0.55f});
    }
    return out;
}

engine::Image TabPlate(bool active, int width, int height) {
    width = AtLeast(width, 24);
    height = AtLeast(height, 24);
    engine::Image out(width, height);
    Canvas c(out);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float r = h * 0.26f;
    const Rect plate{w * 0.03f, h * 0.06f, w * 0.97f, h * 0.88f};
    if (active) {
        c.FillRoundedRect(plate.Offset(0, h * 0.06f), r, Rgb(0xC26A00));
        c.FillRoundedRect(plate, r, Paint::Linear({0, plate.y0}, {0, plate.y1}, Rgb(0xFFD25E), palette::kButtonOrange));
        c.FillRoundedRect(Rect{plate.x0 + r * 0.5f, plate.y0 + h * 0.06f, plate.x1 - r * 0.5f, plate.y0 + h * 0.3f},
                          r * 0.6f, Color{1, 1, 1, 0.35f});
    } else {
        // The shift equals the active plate's lip offset, so the inactive face lies just where
        // that lip would be. At height 50 the active face spans 3 to 44 and the sunk one 6 to 47.
        const Rect sunk = plate.Offset(0, h * 0.06f);
        c.FillRoundedRect(sunk, r, Paint::Linear({0, sunk.y0}, {0, sunk.y1}, Rgb(0x3A3E88), Rgb(0x2A2D6A)));
        c.StrokeRoundedRect(sunk.Inset(1), r, std::max(1.0f, h * 0.03f), Rgb(0x5A5FB8));
    }
    return out;
}

engine::Image PreviewStage(int width, int height) {
    width = AtLeast(width, 32);
    height = AtLeast(height, 32);
    engine::Image out(width, height);
    Canvas c(out);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float r = std::min(w, h) * 0.08f;
    const Rect box{0, 0, w, h};
    c.FillRoundedRect(box, r,
                      Paint::Linear({0, 0}, {0, h}, {{0, Rgb(0x3B3F9A)}, {0.65f, Rgb(0x272A6E)}, {1, Rgb(0x1C1E52)}}));
    // Light from above.
    c.Save();
    // The light ellipse is wider than the stage and reaches above it. Atop paints only where the
    // box already has colour, so the rounded corners stay transparent.
    c.SetBlend(Blend::Atop);
    c.FillEllipse({w * 0.5f, h * 0.2f}, {w * 0.55f, h * 0.55f},
                  Paint::Radial({w * 0.5f, h * 0.2f}, w * 0.55f, Color{0.75f, 0.8f, 1, 0.35f}, Color{0.75f, 0.8f, 1, 0}));
    c.Restore();
    // The floor the worm wriggles on.
    const Vec2 floor{w * 0.5f, h * 0.76f};
    // The gradient is round but the ellipse is flat, so the floor fades towards its left and right
    // tips while its top and bottom edges stay much nearer the centre's strength.
    c.FillEllipse(floor, {w * 0.4f, h * 0.1f},
                  Paint::Radial(floor, w * 0.4f, Color{0.55f, 0.6f, 1, 0.55f}, Color{0.35f, 0.4f, 0.9f, 0.1f}));
    c.StrokeRoundedRect(box.Inset(2), r, std::max(2.0f, w * 0.006f), Rgb(0x6D72D8));
    // Sparkles.
    const Vec2 stars[] = {{0.12f, 0.18f}, {0.86f, 0.14f}, {0.78f, 0.42f}, {0.2f, 0.5f}, {0.55f, 0.08f}};
    for (const Vec2& st : stars) {
        const Vec2 p{st.x * w, st.y * h};
        c.FillCircle(p, std::max(1.5f, w * 0.006f), Color{1, 1, 1, 0.7f});
    }
    return out;
}

}  // namespace content::art
