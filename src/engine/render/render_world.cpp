#include "engine/render/render_world.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/light_2d.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_renderer.h"
#include "engine/world.h"

namespace engine {
namespace {

struct DrawEntry {
    int layer;
    int order;
    std::uint32_t texture;
    std::uint32_t sequence;
    Renderer* renderer;
};

std::vector<GlowQuad>& Glows() {
    static std::vector<GlowQuad> glows = [] {
        std::vector<GlowQuad> v;
        v.reserve(2048);
        return v;
    }();
    return glows;
}

// Draws the glows held back for a layer: the soft halos first (one texture, one command), then
// the rest in order. Additive drawing gives the same picture in any order.
void FlushGlows(DrawList& list, const ClipRect& clip) {
    std::vector<GlowQuad>& glows = Glows();
    if (glows.empty()) return;
    const TextureId dot = SoftDotTexture();
    for (const GlowQuad& g : glows)
        if (g.texture == dot) list.AddQuad(g.texture, g.corners, g.uvMin, g.uvMax, g.color, BlendMode::Additive, clip);
    for (const GlowQuad& g : glows)
        if (!(g.texture == dot))
            list.AddQuad(g.texture, g.corners, g.uvMin, g.uvMax, g.color, BlendMode::Additive, clip);
    glows.clear();
}

std::vector<DrawEntry>& Entries() {
    static std::vector<DrawEntry> entries = [] {
        std::vector<DrawEntry> v;
        v.reserve(4096);
        return v;
    }();
    return entries;
}

}  // namespace

ClipRect ViewClipRect() {
    float vx, vy, vw, vh;
    Screen::ViewRect(vx, vy, vw, vh);
    int x0 = static_cast<int>(std::floor(vx)), y0 = static_cast<int>(std::floor(vy));
    int x1 = static_cast<int>(std::ceil(vx + vw)), y1 = static_cast<int>(std::ceil(vy + vh));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

void RenderWorld(World& world, DrawList& list) {
    Camera* camera = Camera::MainOf(world);
    if (!camera) return;
    RenderContext ctx;
    ctx.list = &list;
    ctx.worldToWindow = camera->WorldToWindowMatrix();
    ctx.pixelsPerUnit = ctx.worldToWindow.a;
    ctx.visible = camera->VisibleWorldRect();
    ctx.clip = ViewClipRect();
    ctx.lightTint = GlobalLight2D::TintOf(world);

    if (camera->clearBackground) {
        float vx, vy, vw, vh;
        Screen::ViewRect(vx, vy, vw, vh);
        list.AddRect(TextureId{}, vx, vy, vw, vh, PackColor(camera->backgroundColor), {0, 0}, {1, 1}, BlendMode::Alpha,
                     ctx.clip);
    }

    Renderer::CompactRegistry();
    std::vector<DrawEntry>& entries = Entries();
    entries.clear();
    for (Renderer* r : Renderer::Registry()) {
        if (!r || r->IsDestroyed() || !r->isActiveAndEnabled() || &r->world() != &world) continue;
        Rect bounds;
        if (!r->GetBounds(bounds) || !bounds.Overlaps(ctx.visible)) continue;
        entries.push_back({r->sortingLayer, r->sortingOrder, r->BatchTexture().value, r->registrationOrder(), r});
    }
    // Within one layer and order, renderers sharing a texture are drawn together. Keys are unique
    // (the sequence breaks every tie), so an unstable sort is stable here and
    // needs no scratch memory.
    std::sort(entries.begin(), entries.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.texture != b.texture) return a.texture < b.texture;
        return a.sequence < b.sequence;
    });
    Glows().clear();
    ctx.glows = &Glows();
    int layer = entries.empty() ? 0 : entries.front().layer;
    for (const DrawEntry& e : entries) {
        if (e.layer != layer) {  // a layer's glows sit on it, under the next layer
            FlushGlows(list, ctx.clip);
            layer = e.layer;
        }
        e.renderer->Draw(ctx);
    }
    FlushGlows(list, ctx.clip);
}

void RenderFrame(World& world, DrawList& list) {
    list.Clear();
    // Under an opaque full-view screen (the loading screen) the world cannot be seen.
    bool covered = false;
    ui::FirstVisibleCanvas(world, &covered);
    if (!covered) RenderWorld(world, list);
    ui::RenderUI(world, list);
}

}  // namespace engine
