#pragma once
// 2D lights of the arena.
//
// GlobalLight2D: its colour times its intensity tints every lit world renderer (sprites, strips,
// trails, particles): white by day, a dark blue at night. The first enabled one of a world is
// used; with none the world is drawn as it is. The UI is never tinted.
// PointLight2D: an additive soft glow of `outerRadius` world units around its transform, drawn
// with the other glows at the end of its sorting layer (Effects by default) and not darkened by
// the global light, so lamps shine at night.

#include "engine/render/renderer.h"

namespace engine {

class GlobalLight2D : public Component {
public:
    Color color = Color::White();
    float intensity = 1;

    // The tint of `world`'s first enabled global light (white when there is none).
    static Color TintOf(const World& world);

    void OnEnable() override;
    void OnDisable() override;
    ~GlobalLight2D() override;

private:
    bool registered_ = false;
};

class PointLight2D : public Renderer {
public:
    Color color = Color::White();
    float intensity = 1;
    float outerRadius = 5;  // world units

    PointLight2D() { sortingLayer = SortingLayer::kEffects; }
    bool GetBounds(Rect& out) const override;
    void Draw(RenderContext& context) override;
};

}  // namespace engine
