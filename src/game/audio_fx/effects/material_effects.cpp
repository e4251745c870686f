/*
 * Changes how renderers look by writing straight into their fields. AutoScrollUV and
 * MaterialValueModifier find the field by property name and renderer type, keep their own running
 * value and write it out in Update. MaterialModifier works once, in Awake, and recolours a sprite.
 * A renderer without the requested field is left unchanged.
 */
#include "game/audio_fx/effects/material_effects.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/strip_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/world.h"

namespace game {

namespace {

constexpr std::string_view kMainTex = "_MainTex";

// Returns a pointer into the renderer itself, so writing through it moves the texture. Callers
// look it up anew for each use instead of storing it, and must handle null for other renderer
// types.
engine::Vec2* TextureOffsetOf(engine::Renderer* r) {
    if (auto* strip = dynamic_cast<engine::StripRenderer*>(r)) return &strip->textureOffset;
    if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(r)) return &sprite->textureOffset;
    return nullptr;
}

}  // namespace

// --- AutoScrollUV --------------------------------------------------------------------------------

void AutoScrollUV::Start() {
    if (!rend) rend = GetComponent<engine::Renderer>();
    engine::Vec2* current = TextureOffsetOf(rend.Get());
    if (!current || propertyName != kMainTex) {
        engine::Log::Warning("AutoScrollUV on '" + std::string(name()) + "' finds no texture '" + propertyName +
                             "' to scroll");
        return;
    }
    // Scrolling continues from the offset the renderer was set up with instead of jumping to zero.
    offset = *current;
}

void AutoScrollUV::Update() {
    const float dt = engine::Time::DeltaTime();
    offset = {offset.x + dt * scrollSpeed.x, offset.y + dt * scrollSpeed.y};
    // Whole turns of the texture change nothing: keep the offset small so it never loses precision.
    offset = {offset.x - std::floor(offset.x), offset.y - std::floor(offset.y)};
    if (propertyName != kMainTex) return;
    if (engine::Vec2* current = TextureOffsetOf(rend.Get())) *current = offset;
}

// --- MaterialValueModifier -------------------------------------------------------------------------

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
    // Starts the bounce from the renderer's present value, replacing the configured one; if the
    // property is not found, the configured value stays.
    if (const float* p = FloatProperty(rend.Get(), propertyName)) value = *p;
    if (valueMin > valueMax) {
        engine::Log::Warning("MaterialValueModifier on '" + std::string(name()) + "' has its bounds swapped; they are exchanged");
        std::swap(valueMin, valueMax);
    }
}

void MaterialValueModifier::Update() {
    // A fixed step per frame, not per second: the look bounces at the frame rate.
    value += speed;
    // Clamping before reversing keeps the value in bounds: with a maximum of 1 and a step of 0.25,
    // 1.125 becomes 1 and the next frame gives 0.75.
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
        // Set before logging so a missing property is reported once, not every frame.
        warned_ = true;
        engine::Log::Warning("MaterialValueModifier on '" + std::string(name()) + "' finds no value '" + propertyName +
                             "' to change");
    }
}

// --- MaterialModifier ------------------------------------------------------------------------------

engine::Color MaterialModifier::WithHue(engine::Color like, float hue) {
    const float maxC = std::max({like.r, like.g, like.b});
    const float minC = std::min({like.r, like.g, like.b});
    const float v = maxC;
    // Black has no saturation to compute, and the test avoids dividing by zero.
    const float s = maxC > 0 ? (maxC - minC) / maxC : 0.0f;
    const float h = (hue - std::floor(hue)) * 6.0f;
    // The remainder covers a tiny negative hue whose wrapped fraction rounds up to 1: h is then 6,
    // which must count as sector 0.
    const int sector = static_cast<int>(h) % 6;
    const float f = h - std::floor(h);
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return {v, t, p, like.a};
        case 1: return {q, v, p, like.a};
        case 2: return {p, v, t, like.a};
        case 3: return {p, q, v, like.a};
        case 4: return {t, p, v, like.a};
        default: return {v, p, q, like.a};
    }
}

void MaterialModifier::Awake() {
    if (!isRandom) return;
    // A grey or white mainColor has zero saturation, so p, q and t all equal v and the hue makes
    // no difference.
    randomColor = WithHue(mainColor, engine::Random::Value());
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->color = randomColor;
}

}  // namespace game
