// The paged scroll view of the wardrobe.

#include <gtest/gtest.h>

#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_test_util.h"

namespace {

using engine::Vec2;
using ui_test::UiFixture;
namespace ui = engine::ui;

class ScrollRectTest : public UiFixture {
protected:
    ScrollRectTest() {
        auto* canvas = MakeCanvas();
        ui::Image* viewport = Panel(canvas, "viewport", {40, 300, 1000, 800});
        content = Box(viewport->gameObject(), "pages", {0, 0, 4000, 800});  // four pages side by side
        for (int i = 0; i < 4; ++i) Panel(content->gameObject(), "page", {i * 1000.0f, 0, 1000, 800});
        scroll = viewport->gameObject()->AddComponent<ui::ScrollRect>();
        scroll->content = content;
        scroll->onPageChanged.Subscribe([this](int page) { changes.push_back(page); });
        Step();
    }
    // A drag of `dx` pixels spread over `frames` frames, then the release.
    void Drag(float dx, int frames, Vec2 from = {540, 700}) {
        Press(1, from);
        Step();
        for (int i = 1; i <= frames; ++i) {
            Move(1, from + Vec2{dx * i / frames, 0});
            Step();
        }
        Release(1, from + Vec2{dx, 0});
        Step();
    }
    void Settle() {
        for (int i = 0; i < 40; ++i) Step();
    }
    float ContentX() const { return content->anchoredPosition.x; }

    ui::RectTransform* content;
    ui::ScrollRect* scroll;
    std::vector<int> changes;
};

TEST_F(ScrollRectTest, SlowDragPastHalfAPageLandsOnTheNextShortOfHalfComesBack) {
    EXPECT_EQ(scroll->PageCount(), 4);
    Drag(-400, 40);  // 0.4 page, slowly: back to page 0
    EXPECT_TRUE(changes.empty());
    Settle();
    EXPECT_NEAR(ContentX(), 0, 1e-3f);

    Drag(-600, 40);  // past half: page 1, eased into place
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_TRUE(scroll->isAnimating());
    Settle();
    EXPECT_FALSE(scroll->isAnimating());
    EXPECT_NEAR(ContentX(), -1000, 1e-3f);
    EXPECT_EQ(changes, (std::vector<int>{1}));  // once

    // While the finger is down the content follows it.
    Press(1, {540, 700});
    Step();
    Move(1, {440, 700});
    Step();
    EXPECT_NEAR(ContentX(), -1100, 1e-3f);
    for (int i = 0; i < 30; ++i) Step();  // held still: no swipe
    Release(1, {440, 700});
    Step();
    Settle();
    EXPECT_NEAR(ContentX(), -1000, 1e-3f);
}

TEST_F(ScrollRectTest, QuickSwipeTurnsOnePageEitherWayAndStopsAtTheEnds) {
    Drag(-150, 3);  // a short, fast flick
    EXPECT_EQ(scroll->currentPage(), 1);
    Drag(-150, 3);
    Drag(-150, 3);
    Drag(-150, 3);  // already on the last page
    EXPECT_EQ(scroll->currentPage(), 3);
    Drag(150, 3);
    EXPECT_EQ(scroll->currentPage(), 2);
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 3, 2}));
    Settle();
    EXPECT_NEAR(ContentX(), -2000, 1e-3f);

    // Past the first page the content resists, and springs back.
    scroll->SetPage(0, false);
    Press(1, {540, 700});
    Step();
    Move(1, {840, 700});
    Step();
    EXPECT_GT(ContentX(), 0);
    EXPECT_LT(ContentX(), 300);
    Release(1, {840, 700});
    Step();
    Settle();
    EXPECT_NEAR(ContentX(), 0, 1e-3f);
}

TEST_F(ScrollRectTest, SetPageJumpsOrAnimatesAndReportsOnlyChanges) {
    scroll->SetPage(2, false);
    EXPECT_NEAR(ContentX(), -2000, 1e-3f);
    scroll->SetPage(2, true);
    scroll->SetPage(9, true);  // clamped to the last page
    Settle();
    EXPECT_NEAR(ContentX(), -3000, 1e-3f);
    EXPECT_EQ(changes, (std::vector<int>{2, 3}));
    // The viewport clips the pages outside it.
    engine::RenderFrame(world, list);
    ASSERT_FALSE(list.commands.empty());
    EXPECT_EQ(list.commands.back().clip, (engine::ClipRect{40, 300, 1000, 800}));
}

TEST_F(ScrollRectTest, DraggingAButtonOnAPageScrollsInsteadOfClicking) {
    auto* page = content->transform().GetChild(0)->gameObject();
    auto* item = Panel(page, "item", {300, 200, 400, 400})->gameObject()->AddComponent<ui::Button>();
    int clicks = 0;
    item->onClick.Subscribe([&] { ++clicks; });
    Drag(-700, 20, {500, 700});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(scroll->currentPage(), 1);
    Settle();
    scroll->SetPage(0, false);
    Tap(1, {500, 700});  // a tap is still a click
    EXPECT_EQ(clicks, 1);
}

}  // namespace
