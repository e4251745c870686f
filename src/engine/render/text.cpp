/*
 * Keeps one process-wide choice of text backend, with a fallback that works by arithmetic alone.
 * Text() chooses on each call, so a newly set rasterizer takes effect at once and setting null
 * brings the estimate back. The pointer is not owned here, so the rasterizer must outlive its use.
 */
#include "engine/render/text.h"

#include <algorithm>

namespace engine {
namespace {

// Estimates sizes from the average glyph width of a sans font; draws nothing.
class EstimatingRasterizer final : public TextRasterizer {
public:
    TextRaster Rasterize(const std::vector<TextRun>& runs, const TextStyle& style) override {
        Vec2 size = Measure(runs, style);
        return {TextureId{}, size.x, size.y};
    }
    Vec2 Measure(const std::vector<TextRun>& runs, const TextStyle& style) override {
        float glyph = style.fontSize * 0.55f;
        float lineWidth = 0, widest = 0;
        int lines = 1;
        for (const TextRun& run : runs)
            for (unsigned char ch : run.text) {
                if ((ch & 0xC0) == 0x80) continue;  // UTF-8 continuation byte
                // Breaks between any two characters, not at words: at font size 20 a glyph counts
                // as 11 pixels, so a maxWidth of 30 fits two per line.
                if (ch == '\n' || (style.maxWidth > 0 && lineWidth + glyph > style.maxWidth)) {
                    widest = std::max(widest, lineWidth);
                    lineWidth = 0;
                    ++lines;
                    if (ch == '\n') continue;
                }
                lineWidth += glyph;
            }
        widest = std::max(widest, lineWidth);
        return {widest, lines * style.fontSize * 1.2f * style.lineSpacing};
    }
};

EstimatingRasterizer g_estimate;
TextRasterizer* g_rasterizer = nullptr;

}  // namespace

TextRasterizer& Text() { return g_rasterizer ? *g_rasterizer : g_estimate; }
void SetTextRasterizer(TextRasterizer* rasterizer) { g_rasterizer = rasterizer; }

}  // namespace engine
