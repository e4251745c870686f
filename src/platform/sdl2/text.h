#pragma once
// Text with a TrueType font through SDL2_ttf: the engine::TextRasterizer the game uses in a
// window. Rich text arrives as runs of one colour each; the rasterizer lays them out together
// (word wrap at maxWidth, alignment per line, line spacing) and renders each run's glyphs in its
// colour onto one transparent picture, registered in engine::Textures.
//
// The font is found once at start (FindFontFiles): the path given on the command line or in a
// setting, then $WRIGGLE_FONT, then DejaVu Sans from Debian's fonts-dejavu-core, then whatever
// fontconfig names for "sans:bold". Without any, Create returns null after one warning and the
// engine's size estimate stays in use.

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/text.h"

namespace platform {

struct FontSearch {
    std::filesystem::path configured;  // --font FILE or a setting; empty: none given
    bool useEnvironment = true;        // look at $WRIGGLE_FONT
    std::filesystem::path systemFolder = "/usr/share/fonts/truetype/dejavu";
    std::filesystem::path gameFolder;  // DejaVu Sans installed with the game; empty: none
    bool askFontconfig = true;         // run fc-match as a last resort
};

struct FontFiles {
    std::filesystem::path regular;
    std::filesystem::path bold;
    bool synthesiseBold = false;  // one file for both weights: bold is emboldened by SDL_ttf
    std::string source;           // where it came from, for the log
};

// Walks the search order; logs a warning for a configured font that cannot be read and one
// when nothing is found at all.
std::optional<FontFiles> FindFontFiles(const FontSearch& search);

class TtfTextRasterizer final : public engine::TextRasterizer {
public:
    static std::unique_ptr<TtfTextRasterizer> Create(const FontSearch& search = {});
    ~TtfTextRasterizer() override;
    TtfTextRasterizer(const TtfTextRasterizer&) = delete;
    TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

    // An empty text gives an empty raster (no texture) with the height of one line.
    engine::TextRaster Rasterize(const std::vector<engine::TextRun>& runs, const engine::TextStyle& style) override;
    // Into the texture `reuse` when it holds a picture: its id and pixel buffer are kept.
    engine::TextRaster RasterizeOver(engine::TextureId reuse, const std::vector<engine::TextRun>& runs,
                                     const engine::TextStyle& style) override;
    engine::Vec2 Measure(const std::vector<engine::TextRun>& runs, const engine::TextStyle& style) override;

    const FontFiles& files() const { return files_; }

    // One stretch of a line drawn in one run's colour, starting at x.
    struct Span {
        std::size_t run = 0;
        std::string text;
        float x = 0;
    };
    // The lists below only grow: a text laid out again reuses their storage (the first
    // `spanCount` spans and `lineCount` lines are this layout's).
    struct Line {
        std::vector<Span> spans;
        std::size_t spanCount = 0;
        float width = 0;
        std::string text;  // all of the line's spans, one after another
    };
    struct Layout {
        std::vector<Line> lines;
        std::size_t lineCount = 0;
        float width = 0;
        float height = 0;
        int lineAdvance = 0;
    };

private:
    enum class TokenKind { Word, Space, Break };
    // A stretch of one run's text.
    struct Piece {
        std::size_t run;
        std::string_view text;
    };
    // Pieces [first, first + count) of pieces_.
    struct Token {
        TokenKind kind;
        std::size_t first;
        std::size_t count;
    };

    explicit TtfTextRasterizer(FontFiles files) : files_(std::move(files)) {}
    TTF_Font* FontFor(const engine::TextStyle& style);
    void Tokenize(const std::vector<engine::TextRun>& runs);
    void AddToLine(TTF_Font* font, Line& line, const Piece& piece);
    float WidthWith(TTF_Font* font, const Line& line, const Piece* pieces, std::size_t count);
    void LayOut(TTF_Font* font, const std::vector<engine::TextRun>& runs, const engine::TextStyle& style, Layout& out);

    FontFiles files_;
    std::map<int, TTF_Font*> fonts_;  // key: pixel size * 2 + bold
    // Scratch of the layout, kept so that laying out a text again allocates nothing.
    Layout layout_;
    std::vector<Token> tokens_;
    std::vector<Piece> pieces_;
    std::vector<Piece> pending_;
    std::vector<Piece> withPending_;
    std::string trialText_;
    std::string trialSpan_;
    bool warnedOpen_ = false;
};

}  // namespace platform
