// Layout of UI rectangles: anchors, pivots, offsets, and the transform's scale and rotation.

#include <gtest/gtest.h>

#include "engine/ui/ui_test_util.h"

namespace {

using engine::Rect;
using engine::Vec2;
using ui_test::UiFixture;
namespace ui = engine::ui;

// Checks where the engine puts a UI rectangle, in reference pixels with y growing downwards. Child
// hangs a rectangle under one fixed parent box, 1000 by 500 with its centre at (540, 310), and the
// expected numbers for these children are worked out by hand from that box. The tests compare them
// with ScreenRect, the corners and the hit tests: first for layout alone, then with scale and
// rotation, then after the helpers have changed a size or a position.
class RectTransformTest : public UiFixture {
protected:
    RectTransformTest() {
        canvas = MakeCanvas();
        parent = Box(canvas, "parent", {40, 60, 1000, 500});  // top-left at (40, 60)
    }
    ui::RectTransform* Child(Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
        auto* rt = ui::RectTransform::Ensure(world.CreateGameObject("child", &parent->transform()));
        rt->anchorMin = aMin;
        rt->anchorMax = aMax;
        rt->pivot = pivot;
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    static void ExpectRect(const Rect& got, const Rect& want, const char* what) {
        EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
        EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
        EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
    }
    engine::GameObject* canvas;
    ui::RectTransform* parent;
};

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangle) {
    // An expected rectangle is the anchor point plus the position, less pivot times size; where
    // the anchors differ, the size is the span between them plus sizeDelta. The bottom-right case
    // puts its pivot at (1040 - 10, 560 - 20) = (1030, 540), so its top-left is (930, 490). The
    // margin case is 1000 - 20 = 980 wide, and the middle pivot shares the 20 between both sides,
    // so it starts at 50.
    struct Case {
        const char* what;
        Vec2 aMin, aMax, pivot, pos, size;
        Rect screen;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 285, 100, 50}},
        {"top-left corner, moved down-right", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {50, 80, 100, 50}},
        {"bottom-right corner, moved up-left", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {930, 490, 100, 50}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {50, 80, 980, 460}},
        {"a bar along the bottom edge", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {40, 480, 1000, 80}},
        {"pivot at its bottom-left, on the centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {0, 0},
         {100, 50},
         {540, 260, 100, 50}},
        {"stretched across, offset down", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 30}, {-100, 60}, {90, 310, 900, 60}},
    };
    for (const Case& c : cases) {
        ui::RectTransform* rt = Child(c.aMin, c.aMax, c.pivot, c.pos, c.size);
        ExpectRect(rt->ScreenRect(), c.screen, c.what);
        EXPECT_NEAR(rt->size().x, c.screen.width, 1e-3f) << c.what;
        EXPECT_TRUE(rt->ContainsScreenPoint(c.screen.center())) << c.what;
        EXPECT_FALSE(rt->ContainsScreenPoint({c.screen.xMax() + 1, c.screen.center().y})) << c.what;
    }
}

TEST_F(RectTransformTest, ScaleAndRotationTurnAboutThePivot) {
    ui::RectTransform* rt = Child({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
    rt->transform().SetLocalScale({2, 2, 1});
    // The pivot stays at (540, 310), so a 200 by 100 box reaches 100 left of it and 50 above it.
    ExpectRect(rt->ScreenRect(), {440, 260, 200, 100}, "doubled about the centre");
    rt->transform().SetLocalScale({1, 1, 1});
    rt->transform().SetLocalZAngle(90);
    Vec2 c[4];
    rt->GetScreenCorners(c);
    // A quarter turn counter-clockwise on screen: the top-left corner swings to the bottom-left.
    EXPECT_NEAR(c[0].x, 540 - 25, 1e-3f);
    EXPECT_NEAR(c[0].y, 310 + 50, 1e-3f);
    ExpectRect(rt->ScreenRect(), {515, 260, 50, 100}, "turned a quarter");
    // These points tell the turned box from the unturned one: y 350 is below the old bottom edge
    // at 335, and x 580 is inside the old right edge at 590 but past the new one at 565.
    EXPECT_TRUE(rt->ContainsScreenPoint({540, 350}));
    EXPECT_FALSE(rt->ContainsScreenPoint({580, 310}));
}

TEST_F(RectTransformTest, SizingAndPlacingHelpersKeepTheAnchors) {
    ui::RectTransform* bar = Child({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 40});
    bar->SetSizeWithCurrentAnchors(ui::Axis::Horizontal, 600);  // stretched: the offset absorbs it
    // The anchors already span the parent's 1000, so a width of 600 needs 600 - 1000 = -400.
    EXPECT_NEAR(bar->sizeDelta.x, -400, 1e-3f);
    EXPECT_NEAR(bar->size().x, 600, 1e-3f);
    EXPECT_EQ(bar->anchorMax, (Vec2{1, 0}));

    ui::RectTransform* knob = Child({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
    knob->SetScreenPosition({100, 100});
    EXPECT_NEAR(knob->ScreenRect().center().x, 100, 1e-3f);
    EXPECT_NEAR(knob->ScreenRect().center().y, 100, 1e-3f);

    // A root covers the whole reference canvas whatever it says; landscape swaps it.
    auto* root = ui::RectTransform::Of(canvas);
    root->sizeDelta = {10, 10};
    ExpectRect(root->ScreenRect(), {0, 0, 1080, 1920}, "portrait root");
    // Orientation is set on the static Screen, not on this canvas, so the test puts portrait back
    // when it is done.
    engine::Screen::SetOrientation(engine::ScreenOrientation::Landscape);
    ExpectRect(root->ScreenRect(), {0, 0, 1920, 1080}, "landscape root");
    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
}

}  // namespace
