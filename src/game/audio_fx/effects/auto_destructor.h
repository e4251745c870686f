#pragma once
// Effects that remove themselves.
//
// AutoDestructor: timeDestroy seconds of game time after it is enabled, its object goes back to
// the object pool (isPutToPool, or typeDestroy PutToPool), is deactivated (Disable) or destroyed
// (Destroy). Disabling it first cancels the removal; enabling it again waits the full time again.
// AutoDestructorFX: once its particle system has stopped and its last particle is gone, the
// object goes back to the pool.
// An object that did not come from the pool is deactivated instead, with a warning.

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/render/particle_system.h"
#include "engine/routine.h"

namespace game {

enum class TypeDestroy : int { Disable = 0, PutToPool = 1, Destroy = 2 };

class AutoDestructor : public engine::Component {
public:
    float timeDestroy = 1.5f;
    bool isPutToPool = true;
    TypeDestroy typeDestroy = TypeDestroy::Disable;

    void OnEnable() override;
    void OnDisable() override;

    void Remove();

private:
    engine::Routine IEDestroy(float seconds);
    engine::RoutineHandle pending_{};
};

class AutoDestructorFX : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Handle<engine::ParticleSystem> system_;
};

// Returns an object to the pool it came from; deactivates (with a warning) one that did not.
void PutToPool(engine::GameObject* object);

}  // namespace game
