// The keyboard's focus ring as pixels: a gold line just outside the focused button, on a dark
// panel and on a light one, drawn only after a key and gone again once a pointer is used.
#include <gtest/gtest.h>

#include "engine/render/render_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/world.h"
#include "platform/sdl2/sdl_test_support.h"

namespace platform::testing {
namespace {

namespace ui = engine::ui;

class FocusRingPixels : public OffscreenVideo {
protected:
    void SetUp() override {
        engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
        engine::Input::Reset();
        ui::EventSystem::Reset();
        OpenWindow(540, 960);  // half the reference canvas: one window pixel is two reference pixels
    }
    ui::Image* Element(engine::GameObject* parent, engine::Rect r, engine::Color color) {
        auto* go = world.CreateGameObject("element", &parent->transform());
        auto* rt = ui::RectTransform::Ensure(go);
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        auto* image = go->AddComponent<ui::Image>();
        image->color = color;
        return image;
    }
    engine::Image Frame() {
        ui::EventSystem::Process(world);
        world.Frame(1.0 / 60);
        engine::Input::BeginFrame();
        engine::RenderFrame(world, list_);
        return Render(list_);
    }

    engine::World world;
    engine::DrawList list_;
};

TEST_F(FocusRingPixels, AGoldRingShowsAroundTheFocusedButtonOnDarkAndLightPanels) {
    auto* root = world.CreateGameObject("Canvas");
    root->AddComponent<ui::Canvas>();
    root->AddComponent<ui::NavigationScope>();
    const engine::Color dark = engine::Color::FromRGBA8(20, 24, 60);
    const engine::Color light = engine::Color::FromRGBA8(250, 240, 220);
    Element(root, {0, 0, 1080, 960}, dark)->raycastTarget = false;
    Element(root, {0, 960, 1080, 960}, light)->raycastTarget = false;
    auto* top = Element(root, {300, 400, 480, 200}, engine::Color::FromRGBA8(60, 180, 90))
                    ->gameObject()
                    ->AddComponent<ui::Button>();
    auto* bottom = Element(root, {300, 1400, 480, 200}, engine::Color::FromRGBA8(60, 180, 90))
                       ->gameObject()
                       ->AddComponent<ui::Button>();
    root->GetComponent<ui::NavigationScope>()->defaultSelectable = top;

    // Window pixels 4 to 5 outside the button's left edge, at its middle (the gold core).
    auto ring = [](int buttonTopY) { return engine::Vec2{150 - 5, static_cast<float>(buttonTopY / 2 + 50)}; };
    auto isGold = [](const Rgb& c) { return c.r > 200 && c.g > 170 && c.b < 140; };

    engine::Image before = Frame();
    EXPECT_TRUE(Near(PixelAt(before, 145, 250), FromPacked(engine::PackColor(dark))));

    engine::Input::SetKey(engine::Key::Down, true);  // shows the ring on the default
    engine::Image shown = Frame();
    engine::Input::SetKey(engine::Key::Down, false);
    engine::Vec2 p = ring(400);
    EXPECT_TRUE(isGold(PixelAt(shown, static_cast<int>(p.x), static_cast<int>(p.y))))
        << PixelAt(shown, static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_TRUE(Near(PixelAt(shown, 120, 250), FromPacked(engine::PackColor(dark))))  // nothing farther out
        << PixelAt(shown, 120, 250);

    // Down to the button on the light panel: the ring glides there and reads on it too.
    engine::Input::SetKey(engine::Key::Down, true);
    Frame();
    engine::Input::SetKey(engine::Key::Down, false);
    engine::Image moved;
    for (int i = 0; i < 30; ++i) moved = Frame();
    p = ring(1400);
    const Rgb onLight = PixelAt(moved, static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_TRUE(isGold(onLight)) << onLight;
    // Its dark edge just outside the gold sets it off from the light panel.
    const Rgb edge = PixelAt(moved, static_cast<int>(p.x) - 4, static_cast<int>(p.y));
    EXPECT_LT(edge.r + edge.g + edge.b, 3 * 200) << edge;
    EXPECT_EQ(ui::FocusNavigator::Focused(), bottom);

    // A pointer pressing anywhere hides it.
    engine::Input::PushPointer({1, engine::PointerPhase::Down, {40, 40}});
    engine::Image hidden = Frame();
    EXPECT_TRUE(Near(PixelAt(hidden, static_cast<int>(p.x), static_cast<int>(p.y)), FromPacked(engine::PackColor(light))))
        << PixelAt(hidden, static_cast<int>(p.x), static_cast<int>(p.y));
}

}  // namespace
}  // namespace platform::testing
