// The screens after the rotation button: a portrait column in the middle of the landscape view,
// scaled to its height, so a button at the bottom of a screen stays on the screen.
#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "game/hud/ui_art.h"
#include "game/ui/ui_widgets.h"

namespace {

TEST(PortraitColumn, LandscapeShrinksThePortraitLayoutToTheHeightAndPortraitFillsAgain) {
    engine::World world;
    engine::GameObject* canvas = world.CreateGameObject("Canvas");
    engine::ui::RectTransform::Ensure(canvas);
    canvas->AddComponent<engine::ui::Canvas>();
    engine::ui::RectTransform* screens = game::ui_art::Fill(world, &canvas->transform(), "Screens");
    auto* column = screens->gameObject()->AddComponent<game::PortraitColumn>();
    // A button along the bottom edge of a portrait screen.
    engine::ui::RectTransform* button =
        game::ui_art::Element(world, &screens->transform(), "Button", {0.5f, 1}, {0, -40}, {600, 120});

    engine::Screen::SetOrientation(engine::ScreenOrientation::Landscape);
    column->Apply();
    const engine::Rect landscape = button->ScreenRect();
    EXPECT_NEAR(screens->transform().localScale().x, 1080.0f / 1920.0f, 1e-5f);
    EXPECT_GE(landscape.yMin(), 0.0f);
    EXPECT_LE(landscape.yMax(), 1080.0f) << "the bottom button is on the landscape screen";
    EXPECT_NEAR(landscape.x + landscape.width / 2, 960.0f, 0.5f) << "the column sits in the middle";

    engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    column->Apply();
    const engine::Rect portrait = button->ScreenRect();
    EXPECT_EQ(screens->transform().localScale().x, 1.0f);
    EXPECT_NEAR(portrait.yMax(), 1920.0f - 40.0f, 0.5f);
    EXPECT_NEAR(portrait.width, 600.0f, 0.5f);
}

}  // namespace
