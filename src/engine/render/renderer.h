#pragma once
// The base of everything the world renderer draws, and what a renderer gets to draw with.
//
// A renderer joins the draw registry when it becomes enabled-and-active and leaves it when it
// stops (or is destroyed), so a frame never scans the world. RenderWorld (render_world.h) culls
// the registered renderers to the camera, sorts them by (sortingLayer, sortingOrder, the order
// in which they were enabled) and lets each append its triangles.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/render/draw_list.h"
#include "engine/render/geometry.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite.h"

namespace engine {

class World;

// An additive quad held back to the end of its sorting layer (glows, lights): additive drawing
// does not depend on order, so they are drawn together in a few commands instead of
// interleaving with every sprite.
struct GlowQuad {
    TextureId texture;
    Vec2 corners[4];  // window pixels
    Vec2 uvMin, uvMax;
    std::uint32_t color;
};

// Everything a renderer needs for one frame.
struct RenderContext {
    DrawList* list = nullptr;
    Affine2 worldToWindow;             // world units -> window pixels (y flipped)
    float pixelsPerUnit = 1;           // window pixels per world unit
    Rect visible;                      // world rectangle the camera sees
    ClipRect clip;                     // the letterboxed view in window pixels
    Color lightTint = Color::White();  // global light: multiplies the colour of lit renderers

    Vec2 ToWindow(Vec2 world) const { return worldToWindow.Apply(world); }
    // A colour under the global light (alpha untouched).
    std::uint32_t Lit(const Color& c) const {
        return PackColor({c.r * lightTint.r, c.g * lightTint.g, c.b * lightTint.b, c.a});
    }
    std::vector<GlowQuad>* glows = nullptr;  // where Glow collects; null: drawn at once

    // A quad from world corners (top-left, top-right, bottom-right, bottom-left of the picture).
    void Quad(TextureId texture, const Vec2 worldCorners[4], Vec2 uvMin, Vec2 uvMax, std::uint32_t color,
              BlendMode blend = BlendMode::Alpha) const;
    // An additive quad, drawn with the other glows at the end of the current sorting layer.
    void Glow(TextureId texture, const Vec2 worldCorners[4], Vec2 uvMin, Vec2 uvMax, std::uint32_t color) const;
};

class Renderer : public Component {
public:
    int sortingLayer = SortingLayer::kDefault;
    int sortingOrder = 0;

    void SetSortingLayer(std::string_view name) { sortingLayer = SortingLayer::ValueOf(name); }
    std::string_view sortingLayerName() const { return SortingLayer::NameOf(sortingLayer); }
    // Order in which renderers were enabled: the last tie-breaker of the draw order.
    std::uint32_t registrationOrder() const { return sequence_; }
    bool registered() const { return registryIndex_ >= 0; }

    // World-space box for culling; false when there is nothing to draw this frame.
    virtual bool GetBounds(Rect& out) const = 0;
    // The texture most of its drawing uses: renderers of one sorting layer and order are drawn
    // grouped by it, so a crowd of food pieces costs a few draw commands, not thousands.
    virtual TextureId BatchTexture() const { return {}; }
    virtual void Draw(RenderContext& context) = 0;

    void OnEnable() override;
    void OnDisable() override;
    ~Renderer() override;

    // Registered renderers of every world, in registration order (with gaps of null).
    static std::vector<Renderer*>& Registry();
    static void CompactRegistry();

protected:
    Renderer() = default;

private:
    int registryIndex_ = -1;
    std::uint32_t sequence_ = 0;
};

// A small white disc whose alpha falls off smoothly to its rim: glows, lights, soft particles.
TextureId SoftDotTexture();

}  // namespace engine
