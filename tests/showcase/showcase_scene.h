#pragma once
// A scene that draws one of everything the renderer knows: the arena floor, sprites in sorting
// order, glowing food, worm bodies as strips tapering to their tails, a flag trail, a point
// light, particles, the global light's tint, and a UI canvas with a panel, a quarter-filled bar,
// buttons and rich text. The screenshot test checks its pixels; the render benchmark scales it.

#include <cmath>
#include <string>
#include <vector>

#include "content/art/art_cache.h"
#include "content/art/ui.h"
#include "engine/render/camera.h"
#include "engine/render/light_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace showcase {

struct Scene {
    engine::Camera* camera = nullptr;
    engine::GlobalLight2D* light = nullptr;
    engine::SpriteRenderer* back = nullptr;   // blue, sorting order 0
    engine::SpriteRenderer* front = nullptr;  // red, sorting order 1, drawn over `back`
    engine::GameObject* hidden = nullptr;     // green, inactive: never drawn
    engine::StripRenderer* worm = nullptr;    // horizontal, head at +x, tapering to the tail at -x
    engine::ui::Image* bar = nullptr;         // a teal bar filled to 0.25 from the left
    engine::ui::Text* label = nullptr;        // "<color=#FF3030>RED</color> navy", navy by default
    std::vector<engine::StripRenderer*> strips;
};

inline engine::Sprite ArtSprite(const std::string& key, float pixelsPerUnit = 100, engine::SpriteBorder border = {}) {
    static content::art::ArtCache cache;
    if (engine::TextureId known = engine::Textures::Find(key)) {
        engine::Sprite s = engine::Sprite::FromTexture(known, pixelsPerUnit, border);
        return s;
    }
    return engine::Sprite::FromImage(cache.Get(key), key, pixelsPerUnit, border);
}

inline engine::SpriteBorder Border(const content::art::NineSlice& n) {
    engine::SpriteBorder b;
    b.left = static_cast<float>(n.left);
    b.top = static_cast<float>(n.top);
    b.right = static_cast<float>(n.right);
    b.bottom = static_cast<float>(n.bottom);
    return b;
}

// Moves its object round a small circle so the flag's trail has something to follow.
struct Circler : engine::Component {
    engine::Vec2 centre{0.9f, 2.0f};
    float angle = 0;
    void Update() override {
        angle += 3.0f * engine::Time::DeltaTime();
        transform().SetPosition(centre + engine::Vec2{std::cos(angle), std::sin(angle)} * 0.6f);
    }
};

inline engine::SpriteRenderer* Square(engine::World& w, const char* name, engine::Vec2 at, engine::Color color,
                                      int order) {
    engine::GameObject* o = w.CreateGameObject(name);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    engine::Image white(100, 100);
    for (auto& byte : white.rgba) byte = 255;
    r->sprite = engine::Sprite::FromImage(std::move(white), std::string("square:") + name);
    r->color = color;
    r->sortingOrder = order;
    return r;
}

// A body of `points` points running left from `head` with the given thickness.
inline engine::StripRenderer* Worm(engine::World& w, engine::Vec2 head, int points, float spacing, float thickness,
                                   int skin, float wave) {
    engine::GameObject* o = w.CreateGameObject("Worm");
    auto* strip = o->AddComponent<engine::StripRenderer>();
    strip->SetSortingLayer("Worm");
    strip->widthMultiplier = thickness;
    strip->widthCurve.AddKey(0, 1);
    strip->widthCurve.AddKey(0.7f, 0.85f);
    strip->widthCurve.AddKey(1, 0.35f);
    strip->SetTexture(ArtSprite(content::art::BodyKey(skin, 128, 64)));
    strip->textureMode = engine::LineTextureMode::Tile;
    strip->textureTiling = 1.0f / thickness;
    strip->outlineWidth = thickness * 0.08f;
    strip->highlightWidth = 0.25f;
    std::vector<engine::Vec3> pts;
    for (int i = 0; i < points; ++i) {
        float x = head.x - i * spacing;
        pts.push_back({x, head.y + wave * std::sin(i * 0.15f), 0});
    }
    strip->SetPositions(pts);
    return strip;
}

inline engine::ui::RectTransform* Box(engine::World& w, engine::Transform* parent, const char* name, float x, float y,
                                      float width, float height) {
    engine::GameObject* o = w.CreateGameObject(name, parent);
    auto* rt = engine::ui::RectTransform::Ensure(o);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->pivot = {0, 0};
    rt->anchoredPosition = {x, y};
    rt->sizeDelta = {width, height};
    return rt;
}

// The counts scale the scene up for the benchmark's crowded frame.
inline Scene Build(engine::World& w, int foodCount = 60, int extraWorms = 0, int wormPoints = 200, int uiButtons = 4) {
    Scene s;
    engine::GameObject* cam = w.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    s.camera = cam->AddComponent<engine::Camera>();
    s.camera->orthographicSize = 5;
    s.camera->backgroundColor = engine::Color::FromRGBA8(20, 22, 44);

    engine::GameObject* floor = w.CreateGameObject("Floor");
    auto* tiles = floor->AddComponent<engine::SpriteRenderer>();
    tiles->sprite = ArtSprite("background:stars:256", 128);
    tiles->drawMode = engine::SpriteDrawMode::Tiled;
    tiles->size = {40, 40};
    tiles->SetSortingLayer("Background");

    s.light = w.CreateGameObject("Global Light")->AddComponent<engine::GlobalLight2D>();

    s.back = Square(w, "Back", {-1.2f, 3.0f}, {0.2f, 0.4f, 1.0f, 1}, 0);
    s.front = Square(w, "Front", {-0.8f, 3.0f}, {1.0f, 0.2f, 0.2f, 1}, 1);
    auto* green = Square(w, "Hidden", {1.5f, 3.0f}, {0.1f, 1.0f, 0.1f, 1}, 5);
    s.hidden = green->gameObject();
    s.hidden->SetActive(false);

    for (int i = 0; i < foodCount; ++i) {
        engine::GameObject* f = w.CreateGameObject("Food");
        float angle = static_cast<float>(i) * 2.399963f;
        float radius = 0.4f + 0.035f * static_cast<float>(i % 97);
        f->transform().SetPosition(engine::Vec2{std::cos(angle) * radius * 2.2f, -1.5f + std::sin(angle) * radius});
        auto* r = f->AddComponent<engine::SpriteRenderer>();
        // The game's food as a match shows it: 0.6 world units under a portrait camera 15 units
        // high each way is 25.6 pixels of a 1280-pixel screen, with emission 0.45. This camera
        // shows 128 pixels a unit, so the 64-pixel picture gets 320 pixels a unit.
        r->sprite = ArtSprite(content::art::FoodKey(i % 3, i % 9, 64), 320);
        r->emission = 0.45f;
        r->SetSortingLayer("Food");
    }

    s.worm = Worm(w, {2.3f, 0.8f}, wormPoints, 0.02f, 0.5f, 5, 0.0f);
    s.strips.push_back(s.worm);
    for (int i = 0; i < extraWorms; ++i)
        s.strips.push_back(Worm(w, {2.5f, -4.0f + 0.3f * static_cast<float>(i % 25)}, wormPoints, 0.02f,
                                0.25f + 0.01f * static_cast<float>(i % 20), i % 40, 0.3f));

    engine::GameObject* flag = w.CreateGameObject("Flag");
    flag->transform().SetPosition(engine::Vec2{0.9f, 2.0f});
    flag->AddComponent<Circler>();
    auto* trail = flag->AddComponent<engine::TrailRenderer>();
    trail->time = 10;
    trail->widthMultiplier = 0.3f;
    trail->color = {1.0f, 0.85f, 0.3f, 1};
    trail->minVertexDistance = 0.05f;

    engine::GameObject* lamp = w.CreateGameObject("Lamp");
    lamp->transform().SetPosition(engine::Vec2{1.8f, -2.6f});
    auto* point = lamp->AddComponent<engine::PointLight2D>();
    point->color = {1.0f, 0.6f, 0.2f, 1};
    point->outerRadius = 1.2f;

    engine::GameObject* sparks = w.CreateGameObject("Sparks");
    sparks->transform().SetPosition(engine::Vec2{-1.8f, 1.8f});
    auto* particles = sparks->AddComponent<engine::ParticleSystem>();
    particles->rateOverTime = 40;
    particles->startSpeed = {0.5f, 1.5f};
    particles->startSize = {0.05f, 0.12f};
    particles->startLifetime = {0.5f, 1.0f};
    particles->shapeRadius = 0.2f;
    particles->additive = true;
    particles->startColor = {0.6f, 0.9f, 1.0f, 1};

    // The interface: a panel, a quarter-filled bar, buttons, rich text.
    engine::GameObject* canvasObject = w.CreateGameObject("Canvas");
    canvasObject->AddComponent<engine::ui::Canvas>();
    engine::ui::RectTransform::Ensure(canvasObject);
    engine::Transform* root = &canvasObject->transform();
    auto* panel = Box(w, root, "Panel", 60, 1500, 960, 360)->gameObject()->AddComponent<engine::ui::Image>();
    panel->sprite = ArtSprite("panel:cream:480:360", 100, Border(content::art::PanelSlices()));
    panel->type = engine::ui::ImageType::Sliced;
    auto* bar = Box(w, root, "Bar", 100, 1560, 880, 60)->gameObject()->AddComponent<engine::ui::Image>();
    bar->type = engine::ui::ImageType::Filled;
    bar->fillMethod = engine::ui::FillMethod::Horizontal;
    bar->fillAmount = 0.25f;
    bar->color = {0.1f, 0.75f, 0.7f, 1};
    s.bar = bar;
    auto* label = Box(w, root, "Label", 100, 1650, 880, 90)->gameObject()->AddComponent<engine::ui::Text>();
    label->text = "<color=#FF3030>RED</color> navy";
    label->color = engine::Color::FromRGBA8(30, 34, 90);
    label->fontSize = 72;
    label->bold = true;
    s.label = label;
    const int columns = uiButtons > 4 ? 8 : 4;
    const float cell = 880.0f / static_cast<float>(columns);
    for (int i = 0; i < uiButtons; ++i) {
        auto* button = Box(w, root, "Button", 100 + cell * static_cast<float>(i % columns),
                           1760 - 100.0f * static_cast<float>(i / columns), cell - 20, 90);
        auto* image = button->gameObject()->AddComponent<engine::ui::Image>();
        image->sprite = ArtSprite(i % 2 ? "button:green:280:104" : "button:orange:280:104", 100,
                                  Border(content::art::ButtonSlices(104)));
        image->type = engine::ui::ImageType::Sliced;
        button->gameObject()->AddComponent<engine::ui::Button>();
        auto* text =
            Box(w, &button->transform(), "Text", 0, 0, cell - 20, 90)->gameObject()->AddComponent<engine::ui::Text>();
        text->text = "Play " + std::to_string(i);
        text->fontSize = 36;
        text->alignment = engine::ui::TextAnchor::MiddleCenter;
    }
    return s;
}

}  // namespace showcase
