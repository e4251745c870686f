#pragma once
// Shared helpers of the render and UI tests: a clean screen and world, and ways to read a
// DrawList back (areas, bounds, colours) without a window.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_world.h"
#include "engine/render/screen.h"
#include "engine/render/text.h"
#include "engine/render/texture.h"
#include "engine/ui/event_system.h"
#include "engine/world.h"

namespace render_test {

using engine::Vec2;

// A font stand-in: sizes like the headless estimate, but every raster is a real texture, so the
// tests can see text quads and texture releases.
class FakeRasterizer final : public engine::TextRasterizer {
public:
    int rasterized = 0;
    engine::TextRaster Rasterize(const std::vector<engine::TextRun>& runs, const engine::TextStyle& style) override {
        ++rasterized;
        Vec2 size = Measure(runs, style);
        engine::Image image(std::max(1, static_cast<int>(size.x)), std::max(1, static_cast<int>(size.y)));
        return {engine::Textures::Add(std::move(image)), size.x, size.y};
    }
    Vec2 Measure(const std::vector<engine::TextRun>& runs, const engine::TextStyle& style) override {
        std::size_t chars = 0;
        for (const auto& r : runs) chars += r.text.size();
        float w = static_cast<float>(chars) * style.fontSize * 0.5f;
        float lines = 1;
        if (style.maxWidth > 0 && w > style.maxWidth) {
            lines = std::ceil(w / style.maxWidth);
            w = style.maxWidth;
        }
        return {w, lines * style.fontSize * 1.2f};
    }
};

// Portrait window exactly the reference size (one window pixel = one reference pixel), a
// fresh world, and no input or UI state left from an earlier test.
class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() {
        engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
        engine::Screen::SetWindowSize({1080, 1920});
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        engine::SetTextRasterizer(nullptr);
    }
    ~RenderFixture() override {
        engine::SetTextRasterizer(nullptr);
        engine::ui::EventSystem::Reset();
        engine::Input::Reset();
    }

    // An orthographic camera at (x, y) showing `size` units above and below its centre.
    engine::Camera* MakeCamera(float size = 10, Vec2 at = {0, 0}) {
        auto* go = world.CreateGameObject("Main Camera");
        go->tag = "MainCamera";
        go->transform().SetPosition({at.x, at.y, -10});
        auto* cam = go->AddComponent<engine::Camera>();
        cam->orthographicSize = size;
        cam->clearBackground = false;
        return cam;
    }

    engine::World world;
    engine::DrawList list;
};

inline float TriangleArea(Vec2 a, Vec2 b, Vec2 c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

// Sum of triangle areas of one command (window pixels squared).
inline float CommandArea(const engine::DrawList& l, const engine::DrawCommand& cmd) {
    float area = 0;
    for (std::uint32_t i = cmd.firstIndex; i + 3 <= cmd.firstIndex + cmd.indexCount; i += 3)
        area += TriangleArea(l.vertices[l.indices[i]].position, l.vertices[l.indices[i + 1]].position,
                             l.vertices[l.indices[i + 2]].position);
    return area;
}

inline float TotalArea(const engine::DrawList& l) {
    float area = 0;
    for (const auto& cmd : l.commands) area += CommandArea(l, cmd);
    return area;
}

// Is the point inside any triangle of the list?
inline bool Covered(const engine::DrawList& l, Vec2 p) {
    for (std::size_t i = 0; i + 2 < l.indices.size(); i += 3) {
        Vec2 a = l.vertices[l.indices[i]].position, b = l.vertices[l.indices[i + 1]].position,
             c = l.vertices[l.indices[i + 2]].position;
        float whole = TriangleArea(a, b, c);
        if (whole <= 1e-9f) continue;
        float parts = TriangleArea(p, b, c) + TriangleArea(a, p, c) + TriangleArea(a, b, p);
        if (parts <= whole * (1 + 1e-4f) + 1e-6f) return true;
    }
    return false;
}

inline bool AllFinite(const engine::DrawList& l) {
    for (const auto& v : l.vertices)
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y) || !std::isfinite(v.uv.x) ||
            !std::isfinite(v.uv.y))
            return false;
    return true;
}

inline std::uint8_t Channel(std::uint32_t packed, int i) { return static_cast<std::uint8_t>(packed >> (8 * i)); }

}  // namespace render_test
