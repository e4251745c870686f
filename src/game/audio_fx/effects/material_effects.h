#pragma once
// Effects that animate a renderer's look.
//
// AutoScrollUV scrolls a renderer's texture ("_MainTex": the texture offset of a strip or a
// sprite) by scrollSpeed per second: flowing water, conveyor stripes, a shimmering flag.
// MaterialValueModifier bounces a float look value between valueMin and valueMax by a fixed
// step per frame. The values it knows: "_Emission" (a sprite's glow), "_Alpha" (the colour's
// alpha of a sprite, strip or trail), "_Width" (a strip's or trail's width multiplier). Another
// name is logged once and the value bounces without being shown.
// MaterialModifier gives an object a random colour of any hue with the saturation and value of
// mainColor, applied to its sprite's colour.

#include <string>

#include "engine/math.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/renderer.h"

namespace game {

class AutoScrollUV : public engine::Component {
public:
    int targetMaterialSlot = 0;
    std::string propertyName = "_MainTex";
    engine::Vec2 scrollSpeed{};
    engine::Handle<engine::Renderer> rend;
    engine::Vec2 offset{};

    void Start() override;
    void Update() override;
};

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

class MaterialModifier : public engine::Component {
public:
    bool isRandom = true;
    engine::Color mainColor = engine::Color::White();
    engine::Color randomColor = engine::Color::White();

    void Awake() override;

    // A colour of hue `hue` (0..1) with the saturation and value of `like`.
    static engine::Color WithHue(engine::Color like, float hue);
};

}  // namespace game
