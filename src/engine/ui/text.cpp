/*
 * Turns a label's string into a cached picture and draws that picture as a quad. Populate compares
 * the label's fields with the key fields of the last raster; on a difference it stores new keys
 * and calls Rasterize, which builds colour runs, settles the size and draws them into a texture.
 * Position, fading and the caret are worked out on each Populate from the cached picture, so
 * changing them needs no new raster. The label releases its texture through ReleaseRaster.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/text_format.h"

namespace engine::ui {
namespace {
TextAlign HorizontalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperCenter:
        case TextAnchor::MiddleCenter:
        case TextAnchor::LowerCenter: return TextAlign::Center;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: return TextAlign::Right;
        default: return TextAlign::Left;
    }
}
int VerticalOf(TextAnchor a) {  // 0 top, 1 middle, 2 bottom
    // Relies on TextAnchor listing three anchors per row, top row first: LowerCenter is 7, and 7 /
    // 3 = 2, the bottom. Reordering the enum breaks this.
    return static_cast<int>(a) / 3;
}
}  // namespace

void Text::BuildRuns(std::vector<TextRun>& out) const {
    // Alpha stays 1 in the picture; Populate applies color.a when drawing, so a fade reuses the
    // same raster.
    Color base{color.r, color.g, color.b, 1};
    if (richText) {
        ParseRichText(text, base, out);
    } else {
        // Over the run already there: an unchanged length reuses its storage.
        if (text.empty()) {
            out.clear();
        } else {
            out.resize(1);
            out[0].text.assign(text);
            out[0].color = base;
        }
    }
}

TextStyle Text::StyleAt(float size, float scale, float rectWidth) const {
    TextStyle s;
    s.fontSize = std::max(1.0f, size) * scale;
    s.bold = bold;
    s.align = HorizontalOf(alignment);
    // Zero stands for no wrapping. The width is scaled along with the font size, so both are in
    // raster pixels.
    s.maxWidth = wrap && rectWidth > 0 ? rectWidth * scale : 0;
    s.lineSpacing = lineSpacing;
    return s;
}

Vec2 Text::PreferredSize(float maxWidth) const {
    std::vector<TextRun> runs;
    BuildRuns(runs);
    TextStyle s = StyleAt(fontSize, 1, 0);
    // The caller's width alone decides wrapping here; the `wrap` field is not consulted.
    s.maxWidth = maxWidth > 0 ? maxWidth : 0;
    return ::engine::Text().Measure(runs, s);
}

void Text::ReleaseRaster() {
    if (raster_.texture) Textures::Remove(raster_.texture);
    // Clearing the handle makes a second call harmless, which matters because both OnDestroy and
    // the destructor come here.
    raster_ = {};
}

void Text::Rasterize(const Rect& rect, float scale) {
    BuildRuns(runs_);
    TextRasterizer& rasterizer = ::engine::Text();
    float size = fontSize;
    if (bestFit && !runs_.empty()) {
        // The largest whole size from minFontSize to fontSize whose text fits the rectangle.
        int lo = static_cast<int>(std::floor(std::max(1.0f, std::min(minFontSize, fontSize))));
        int hi = static_cast<int>(std::floor(std::max(1.0f, fontSize)));
        auto fits = [&](int px) {
            Vec2 m = rasterizer.Measure(runs_, StyleAt(static_cast<float>(px), scale, rect.width));
            // The half pixel of slack keeps rounding in the measured size from rejecting a text
            // that just fits.
            return m.x <= rect.width * scale + 0.5f && m.y <= rect.height * scale + 0.5f;
        };
        // When the largest size fits, `size` keeps the exact fontSize, fraction included; the
        // search below yields whole sizes.
        if (!fits(hi)) {
            while (lo < hi) {
                // Rounding up makes the loop end: with lo = 10 and hi = 11, mid is 11, so either
                // lo rises or hi falls. Rounding down would give 10 and, if that fits, leave lo at
                // 10 forever.
                int mid = (lo + hi + 1) / 2;
                if (fits(mid))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            // If no size fits, lo is still the minimum, and the text is drawn at that size though
            // it overflows.
            size = static_cast<float>(lo);
        }
    }
    fitted_ = size;
    if (runs_.empty())
        ReleaseRaster();
    else  // over the last picture: its texture is kept where the rasterizer can
        raster_ = rasterizer.RasterizeOver(raster_.texture, runs_, StyleAt(size, scale, rect.width));
    rasterScale_ = scale;
    ++rasterCount_;
}

void Text::Populate(UIMesh& mesh) {
    const Rect& rect = mesh.rect;
    float scale = mesh.pixelScale > 0 ? mesh.pixelScale : 1;
    bool dependsOnWidth = wrap || bestFit;
    // Width counts only when wrapping or fitting, and height only when fitting, so resizing a
    // plain label just moves its picture. Alpha is left out on purpose of the colour test. A new
    // field that affects the picture needs a key here and a copy below.
    bool changed = !cached_ || keyText_ != text || keyFontSize_ != fontSize || keyBold_ != bold ||
                   keyAlign_ != alignment || keyRich_ != richText || keyWrap_ != wrap || keyFit_ != bestFit ||
                   keyMinFont_ != minFontSize || keyLineSpacing_ != lineSpacing || keyScale_ != scale ||
                   keyColor_.r != color.r || keyColor_.g != color.g || keyColor_.b != color.b ||
                   (dependsOnWidth && keyWidth_ != rect.width) || (bestFit && keyHeight_ != rect.height);
    if (changed) {
        cached_ = true;
        keyText_ = text;
        keyFontSize_ = fontSize;
        keyBold_ = bold;
        keyAlign_ = alignment;
        keyRich_ = richText;
        keyWrap_ = wrap;
        keyFit_ = bestFit;
        keyMinFont_ = minFontSize;
        keyLineSpacing_ = lineSpacing;
        keyScale_ = scale;
        keyColor_ = color;
        keyWidth_ = rect.width;
        keyHeight_ = rect.height;
        Rasterize(rect, scale);
    }

    Color t = tint();
    float alpha = color.a * t.a;
    // Back from raster pixels to reference pixels, the unit of rect: a picture 300 wide made at
    // scale 1.5 takes up 200.
    float w = raster_.width / rasterScale_, h = raster_.height / rasterScale_;
    int horizontal = static_cast<int>(HorizontalOf(alignment));
    float x = rect.x + (horizontal == 0 ? 0 : horizontal == 1 ? (rect.width - w) * 0.5f : rect.width - w);
    int vertical = VerticalOf(alignment);
    float y = rect.y + (vertical == 0 ? 0 : vertical == 1 ? (rect.height - h) * 0.5f : rect.height - h);

    if (raster_.texture && alpha > 0 && w > 0 && h > 0) {
        Color tintColor{t.r, t.g, t.b, alpha};
        const Affine2& m = mesh.toWindow;
        // True when one raster pixel covers one window pixel, with no rotation or extra scaling;
        // anything else goes through the transformed quad below.
        if (m.AxisAligned() && std::fabs(m.a - rasterScale_) < 1e-3f && std::fabs(m.d - rasterScale_) < 1e-3f) {
            // Unscaled: put every texel on a window pixel so the glyphs stay sharp.
            Vec2 p = mesh.ToWindow({x, y});
            p = {std::round(p.x), std::round(p.y)};
            const Vec2 corners[4] = {
                p, {p.x + raster_.width, p.y}, {p.x + raster_.width, p.y + raster_.height}, {p.x, p.y + raster_.height}};
            // These corners are already in window pixels, so the quad goes straight to the list
            // and skips the toWindow transform that mesh.Quad is given local coordinates for.
            mesh.list->AddQuad(raster_.texture, corners, {0, 0}, {1, 1}, mesh.Pack(tintColor), BlendMode::Alpha,
                               mesh.clip);
        } else {
            mesh.Quad(raster_.texture, {x, y, w, h}, {0, 0}, {1, 1}, tintColor);
        }
    }
    if (caretVisible_) {
        float lineHeight = fitted_ * 1.2f * lineSpacing;
        float caretX = text.empty() ? x : x + w;
        // Places the caret on the last line of the picture: with h = 96 and a line height of 38.4
        // it starts 57.6 below y. The max keeps it from rising above a picture shorter than one
        // line.
        float caretY = text.empty() ? y : y + std::max(0.0f, h - lineHeight);
        // An empty text has no picture height to align by, so the caret's own line height is
        // centred, or set on the bottom edge below.
        if (text.empty() && vertical == 1) caretY = rect.y + (rect.height - lineHeight) * 0.5f;
        if (text.empty() && vertical == 2) caretY = rect.yMax() - lineHeight;
        // At least two window pixels wide: at scale 0.5 that is 4 reference pixels, more than the
        // 1.92 a size of 32 would give.
        float caretW = std::max(2.0f / scale, fitted_ * 0.06f);
        mesh.Quad(TextureId{}, {caretX, caretY, caretW, lineHeight}, {0, 0}, {1, 1}, caretColor_);
    }
}

void Text::OnDestroy() { ReleaseRaster(); }

Text::~Text() { ReleaseRaster(); }

}  // namespace engine::ui
