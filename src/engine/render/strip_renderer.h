#pragma once
// A thick textured line through a list of points: the worm's body.
//
//   auto* body = head->AddComponent<StripRenderer>();
//   body->SetSortingLayer("Worm");
//   body->SetTexture(skinBodySprite);              // u along the body, v across it
//   body->widthMultiplier = bodySprite.size.y / 100;
//   // every frame, from the chain:
//   body->SetPositions(massPoses, massCount);
//   body->widthCurve = curve;                      // keys by position along the line, 0 head .. 1 tail
//
// The width curve is sampled by distance along the line (0 at the first point, 1 at the last);
// `width` is the full width in world units. An optional outline (a wider plain strip drawn first)
// and highlight (a narrow sheen on one side) make the tube read well on any background. Points
// are copied into storage that grows once (500 points cost no allocation per frame).

#include <vector>

#include "engine/render/animation_curve.h"
#include "engine/render/renderer.h"
#include "engine/render/strip_mesh.h"

namespace engine {

class StripRenderer : public Renderer {
public:
    AnimationCurve widthCurve;  // empty: 1
    float widthMultiplier = 1;
    Color color = Color::White();
    Gradient colorGradient;  // along the line; multiplies `color`; empty: white

    TextureId texture;  // none: a plain strip in `color`
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float textureTiling = 1;   // Tile: tiles per world unit
    Vec2 textureOffset{0, 0};  // x shifts the texture along the line, in tiles

    bool roundCaps = true;
    bool smoothCorners = true;
    float miterLimit = 2;
    bool useWorldSpace = true;  // false: points are in the transform's space

    float outlineWidth = 0;  // world units added on each side; 0: no outline
    Color outlineColor{0, 0, 0, 0.45f};
    float highlightWidth = 0;       // fraction of the width; 0: no highlight
    float highlightOffset = 0.35f;  // sideways, in half widths
    Color highlightColor{1, 1, 1, 0.22f};

    void SetTexture(const Sprite& sprite);
    void SetPositionCount(int count);
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    void SetPositions(const Vec3* points, int count);
    void SetPositions(const std::vector<Vec3>& points) { SetPositions(points.data(), static_cast<int>(points.size())); }
    // Width in world units at a position along the line (0 .. 1).
    float WidthAt(float t) const { return widthCurve.Evaluate(t) * widthMultiplier; }

    bool GetBounds(Rect& out) const override;
    TextureId BatchTexture() const override { return texture; }
    void Draw(RenderContext& context) override;

    StripRenderer() { positions_.reserve(512); }

private:
    Vec2 PointAt(std::size_t i) const;
    std::vector<Vec3> positions_;
};

// Draws a prepared centre line with the passes a strip or trail asks for.
void DrawStripPasses(RenderContext& ctx, StripBuilder& builder, TextureId texture, float outlineWidth,
                     const Color& outlineColor, float highlightWidth, float highlightOffset,
                     const Color& highlightColor);

}  // namespace engine
