#pragma once
// PresetPositioner: keeps a placement (position, rotation, local scale) and puts its object back
// there each time it is enabled while canSet is on — local values when isLocally, world values
// otherwise.

#include "engine/game_object.h"
#include "engine/math.h"

namespace game {

class PresetPositioner : public engine::Component {
public:
    engine::Vec3 presetPosition{};
    engine::Quat presetRotation = engine::Quat::Identity();
    engine::Vec3 presetScale{1, 1, 1};
    bool canSet = false;
    bool isLocally = true;

    void OnEnable() override;
    void ResetPosition();
    void SetPosition();
};

}  // namespace game
