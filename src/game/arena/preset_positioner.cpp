/*
 * Captures an object's transform and writes it back later, on enable or on request; isLocally must
 * hold the same value for both, since the stored numbers carry no mark of their space.
 */
#include "game/arena/preset_positioner.h"

namespace game {

void PresetPositioner::OnEnable() {
    if (canSet) ResetPosition();
}

void PresetPositioner::ResetPosition() {
    engine::Transform& t = transform();
    if (isLocally) {
        t.SetLocalPosition(presetPosition);
        t.SetLocalRotation(presetRotation);
    } else {
        t.SetPosition(presetPosition);
        t.SetRotation(presetRotation);
    }
    t.SetLocalScale(presetScale);
}

void PresetPositioner::SetPosition() {
    const engine::Transform& t = transform();
    presetPosition = isLocally ? t.localPosition() : t.position();
    presetRotation = isLocally ? t.localRotation() : t.rotation();
    presetScale = t.localScale();
}

}  // namespace game
