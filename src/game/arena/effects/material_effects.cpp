/*
 * Bounces one named float of a renderer between two bounds. Start takes the present look as the
 * first value, then Update steps it and writes it back through the pointer FloatProperty finds.
 */
#include "game/arena/effects/material_effects.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/world.h"

namespace game {

// The pointer leads into the renderer itself, so it is looked up afresh for each use and not
// stored.
float* MaterialValueModifier::FloatProperty(engine::Renderer* r, std::string_view name) {
    if (!r) return nullptr;
    if (name == "_Emission")
        if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(r)) return &sprite->emission;
    if (name == "_Alpha") {
        if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(r)) return &sprite->color.a;
        if (auto* strip = dynamic_cast<engine::StripRenderer*>(r)) return &strip->color.a;
        if (auto* trail = dynamic_cast<engine::TrailRenderer*>(r)) return &trail->color.a;
    }
    if (name == "_Width") {
        if (auto* strip = dynamic_cast<engine::StripRenderer*>(r)) return &strip->widthMultiplier;
        if (auto* trail = dynamic_cast<engine::TrailRenderer*>(r)) return &trail->widthMultiplier;
    }
    return nullptr;
}

void MaterialValueModifier::Start() {
    if (!rend) rend = GetComponent<engine::Renderer>();
    if (const float* p = FloatProperty(rend.Get(), propertyName)) value = *p;
    // With the minimum above the maximum, every value would fail one of Update's two tests and be
    // thrown to a bound each frame.
    if (valueMin > valueMax) {
        engine::Log::Warning("MaterialValueModifier on '" + std::string(name()) +
                             "' has its bounds swapped; they are exchanged");
        std::swap(valueMin, valueMax);
    }
}

void MaterialValueModifier::Update() {
    // A fixed step per frame, not per second: the look bounces at the frame rate.
    value += speed;
    if (value < valueMin) {
        value = valueMin;
        speed = -speed;
    } else if (value > valueMax) {
        value = valueMax;
        speed = -speed;
    }
    if (float* p = FloatProperty(rend.Get(), propertyName)) {
        *p = value;
    } else if (!warned_) {
        warned_ = true;
        engine::Log::Warning("MaterialValueModifier on '" + std::string(name()) + "' finds no value '" + propertyName +
                             "' to change");
    }
}

}  // namespace game
