// Drawing the UI: order, fills, nine-slices, groups, masks, texts and the letterbox.

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/ui_renderer.h"
#include "engine/ui/ui_test_util.h"

namespace {

using engine::Color;
using engine::PackColor;
using engine::Rect;
using engine::Vec2;
using ui_test::UiFixture;
namespace ui = engine::ui;

// Builds small canvases, renders them and checks the draw list that comes out. RenderFrame
// replaces the contents of the fixture's list, and the tests read it back as colours in drawing
// order, covered area, centroid, clip rectangles or single vertices. An expectation therefore
// speaks of the latest RenderFrame: after changing an element, render again before looking. The
// tests set geometry in reference pixels but read vertices and clips in window pixels, so the
// window size matters to the expected numbers.
class UiRenderTest : public UiFixture {
protected:
    // Follows the indices, since their order is the drawing order, and folds a run of equal
    // colours into one entry. Two neighbours of the same colour would show up as one, so tests
    // that use this give their elements different colours.
    std::vector<std::uint32_t> DrawnColors() const {
        std::vector<std::uint32_t> out;
        for (std::uint32_t idx : list.indices) {
            std::uint32_t c = list.vertices[idx].color;
            if (out.empty() || out.back() != c) out.push_back(c);
        }
        return out;
    }
    // Averages the triangle centres weighted by area, so the way a shape is cut into triangles
    // does not move the result.
    Vec2 Centroid() const {
        Vec2 sum;
        float area = 0;
        // Written as i + 2 < size because size() - 2 would wrap round to a huge number on an empty
        // list.
        for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
            Vec2 a = list.vertices[list.indices[i]].position, b = list.vertices[list.indices[i + 1]].position,
                 c = list.vertices[list.indices[i + 2]].position;
            float t = render_test::TriangleArea(a, b, c);
            sum += (a + b + c) * (t / 3);
            area += t;
        }
        return area > 0 ? sum / area : Vec2{};
    }
};

// A canvas's opaque cover, while it is up at full alpha, hides every canvas of a lower order; a
// cover fading out or gone hides nothing, and canvases above it are drawn either way.
TEST_F(UiRenderTest, AnOpaqueCoverHidesWhatIsBelowItWhileFullyShown) {
    const Color lobby = Color::FromRGBA8(10, 200, 10), cover = Color::FromRGBA8(20, 20, 60),
                popup = Color::FromRGBA8(250, 250, 250);
    Panel(MakeCanvas(0, "Lobby"), "screen", {0, 0, 1080, 1920}, lobby);
    engine::GameObject* loading = MakeCanvas(10, "Loading");
    ui::Image* coverImage = Panel(loading, "cover", {0, 0, 1080, 1920}, cover);
    auto* group = coverImage->gameObject()->AddComponent<ui::CanvasGroup>();
    // The canvas watches the group, not the image, so it is the group's alpha that decides whether
    // the cover still hides the lobby.
    loading->GetComponent<ui::Canvas>()->opaqueCover = group;
    Panel(MakeCanvas(20, "Popup"), "box", {100, 100, 200, 200}, popup);
    const auto pack = [](Color c) { return PackColor(c); };
    struct Case {
        const char* what;
        float alpha;
        bool shown;
        std::vector<std::uint32_t> drawn;
    } cases[] = {
        {"cover up", 1.0f, true, {pack(cover), pack(popup)}},
        {"cover fading", 0.5f, true, {pack(lobby), PackColor(Color{cover.r, cover.g, cover.b, 0.5f}), pack(popup)}},
        {"cover gone", 1.0f, false, {pack(lobby), pack(popup)}},
    };
    for (const Case& c : cases) {
        group->alpha = c.alpha;
        // The last case leaves alpha at 1 and only switches the object off, so the lobby's return
        // there shows that a cover must be active as well as opaque.
        coverImage->gameObject()->SetActive(c.shown);
        engine::RenderFrame(world, list);
        EXPECT_EQ(DrawnColors(), c.drawn) << c.what;
    }
}

TEST_F(UiRenderTest, FilledImagesCoverTheirShareFromTheirOrigin) {
    auto* canvas = MakeCanvas();
    ui::Image* bar = Panel(canvas, "bar", {100, 100, 400, 400});
    bar->type = ui::ImageType::Filled;
    struct Case {
        ui::FillMethod method;
        ui::FillOrigin origin;
        bool clockwise;
        float amount;
        Vec2 centroid;  // where the filled part sits
    } cases[] = {
        {ui::FillMethod::Horizontal, ui::FillOrigin::Left, true, 0.25f, {150, 300}},
        {ui::FillMethod::Horizontal, ui::FillOrigin::Right, true, 0.25f, {450, 300}},
        {ui::FillMethod::Vertical, ui::FillOrigin::Bottom, true, 0.25f, {300, 450}},
        {ui::FillMethod::Vertical, ui::FillOrigin::Top, true, 0.5f, {300, 200}},
        // A quarter turn clockwise from the top is the top-right quadrant.
        {ui::FillMethod::Radial360, ui::FillOrigin::Top, true, 0.25f, {400, 200}},
        {ui::FillMethod::Radial360, ui::FillOrigin::Top, false, 0.25f, {200, 200}},
        {ui::FillMethod::Radial360, ui::FillOrigin::Bottom, true, 0.5f, {200, 300}},
        {ui::FillMethod::Radial360, ui::FillOrigin::Right, true, 0.75f, {0, 0}},
        {ui::FillMethod::Radial360, ui::FillOrigin::Left, true, 1.0f, {300, 300}},
    };
    for (const Case& c : cases) {
        bar->fillMethod = c.method;
        bar->fillOrigin = c.origin;
        bar->fillClockwise = c.clockwise;
        bar->fillAmount = c.amount;
        engine::RenderFrame(world, list);
        // The bar is 400 by 400, so a quarter fill must cover 40000 square pixels. Area alone
        // cannot tell which side was filled; the centroid does that.
        EXPECT_NEAR(render_test::TotalArea(list), 400 * 400 * c.amount, 1) << c.amount;
        // A centroid of {0, 0} means that only the area is checked. No real one can have x 0, as
        // the bar starts at x 100. For the others, Left at 0.25 fills x 100 to 200, so its centre
        // is 150; a half turn clockwise from the bottom fills the left half, centred on (200,
        // 300).
        if (c.centroid.x > 0) {
            Vec2 centre = Centroid();
            EXPECT_NEAR(centre.x, c.centroid.x, 0.5f) << static_cast<int>(c.method) << " " << c.amount;
            EXPECT_NEAR(centre.y, c.centroid.y, 0.5f) << static_cast<int>(c.method) << " " << c.amount;
        }
    }
    bar->fillAmount = 0;
    engine::RenderFrame(world, list);
    EXPECT_TRUE(list.indices.empty());
}

// Where the sweep's rays leave the picture, rounding must not carry a point past its edge: SDL's
// software renderer refuses a whole mesh with a texture coordinate outside 0..1.
TEST_F(UiRenderTest, RadialFillStaysOnItsPicture) {
    auto* canvas = MakeCanvas();
    // The fractional origin makes the edge sums round, which whole numbers would hide.
    const Rect rect{37.3f, 91.7f, 460, 460};
    ui::Image* ring = Panel(canvas, "ring", rect);
    ring->type = ui::ImageType::Filled;
    ring->fillMethod = ui::FillMethod::Radial360;
    for (ui::FillOrigin origin :
         {ui::FillOrigin::Top, ui::FillOrigin::Right, ui::FillOrigin::Bottom, ui::FillOrigin::Left}) {
        for (bool clockwise : {true, false}) {
            // Starts at 1 because an amount of 0 draws nothing. Four origins, two directions and
            // 200 amounts make 1600 renders.
            for (int step = 1; step <= 200; ++step) {
                ring->fillOrigin = origin;
                ring->fillClockwise = clockwise;
                ring->fillAmount = static_cast<float>(step) / 200.0f;
                engine::RenderFrame(world, list);
                for (const engine::DrawVertex& v : list.vertices) {
                    // The comparison is exact on purpose, since a tolerance would let through the
                    // tiny overshoot this test looks for. ASSERT stops at the first bad vertex
                    // instead of reporting thousands.
                    ASSERT_TRUE(v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1)
                        << "uv " << v.uv.x << "," << v.uv.y << " at amount " << ring->fillAmount;
                    // This compares window positions with a rectangle in reference pixels, so it
                    // holds only while the window shows the canvas at scale 1.
                    ASSERT_TRUE(v.position.x >= rect.xMin() && v.position.x <= rect.xMax() &&
                                v.position.y >= rect.yMin() && v.position.y <= rect.yMax());
                }
            }
        }
    }
}

TEST_F(UiRenderTest, SlicedImageKeepsItsCornersAndStretchesItsMiddle) {
    auto* canvas = MakeCanvas();
    ui::Image* panel = Panel(canvas, "panel", {0, 0, 300, 200});
    panel->sprite = engine::Sprite::FromImage(engine::Image(64, 64), "test/panel");
    panel->sprite.border = {16, 16, 16, 16};
    panel->type = ui::ImageType::Sliced;
    engine::RenderFrame(world, list);
    // Three by three cells, each a quad of two triangles with six indices.
    ASSERT_EQ(list.indices.size(), 9u * 6u);
    // First cell: the top-left corner at its own size, with its own corner of the texture.
    const auto& v = list.vertices;
    // Vertices 0 and 2 are opposite corners of the first quad. The 16 px border of a 64 px texture
    // ends at 16 / 64 = 0.25, and on screen it stays 16 px however large the panel is.
    EXPECT_EQ(v[0].position, (Vec2{0, 0}));
    EXPECT_EQ(v[2].position, (Vec2{16, 16}));
    EXPECT_EQ(v[2].uv, (Vec2{0.25f, 0.25f}));
    // The full area, 60000, shows that the nine cells leave no gaps and do not overlap.
    EXPECT_NEAR(render_test::TotalArea(list), 300 * 200, 1e-2f);
    panel->fillCenter = false;
    engine::RenderFrame(world, list);
    EXPECT_EQ(list.indices.size(), 8u * 6u);
}

TEST_F(UiRenderTest, CanvasesBySortingOrderThenElementsInHierarchyOrder) {
    const Color a{1, 0, 0, 1}, b{0, 1, 0, 1}, c{0, 0, 1, 1}, d{1, 1, 0, 1}, e{0, 1, 1, 1};
    // The canvas with the higher order is created first, so creation order cannot produce the
    // expected result by accident.
    auto* top = MakeCanvas(5, "popup");
    auto* bottom = MakeCanvas(0, "lobby");
    ui::Image* parent = Panel(bottom, "a", {0, 0, 100, 100}, a);
    Panel(parent->gameObject(), "a child", {0, 0, 10, 10}, b);
    Panel(bottom, "sibling", {0, 0, 100, 100}, c);
    Panel(top, "popup panel", {0, 0, 100, 100}, d);
    engine::RenderFrame(world, list);
    EXPECT_EQ(DrawnColors(), (std::vector<std::uint32_t>{PackColor(a), PackColor(b), PackColor(c), PackColor(d)}));

    // Last sibling draws on top; a hidden element and its children draw nothing.
    parent->transform().SetAsLastSibling();
    Panel(bottom, "hidden", {0, 0, 100, 100}, e)->gameObject()->SetActive(false);
    // Dropping from 5 to -1 puts the popup below the lobby at 0, so its colour now comes first.
    // Within the lobby, the moved parent takes its child along: c, then a and b.
    top->GetComponent<ui::Canvas>()->sortingOrder = -1;
    engine::RenderFrame(world, list);
    EXPECT_EQ(DrawnColors(), (std::vector<std::uint32_t>{PackColor(d), PackColor(c), PackColor(a), PackColor(b)}));
}

TEST_F(UiRenderTest, GroupAlphaMultipliesDownAndMasksClipTheirChildren) {
    engine::Screen::SetWindowSize({540, 960});  // half scale: reference pixels map to halves
    auto* canvas = MakeCanvas();
    ui::Image* outer = Panel(canvas, "outer", {100, 200, 400, 400});
    ui::Image* inner = Panel(outer->gameObject(), "inner", {-50, 0, 600, 100}, {1, 1, 1, 0.5f});
    outer->gameObject()->AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
    inner->gameObject()->AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
    outer->gameObject()->AddComponent<ui::Mask>();
    engine::RenderFrame(world, list);
    // The mask gives the child another clip than its parent, so the two cannot share a command.
    ASSERT_EQ(list.commands.size(), 2u);
    // A command's firstIndex leads to an index, and that to the vertex. The outer panel has 0.5 x
    // 255 = 127.5, rounded to 128; the inner one has 0.125 x 255 = 31.9, rounded to 32.
    EXPECT_EQ(render_test::Channel(list.vertices[list.indices[list.commands[0].firstIndex]].color, 3), 128);
    // 0.5 (own) x 0.5 x 0.5 (groups)
    EXPECT_EQ(render_test::Channel(list.vertices[list.indices[list.commands[1].firstIndex]].color, 3), 32);
    // The child pokes out of its parent; the mask cuts it at the parent's edges, in window pixels.
    EXPECT_EQ(list.commands[1].clip, (engine::ClipRect{50, 100, 200, 200}));
    EXPECT_EQ(list.commands[0].clip, (engine::ClipRect{0, 0, 540, 960}));
    EXPECT_EQ(list.vertices[list.indices[list.commands[0].firstIndex]].position, (Vec2{50, 100}));

    // The child's own group still has alpha 0.5, but zero further up multiplies it away.
    outer->gameObject()->GetComponent<ui::CanvasGroup>()->alpha = 0;  // faded out: nothing at all
    engine::RenderFrame(world, list);
    EXPECT_TRUE(list.indices.empty());
}

TEST_F(UiRenderTest, TextIsRasterisedOnlyWhenItChangesAndReleasesTheOldPicture) {
    render_test::FakeRasterizer font;
    engine::SetTextRasterizer(&font);
    auto* canvas = MakeCanvas();
    auto* label = Box(canvas, "score", {100, 100, 600, 100})->gameObject()->AddComponent<ui::Text>();
    label->text = "1,234";
    label->fontSize = 40;
    label->alignment = ui::TextAnchor::MiddleRight;
    engine::RenderFrame(world, list);
    EXPECT_EQ(font.rasterized, 1);
    ASSERT_EQ(list.commands.size(), 1u);
    engine::TextureId first = list.commands[0].texture;
    std::uint32_t firstVersion = engine::Textures::Version(first);
    EXPECT_TRUE(first);
    // Right and middle aligned: 5 glyphs of 20 px end at the right edge, 48 px high, centred.
    EXPECT_EQ(list.vertices[0].position, (Vec2{600, 126}));

    for (int i = 0; i < 3; ++i) engine::RenderFrame(world, list);
    // Alpha is applied to the vertices, not baked into the raster, so a label can fade every frame
    // without being rasterised again.
    label->color.a = 0.3f;  // fading keeps the picture
    engine::RenderFrame(world, list);
    EXPECT_EQ(font.rasterized, 1);

    label->text = "12,345";
    engine::RenderFrame(world, list);
    EXPECT_EQ(font.rasterized, 2);
    // The old raster is gone: its id is free or holds the new picture under a later version.
    engine::TextureId second = list.commands[0].texture;
    // A freed id may be handed out again at once, so comparing ids alone would not show that the
    // old raster went; the version settles it.
    EXPECT_TRUE(engine::Textures::Get(first) == nullptr ||
                (second == first && engine::Textures::Version(first) > firstVersion));

    // Best fit shrinks a long text into its box.
    label->text = std::string(60, 'x');
    // With wrapping on, the text could break into lines instead of shrinking to the width.
    label->wrap = false;
    label->bestFit = true;
    engine::RenderFrame(world, list);
    EXPECT_LE(label->fittedFontSize(), 20);  // 60 glyphs of size/2 in 600 px
    EXPECT_GE(label->fittedFontSize(), 19);

    world.Destroy(label->gameObject());
    engine::TextureId last = list.commands[0].texture;
    // A frame of zero length runs before the check, so the texture may be released during that
    // frame instead of inside Destroy.
    world.Frame(0);
    EXPECT_EQ(engine::Textures::Get(last), nullptr);
}

TEST_F(UiRenderTest, CanvasMapsIntoTheLetterboxedView) {
    engine::Screen::SetWindowSize({1000, 1000});
    auto* canvas = MakeCanvas();
    ui::Image* full = Box(canvas, "backdrop", {0, 0, 0, 0})->gameObject()->AddComponent<ui::Image>();
    // The box was made with zero size, so all of its extent comes from Stretch.
    full->rectTransform()->Stretch();
    engine::RenderFrame(world, list);
    ASSERT_EQ(list.vertices.size(), 4u);
    // The height limits the scale: 1000 / 1920 = 0.5208. The canvas is then 1080 x 0.5208 = 562.5
    // wide, which leaves (1000 - 562.5) / 2 = 218.75 on each side.
    EXPECT_NEAR(list.vertices[0].position.x, 218.75f, 1e-3f);
    EXPECT_NEAR(list.vertices[2].position.x, 781.25f, 1e-3f);
    EXPECT_NEAR(list.vertices[2].position.y, 1000, 1e-3f);
}

}  // namespace
