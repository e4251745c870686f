#pragma once
// A canvas to build on and pointers to poke it with, one frame at a time.

#include "engine/render/render_test_util.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace ui_test {

using engine::Rect;
using engine::Vec2;
namespace ui = engine::ui;

class UiFixture : public render_test::RenderFixture {
protected:
    engine::GameObject* MakeCanvas(int sortingOrder = 0, const char* name = "Canvas") {
        auto* go = world.CreateGameObject(name);
        go->AddComponent<ui::Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    // An element placed by its top-left corner and size inside its parent (reference pixels).
    ui::RectTransform* Box(engine::GameObject* parent, const char* name, Rect r) {
        auto* go = world.CreateGameObject(name, &parent->transform());
        auto* rt = ui::RectTransform::Ensure(go);
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return rt;
    }
    ui::Image* Panel(engine::GameObject* parent, const char* name, Rect r, engine::Color color = engine::Color::White()) {
        auto* img = Box(parent, name, r)->gameObject()->AddComponent<ui::Image>();
        img->color = color;
        return img;
    }

    void Press(int id, Vec2 at) { Push(id, engine::PointerPhase::Down, at); }
    void Move(int id, Vec2 to) { Push(id, engine::PointerPhase::Move, to); }
    void Release(int id, Vec2 at) { Push(id, engine::PointerPhase::Up, at); }
    void Push(int id, engine::PointerPhase phase, Vec2 at) { engine::Input::PushPointer({id, phase, at}); }
    // One frame as the app runs it: the UI takes the pointers, then the world runs.
    void Step(double dt = 1.0 / 60) {
        ui::EventSystem::Process(world);
        world.Frame(dt);
        engine::Input::BeginFrame();
    }
    void Tap(int id, Vec2 at) {
        Press(id, at);
        Step();
        Release(id, at);
        Step();
    }
};

}  // namespace ui_test
