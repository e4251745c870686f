#pragma once
// LightAutoSpawn: a point light that grows in when it appears — over 0.8 s its scale goes from 0
// to 1 and its radius from 0 to a random 12–17 units.

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/light_2d.h"
#include "engine/routine.h"

namespace game {

class LightAutoSpawn : public engine::Component {
public:
    static constexpr float kGrowSeconds = 0.8f;

    engine::Handle<engine::PointLight2D> m_light;
    float lightRadius = 0;

    void OnEnable() override;

    engine::Routine ScaleBegin(float duration);
};

}  // namespace game
