/*
 * Takes effect objects out of play, either after a delay or when a particle system stops. The
 * timed path runs from OnEnable through the IEDestroy coroutine to Remove, which picks between
 * pool, destruction and deactivation. The particle path subscribes to the system's stop event and
 * goes straight to PutToPool. Both undo their pending work in OnDisable.
 */
#include "game/audio_fx/effects/auto_destructor.h"

#include <string>

#include "engine/log.h"
#include "engine/world.h"

namespace game {

void PutToPool(engine::GameObject* object) {
    if (!object) return;
    // Only an object made from a template can have come from the pool; the pool would destroy
    // any other one.
    if (!object->templatePath().empty()) {
        object->world().pool().Despawn(object);
        return;
    }
    engine::Log::Warning("'" + object->name + "' was not spawned from the pool; it is hidden instead");
    object->SetActive(false);
}

void AutoDestructor::OnEnable() {
    if (pending_) StopCoroutine(pending_);
    pending_ = StartCoroutine(IEDestroy(timeDestroy));
}

void AutoDestructor::OnDisable() {
    if (pending_) StopCoroutine(pending_);
    pending_ = {};
}

engine::Routine AutoDestructor::IEDestroy(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // Cleared before Remove, because taking the object out of play can run OnDisable, which would
    // otherwise stop the coroutine that is still executing.
    pending_ = {};
    Remove();
}

void AutoDestructor::Remove() {
    // isPutToPool wins over typeDestroy: with the defaults (true and Disable) the object goes to
    // PutToPool.
    if (isPutToPool || typeDestroy == TypeDestroy::PutToPool) {
        PutToPool(gameObject());
        return;
    }
    if (typeDestroy == TypeDestroy::Destroy) world().Destroy(gameObject());
    else gameObject()->SetActive(false);
}

void AutoDestructorFX::OnEnable() {
    system_ = GetComponent<engine::ParticleSystem>();
    engine::ParticleSystem* ps = system_.Get();
    if (!ps) {
        engine::Log::Warning("AutoDestructorFX on '" + std::string(name()) + "' has no particle system to wait for");
        return;
    }
    // Passing this as the owner lets OnDisable unsubscribe by the same key, so a reused object
    // does not collect a second subscription.
    ps->onStopped.Subscribe([this] { PutToPool(gameObject()); }, this);
}

void AutoDestructorFX::OnDisable() {
    if (engine::ParticleSystem* ps = system_.Get()) ps->onStopped.Unsubscribe(this);
}

}  // namespace game
