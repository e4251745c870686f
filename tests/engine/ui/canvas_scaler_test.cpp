// The interface scale: canvases laid out on a smaller or larger logical canvas, drawn over the screen.

#include "engine/ui/canvas_scaler.h"

#include <gtest/gtest.h>

#include "engine/ui/selectable.h"
#include "engine/ui/ui_test_util.h"

namespace {

using engine::Vec2;
using ui_test::UiFixture;
namespace ui = engine::ui;

class CanvasScalerTest : public UiFixture {
protected:
    ~CanvasScalerTest() override { ui::CanvasScaler::SetScale(1); }
};

TEST_F(CanvasScalerTest, AnchoredElementsStayAtTheirEdgesAndFixedSizesScale) {
    auto* canvas = MakeCanvas();
    // A corner button (bottom right) and a centred card.
    auto* corner = Panel(canvas, "corner", {0, 0, 200, 100});
    corner->rectTransform()->anchorMin = corner->rectTransform()->anchorMax = corner->rectTransform()->pivot = {1, 1};
    corner->rectTransform()->anchoredPosition = {-20, -20};
    auto* button = corner->gameObject()->AddComponent<ui::Button>();
    int clicks = 0;
    button->onClick.Subscribe([&] { ++clicks; }, this);
    auto* card = Panel(canvas, "card", {0, 0, 400, 300});
    card->rectTransform()->anchorMin = card->rectTransform()->anchorMax = card->rectTransform()->pivot = {0.5f, 0.5f};
    auto* full = Box(canvas, "full", {0, 0, 0, 0});
    full->Stretch();

    for (float scale : {0.8f, 1.0f, 1.2f}) {
        ui::CanvasScaler::SetScale(scale);
        EXPECT_NEAR(ui::CanvasScaler::LogicalSize().x, 1080 / scale, 1e-3f);
        const engine::Rect c = corner->rectTransform()->ScreenRect();
        EXPECT_NEAR(c.xMax(), 1080 - 20 * scale, 1e-2f) << scale;  // still in its corner, inside the screen
        EXPECT_NEAR(c.yMax(), 1920 - 20 * scale, 1e-2f) << scale;
        EXPECT_NEAR(c.width, 200 * scale, 1e-2f) << scale;
        const engine::Rect k = card->rectTransform()->ScreenRect();
        EXPECT_NEAR(k.center().x, 540, 1e-2f) << scale;
        EXPECT_NEAR(k.width, 400 * scale, 1e-2f) << scale;
        const engine::Rect f = full->ScreenRect();  // a stretched element still fills the screen
        EXPECT_NEAR(f.width, 1080, 1e-2f) << scale;
        EXPECT_NEAR(f.height, 1920, 1e-2f) << scale;

        // Pointers hit what is drawn: the button where it now is.
        const int before = clicks;
        Tap(1, c.center());
        EXPECT_EQ(clicks, before + 1) << scale;
        Tap(1, {c.xMin() - 5, c.center().y});
        EXPECT_EQ(clicks, before + 1) << scale;
    }
}

TEST_F(CanvasScalerTest, TheScaleIsHeldToItsRange) {
    struct Case {
        float asked, held;
    } cases[] = {{0.5f, 0.8f}, {0.8f, 0.8f}, {1.15f, 1.15f}, {1.2f, 1.2f},
                 {1.3f, 1.2f}, {4, 1.2f},    {NAN, 1},       {-INFINITY, 1}};
    for (const Case& c : cases) {
        ui::CanvasScaler::SetScale(c.asked);
        EXPECT_NEAR(ui::CanvasScaler::Scale(), c.held, 1e-6f) << c.asked;
    }
}

}  // namespace
