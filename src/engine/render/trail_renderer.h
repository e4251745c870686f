#pragma once
// A trail left behind by its moving transform: the worm's flag.
//
// Each frame (LateUpdate, after everything moved) the transform's position is recorded when it
// has moved at least minVertexDistance; points older than `time` seconds of game time fall off.
// The trail is drawn from the object (age 0) to its oldest point (age `time`), its width and
// colour sampled by age. Clear() erases it (after a teleport, so no streak crosses the arena).

#include <array>
#include <cstdint>

#include "engine/render/animation_curve.h"
#include "engine/render/renderer.h"
#include "engine/render/strip_mesh.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    static constexpr int kMaxPoints = 256;

    float time = 0.3f;          // seconds a point lives
    AnimationCurve widthCurve;  // by age, 0 (at the object) .. 1 (oldest); empty: 1
    float widthMultiplier = 1;
    Color color = Color::White();
    Gradient colorGradient;  // by age; multiplies `color`
    TextureId texture;
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    LineTextureMode textureMode = LineTextureMode::Stretch;
    float textureTiling = 1;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool roundCaps = true;
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 0.45f};

    void SetTexture(const Sprite& sprite);
    void Clear();
    // Recorded points, oldest first (the live head is not among them).
    int positionCount() const { return count_; }
    Vec2 GetPosition(int index) const;

    void OnEnable() override;
    void LateUpdate() override;
    bool GetBounds(Rect& out) const override;
    void Draw(RenderContext& context) override;

private:
    struct TrailPoint {
        Vec2 position;
        double time;
    };
    const TrailPoint& At(int i) const { return points_[static_cast<std::size_t>((head_ + i) % kMaxPoints)]; }
    void DropOld(double now);

    std::array<TrailPoint, kMaxPoints> points_{};
    int head_ = 0;  // index of the oldest point
    int count_ = 0;
};

}  // namespace engine
