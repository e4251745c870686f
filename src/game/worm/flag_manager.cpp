/*
 * Passes texture, width and erase requests on to one trail, looked up in Awake unless already
 * configured; with no trail bound they leave the drawing untouched.
 */
#include "game/worm/flag_manager.h"

#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/world.h"

namespace game {

void FlagManager::Awake() {
    if (!flagTrail) flagTrail = GetComponent<engine::TrailRenderer>();
    if (!flagTrail) engine::Log::Warning("FlagManager '" + std::string(name()) + "' has no trail to draw the flag");
}

void FlagManager::SetTexture(const engine::Sprite& sprite) {
    if (engine::TrailRenderer* trail = flagTrail.Get()) trail->SetTexture(sprite);
}

void FlagManager::SetWidth(float widthModifier) {
    // NaN needs the isfinite test, since it would slip past the comparison with zero.
    if (!std::isfinite(widthModifier) || widthModifier <= 0) {
        engine::Log::Warning("Flag width " + std::to_string(widthModifier) + " is not a positive number; 1 is used");
        widthModifier = 1;
    }
    scaleModifier = widthModifier;
    if (engine::TrailRenderer* trail = flagTrail.Get()) {
        // Width and lifetime scale together: a modifier of 2 gives width 3 and 0.6 seconds.
        trail->widthMultiplier = kBaseWidth * widthModifier;
        trail->time = kBaseSeconds * widthModifier;
    }
}

void FlagManager::Clear() {
    if (engine::TrailRenderer* trail = flagTrail.Get()) trail->Clear();
}

}  // namespace game
