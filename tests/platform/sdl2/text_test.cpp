// TrueType text: rich runs keep their colours, lines wrap at word boundaries within maxWidth,
// lines align, and the font search falls back in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>

#include "engine/log.h"
#include "engine/render/texture.h"
#include "platform/files/test_temp_folder.h"
#include "platform/sdl2/text.h"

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

TEST_F(TtfTextTest, EmptyTextHasNoPictureButALineHeight) {
    TextStyle style;
    engine::TextRaster raster = text_->Rasterize({{""}}, style);
    EXPECT_FALSE(raster.texture);
    EXPECT_EQ(raster.width, 0);
    EXPECT_GT(raster.height, 0);
    EXPECT_EQ(text_->Measure({}, style).x, 0);
}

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

}  // namespace
}  // namespace platform::testing
