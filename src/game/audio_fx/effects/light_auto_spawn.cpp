/*
 * Grows a point light in with a coroutine started on enable. Each frame advances one elapsed time
 * that drives both the object's scale and the light's outer radius, and a final step sets the
 * exact end values.
 */
#include "game/audio_fx/effects/light_auto_spawn.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"

namespace game {

void LightAutoSpawn::OnEnable() {
    m_light = GetComponent<engine::PointLight2D>();
    if (!m_light) {
        engine::Log::Warning("LightAutoSpawn on '" + std::string(name()) + "' has no point light");
        return;
    }
    // The upper bound is exclusive, so the radius is a whole number from 12 to 17.
    lightRadius = static_cast<float>(engine::Random::Range(12, 18));
    StartCoroutine(ScaleBegin(kGrowSeconds));
}

engine::Routine LightAutoSpawn::ScaleBegin(float duration) {
    transform().SetLocalScale({0, 0, 0});
    if (engine::PointLight2D* light = m_light.Get()) light->outerRadius = 0;
    float t = 0;
    while (t < duration) {
        co_await engine::NextFrame();
        t += engine::Time::DeltaTime();
        const float s = std::min(t, duration);
        transform().SetLocalScale({s, s, s});
        // The handle is resolved again after each wait, since the light may have been removed
        // between frames.
        if (engine::PointLight2D* light = m_light.Get()) light->outerRadius = std::min(lightRadius * t, lightRadius);
    }
    // The last step lands on the full size.
    transform().SetLocalScale({1, 1, 1});
    if (engine::PointLight2D* light = m_light.Get()) light->outerRadius = lightRadius;
}

}  // namespace game
