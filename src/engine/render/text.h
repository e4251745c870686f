#pragma once
// Turning text into pictures. The platform supplies a TextRasterizer (a TrueType font); without
// one (headless runs) a built-in estimate gives sizes and an empty texture, so layout still works.

#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/render/texture.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float fontSize = 32;  // pixels
    bool bold = false;
    TextAlign align = TextAlign::Left;
    float maxWidth = 0;  // pixels; wraps at word boundaries when > 0
    float lineSpacing = 1.0f;
    bool operator==(const TextStyle&) const = default;
};

// A stretch of text in one colour (rich text splits at its <color=#RRGGBB> tags).
struct TextRun {
    std::string text;
    Color color = Color::White();
    bool operator==(const TextRun&) const = default;
};

struct TextRaster {
    TextureId texture;  // glyphs in their colours on transparent; white-tinted when drawn
    float width = 0;    // pixels
    float height = 0;
};

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // The caller owns the returned texture (Textures::Remove when the text changes).
    virtual TextRaster Rasterize(const std::vector<TextRun>& runs, const TextStyle& style) = 0;
    // The same, drawn over `reuse` (a texture an earlier call gave the caller, or none): a
    // rasterizer that can keeps its id and pixel buffer, so a text that changes every second
    // makes no new texture; whatever it does not return is removed. The default removes it and
    // rasterizes anew.
    virtual TextRaster RasterizeOver(TextureId reuse, const std::vector<TextRun>& runs, const TextStyle& style) {
        if (reuse) Textures::Remove(reuse);
        return Rasterize(runs, style);
    }
    virtual Vec2 Measure(const std::vector<TextRun>& runs, const TextStyle& style) = 0;
};

// The rasterizer in use; never null (falls back to the size estimate).
TextRasterizer& Text();
void SetTextRasterizer(TextRasterizer* rasterizer);

}  // namespace engine
