#pragma once
// ShopCharacterAnimation: the slow wave that runs down the preview worm of the wardrobe and the
// other screens. Every frame each body point follows the one before it at a fixed spacing along
// that point's up axis, then is lifted sideways by a sine wave that travels from head to tail;
// the body strip is drawn through the points.

#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/strip_renderer.h"

namespace game {

class ShopCharacterAnimation : public engine::Component {
public:
    // Spacing between points per unit of this object's z scale (a z scale of 100 gives 0.42).
    static constexpr float kNodeSpacing = 0.42f / 100.0f;
    static constexpr float kWaveHeight = 0.4f;
    static constexpr float kWaveRate = 2.5f;
    static constexpr float kDegreesPerStep = 12.0f;

    std::vector<engine::Handle<engine::GameObject>> wormNode;  // body points, head first
    float waveStep = 1;                                        // phase step between points, in 12° per point
    float waveAmplitude = 1;
    float waveSpeed = 1;
    engine::Handle<engine::StripRenderer> lineRenderer;
    float LineRendererWidthModifier = 1;
    float timeSine = 0;

    void Update() override;
    // One step of the wave at game clock `time` (Update uses the game time since start).
    void Animate(float time);

private:
    std::vector<engine::Vec3> points_;
};

}  // namespace game
