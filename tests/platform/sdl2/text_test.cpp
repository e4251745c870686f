// TrueType text: rich runs keep their colours, lines wrap at word boundaries within maxWidth,
// lines align, the last glyph of a line reaches the picture and the screen, and the font search
// falls back in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "engine/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"
#include "platform/files/test_temp_folder.h"
#include "platform/sdl2/text.h"
#include "sdl_test_support.h"

namespace platform::testing {
namespace {

using engine::Color;
using engine::TextAlign;
using engine::TextRun;
using engine::TextStyle;

FontSearch SystemFontsOnly() {
    FontSearch search;
    search.useEnvironment = false;
    return search;
}

class TtfTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        text_ = TtfTextRasterizer::Create(SystemFontsOnly());
        ASSERT_NE(text_, nullptr) << "no TrueType font on this machine (fonts-dejavu-core)";
    }

    // Columns of the picture's row span that hold ink, as [first, last]; {INT_MAX, -1} if none.
    static std::pair<int, int> InkColumns(const engine::Image& image, int rowFrom, int rowTo) {
        int first = INT_MAX, last = -1;
        for (int y = std::max(rowFrom, 0); y < std::min(rowTo, image.height); ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.Pixel(x, y)[3] > 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return {first, last};
    }

    std::unique_ptr<TtfTextRasterizer> text_;
};

// Ink of the picture's rows [rowFrom, rowTo) and columns [columnFrom, width): the sum of alpha.
long InkFrom(const engine::Image& image, int columnFrom, int rowFrom, int rowTo) {
    long ink = 0;
    for (int y = std::max(rowFrom, 0); y < std::min(rowTo, image.height); ++y)
        for (int x = std::max(columnFrom, 0); x < image.width; ++x) ink += image.Pixel(x, y)[3];
    return ink;
}

// The rightmost column of rows [rowFrom, rowTo) with any ink; -1 if none.
int LastInkColumn(const engine::Image& image, int rowFrom, int rowTo) {
    int last = -1;
    for (int y = std::max(rowFrom, 0); y < std::min(rowTo, image.height); ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.Pixel(x, y)[3] > 0) last = std::max(last, x);
    return last;
}

// A line ending in a glyph, rasterised next to the same line without it and the glyph alone.
struct LastGlyphPictures {
    engine::TextRaster line, withoutLast, glyph;
    int lineRows = 0;  // rows of the first line in `line`
    void Remove() {
        for (engine::TextureId id : {line.texture, withoutLast.texture, glyph.texture})
            if (id) engine::Textures::Remove(id);
    }
};
LastGlyphPictures RasterizeLastGlyph(TtfTextRasterizer& text, const std::vector<TextRun>& runs,
                                     const std::string& firstLine, const TextStyle& style) {
    TextStyle alone = style;
    alone.maxWidth = 0;
    LastGlyphPictures p;
    p.line = text.Rasterize(runs, style);
    p.withoutLast = text.Rasterize({{firstLine.substr(0, firstLine.size() - 1)}}, alone);
    p.glyph = text.Rasterize({{firstLine.substr(firstLine.size() - 1)}}, alone);
    p.lineRows = static_cast<int>(text.Measure({{firstLine}}, alone).y);
    return p;
}

TEST_F(TtfTextTest, TwoRunsOnOneLineKeepTheirColours) {
    std::vector<TextRun> runs = {{"Score ", Color(1, 0, 0)}, {"1,250", Color(0, 0, 1)}};
    TextStyle style;
    style.fontSize = 40;
    engine::TextRaster raster = text_->Rasterize(runs, style);
    ASSERT_TRUE(raster.texture);
    const engine::Image* image = engine::Textures::Get(raster.texture);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(static_cast<float>(image->width), raster.width);
    EXPECT_EQ(static_cast<float>(image->height), raster.height);
    engine::Vec2 measured = text_->Measure(runs, style);
    EXPECT_EQ(measured.x, raster.width);
    EXPECT_EQ(measured.y, raster.height);

    int redRight = -1, blueLeft = INT_MAX, transparent = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const std::uint8_t* p = image->Pixel(x, y);
            if (p[3] == 0) ++transparent;
            if (p[3] < 200) continue;
            if (p[0] > 200 && p[2] < 60) redRight = std::max(redRight, x);
            if (p[2] > 200 && p[0] < 60) blueLeft = std::min(blueLeft, x);
        }
    EXPECT_GE(redRight, 0) << "no red glyph pixels";
    EXPECT_LT(blueLeft, INT_MAX) << "no blue glyph pixels";
    EXPECT_LT(redRight, blueLeft) << "the red run comes first";
    EXPECT_GT(transparent, image->width * image->height / 3) << "glyphs on a transparent ground";
    engine::Textures::Remove(raster.texture);
}

TEST_F(TtfTextTest, WrapsAtWordBoundariesWithinMaxWidth) {
    const std::string sentence = "Eat the glowing food to grow longer and faster";
    TextStyle oneLine;
    oneLine.fontSize = 32;
    engine::Vec2 wide = text_->Measure({{sentence}}, oneLine);

    TextStyle wrapped = oneLine;
    wrapped.maxWidth = 300;
    engine::TextRaster raster = text_->Rasterize({{sentence}}, wrapped);
    EXPECT_GT(wide.x, 300);
    EXPECT_LE(raster.width, 300);
    EXPECT_GE(raster.height, 3 * wide.y) << "the sentence needs at least four lines of 300 px";

    // Lines break between words: with room for exactly "Eat the glowing", that is the first
    // line and the rest goes below.
    TextStyle exact = oneLine;
    exact.maxWidth = text_->Measure({{"Eat the glowing"}}, oneLine).x;
    engine::Vec2 twoLines = text_->Measure({{"Eat the glowing food to"}}, exact);
    EXPECT_EQ(twoLines.x, exact.maxWidth);
    EXPECT_EQ(twoLines.y, text_->Measure({{"a\nb"}}, oneLine).y);

    // A word longer than the whole line is broken between letters rather than overflowing.
    TextStyle narrow = oneLine;
    narrow.maxWidth = 60;
    engine::Vec2 broken = text_->Measure({{"Wriggliest"}}, narrow);
    EXPECT_LE(broken.x, 60);
    EXPECT_GT(broken.y, wide.y);
    engine::Textures::Remove(raster.texture);
}

TEST_F(TtfTextTest, AlignsEachLineAndSpacesLines) {
    std::vector<TextRun> runs = {{"A much wider first line\nab"}};
    TextStyle style;
    style.fontSize = 30;
    auto secondLineInk = [&](TextAlign align) {
        style.align = align;
        engine::TextRaster raster = text_->Rasterize(runs, style);
        const engine::Image* image = engine::Textures::Get(raster.texture);
        auto ink = InkColumns(*image, static_cast<int>(raster.height / 2) + 2, image->height);
        engine::Textures::Remove(raster.texture);
        return std::make_pair(ink, raster.width);
    };
    auto [left, width] = secondLineInk(TextAlign::Left);
    auto [right, widthRight] = secondLineInk(TextAlign::Right);
    auto [centre, widthCentre] = secondLineInk(TextAlign::Center);
    EXPECT_LT(left.first, 5);
    EXPECT_GT(right.second, width - 5);
    EXPECT_GT(right.first, width / 2);
    EXPECT_NEAR((centre.first + centre.second) / 2.0f, width / 2, 4);
    EXPECT_EQ(width, widthRight);
    EXPECT_EQ(width, widthCentre);

    style.align = TextAlign::Left;
    float single = text_->Measure({{"ab"}}, style).y;
    float two = text_->Measure(runs, style).y;
    style.lineSpacing = 2.0f;
    float spaced = text_->Measure(runs, style).y;
    EXPECT_GT(two, single);
    EXPECT_NEAR(spaced - single, 2 * (two - single), 2) << "line spacing scales the line advance";
}

// The last glyph of a line is drawn whole: right of the ink of the text before it lies as much
// ink as the glyph carries alone. Words are measured one by one for wrapping while a line is
// drawn as one string; the picture must be as wide as the drawn string, or the in-match board
// title loses its ")".
TEST_F(TtfTextTest, LastGlyphOfALineIsDrawnWhole) {
    const Color yellow(1, 0.9f, 0);
    struct Case {
        std::vector<TextRun> runs;
        std::string firstLine;  // the first line as drawn; its last glyph is checked
        float fontSize;
        bool bold;
        float maxWidth;
    };
    const std::string title = "Top players (in the arena: 141)";
    const Case cases[] = {
        // The board at the default window (reference 28 px at half scale) and at full scale.
        {{{title + "\n1. Asp\n"}, {"14. YOU", yellow}}, title, 14, false, 0},
        {{{title + "\n1. Asp"}}, title, 28, false, 0},
        {{{title}}, title, 20, true, 0},
        // Two colours on the line; the glyph is in the second run.
        {{{"Score "}, {"(1,250 in 3 runs)", yellow}}, "Score (1,250 in 3 runs)", 24, false, 0},
        // Wrapped: the line that ends in ")" is the first of two.
        {{{"Revive (x 2) and keep your length"}}, "Revive (x 2)", 22, true, 170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstLine + " at " + std::to_string(c.fontSize) + (c.bold ? " px bold" : " px"));
        TextStyle style;
        style.fontSize = c.fontSize;
        style.bold = c.bold;
        style.maxWidth = c.maxWidth;
        LastGlyphPictures p = RasterizeLastGlyph(*text_, c.runs, c.firstLine, style);
        const engine::Image* line = engine::Textures::Get(p.line.texture);
        const engine::Image* before = engine::Textures::Get(p.withoutLast.texture);
        const engine::Image* glyph = engine::Textures::Get(p.glyph.texture);
        ASSERT_TRUE(line && before && glyph);
        if (c.maxWidth > 0) {
            ASSERT_LE(p.line.width, c.maxWidth);
            ASSERT_GT(p.line.height, static_cast<float>(p.lineRows)) << "the text wraps after the checked line";
        }
        ASSERT_GE(p.line.height, static_cast<float>(p.lineRows));

        const long glyphInk = InkFrom(*glyph, 0, 0, glyph->height);
        const int beforeEnd = LastInkColumn(*before, 0, before->height);
        ASSERT_GT(glyphInk, 0);
        const long lastInk = InkFrom(*line, beforeEnd + 1, 0, p.lineRows);
        EXPECT_GE(lastInk, glyphInk * 85 / 100) << "the last glyph is cut off (" << lastInk << " of " << glyphInk
                                                << " alpha right of column " << beforeEnd << ")";
        EXPECT_EQ(text_->Measure(c.runs, style).x, p.line.width);
        p.Remove();
    }
}

// A text drawn again over its old picture keeps the texture's id, and gives the same picture a
// fresh rasterizer would: nothing of the longer, wrapped, two-coloured text before it is left
// (lines, spans, pixels). An empty text gives the texture up.
TEST_F(TtfTextTest, RedrawingOverAnOldPictureKeepsItsIdAndLeavesNothingOfIt) {
    TextStyle wrapped;
    wrapped.fontSize = 28;
    wrapped.maxWidth = 220;
    wrapped.align = TextAlign::Center;
    const std::vector<TextRun> before = {{"Eat the glowing food ", Color::White()},
                                         {"to grow\nlonger and faster", Color{1, 0.2f, 0.2f, 1}}};
    engine::TextRaster old = text_->Rasterize(before, wrapped);
    ASSERT_TRUE(old.texture);
    const std::uint32_t version = engine::Textures::Version(old.texture);

    struct Case {
        std::vector<TextRun> runs;
        TextStyle style;
    };
    TextStyle plain;
    plain.fontSize = 40;
    const Case cases[] = {{{{"12,340", Color::White()}}, plain}, {{{"a  b\tc", Color{0.2f, 1, 0.2f, 1}}}, wrapped}};
    std::unique_ptr<TtfTextRasterizer> fresh = TtfTextRasterizer::Create(SystemFontsOnly());
    ASSERT_NE(fresh, nullptr);
    for (const Case& c : cases) {
        const engine::TextRaster over = text_->RasterizeOver(old.texture, c.runs, c.style);
        const engine::TextRaster anew = fresh->Rasterize(c.runs, c.style);
        EXPECT_EQ(over.texture, old.texture) << c.runs[0].text;
        EXPECT_GT(engine::Textures::Version(over.texture), version);
        EXPECT_EQ(over.width, anew.width) << c.runs[0].text;
        EXPECT_EQ(over.height, anew.height) << c.runs[0].text;
        const engine::Image* a = engine::Textures::Get(over.texture);
        const engine::Image* b = engine::Textures::Get(anew.texture);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->width, b->width);
        EXPECT_TRUE(a->rgba == b->rgba) << "the same pixels as a fresh picture of " << c.runs[0].text;
        engine::Textures::Remove(anew.texture);
    }
    const engine::TextRaster empty = text_->RasterizeOver(old.texture, {{""}}, plain);
    EXPECT_FALSE(empty.texture);
    EXPECT_FALSE(engine::Textures::Size(old.texture)) << "an empty text gives its texture up";
}

TEST_F(TtfTextTest, EmptyTextHasNoPictureButALineHeight) {
    TextStyle style;
    engine::TextRaster raster = text_->Rasterize({{""}}, style);
    EXPECT_FALSE(raster.texture);
    EXPECT_EQ(raster.width, 0);
    EXPECT_GT(raster.height, 0);
    EXPECT_EQ(text_->Measure({}, style).x, 0);
}

// The board title drawn 1:1 onto the window keeps its last glyph on screen: every column of the
// ")" that has ink in the picture has ink in the frame, on SDL_Renderer and on the OpenGL path
// (whose atlas pads each picture by a border).
class TextOnScreenTest : public BackendWindowTest {
protected:
    void SetUp() override {
        BackendWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        text_ = TtfTextRasterizer::Create(SystemFontsOnly());
        ASSERT_NE(text_, nullptr) << "no TrueType font on this machine (fonts-dejavu-core)";
    }
    void TearDown() override {
        text_.reset();
        BackendWindowTest::TearDown();
    }

    std::unique_ptr<TtfTextRasterizer> text_;
};

TEST_P(TextOnScreenTest, LastGlyphOfTheBoardTitleReachesTheWindow) {
    const std::string title = "Top players (in the arena: 141)";
    TextStyle style;
    style.fontSize = 14;
    LastGlyphPictures p = RasterizeLastGlyph(*text_, {{title}}, title, style);
    const engine::Image* line = engine::Textures::Get(p.line.texture);
    const engine::Image* before = engine::Textures::Get(p.withoutLast.texture);
    ASSERT_TRUE(line && before);
    const int beforeEnd = LastInkColumn(*before, 0, before->height);

    const int left = 11, top = 37;
    engine::DrawList list;
    list.AddRect(p.line.texture, left, top, p.line.width, p.line.height, 0xFFFFFFFF);
    renderer_->BeginFrame();
    renderer_->Draw(list);
    engine::Image frame = renderer_->ReadPixels();
    ASSERT_GE(frame.width, left + line->width);
    // White glyphs over the view: each texel of the ")" lands on its window pixel as its alpha blend.
    const Rgb view = FromPacked(kViewColor);
    int inkTexels = 0, wrong = 0;
    for (int x = beforeEnd + 1; x < line->width; ++x)
        for (int y = 0; y < line->height; ++y) {
            const int alpha = line->Pixel(x, y)[3];
            inkTexels += alpha > 0;
            auto blend = [&](int under) { return under + (255 - under) * alpha / 255; };
            if (!Near(PixelAt(frame, left + x, top + y), {blend(view.r), blend(view.g), blend(view.b)}, 6)) ++wrong;
        }
    EXPECT_GT(inkTexels, 10) << "the \")\" has ink in the picture";
    EXPECT_EQ(wrong, 0) << "pixels of the \")\" wrong or missing on screen";
    p.Remove();
}

INSTANTIATE_TEST_SUITE_P(Backends, TextOnScreenTest, ::testing::Values(Backend::Sdl, Backend::DirectGl),
                         [](const ::testing::TestParamInfo<Backend>& param) {
                             return std::string(param.param == Backend::Sdl ? "SdlRenderer" : "DirectGl");
                         });

TEST(FontSearchTest, FallsBackInOrderAndWarnsOnce) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    engine::LogCapture log;

    // A configured font that is missing: one warning, then Debian's DejaVu Sans.
    FontSearch search = SystemFontsOnly();
    search.configured = folder / "missing.ttf";
    std::optional<FontFiles> found = FindFontFiles(search);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->regular.filename(), "DejaVuSans.ttf");
    EXPECT_EQ(found->bold.filename(), "DejaVuSans-Bold.ttf");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "missing.ttf"), 1);

    // A configured font that exists is used for both weights.
    search.configured = found->bold;
    std::optional<FontFiles> configured = FindFontFiles(search);
    ASSERT_TRUE(configured.has_value());
    EXPECT_EQ(configured->regular, found->bold);
    EXPECT_TRUE(configured->synthesiseBold);

    // No system DejaVu: the copy installed with the game, both weights when both are there.
    const std::filesystem::path gameFonts = folder / "game-fonts";
    std::filesystem::create_directories(gameFonts);
    std::filesystem::copy_file(found->bold, gameFonts / "DejaVuSans-Bold.ttf");
    FontSearch installed = SystemFontsOnly();
    installed.systemFolder = folder / "no-fonts-here";
    installed.gameFolder = gameFonts;
    std::optional<FontFiles> fromGame = FindFontFiles(installed);
    ASSERT_TRUE(fromGame.has_value());
    EXPECT_EQ(fromGame->regular, gameFonts / "DejaVuSans-Bold.ttf");
    EXPECT_TRUE(fromGame->synthesiseBold);
    std::filesystem::copy_file(found->regular, gameFonts / "DejaVuSans.ttf");
    fromGame = FindFontFiles(installed);
    ASSERT_TRUE(fromGame.has_value());
    EXPECT_EQ(fromGame->regular, gameFonts / "DejaVuSans.ttf");
    EXPECT_FALSE(fromGame->synthesiseBold);

    // Nothing anywhere: no font, one warning, and no rasterizer (the engine estimate stays).
    log.Clear();
    FontSearch nothing;
    nothing.useEnvironment = false;
    nothing.systemFolder = folder / "no-fonts-here";
    nothing.askFontconfig = false;
    EXPECT_FALSE(FindFontFiles(nothing).has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no TrueType font"), 1);
    EXPECT_EQ(TtfTextRasterizer::Create(nothing), nullptr);

    // A file that is not a font is caught at start.
    std::ofstream(folder / "junk.ttf") << "not a font";
    nothing.configured = folder / "junk.ttf";
    EXPECT_EQ(TtfTextRasterizer::Create(nothing), nullptr);
}

// A font file that can be read but is no font, given on the command line or in WRIGGLE_FONT,
// falls back to DejaVu Sans like a missing one, with one line; the text still draws.
TEST(FontSearchTest, AnInvalidFontFallsBackLikeAMissingOne) {
    TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const FontSearch system = SystemFontsOnly();
    const std::optional<FontFiles> dejavu = FindFontFiles(system);
    ASSERT_TRUE(dejavu.has_value());
    std::string whole;
    {
        std::ifstream in(dejavu->regular, std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(whole.size(), 100000u);
    std::string noise(40000, '\0');
    std::uint32_t state = 12345;
    for (char& c : noise) c = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"random.ttf", noise},
        {"cut.ttf", whole.substr(0, whole.size() / 3)},
        {"header-only.ttf", whole.substr(0, 2048)},
    };
    for (const auto& c : cases) {
        for (const bool fromEnvironment : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fromEnvironment ? " in WRIGGLE_FONT" : " as --font"));
            const std::filesystem::path file = folder / c.name;
            std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
            FontSearch search = system;
            if (fromEnvironment) {
                search.useEnvironment = true;
                setenv("WRIGGLE_FONT", file.c_str(), 1);
            } else {
                search.configured = file;
            }
            engine::LogCapture log;
            std::unique_ptr<TtfTextRasterizer> text = TtfTextRasterizer::Create(search);
            if (fromEnvironment) unsetenv("WRIGGLE_FONT");
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.name), 1);
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
            EXPECT_TRUE(log.Contains("DejaVu Sans"));
            engine::TextStyle style;
            style.fontSize = 32;
            const engine::TextRaster raster = text->Rasterize({engine::TextRun{"Wriggle"}}, style);
            EXPECT_GT(raster.width, 0.0f);
            engine::Textures::Remove(raster.texture);
        }
    }
}

}  // namespace
}  // namespace platform::testing
