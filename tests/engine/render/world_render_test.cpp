// World rendering: draw order, what is left out, the camera's projection and the lights.

#include <gtest/gtest.h>

#include "engine/render/light_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/render/render_test_util.h"

namespace {

using engine::Color;
using engine::PackColor;
using engine::SpriteRenderer;
using engine::Vec2;
using render_test::RenderFixture;

class WorldRenderTest : public RenderFixture {
protected:
    SpriteRenderer* MakeSprite(const char* name, Color color, Vec2 at = {0, 0}, const char* layer = "Default",
                               int order = 0) {
        auto* go = world.CreateGameObject(name);
        go->transform().SetPosition({at.x, at.y, 0});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite.size = {100, 100};  // one world unit square, plain white
        sr->color = color;
        sr->SetSortingLayer(layer);
        sr->sortingOrder = order;
        return sr;
    }
    // Vertex colours in draw order, each run of one colour once.
    std::vector<std::uint32_t> DrawnColors() const {
        std::vector<std::uint32_t> out;
        for (std::uint32_t idx : list.indices) {
            std::uint32_t c = list.vertices[idx].color;
            if (out.empty() || out.back() != c) out.push_back(c);
        }
        return out;
    }
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
};

TEST_F(WorldRenderTest, SortingLayerThenOrderThenEnableOrderDecideWhatDrawsOnTop) {
    MakeCamera();
    SpriteRenderer* a = MakeSprite("a", red);
    SpriteRenderer* b = MakeSprite("b", blue);
    a->sortingOrder = 1;
    b->sortingOrder = 0;
    engine::RenderFrame(world, list);
    EXPECT_EQ(DrawnColors(), (std::vector<std::uint32_t>{PackColor(blue), PackColor(red)}));

    std::swap(a->sortingOrder, b->sortingOrder);
    engine::RenderFrame(world, list);
    EXPECT_EQ(DrawnColors(), (std::vector<std::uint32_t>{PackColor(red), PackColor(blue)}));

    // A later layer wins over any order; equal keys keep the order the renderers were enabled in.
    a->SetSortingLayer("Worm");
    a->sortingOrder = -500;
    b->SetSortingLayer("Food");
    b->sortingOrder = 500;
    SpriteRenderer* c = MakeSprite("c", green, {0, 0}, "Food", 500);
    engine::RenderFrame(world, list);
    EXPECT_EQ(DrawnColors(), (std::vector<std::uint32_t>{PackColor(blue), PackColor(green), PackColor(red)}));

    // Re-enabling moves a renderer behind its equals' enable order.
    b->SetEnabled(false);
    b->SetEnabled(true);
    engine::RenderFrame(world, list);
    EXPECT_EQ(DrawnColors(), (std::vector<std::uint32_t>{PackColor(green), PackColor(blue), PackColor(red)}));
    (void)c;
}

TEST_F(WorldRenderTest, HiddenDisabledDestroyedAndOffCameraRenderersAreNotDrawn) {
    MakeCamera(10);
    SpriteRenderer* shown = MakeSprite("shown", red);
    SpriteRenderer* hidden = MakeSprite("hidden", green);
    SpriteRenderer* disabled = MakeSprite("disabled", blue);
    SpriteRenderer* child = MakeSprite("child", {1, 1, 0, 1});
    SpriteRenderer* destroyed = MakeSprite("destroyed", {0, 1, 1, 1});
    SpriteRenderer* far = MakeSprite("far", {1, 0, 1, 1}, {100, 0});
    auto* parent = world.CreateGameObject("parent");
    child->transform().SetParent(&parent->transform());

    hidden->gameObject()->SetActive(false);
    disabled->SetEnabled(false);
    parent->SetActive(false);
    world.Destroy(destroyed->gameObject());  // gone from this frame on, freed at its end
    engine::RenderFrame(world, list);
    EXPECT_EQ(DrawnColors(), (std::vector<std::uint32_t>{PackColor(red)}));

    // Shown again: drawn again (and the camera moving over to the far one brings it in).
    hidden->gameObject()->SetActive(true);
    parent->SetActive(true);
    engine::Camera::main()->transform().SetPosition({100, 0, -10});
    engine::RenderFrame(world, list);
    EXPECT_EQ(DrawnColors(), (std::vector<std::uint32_t>{PackColor({1, 0, 1, 1})}));
    (void)shown;
    (void)far;
}

TEST_F(WorldRenderTest, CameraMapsWorldToReferenceAndLetterboxedWindowPixels) {
    engine::Camera* cam = MakeCamera(15, {4, -2});
    // 15 units above and below: 1920 / 30 = 64 reference pixels per unit, y down on screen.
    struct Case {
        Vec2 world, screen;
    } cases[] = {
        {{4, -2}, {540, 960}},
        {{4, 13}, {540, 0}},
        {{5, -3}, {604, 1024}},
        {{4 - 540.0f / 64, -2 - 15}, {0, 1920}},
    };
    for (const Case& c : cases) {
        Vec2 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        engine::Vec3 back = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    }
    engine::Rect visible = cam->VisibleWorldRect();
    EXPECT_NEAR(visible.height, 30, 1e-4f);
    EXPECT_NEAR(visible.width, 30 * 1080.0f / 1920.0f, 1e-4f);

    // A square window letterboxes the portrait view: 562.5 x 1000 in the middle.
    engine::Screen::SetWindowSize({1000, 1000});
    Vec2 centre = cam->WorldToWindowPoint({4, -2, 0});
    EXPECT_NEAR(centre.x, 500, 1e-3f);
    EXPECT_NEAR(centre.y, 500, 1e-3f);
    Vec2 top = cam->WorldToWindowPoint({4, 13, 0});
    EXPECT_NEAR(top.y, 0, 1e-3f);
    engine::Vec3 w = cam->WindowToWorldPoint({500 + 562.5f / 2, 500});
    EXPECT_NEAR(w.x, 4 + 540.0f / 64, 1e-3f);

    // World drawing stays inside the view: its commands clip to the letterbox.
    MakeSprite("s", red, {4, -2});
    engine::RenderFrame(world, list);
    ASSERT_FALSE(list.commands.empty());
    const engine::ClipRect& clip = list.commands.back().clip;
    EXPECT_EQ(clip.x, 218);
    EXPECT_EQ(clip.w, 782 - 218);
    EXPECT_EQ(clip.h, 1000);
}

TEST_F(WorldRenderTest, GlobalLightTintsTheWorldButNotTheUiAndPointLightsShineThroughIt) {
    MakeCamera();
    MakeSprite("floor", {1, 1, 1, 1});
    auto* lamp = world.CreateGameObject("lamp")->AddComponent<engine::PointLight2D>();
    lamp->color = {1, 0.8f, 0.4f, 1};
    lamp->outerRadius = 3;
    auto* night = world.CreateGameObject("light")->AddComponent<engine::GlobalLight2D>();
    night->color = {0.2f, 0.3f, 0.6f, 1};
    night->intensity = 0.5f;

    auto* canvas = world.CreateGameObject("canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    auto* panel = world.CreateGameObject("panel", &canvas->transform());
    panel->AddComponent<engine::ui::Image>()->color = {1, 1, 1, 1};

    engine::RenderFrame(world, list);
    ASSERT_EQ(list.commands.size(), 3u);  // sprite, light (additive), UI panel
    const auto& sprite = list.commands[0];
    const auto& light = list.commands[1];
    const auto& ui = list.commands[2];
    EXPECT_EQ(list.vertices[list.indices[sprite.firstIndex]].color, PackColor({0.1f, 0.15f, 0.3f, 1}));
    EXPECT_EQ(light.blend, engine::BlendMode::Additive);
    EXPECT_EQ(list.vertices[list.indices[light.firstIndex]].color, PackColor({1, 0.8f, 0.4f, 1}));
    EXPECT_EQ(list.vertices[list.indices[ui.firstIndex]].color, PackColor({1, 1, 1, 1}));

    // Day again: the sprite keeps its own colour.
    night->color = {1, 1, 1, 1};
    night->intensity = 1;
    engine::RenderFrame(world, list);
    EXPECT_EQ(list.vertices[list.indices[list.commands[0].firstIndex]].color, PackColor({1, 1, 1, 1}));
}

TEST_F(WorldRenderTest, EmissionAddsAnUnlitGlowAroundTheSprite) {
    MakeCamera();
    SpriteRenderer* food = MakeSprite("food", {1, 0.5f, 0, 1});
    auto* night = world.CreateGameObject("light")->AddComponent<engine::GlobalLight2D>();
    night->color = {0.2f, 0.2f, 0.4f, 1};
    engine::RenderFrame(world, list);
    float plain = render_test::TotalArea(list);
    ASSERT_EQ(list.commands.size(), 1u);

    food->emission = 1;
    engine::RenderFrame(world, list);
    ASSERT_EQ(list.commands.size(), 3u);  // the lit sprite, then its layer's glows: halo, brighter copy
    EXPECT_EQ(list.commands[0].blend, engine::BlendMode::Alpha);
    EXPECT_EQ(list.commands[1].blend, engine::BlendMode::Additive);
    EXPECT_EQ(list.commands[2].blend, engine::BlendMode::Additive);
    float halo = render_test::CommandArea(list, list.commands[1]);
    EXPECT_GT(halo, plain * 2);  // it reaches well beyond the sprite
    // The glow keeps the food's colour at night; the sprite itself is darkened.
    std::uint32_t glow = list.vertices[list.indices[list.commands[2].firstIndex]].color;
    std::uint32_t lit = list.vertices[list.indices[list.commands[0].firstIndex]].color;
    EXPECT_EQ(render_test::Channel(glow, 0), 255);
    EXPECT_LT(render_test::Channel(lit, 0), 60);

    // Many glowing pieces still cost a handful of commands, and the glows stay on their layer:
    // a worm above the food is not brightened by them.
    for (int i = 0; i < 20; ++i) MakeSprite("more food", {1, 1, 0, 1}, {i * 0.3f - 3, 1}, "Default")->emission = 1;
    SpriteRenderer* worm = MakeSprite("worm", {0, 0, 1, 1}, {0, 0}, "Worm");
    engine::RenderFrame(world, list);
    ASSERT_EQ(list.commands.size(), 4u);
    EXPECT_EQ(list.commands[3].blend, engine::BlendMode::Alpha);
    EXPECT_EQ(list.vertices[list.indices[list.commands[3].firstIndex]].color,
              engine::PackColor(worm->color * night->color));
}

TEST_F(WorldRenderTest, TiledFloorEmitsOnlyTheTilesTheCameraSees) {
    MakeCamera(2);  // 4 units high, 2.25 wide
    auto* floor = world.CreateGameObject("floor")->AddComponent<SpriteRenderer>();
    floor->sprite.size = {100, 100};  // 1-unit tiles
    floor->drawMode = engine::SpriteDrawMode::Tiled;
    floor->size = {400, 400};
    engine::RenderFrame(world, list);
    // The view spans x -1.125..1.125 and y -2..2: tiles on whole units cover it with 4 x 4.
    EXPECT_EQ(list.indices.size() / 6, 16u);
    for (const auto& v : list.vertices) {
        EXPECT_GE(v.uv.x, -1e-5f);
        EXPECT_LE(v.uv.x, 1 + 1e-5f);
    }
}

}  // namespace
