#pragma once
// An effect that animates a renderer's look.
//
// MaterialValueModifier bounces a float look value between valueMin and valueMax by a fixed
// step per frame. The values it knows: "_Emission" (a sprite's glow), "_Alpha" (the colour's
// alpha of a sprite, strip or trail), "_Width" (a strip's or trail's width multiplier). Another
// name is logged once and the value bounces without being shown. The arena's walls pulse their
// rim with it and the power-up items their glow.

#include <string>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/renderer.h"

namespace game {

class MaterialValueModifier : public engine::Component {
public:
    int targetMaterialSlot = 0;
    std::string propertyName = "_MainTex";
    float valueMin = 0;
    float valueMax = 0;
    float speed = 0.1f;
    engine::Handle<engine::Renderer> rend;
    float value = 0;

    void Start() override;
    void Update() override;

    // The look value `name` of a renderer, or null when it has none by that name.
    static float* FloatProperty(engine::Renderer* renderer, std::string_view name);

private:
    bool warned_ = false;
};

}  // namespace game
